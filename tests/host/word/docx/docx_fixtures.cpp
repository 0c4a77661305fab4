/*
 * Builds .docx packages in memory as lists of named entries, which a test can alter before they
 * are written to a file. The minimal package is the base; the other functions replace or add
 * entries in it, or take the entries from a fixture folder instead. Strings are pasted together
 * without any check, so a test can produce broken markup as easily as sound markup.
 */
#include "host/word/docx/docx_fixtures.h"
#include "support/test_paths.h"

#include "host/word/docx/fixture_folder.h"

#include <zip.h>

#include <stdexcept>

namespace docx_test {

std::filesystem::path fixture(const std::string &name) {
  return std::filesystem::path(KIVO_SOURCE_DIR) / "tests/host/word/fixtures" / name;
}

std::string documentXml(const std::string &body) {
  // The body goes in unescaped. Only the prefixes w and r are declared, so markup with others
  // needs its own declarations.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<w:body>" +
         body + "</w:body></w:document>";
}

std::vector<host::word::docx::ZipEntry> minimalEntries(const std::string &body) {
  // Tests reach entries by index, the content types as 0 and the document as 2, so this order has
  // to stay.
  return {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
       "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
       "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml", documentXml(body)},
  };
}

void replaceEntry(std::vector<host::word::docx::ZipEntry> &entries, const std::string &name,
                  const std::string &data) {
  // A match keeps its place in the list. A new entry goes to the end, which may move the others in
  // memory, so references to entries do not outlast a call.
  for (auto &entry : entries)
    if (entry.name == name) {
      entry.data = data;
      return;
    }
  entries.push_back({name, data});
}

void addCommentsPart(std::vector<host::word::docx::ZipEntry> &entries,
                     const std::string &comments) {
  replaceEntry(entries, "word/comments.xml", comments);
  replaceEntry(
      entries, "word/_rels/document.xml.rels",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/comments\" Target=\"comments.xml\"/></Relationships>");
  for (auto &entry : entries)
    if (entry.name == "[Content_Types].xml")
      entry.data.insert(entry.data.find("</Types>"),
                        "<Override PartName=\"/word/comments.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml.comments+xml\"/>");
}

std::vector<host::word::docx::ZipEntry> folderEntries(const std::string &folder) {
  // fixture() returns a path, which selects the overload for paths instead of this function again.
  return folderEntries(fixture(folder));
}

void writeRawZip(const std::filesystem::path &path,
                 const std::vector<host::word::docx::ZipEntry> &entries) {
  zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  if (archive == nullptr)
    throw std::runtime_error("cannot write " + path.string());
  for (const host::word::docx::ZipEntry &entry : entries) {
    // libzip does not copy the buffer, so the entries have to stay unchanged until the archive is
    // closed.
    zip_source_t *source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    // Without the overwrite flag a second entry of the same name is refused, which ends in the
    // exception below.
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0 ||
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) != 0)
      throw std::runtime_error("cannot add " + entry.name);
  }
  // The file is really written here, so errors of the disk show only now.
  if (zip_close(archive) != 0)
    throw std::runtime_error("cannot write " + path.string());
}

} // namespace docx_test
