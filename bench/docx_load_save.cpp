// Loads and saves a generated 10 MB .docx (100,000 paragraphs with comments and a table) and
// prints the time beside two baselines, in one run: one only unzips the file and parses its XML,
// the other also writes every part back and zips them again, as a save at least must.
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/package.h"
#include "host/word/docx/strict_format.h"
#include "host/word/docx/zip_archive.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace host::word::docx;
using Clock = std::chrono::steady_clock;

constexpr int kParagraphs = 100'000;
constexpr int kCommentEvery = 10;
constexpr int kTableRows = 200;

std::string header(const char *root) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<") + root +
         " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
}

std::vector<ZipEntry> generate() {
  std::string document = header("w:document") + "<w:body>";
  std::string comments = header("w:comments");
  int comment = 0;
  for (int i = 0; i < kParagraphs; ++i) {
    document += "<w:p>";
    const bool commented = i % kCommentEvery == 0;
    const std::string id = std::to_string(comment);
    if (commented)
      document += "<w:commentRangeStart w:id=\"" + id + "\"/>";
    document += "<w:r><w:t xml:space=\"preserve\">Paragraph " + std::to_string(i) +
                " of the report</w:t></w:r>";
    // Every fourth paragraph ends in bold, so that runs of two formats alternate.
    if (i % 4 == 0)
      document += "<w:r><w:rPr><w:b/></w:rPr><w:t>.</w:t></w:r>";
    if (commented) {
      document += "<w:commentRangeEnd w:id=\"" + id + "\"/><w:r><w:commentReference w:id=\"" + id +
                  "\"/></w:r>";
      comments += "<w:comment w:id=\"" + id +
                  "\" w:author=\"Bench\" w:initials=\"DISPLAY\"><w:p><w:r><w:t>FIELD." + id +
                  "</w:t></w:r></w:p></w:comment>";
      ++comment;
    }
    document += "</w:p>";
  }
  document += "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/></w:tblBorders>"
              "</w:tblPr>";
  for (int row = 0; row < kTableRows; ++row)
    document += "<w:tr><w:tc><w:p><w:r><w:t>Cell " + std::to_string(row) +
                "</w:t></w:r></w:p></w:tc><w:tc><w:p/></w:tc></w:tr>";
  document += "</w:tbl><w:p/></w:body></w:document>";
  comments += "</w:comments>";

  const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  return {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\"?><Types "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
       "Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
       "PartName=\"/word/document.xml\" ContentType=\"" +
           wml +
           "document.main+xml\"/><Override "
           "PartName=\"/word/comments.xml\" ContentType=\"" +
           wml + "comments+xml\"/></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
       "Id=\"rId1\" Type=\"" +
           std::string(reltype::kOfficeDocument) +
           "\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/_rels/document.xml.rels",
       "<?xml version=\"1.0\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
       "Id=\"rId1\" Type=\"" +
           std::string(reltype::kComments) + "\" Target=\"comments.xml\"/></Relationships>"},
      {"word/document.xml", document},
      {"word/comments.xml", comments},
  };
}

double seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// What any reader must do at least: inflate every part and parse the XML ones.
double unzipAndParse(const std::filesystem::path &path) {
  const auto start = Clock::now();
  for (const ZipEntry &entry : readZipEntries(path))
    if (entry.name.ends_with(".xml") || entry.name.ends_with(".rels")) {
      pugi::xml_document document;
      if (!document.load_buffer(entry.data.data(), entry.data.size()))
        std::fprintf(stderr, "baseline: %s does not parse\n", entry.name.c_str());
    }
  return seconds(start);
}

// What any program that opens and saves a package must do at least: inflate every part, parse
// the XML ones, write them out again and deflate the package at the engine's level.
double unzipParseAndWriteBack(const std::filesystem::path &path,
                              const std::filesystem::path &target) {
  const auto start = Clock::now();
  std::vector<ZipEntry> entries = readZipEntries(path);
  for (ZipEntry &entry : entries)
    if (entry.name.ends_with(".xml") || entry.name.ends_with(".rels")) {
      pugi::xml_document document;
      if (!document.load_buffer(entry.data.data(), entry.data.size()))
        std::fprintf(stderr, "baseline: %s does not parse\n", entry.name.c_str());
      struct Appender : pugi::xml_writer {
        std::string bytes;
        void write(const void *data, std::size_t size) override {
          bytes.append(static_cast<const char *>(data), size);
        }
      } out;
      document.save(out, "", pugi::format_raw);
      entry.data = std::move(out.bytes);
    }
  writeZipEntries(target, entries, kSaveCompressionLevel);
  return seconds(start);
}

struct Timing {
  double read = 0;   // package and XML into the reader's content
  double insert = 0; // that content into a model document
  double save = 0;   // the document back to a file
};

// The engine's road, in its three steps, as opening and saving a .docx takes it.
Timing loadAndSave(const std::filesystem::path &path, const std::filesystem::path &target) {
  const auto start = Clock::now();
  Package package = Package::open(path);
  convertStrictParts(package);
  const DocxContent content = readDocxContent(package);
  const auto read = Clock::now();
  const auto document = documentFrom(content);
  const auto inserted = Clock::now();
  saveDocx(*document, package, target);
  return {std::chrono::duration<double>(read - start).count(),
          std::chrono::duration<double>(inserted - read).count(), seconds(inserted)};
}

} // namespace

// With `--write FILE` the program only writes the document, for timing `kivo open` on it.
int main(int argc, char **argv) {
  const std::vector<ZipEntry> entries = generate();
  if (argc == 3 && std::string(argv[1]) == "--write") {
    writeZipEntries(argv[2], entries, 6);
    return 0;
  }
  // A folder of this run's own: runs beside each other must not share their files.
  const auto folder =
      std::filesystem::temp_directory_path() / ("kivo_bench_docx_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto source = folder / "generated.docx";
  std::size_t bytes = 0;
  for (const ZipEntry &entry : entries)
    bytes += entry.data.size();
  writeZipEntries(source, entries, 6);
  std::printf("document: %d paragraphs, %d comments, %d table rows, %.1f MB of XML, %.1f MB "
              "zipped\n",
              kParagraphs, kParagraphs / kCommentEvery, kTableRows, bytes / 1e6,
              std::filesystem::file_size(source) / 1e6);

  const int runs = 3;
  double baseline = 1e9;
  double writtenBack = 1e9;
  Timing best{1e9, 1e9, 1e9};
  for (int run = 0; run < runs; ++run) {
    baseline = std::min(baseline, unzipAndParse(source));
    writtenBack = std::min(writtenBack, unzipParseAndWriteBack(source, folder / "baseline.docx"));
    const Timing timing = loadAndSave(source, folder / "saved.docx");
    best = {std::min(best.read, timing.read), std::min(best.insert, timing.insert),
            std::min(best.save, timing.save)};
  }
  std::printf("unzip and parse (baseline):  %.3f s\n", baseline);
  std::printf("read the package:            %.3f s (%.1fx the baseline)\n", best.read,
              best.read / baseline);
  std::printf("insert into the model:       %.3f s\n", best.insert);
  std::printf("load in all:                 %.3f s (%.1fx the baseline)\n", best.read + best.insert,
              (best.read + best.insert) / baseline);
  std::printf("save from the model:         %.3f s\n", best.save);
  std::printf("unzip, parse, write back:    %.3f s (baseline of a load and a save)\n", writtenBack);
  std::printf("load and save:               %.3f s (%.2fx that baseline)\n",
              best.read + best.insert + best.save,
              (best.read + best.insert + best.save) / writtenBack);
  std::filesystem::remove_all(folder);
  return 0;
}
