// Our own check of what Word is strict about in a saved package: content types and
// relationships cover every part, bookmark, drawing and comment ids are unique, and comment ids
// agree across comments.xml, the document and the companion comment parts. Tests run it on every
// document they write.
#pragma once

#include "host/word/docx/package.h"

#include <filesystem>
#include <string>
#include <vector>

namespace host::word::docx {

// One line per broken rule; empty when the package keeps them all.
std::vector<std::string> checkStructure(Package &package);
// Reads the package at `path` first; a package that cannot be read gives its read error.
std::vector<std::string> checkStructure(const std::filesystem::path &path);

} // namespace host::word::docx
