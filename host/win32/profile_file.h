// The text of one profile (ini) file as lines, read with the Windows profile rules and edited
// in place, so that a write keeps the comments, order and spelling of everything it does not touch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::win32 {

class ProfileFile {
public:
  explicit ProfileFile(std::string_view text = {});

  // The value of the first matching key of the first matching section (names ignore case), with
  // surrounding blanks and one pair of matching quotes removed.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  std::vector<std::string> sectionNames() const;
  // Key names of the first matching section; nothing when it is missing.
  std::optional<std::vector<std::string>> keyNames(std::string_view section) const;
  // The section's entries as written (trimmed), comments and blank lines left out.
  std::optional<std::vector<std::string>> entries(std::string_view section) const;

  // Replaces the key in place, or adds it (and the section) at the end of the section.
  void setValue(std::string_view section, std::string_view key, std::string_view value);
  void removeKey(std::string_view section, std::string_view key);
  void removeSection(std::string_view section);

  std::string text() const;

private:
  struct Line {
    std::string raw;
    enum Kind { Other, Section, Entry } kind = Other;
    std::string name; // section name, or the key of an entry
    std::string value;
    std::string ending; // as read, so a rewrite keeps each line's own line end
  };
  static Line classify(std::string raw);
  // Index of the section header line, or npos.
  size_t findSection(std::string_view section) const;
  // One past the last line of the section that starts at header.
  size_t sectionEnd(size_t header) const;
  size_t findKey(size_t header, std::string_view key) const;

  std::vector<Line> lines_;
  std::string newline_ = "\n"; // for lines added, as the file's first line ends
};

} // namespace host::win32
