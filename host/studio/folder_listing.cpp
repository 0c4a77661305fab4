#include "host/studio/folder_listing.h"

#include "host/studio/access_guard.h"
#include "host/ui/resource_fields.h"
#include "host/win32/text_case.h"
#include "host/win32/wildcard_match.h"

#include <algorithm>

namespace host::studio {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Names as a file manager orders them: letters in either case together.
void sortForPerson(std::vector<std::string> &names) {
  std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    const std::string foldedA = host::win32::toLowerAscii(a);
    const std::string foldedB = host::win32::toLowerAscii(b);
    return foldedA != foldedB ? foldedA < foldedB : a < b;
  });
}

} // namespace

bool matchesFilter(std::string_view name, std::string_view patterns) {
  bool anyPattern = false;
  for (;;) {
    const std::size_t end = patterns.find(';');
    const std::string_view pattern = host::ui::trimBlanks(patterns.substr(0, end));
    if (!pattern.empty()) {
      anyPattern = true;
      if (host::win32::matchesWildcard(pattern, name))
        return true;
    }
    if (end == std::string_view::npos)
      break;
    patterns.remove_prefix(end + 1);
  }
  return !anyPattern;
}

std::optional<json> folderListing(const fs::path &root, std::string_view relative,
                                  std::string_view patterns, bool withFiles) {
  const std::string asked = relative.empty() ? std::string(".") : std::string(relative);
  const auto real = pathBelow(root, asked);
  std::error_code error;
  if (!real || !fs::is_directory(*real, error))
    return std::nullopt;
  std::string shown = fs::path(asked).lexically_normal().generic_string();
  while (!shown.empty() && shown.back() == '/')
    shown.pop_back();
  if (shown == ".")
    shown.clear();

  std::vector<std::string> folders;
  std::vector<std::string> files;
  for (fs::directory_iterator entry(*real, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.empty() || name.front() == '.')
      continue;
    std::error_code statusError;
    // A link is listed only when it leads to a place below the start folder.
    if (entry->is_symlink(statusError) &&
        !pathBelow(root, shown.empty() ? name : shown + "/" + name))
      continue;
    if (entry->is_directory(statusError))
      folders.push_back(name);
    else if (withFiles && entry->is_regular_file(statusError) && matchesFilter(name, patterns))
      files.push_back(name);
  }
  sortForPerson(folders);
  sortForPerson(files);
  json parent = nullptr;
  if (!shown.empty())
    parent = fs::path(shown).parent_path().generic_string();
  return json{{"folder", shown}, {"parent", parent}, {"folders", folders}, {"files", files}};
}

} // namespace host::studio
