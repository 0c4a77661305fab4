#include "host/studio/studio_places.h"

#include "host/studio/access_guard.h"
#include "host/studio/folder_listing.h"

namespace host::studio {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

bool isFullName(std::string_view name) { return !name.empty() && name.front() == '/'; }

// The own folder's place `relative` below it, as a full name.
std::string fullName(const std::string &root, const std::string &relative) {
  return relative.empty() ? root : root + "/" + relative;
}

} // namespace

StudioPlaces::StudioPlaces(fs::path startFolder, fs::path ownFolder)
    : startFolder_(std::move(startFolder)), ownFolder_(std::move(ownFolder)) {}

std::optional<fs::path> StudioPlaces::resolve(std::string_view name) const {
  if (isFullName(name))
    return fullPathBelow(ownFolder_, name);
  return pathBelow(startFolder_, name);
}

std::optional<std::string> StudioPlaces::nameOf(const fs::path &place) const {
  if (auto relative = relativeBelow(startFolder_, place))
    return relative;
  if (ownFolder_.empty())
    return std::nullopt;
  if (auto relative = relativeBelow(ownFolder_, place))
    return fullName(ownFolderName(), *relative);
  return std::nullopt;
}

std::string StudioPlaces::ownFolderName() const {
  if (ownFolder_.empty())
    return {};
  std::error_code error;
  const fs::path real = fs::weakly_canonical(ownFolder_, error);
  std::string name = (error ? ownFolder_ : real).generic_string();
  while (name.size() > 1 && name.back() == '/')
    name.pop_back();
  return name;
}

std::optional<json> StudioPlaces::listing(std::string_view name, std::string_view patterns,
                                          bool withFiles) const {
  if (!isFullName(name)) {
    if (!name.empty() && !pathBelow(startFolder_, name))
      return std::nullopt;
    auto listed = folderListing(startFolder_, name, patterns, withFiles);
    if (listed)
      (*listed)["root"] = "";
    return listed;
  }
  const auto real = fullPathBelow(ownFolder_, name);
  if (!real)
    return std::nullopt;
  const std::string root = ownFolderName();
  std::error_code error;
  const std::string relative = real->lexically_relative(fs::canonical(ownFolder_, error)).generic_string();
  auto listed = folderListing(ownFolder_, relative == "." ? "" : relative, patterns, withFiles);
  if (!listed)
    return std::nullopt;
  const json parent = (*listed)["parent"];
  (*listed)["folder"] = fullName(root, (*listed)["folder"].get<std::string>());
  if (!parent.is_null())
    (*listed)["parent"] = fullName(root, parent.get<std::string>());
  (*listed)["root"] = root;
  return listed;
}

} // namespace host::studio
