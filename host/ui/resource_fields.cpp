/*
 * Cuts resource text into fields, turns fields into range-checked numbers and finds the section
 * that holds the lines. The trimming and splitting helpers return views into the caller's
 * characters without copying them, so that storage must outlive the result.
 */
#include "host/ui/resource_fields.h"

#include "host/win32/string_resources.h"

#include <charconv>

namespace host::ui {

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> splitFields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    // Empty fields are kept: "a,,b" cut at ',' gives "a", "" and "b", and an empty text gives one
    // empty field.
    std::size_t at = text.find(separator);
    fields.push_back(text.substr(0, at));
    if (at == std::string_view::npos)
      return fields;
    text.remove_prefix(at + 1);
  }
}

bool parseResourceNumber(std::string_view text, long long low, long long high, long long &value) {
  text = trimBlanks(text);
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  // from_chars stops at the first character it can't use, so `stop` must reach the end: "12x"
  // fails. A number outside the range is left in `value` although the answer is false.
  auto [stop, status] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return !text.empty() && status == std::errc() && stop == text.data() + text.size() &&
         value >= low && value <= high;
}

const std::vector<host::win32::ResourceLine> *resourceSection(host::win32::HINSTANCE module,
                                                              const std::string &kind,
                                                              unsigned id, std::string &error) {
  const auto *library = dynamic_cast<const host::win32::ResourceLibrary *>(module);
  const std::string name = kind + " " + std::to_string(id);
  const auto *lines = library ? library->section(name) : nullptr;
  if (lines == nullptr)
    error = "no [" + name + "] in the resource library";
  return lines;
}

std::string resourceString(unsigned id) {
  char buffer[1024];
  const int length =
      host::win32::LoadString(host::win32::GetResourceHandle(), id, buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace host::ui
