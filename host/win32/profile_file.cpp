/*
 * Splits a profile's text into lines, sorts each into section header, entry or other, and answers
 * lookups by scanning those lines from the top. A section has no object of its own: it is the run
 * of lines from its header up to the next header. Edits replace, insert or erase whole lines, and
 * text() joins them again from their raw form and line ends. The parsed names and values serve
 * lookups only, so quotes and spacing in lines that were not edited survive.
 */
#include "host/win32/profile_file.h"

#include "host/win32/text_case.h"

namespace host::win32 {

namespace {

std::string_view trimBlanks(std::string_view text) {
  const char *blanks = " \t\r";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Takes off one pair only, and only when both ends are the same quote. The length check keeps a
// lone quote from counting as both ends.
std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

} // namespace

ProfileFile::ProfileFile(std::string_view text) {
  // Each round takes one line off the front. A text that ends in a newline leaves nothing behind
  // it, so "a\n" makes one line, not two.
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string raw(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::string ending = end == std::string_view::npos ? "" : "\n";
    // The carriage return moves from the raw text to the line end, so that "a=1\r\n" is kept as
    // "a=1" and "\r\n".
    if (!raw.empty() && raw.back() == '\r') {
      raw.pop_back();
      ending = "\r" + ending;
    }
    // Only the first line decides. A lone "\r" at the end of the text is no full line end, so "\n"
    // is used for added lines then.
    if (lines_.empty() && !ending.empty())
      newline_ = ending == "\r" ? "\n" : ending;
    lines_.push_back(classify(std::move(raw)));
    lines_.back().ending = ending;
  }
}

ProfileFile::Line ProfileFile::classify(std::string raw) {
  Line line;
  line.raw = std::move(raw);
  std::string_view content = trimBlanks(line.raw);
  if (content.empty() || content.front() == ';')
    return line;
  if (content.front() == '[') {
    size_t close = content.find(']');
    line.kind = Line::Section;
    // In "[ab]" the bracket closes at 3, so two characters are taken from 1. Without a closing
    // bracket the rest of the line is the name.
    line.name = trimBlanks(content.substr(1, close == std::string_view::npos ? close : close - 1));
    return line;
  }
  size_t equals = content.find('=');
  if (equals == std::string_view::npos)
    return line;
  line.kind = Line::Entry;
  line.name = trimBlanks(content.substr(0, equals));
  // Blanks go first, then the quotes, so blanks inside the quotes stay part of the value.
  line.value = unquote(trimBlanks(content.substr(equals + 1)));
  return line;
}

size_t ProfileFile::findSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::Section && equalsIgnoringCase(lines_[i].name, section))
      return i;
  return std::string::npos;
}

// Also right for the last section, where it answers the number of lines.
size_t ProfileFile::sectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Line::Section)
    ++i;
  return i;
}

size_t ProfileFile::findKey(size_t header, std::string_view key) const {
  for (size_t i = header + 1, end = sectionEnd(header); i < end; ++i)
    if (lines_[i].kind == Line::Entry && equalsIgnoringCase(lines_[i].name, key))
      return i;
  return std::string::npos;
}

std::optional<std::string> ProfileFile::value(std::string_view section,
                                              std::string_view key) const {
  size_t header = findSection(section);
  if (header == std::string::npos)
    return std::nullopt;
  size_t line = findKey(header, key);
  if (line == std::string::npos)
    return std::nullopt;
  return lines_[line].value;
}

std::vector<std::string> ProfileFile::sectionNames() const {
  std::vector<std::string> names;
  for (const Line &line : lines_)
    if (line.kind == Line::Section)
      names.push_back(line.name);
  return names;
}

std::optional<std::vector<std::string>> ProfileFile::keyNames(std::string_view section) const {
  size_t header = findSection(section);
  if (header == std::string::npos)
    return std::nullopt;
  std::vector<std::string> names;
  for (size_t i = header + 1, end = sectionEnd(header); i < end; ++i)
    if (lines_[i].kind == Line::Entry)
      names.push_back(lines_[i].name);
  return names;
}

std::optional<std::vector<std::string>> ProfileFile::entries(std::string_view section) const {
  size_t header = findSection(section);
  if (header == std::string::npos)
    return std::nullopt;
  std::vector<std::string> found;
  // Works on the raw line and not on its kind, so a line without "=" is listed too, and quotes
  // around a value stay.
  for (size_t i = header + 1, end = sectionEnd(header); i < end; ++i) {
    std::string_view content = trimBlanks(lines_[i].raw);
    if (!content.empty() && content.front() != ';')
      found.emplace_back(content);
  }
  return found;
}

void ProfileFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
  std::string raw = std::string(key) + "=" + std::string(value);
  size_t header = findSection(section);
  if (header == std::string::npos) {
    // The new lines have no line end yet; text() gives them the file's usual one.
    lines_.push_back(classify("[" + std::string(section) + "]"));
    lines_.push_back(classify(raw));
    return;
  }
  size_t line = findKey(header, key);
  if (line != std::string::npos) {
    // classify() leaves the line end empty, so the old one is carried over to the new line.
    std::string ending = lines_[line].ending;
    lines_[line] = classify(raw);
    lines_[line].ending = ending;
    return;
  }
  // After the section's last entry, so blank lines and comments that close it stay below.
  size_t insertAt = header + 1;
  for (size_t i = header + 1, end = sectionEnd(header); i < end; ++i)
    if (lines_[i].kind == Line::Entry)
      insertAt = i + 1;
  // A section without entries gets the new line directly below its header.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), classify(raw));
}

void ProfileFile::removeKey(std::string_view section, std::string_view key) {
  size_t header = findSection(section);
  if (header == std::string::npos)
    return;
  size_t line = findKey(header, key);
  // Only the first match goes. A second line with the same key, if there is one, is found by
  // lookups from then on.
  if (line != std::string::npos)
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
}

void ProfileFile::removeSection(std::string_view section) {
  size_t header = findSection(section);
  if (header == std::string::npos)
    return;
  // Comments and blank lines up to the next header go with the section. A later section of the
  // same name stays and becomes the first match.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
               lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(header)));
}

// A last line that was read without a line end gains one here; otherwise a line added after it
// would run into it.
std::string ProfileFile::text() const {
  std::string out;
  for (const Line &line : lines_)
    out += line.raw + (line.ending.find('\n') == std::string::npos ? newline_ : line.ending);
  return out;
}

} // namespace host::win32
