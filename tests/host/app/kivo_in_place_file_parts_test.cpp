// A report kept up to date in place keeps, run after run, what its file holds beside its body:
// headers and footers, numbering, styles, settings, the page, custom properties and custom XML
// parts, as the first run's report has them, whichever way a later run made its report.
#include "bench/generate_report/records.h"
#include "host/app/kivo_program.h"
#include "host/word/docx/zip_archive.h"
#include "support/parts_beside_body.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using InPlaceFileParts = KivoProgramTest;

// The parts but the comments, the save's statistics and time, and the record of what Kivo hid,
// which each run writes anew under an id of its own.
std::map<std::string, std::string> partsBesideBody(const fs::path &package) {
  std::map<std::string, std::string> parts;
  for (host::word::docx::ZipEntry &entry : host::word::docx::readZipEntries(package))
    if (entry.name != "word/comments.xml" && entry.name != "docProps/core.xml" &&
        entry.name != "docProps/app.xml" &&
        entry.data.find("urn:kivo:hidden-regions") == std::string::npos)
      parts.emplace(entry.name, std::move(entry.data));
  // The main part beside its body: what follows the body's last paragraph.
  std::string &main = parts["word/document.xml"];
  main = main.substr(main.rfind("<w:sectPr"));
  return parts;
}

TEST_F(InPlaceFileParts, LaterRunsKeepWhatTheFileHoldsBesideItsBody) {
  const fs::path document = folder_.path() / "kept.docx";
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_table_plain.docx",
                document);
  addPartsBesideBody(document, "Records head", "Records foot");
  const auto writeRecords = [&](long count) {
    std::ofstream records(folder_.path() / "records.csv");
    kivo_bench::writeBenchRecords(records, count);
  };
  writeRecords(20);
  const KivoRun first = run({"run", "GenerateBatch", document.string(), "--save"});
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  const auto firstParts = partsBesideBody(document);
  EXPECT_NE(firstParts.at("word/header1.xml").find("Records head"), std::string::npos);
  EXPECT_NE(firstParts.at("word/footer1.xml").find("Records foot"), std::string::npos);
  EXPECT_TRUE(firstParts.count("word/numbering.xml"));
  EXPECT_NE(firstParts.at("word/document.xml").find("w:orient=\"landscape\""), std::string::npos);
  EXPECT_NE(firstParts.at("word/document.xml").find("rIdHead"), std::string::npos);
  EXPECT_NE(firstParts.at("docProps/custom.xml").find("Acme"), std::string::npos);
  EXPECT_TRUE(firstParts.count("customXml/item1.xml"));

  // The same records, then more of them.
  for (const long records : {20L, 25L}) {
    SCOPED_TRACE(records);
    writeRecords(records);
    const KivoRun later = run({"run", "GenerateBatch", document.string(), "--save"});
    ASSERT_EQ(later.status, 0) << later.out << later.err;
    const auto laterParts = partsBesideBody(document);
    ASSERT_EQ(laterParts.size(), firstParts.size());
    for (const auto &[name, bytes] : firstParts)
      EXPECT_EQ(laterParts.count(name) ? laterParts.at(name) : "(none)", bytes) << name;
  }
}

} // namespace
} // namespace kivo_test
