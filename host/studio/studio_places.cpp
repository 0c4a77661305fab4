/*
 * Translates between the names a page uses and places on disk, in both directions. A leading '/'
 * sends a name to the own folder and anything else to the start folder. Opening a file goes
 * through placeAndName and held, which hands back an opened place or a reason in `why`; refusalOf
 * then looks at the path again only to word that reason. Names for the page are built against the
 * start folder first, and listings of the own folder have their relative names turned back into
 * full ones.
 */
#include "host/studio/studio_places.h"

#include "host/studio/access_guard.h"
#include "host/studio/folder_listing.h"
#include "host/win32/utf8_text.h"

#include <climits>
#include <cstdio>

#include <unistd.h>

namespace host::studio {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

bool isFullName(std::string_view name) { return !name.empty() && name.front() == '/'; }

// The own folder's place `relative` below it, as a full name.
std::string fullName(const std::string &root, const std::string &relative) {
  return relative.empty() ? root : root + "/" + relative;
}

// The place's name relative to `root` without following the links in it: "" for the root
// itself, nothing for a place outside it.
std::optional<std::string> lexicallyBelow(const fs::path &root, const fs::path &place) {
  std::error_code error;
  const fs::path realRoot = fs::weakly_canonical(root, error);
  if (error || root.empty() || !place.is_absolute())
    return std::nullopt;
  const fs::path relative = place.lexically_normal().lexically_relative(realRoot);
  // Comparing the first component, not the first characters, keeps a file called "..notes" inside.
  if (relative.empty() || *relative.begin() == "..")
    return std::nullopt;
  const std::string text = relative.generic_string();
  return text == "." ? std::string() : text;
}

} // namespace

std::string StudioPlaces::notUtf8(const fs::path &place) {
  return "The name " + host::win32::shownAsUtf8(place.string()) +
         " is not UTF-8: names reach the word processor as UTF-16, which cannot hold it. Rename "
         "it in UTF-8 to use it.";
}

StudioPlaces::StudioPlaces(fs::path startFolder, fs::path ownFolder)
    : startFolder_(std::move(startFolder)), ownFolder_(std::move(ownFolder)) {}

std::optional<fs::path> StudioPlaces::resolve(std::string_view name) const {
  if (isFullName(name))
    return fullPathBelow(ownFolder_, name);
  return pathBelow(startFolder_, name);
}

// Splits by text alone and touches no file below the place; the function that opens the result has
// to enforce the boundary.
std::optional<std::pair<fs::path, std::string>>
StudioPlaces::placeAndName(std::string_view name) const {
  if (!isFullName(name))
    return std::pair{startFolder_, std::string(name)};
  const std::string own = ownFolderName();
  if (own.empty())
    return std::nullopt;
  if (name == own)
    return std::pair{ownFolder_, std::string(".")};
  // The '/' check keeps /home/a/Kivo2/x from passing as below /home/a/Kivo, and the length check
  // demands at least one character after the slash.
  if (name.size() > own.size() + 1 && name.starts_with(own) && name[own.size()] == '/')
    return std::pair{ownFolder_, std::string(name.substr(own.size() + 1))};
  return std::nullopt;
}

// Called after opening has failed, so the outcome is already a refusal and only its wording is
// chosen here. For saving, the parent folder is what must exist, since the file itself may be new.
std::string StudioPlaces::refusalOf(std::string_view name, const std::string &missing,
                                    bool toSave) const {
  const auto followed = resolve(name);
  if (!followed)
    return kRefusal;
  std::error_code error;
  // Followed by its path the place lies in the folder, but only through a link that leaves it on
  // the way, which the held walk does not take.
  const bool there = toSave ? fs::is_directory(followed->parent_path(), error)
                            : fs::is_regular_file(*followed, error);
  if (!there)
    return missing;
  return "The place " + std::string(name) + " lies through a link that leaves " +
         (isFullName(name) ? "your Kivo folder" : "the folder the studio was started in") +
         ": the studio follows no such link. Choose it by a name without that link.";
}

// On success `why` is left untouched, which placeToSave relies on; every failure fills it.
std::optional<HeldPlace> StudioPlaces::held(std::string_view name, OpenedBelow below,
                                            const std::string &missing, std::string &why) const {
  const auto where = placeAndName(name);
  auto place = where ? below(where->first, where->second, BelowRoad::Kernel) : std::nullopt;
  // The opener itself tells whether this is a save, so another opener used for saving would need
  // this comparison extended.
  if (!place)
    why = refusalOf(name, missing, below == &saveBelow);
  else if (!host::win32::isUtf8(place->path.string()))
    why = notUtf8(place->path);
  else
    return place;
  return std::nullopt;
}

std::optional<HeldPlace> StudioPlaces::fileToRead(std::string_view name, std::string &why) const {
  return held(name, fileBelow, "There is no file " + std::string(name) + ".", why);
}

