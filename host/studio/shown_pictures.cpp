/*
 * Gives picture bytes a numbered address and finds them again by that number. Two maps under one
 * mutex serve the two directions: from the bytes' owner to the name, and from the name to a weak
 * hold on the bytes.
 */
#include "host/studio/shown_pictures.h"

#include <algorithm>
#include <array>

namespace host::studio {

std::string servedPictureType(std::string_view type) {
  // No SVG: a picture opened by itself at the page's origin would run its scripts there.
  static constexpr std::array<std::string_view, 5> kDrawn = {"image/png", "image/jpeg", "image/gif",
                                                             "image/bmp", "image/webp"};
  if (std::find(kDrawn.begin(), kDrawn.end(), type) != kDrawn.end())
    return std::string(type);
  return "application/octet-stream";
}

std::string ShownPictures::addressOf(const host::word::PictureData &picture) {
  std::lock_guard guard(mutex_);
  const std::weak_ptr<const Bytes> bytes = picture.bytes;
  auto known = byBytes_.find(bytes);
  if (known == byBytes_.end()) {
    // Waiting until the map has about doubled keeps the sweeps rare: the first comes at 16 names,
    // and if 10 survive it the next comes at 36.
    if (byName_.size() >= 2 * keptAtLastDrop_ + 16)
      dropGone();
    // The counter only grows, so a stale address never leads to a later picture.
    std::string name = std::to_string(++named_);
    byName_.emplace(name, Entry{bytes, servedPictureType(picture.contentType)});
    known = byBytes_.emplace(bytes, std::move(name)).first;
  }
  return std::string(kPrefix) + known->second;
}

std::optional<ShownPictures::Served> ShownPictures::find(std::string_view name) const {
  std::lock_guard guard(mutex_);
  const auto entry = byName_.find(name);
  if (entry == byName_.end())
    return std::nullopt;
  // The shared hold keeps the bytes alive for the caller even if the document drops them
  // meanwhile.
  std::shared_ptr<const Bytes> bytes = entry->second.bytes.lock();
  if (!bytes)
    return std::nullopt;
  return Served{std::move(bytes), entry->second.type};
}

// The caller holds mutex_, which is not recursive and must not be locked again here.
void ShownPictures::dropGone() {
  std::erase_if(byName_, [](const auto &entry) { return entry.second.bytes.expired(); });
  std::erase_if(byBytes_, [](const auto &entry) { return entry.first.expired(); });
  keptAtLastDrop_ = byName_.size();
}

} // namespace host::studio
