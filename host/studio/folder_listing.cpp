/*
 * Lists one folder as JSON for the page's choosers. folderListing() holds the start folder and the
 * asked one by descriptors, reads the entries through the second, and sorts them into folders,
 * files and names that are not UTF-8 before it builds the answer. matchesFilter() is put to files
 * only, so folders stay reachable whatever the filter says.
 */
#include "host/studio/folder_listing.h"

#include "host/studio/access_guard.h"
#include "host/ui/resource_fields.h"
#include "host/win32/text_case.h"
#include "host/win32/utf8_text.h"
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
    // Names that differ only in case fall back to their bytes, which gives them a fixed order.
    return foldedA != foldedB ? foldedA < foldedB : a < b;
  });
}

} // namespace

bool matchesFilter(std::string_view name, std::string_view patterns) {
  bool anyPattern = false;
  for (;;) {
    const std::size_t end = patterns.find(';');
    // For the last pattern `end` is npos, and substr takes all that is left.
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
  // A filter that is empty or holds only blanks and semicolons lets every name through.
  return !anyPattern;
}

std::optional<json> folderListing(const fs::path &root, std::string_view relative,
                                  std::string_view patterns, bool withFiles) {
  const std::string asked = relative.empty() ? std::string(".") : std::string(relative);
  const HeldDescriptor top = openFolder(root);
  const HeldDescriptor folder = top ? openBelow(top.get(), asked) : HeldDescriptor();
  std::error_code error;
  if (!folder || !fs::is_directory(folder.through(), error))
    return std::nullopt;
  // "a/./b/" becomes "a/b", and the start folder becomes empty; the names of links are joined to
  // this below.
  std::string shown = fs::path(asked).lexically_normal().generic_string();
  while (!shown.empty() && shown.back() == '/')
    shown.pop_back();
  if (shown == ".")
    shown.clear();

  std::vector<std::string> folders;
  std::vector<std::string> files;
  std::vector<std::string> unopenable;
  std::vector<std::string> unopenableFolders;
  for (fs::directory_iterator entry(folder.through(), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.empty() || name.front() == '.')
      continue;
    // Kept apart from `error`, which ends the loop: one entry whose status cannot be read must not
    // cut the listing short.
    std::error_code statusError;
    // A link is listed only when it leads to a place below the start folder.
    if (entry->is_symlink(statusError) &&
        !openBelow(top.get(), shown.empty() ? name : shown + "/" + name))
      continue;
    // Both type tests follow links, so a link to a folder is listed as a folder.
    const bool isFolder = entry->is_directory(statusError);
    if (!isFolder &&
        !(withFiles && entry->is_regular_file(statusError) && matchesFilter(name, patterns)))
      continue;
    // The page could name it only as UTF-8, which it is not: shown, so the person finds it.
    if (!host::win32::isUtf8(name))
      (isFolder ? unopenableFolders : unopenable).push_back(host::win32::shownAsUtf8(name));
    else
      (isFolder ? folders : files).push_back(name);
  }
  sortForPerson(folders);
  sortForPerson(files);
  sortForPerson(unopenableFolders);
  sortForPerson(unopenable);
  json notOpened = json::array();
  for (const auto *names : {&unopenableFolders, &unopenable})
    for (const std::string &name : *names)
      notOpened.push_back(
          {{"name", name}, {"folder", names == &unopenableFolders}, {"why", kNameNotUtf8}});
  // For "a/b" the parent is "a", for "a" it is empty, which names the start folder; null is left
  // for the start folder itself.
  json parent = nullptr;
  if (!shown.empty())
    parent = fs::path(shown).parent_path().generic_string();
  return json{{"folder", shown},
              {"parent", parent},
              {"folders", folders},
              {"files", files},
              {"unopenable", notOpened}};
}

} // namespace host::studio