std::string StudioPlaces::unsavableName(std::string_view name) {
  constexpr char kCannot[] = "A file name cannot hold ";
  // Past the end this gives 0, so a sequence cut off at the end of the name matches none of the
  // patterns below. The unsigned conversion keeps bytes from 0x80 up from turning negative.
  const auto byte = [&name](std::size_t at) {
    return at < name.size() ? static_cast<unsigned char>(name[at]) : 0U;
  };
  const auto code = [](unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return std::string(text);
  };
  // Looking at each byte is enough: in UTF-8 the lead bytes C2, E2 and EF never occur inside
  // another character. The mask 0xFE folds a pair of last bytes into one test, as A8 and A9 both
  // give A8. For C2 85 the second byte is already the code, told as U+0085.
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned c = byte(i);
    if (c == 0)
      return std::string(kCannot) + "a NUL character (U+0000).";
    if (c == '\n' || c == '\r')
      return std::string(kCannot) + "a line break.";
    if (c == '\t')
      return std::string(kCannot) + "a tab.";
    if (c < 0x20)
      return std::string(kCannot) + "the control character U+" + code(c) + ".";
    if (c == 0x7F)
      return std::string(kCannot) + "the control character DEL (U+007F).";
    // The C1 controls U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
    if (c == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F)
      return std::string(kCannot) + "the control character U+" + code(byte(i + 1)) + ".";
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9: lines and paragraphs break at them.
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) & 0xFE) == 0xA8)
      return std::string(kCannot) + (byte(i + 2) == 0xA8 ? "the line separator U+2028."
                                                         : "the paragraph separator U+2029.");
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
    if (c == 0xEF && byte(i + 1) == 0xBF && (byte(i + 2) & 0xFE) == 0xBE)
      return std::string(kCannot) + "U+" + (byte(i + 2) == 0xBE ? "FFFE" : "FFFF") +
             ", which is no character.";
  }
  return {};
}

std::string StudioPlaces::tooLongName(const fs::path &file) {
  // The limit counts bytes, not characters: 200 letters "é" in UTF-8 take 400.
  const std::size_t length = file.filename().string().size();
  long longest = ::pathconf(file.parent_path().c_str(), _PC_NAME_MAX);
  // pathconf gives -1 when it fails or the file system sets no limit, so the system's constant
  // stands in.
  if (longest <= 0)
    longest = NAME_MAX;
  if (length <= static_cast<std::size_t>(longest))
    return {};
  return "The file name is too long: it takes " + std::to_string(length) +
         " bytes, and the folder's file system holds names of up to " + std::to_string(longest) +
         " bytes. Choose a shorter name.";
}

// The checks run from the name alone, to its folder, to the length that folder allows, because the
// last needs the opened place. An empty `why` at the end means all three passed.
std::optional<HeldPlace> StudioPlaces::placeToSave(std::string_view name, std::string &why) const {
  why = unsavableName(name);
  if (!why.empty())
    return std::nullopt;
  auto place =
      held(name, saveBelow, "There is no folder to save " + std::string(name) + " in.", why);
  if (place)
    why = tooLongName(place->through);
  return why.empty() ? std::move(place) : std::nullopt;
}

std::optional<std::string> StudioPlaces::nameAsGiven(const fs::path &full) const {
  return nameBelowPlaces(lexicallyBelow, full);
}

std::optional<std::string> StudioPlaces::nameOf(const fs::path &place) const {
  return nameBelowPlaces(relativeBelow, place);
}

std::optional<std::string> StudioPlaces::nameBelowPlaces(NameBelow below,
                                                         const fs::path &place) const {
  // The start folder wins when one place lies inside the other, so the shorter relative name is
  // used. The test is whether a result exists: "" names the folder itself and counts as found.
  if (auto relative = below(startFolder_, place))
    return relative;
  if (ownFolder_.empty())
    return std::nullopt;
  if (auto relative = below(ownFolder_, place))
    return fullName(ownFolderName(), *relative);
  return std::nullopt;
}

std::string StudioPlaces::ownFolderName() const {
  if (ownFolder_.empty())
    return {};
  std::error_code error;
  // The weak form also accepts a folder that does not exist yet; on an error the configured
  // spelling is used.
  const fs::path real = fs::weakly_canonical(ownFolder_, error);
  std::string name = (error ? ownFolder_ : real).generic_string();
  // Trailing slashes go because fullName adds its own and placeAndName expects one right after
  // this name; a lone "/" stays.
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
  // Both sides need their links resolved, or a linked own folder would yield a path full of "..".
  // The folder itself comes out as "." and is listed as "".
  const std::string relative =
      real->lexically_relative(fs::canonical(ownFolder_, error)).generic_string();
  auto listed = folderListing(ownFolder_, relative == "." ? "" : relative, patterns, withFiles);
  if (!listed)
    return std::nullopt;
  const json parent = (*listed)["parent"];
  (*listed)["folder"] = fullName(root, (*listed)["folder"].get<std::string>());
  // A null parent stays null, so the page is offered no way up; a parent of "" becomes the own
  // folder's full name.
  if (!parent.is_null())
    (*listed)["parent"] = fullName(root, parent.get<std::string>());
  (*listed)["root"] = root;
  return listed;
}

} // namespace host::studio
