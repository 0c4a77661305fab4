// What the page's file and folder choosers show of a folder below the studio's start folder: its
// folders and the files a dialog's filter lets through. A folder outside the start folder is not
// listed, and a link that leads outside it is left out of a listing, so that no chooser reaches
// above the start folder.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string_view>

namespace host::studio {

// Whether the name matches one of the patterns of a dialog's filter ("*.docx;*.doc"): '*' any
// run of characters, '?' one, letters in either case as a Windows dialog matches them. "*.*"
// matches every name, also one without a dot.
[[nodiscard]] bool matchesFilter(std::string_view name, std::string_view patterns);

// Said of a file or folder whose name is not UTF-8, which the choosers show but cannot open.
inline constexpr char kNameNotUtf8[] =
    "This name is not UTF-8: names reach the word processor as UTF-16, which cannot hold it. "
    "Rename it in UTF-8 to open it.";

// The folder named relative to the start folder (empty for the start folder itself) as
// {"folder", "parent" (null at the start folder), "folders", "files", "unopenable"}, names in a
// person's order; files only when `withFiles`, and only those that match the patterns. Hidden
// entries (a leading dot) are left out. A folder or file whose name is not UTF-8 is listed in
// "unopenable" only, as {"name" (its bytes that are no UTF-8 shown as U+FFFD), "folder", "why"}.
// The folder is read through a descriptor opened below the start folder. Nothing when the name
// is no folder below the start folder.
[[nodiscard]] std::optional<nlohmann::json> folderListing(const std::filesystem::path &root,
                                                          std::string_view relative,
                                                          std::string_view patterns,
                                                          bool withFiles);

} // namespace host::studio
