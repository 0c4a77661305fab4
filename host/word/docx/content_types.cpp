/*
 * Answers content type lookups from two tables, each an ordered sequence paired with a hash index
 * keyed by lower-case name. Setters and lookups go through the index, so setting a name again in
 * another letter case changes the type in place and keeps the first spelling and position. Index
 * and sequence must change together, since the index holds positions into the vector and iterators
 * into the list.
 */
#include "host/word/docx/content_types.h"

#include <algorithm>
#include <cctype>

namespace host::word::docx {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string extensionOf(const std::string &partName) {
  const auto dot = partName.rfind('.');
  const auto slash = partName.rfind('/');
  // A dot before the last slash belongs to a folder: "a.b/c" has no extension, while "_rels/.rels"
  // gives "rels".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return {};
  return lower(partName.substr(dot + 1));
}

} // namespace

std::string ContentTypes::typeOf(const std::string &partName) const {
  if (const auto found = overrideAt_.find(lower(partName)); found != overrideAt_.end())
    return found->second->second;
  if (const auto found = defaultAt_.find(extensionOf(partName)); found != defaultAt_.end())
    return defaults_[found->second].second;
  return {};
}

void ContentTypes::setDefault(const std::string &extension, const std::string &type) {
  const auto [at, added] = defaultAt_.try_emplace(lower(extension), defaults_.size());
  if (added)
    defaults_.emplace_back(extension, type);
  else
    defaults_[at->second].second = type;
}

void ContentTypes::setOverride(const std::string &partName, const std::string &type) {
  const auto [at, added] = overrideAt_.try_emplace(lower(partName));
  if (added)
    at->second = overrides_.emplace(overrides_.end(), partName, type);
  else
    at->second->second = type;
}

void ContentTypes::removeOverride(const std::string &partName) {
  if (const auto found = overrideAt_.find(lower(partName)); found != overrideAt_.end()) {
    // The list entry goes first, while the index still holds its iterator; iterators to the other
    // entries stay valid.
    overrides_.erase(found->second);
    overrideAt_.erase(found);
  }
}

std::string imageContentType(const std::string &extension) {
  const std::string ext = lower(extension);
  if (ext == "png")
    return "image/png";
  if (ext == "jpg" || ext == "jpeg")
    return "image/jpeg";
  if (ext == "gif")
    return "image/gif";
  if (ext == "bmp")
    return "image/bmp";
  if (ext == "tif" || ext == "tiff")
    return "image/tiff";
  if (ext == "wmf")
    return "image/x-wmf";
  if (ext == "emf")
    return "image/x-emf";
  if (ext == "svg")
    return "image/svg+xml";
  return {};
}

} // namespace host::word::docx
