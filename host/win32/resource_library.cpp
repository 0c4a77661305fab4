/*
 * Reads a resource library from text, sorting its lines into the string table and the other
 * sections, and stops at the first fault with a message that names the line. Parsing checks the
 * encoding first, then goes through the lines once. Loading a file parses it in the same way, then
 * also requires the end line, and puts the path before the message. Text parsed directly needs no
 * end line.
 */
#include "host/win32/resource_library.h"

#include "host/win32/text_file.h"
#include "host/win32/utf8_text.h"

#include <algorithm>
#include <charconv>

namespace host::win32 {
namespace {

constexpr std::string_view stringsSection = "strings";
// The last line of a library file. A file cut short (a copy or an installation that stopped)
// loses it, however much of its text still reads.
constexpr std::string_view endLine = "[end]";

// What is wrong with a library file that reads but is not whole; empty when it is whole.
std::string wholeFileFault(std::string_view content) {
  // The last line that is neither blank nor a comment, so blank lines and comments may follow the
  // end line.
  std::string_view last;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (!line.empty() && line.front() != '#')
      last = line;
  }
  if (last.empty())
    return "the file is empty; install it again";
  if (last != endLine)
    return "the file ends before its last line, " + std::string(endLine) +
           ": it was cut short; install it again";
  return {};
}

} // namespace

// On a fault `text` holds what was decoded before it, so use it only when the answer is true.
bool unescapeResourceText(std::string_view escaped, std::string &text, std::string &error) {
  text.clear();
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    char c = escaped[i];
    if (c != '\\') {
      text += c;
      continue;
    }
    // Moves on to the character after the backslash; a backslash with nothing behind it is a
    // fault.
    if (++i == escaped.size()) {
      error = "a backslash ends the text";
      return false;
    }
    switch (escaped[i]) {
    case 'n':
      text += '\n';
      break;
    case 't':
      text += '\t';
      break;
    case '\\':
      text += '\\';
      break;
    default:
      error = std::string("unknown escape \\") + escaped[i];
      return false;
    }
  }
  return true;
}

namespace {

bool parseStringLine(std::string_view line, ResourceLibrary &library, std::string &error) {
  std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) {
    error = "a string line needs an id, a tab and the text";
    return false;
  }
  std::string_view digits = line.substr(0, tab);
  UINT id = 0;
  auto [stop, status] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // The number must fill everything before the tab: "12x" stops early, and "70000" reads but
  // exceeds 65535. A sign or a leading blank is refused too.
  if (digits.empty() || status != std::errc() || stop != digits.data() + digits.size() ||
      id > 0xFFFF) {
    error = "the id \"" + std::string(digits) + "\" is not a number from 0 to 65535";
    return false;
  }
  std::string text;
  // Only the first tab separates; later tabs belong to the text, which may be empty.
  if (!unescapeResourceText(line.substr(tab + 1), text, error))
    return false;
  if (!library.addString(id, std::move(text))) {
    error = "the id " + std::to_string(id) + " is given twice";
    return false;
  }
  return true;
}

} // namespace

std::unique_ptr<ResourceLibrary> ResourceLibrary::parse(std::string_view content,
                                                        std::string &error) {
  auto library = std::make_unique<ResourceLibrary>();
  if (content.starts_with("\xEF\xBB\xBF"))
    content.remove_prefix(3);
  if (std::size_t bad = invalidUtf8Offset(content); bad != std::string_view::npos) {
    // Counts the line ends before the bad byte, as the line loop has not started yet.
    auto line = std::count(content.begin(), content.begin() + bad, '\n') + 1;
    error = "line " + std::to_string(line) + ": the text is not UTF-8";
    return nullptr;
  }
  std::string section;
  int number = 0;
  while (!content.empty()) {
    // Blank and comment lines count too, so the number matches the file's own lines.
    ++number;
    std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    // Only the carriage return goes; other trailing blanks may be part of a text.
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    if (line.empty() || line.front() == '#')
      continue;
    std::string fault;
    if (line.front() == '[') {
      // The shortest header is "[a]"; "[]" is refused, so an empty `section` always means that no
      // header has been seen.
      if (line.size() < 3 || line.back() != ']') {
        fault = "a section header reads [name]";
      } else {
        section = std::string(line.substr(1, line.size() - 2));
        if (section != stringsSection)
          library->sections_[section];
      }
    } else if (section.empty()) {
      fault = "a line before the first section";
    } else if (section == stringsSection) {
      // The result can be ignored because each failure also sets `fault`, which is checked below.
      parseStringLine(line, *library, fault);
    } else {
      library->sections_[section].push_back({number, std::string(line)});
    }
    if (!fault.empty()) {
      error = "line " + std::to_string(number) + ": " + fault;
      return nullptr;
    }
  }
  return library;
}

std::unique_ptr<ResourceLibrary> ResourceLibrary::load(const std::filesystem::path &path,
                                                       std::string &error) {
  auto library = parseTextFile(
      path, error,
      [](std::string_view content, std::string &fault) -> std::unique_ptr<ResourceLibrary> {
        auto parsed = parse(content, fault);
        if (!parsed) {
          // The line a file was cut short in reads as a fault of its own: the cut is the fault.
          if (!content.ends_with('\n') && !wholeFileFault(content).empty())
            fault = wholeFileFault(content);
          return nullptr;
        }
        // A cut at a line boundary can leave text that parses without a fault, so a parsed library
        // is checked as well.
        fault = wholeFileFault(content);
        return fault.empty() ? std::move(parsed) : nullptr;
      });
  // Faults from parse carry only a line number; the test keeps a path that is already there from
  // being put in twice.
  if (!library && !error.empty() && !error.starts_with(path.string() + ":"))
    error = path.string() + ": " + error;
  if (library)
    library->folder_ = path.parent_path();
  return library;
}

// The pointer refers to the library's own lines and must not outlive it. [strings] gives null, as
// its texts go to the string table.
const std::vector<ResourceLine> *ResourceLibrary::section(const std::string &name) const {
  auto found = sections_.find(name);
  return found == sections_.end() ? nullptr : &found->second;
}

} // namespace host::win32
