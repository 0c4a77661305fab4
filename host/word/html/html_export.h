// The web-page form of a document (saving as format 8): paragraphs and headings, runs with
// basic formatting, tables, hyperlinks and pictures. Hidden text, comment marks and field codes
// are left out, as a browser reader would not see them; pictures kept in the document are
// written beside the page in "<name>_files/".
#pragma once

#include "host/word/model/document.h"

#include <filesystem>
#include <string>

namespace host::word::html {

// The page as text; picture files it names are written to `pictureFolder` (relative to the
// page as `pictureFolderName`).
std::string renderHtml(const Document &document, const std::filesystem::path &pictureFolder,
                       const std::string &pictureFolderName);

// Writes the page to `path` (a temporary file renamed over it). Throws docx::DocxError naming
// the file when it cannot be written.
void exportHtml(const Document &document, const std::filesystem::path &path);

} // namespace host::word::html
