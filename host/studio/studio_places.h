// The places the page's choosers and File > Open reach: what lies below the folder the studio was
// started in, and the person's own Kivo folder (where the wizards propose their copies), never
// anything above either. The page names a place below the start folder relative to it ("" for
// the folder itself) and a place in the own folder by its full path.
#pragma once

#include "host/studio/access_guard.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host::studio {

class StudioPlaces {
public:
  // Said when a name leads out of both places.
  static constexpr char kRefusal[] =
      "Choose a place below the folder the studio was started in or in your Kivo folder.";

  // Why a file cannot be saved under the name the person gave: it holds a control character
  // (below U+0020, DEL, or U+0080 to U+009F), the line or paragraph separator (U+2028, U+2029),
  // or U+FFFE or U+FFFF, each told by its own reason; empty when it holds none. The name is read
  // as UTF-8.
  [[nodiscard]] static std::string unsavableName(std::string_view name);

  // Why a file cannot be saved under that full name although each of its characters may be: its
  // own name takes more bytes than its folder's file system holds. Empty when it fits.
  [[nodiscard]] static std::string tooLongName(const std::filesystem::path &file);

  // Why a place whose full name is not UTF-8 is refused, naming it.
  [[nodiscard]] static std::string notUtf8(const std::filesystem::path &place);

  // `ownFolder` may be empty (none configured): then only the start folder is reached.
  StudioPlaces(std::filesystem::path startFolder, std::filesystem::path ownFolder);

  // The file or folder a page names, links followed; nothing when it leads out of both places.
  [[nodiscard]] std::optional<std::filesystem::path> resolve(std::string_view name) const;
  // The file a page names, opened below its place to be read through the descriptor; nothing,
  // and why, when it leads out of both places, is no file, or has a name that is not UTF-8.
  [[nodiscard]] std::optional<HeldPlace> fileToRead(std::string_view name, std::string &why) const;
  // The folder where the file a page names is saved, opened below its place, with the file's
  // name in it; nothing, and why, as for reading, when that folder does not exist, or when the
  // name cannot be a file's (unsavableName, tooLongName).
  [[nodiscard]] std::optional<HeldPlace> placeToSave(std::string_view name, std::string &why) const;
  // How the page names a place; nothing for a place outside both.
  [[nodiscard]] std::optional<std::string> nameOf(const std::filesystem::path &place) const;
  // How the page names the place a full name gives, the links in it left as they are (they are
  // followed below the place when it is used); nothing for a name outside both places.
  [[nodiscard]] std::optional<std::string> nameAsGiven(const std::filesystem::path &full) const;
  // The listing of a folder the page names (folderListing's, named as the page names places),
  // with "root" the name of the place it lies in; nothing when it is no folder of either place.
  [[nodiscard]] std::optional<nlohmann::json>
  listing(std::string_view name, std::string_view patterns, bool withFiles) const;
  // The own folder as the page names it; empty when there is none.
  [[nodiscard]] std::string ownFolderName() const;

  [[nodiscard]] const std::filesystem::path &startFolder() const { return startFolder_; }

private:
  // The place's name below one of the two places, as `below` finds it there.
  using NameBelow = std::optional<std::string> (*)(const std::filesystem::path &,
                                                   const std::filesystem::path &);
  [[nodiscard]] std::optional<std::string>
  nameBelowPlaces(NameBelow below, const std::filesystem::path &place) const;
  // The folder a name of the page lies in and the name relative to it.
  [[nodiscard]] std::optional<std::pair<std::filesystem::path, std::string>>
  placeAndName(std::string_view name) const;
  // The place `below` opens for the name, when it may be used; else nothing, with why (`missing`
  // when it lies in a place but is not there).
  using OpenedBelow = std::optional<HeldPlace> (*)(const std::filesystem::path &, std::string_view,
                                                   BelowRoad);
  [[nodiscard]] std::optional<HeldPlace> held(std::string_view name, OpenedBelow below,
                                              const std::string &missing, std::string &why) const;
  // Why a name of a place that could not be held is refused: it leads out of both places, it
  // lies through a link that leaves its place and comes back, or (`missing`) it is not there
  // (the file to read, or the folder to save in).
  [[nodiscard]] std::string refusalOf(std::string_view name, const std::string &missing,
                                      bool toSave) const;

  std::filesystem::path startFolder_;
  std::filesystem::path ownFolder_;
};

} // namespace host::studio
