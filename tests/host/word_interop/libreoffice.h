// LibreOffice and poppler as outside clients of the files we write: convert with
// `soffice --headless` in a user profile of its own per run and read a PDF's text with
// `pdftotext`.
// A missing program is an error, so these tests fail rather than pass without running.
#pragma once

#include <filesystem>
#include <string>

namespace interop {

// Converts `input` into `outDir` as `format` ("pdf", "docx") and returns the new file's path.
// Throws std::runtime_error with the program's output when the conversion fails.
std::filesystem::path convertWithLibreOffice(const std::filesystem::path &input,
                                             const std::string &format,
                                             const std::filesystem::path &outDir);

// The text of a PDF, as pdftotext gives it.
std::string pdfText(const std::filesystem::path &pdf);

} // namespace interop
