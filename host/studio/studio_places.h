// The places the page's choosers and File > Open reach: what lies below the folder the studio was
// started in, and the person's own Kivo folder (where the wizards propose their copies), never
// anything above either. The page names a place below the start folder relative to it ("" for
// the folder itself) and a place in the own folder by its full path.
#pragma once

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

  // `ownFolder` may be empty (none configured): then only the start folder is reached.
  StudioPlaces(std::filesystem::path startFolder, std::filesystem::path ownFolder);

  // The file or folder a page names, links followed; nothing when it leads out of both places.
  [[nodiscard]] std::optional<std::filesystem::path> resolve(std::string_view name) const;
  // How the page names a place; nothing for a place outside both.
  [[nodiscard]] std::optional<std::string> nameOf(const std::filesystem::path &place) const;
  // The listing of a folder the page names (folderListing's, named as the page names places),
  // with "root" the name of the place it lies in; nothing when it is no folder of either place.
  [[nodiscard]] std::optional<nlohmann::json> listing(std::string_view name, std::string_view patterns,
                                                      bool withFiles) const;
  // The own folder as the page names it; empty when there is none.
  [[nodiscard]] std::string ownFolderName() const;

  [[nodiscard]] const std::filesystem::path &startFolder() const { return startFolder_; }

private:
  std::filesystem::path startFolder_;
  std::filesystem::path ownFolder_;
};

} // namespace host::studio
