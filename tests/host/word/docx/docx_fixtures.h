// Packages for the .docx tests: the stored LibreOffice fixture and a minimal package built in
// the test, as zip entries that a test can break one at a time.
#pragma once

#include "host/word/docx/zip_archive.h"

#include <filesystem>
#include <string>
#include <vector>

namespace docx_test {

std::filesystem::path fixture(const std::string &name);

// The entries of the smallest package Word opens: content types, package relationships and a
// document whose body is `body`.
std::vector<host::word::docx::ZipEntry> minimalEntries(const std::string &body = "<w:p/>");

std::string documentXml(const std::string &body);

// The files of a fixture folder as package entries, "[Content_Types].xml" first.
std::vector<host::word::docx::ZipEntry> folderEntries(const std::string &folder);

// Writes the entries as they are, without the checks that keep our writer from saving what the
// reader refuses: for the hostile packages the tests are made of.
void writeRawZip(const std::filesystem::path &path,
                 const std::vector<host::word::docx::ZipEntry> &entries);

// Replaces the data of entry `name` (adding it when missing).
void replaceEntry(std::vector<host::word::docx::ZipEntry> &entries, const std::string &name,
                  const std::string &data);

// Gives the minimal package `entries` the comments part `comments`, with its relationship from
// the document (the document's only one) and its content type.
void addCommentsPart(std::vector<host::word::docx::ZipEntry> &entries, const std::string &comments);

} // namespace docx_test
