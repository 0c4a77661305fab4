// The resource library kivo.rsc: a UTF-8 text file whose [strings] section holds "id<TAB>text"
// lines (with \n, \t and \\ escapes). Other sections (dialog layouts, menus, toolbars,
// accelerators, help topics) are kept as lines for their own readers; bitmaps and icons are PNG
// files in the library's folder. A library file ends with the line [end], so that one cut short
// is told from a whole one. host/ui/resource_format.md describes every section.
#pragma once

#include "host/win32/resource_module.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host::win32 {

struct ResourceLine {
  int number; // 1-based line number in the file, for messages that say where
  std::string text;
};

// Decodes the \n, \t and \\ escapes of a resource text; false with `error` set on a bad one.
bool unescapeResourceText(std::string_view escaped, std::string &text, std::string &error);

class ResourceLibrary : public StringTable {
public:
  // Reads the text of a library; on a fault returns null and sets `error` to
  // "line N: what is wrong".
  [[nodiscard]] static std::unique_ptr<ResourceLibrary> parse(std::string_view content,
                                                              std::string &error);
  // Reads a library file; faults are reported as "path:N: what is wrong", and a file that is
  // empty or does not end with its [end] line as "path: what is wrong".
  [[nodiscard]] static std::unique_ptr<ResourceLibrary> load(const std::filesystem::path &path,
                                                             std::string &error);

  // The non-blank, non-comment lines of a section other than [strings]; null when absent.
  [[nodiscard]] const std::vector<ResourceLine> *section(const std::string &name) const;
  // The folder of the library file, where its pictures lie; empty for a library read from text.
  [[nodiscard]] const std::filesystem::path &folder() const { return folder_; }

private:
  std::filesystem::path folder_;
  std::map<std::string, std::vector<ResourceLine>> sections_;
};

} // namespace host::win32
