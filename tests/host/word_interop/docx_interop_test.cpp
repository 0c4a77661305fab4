// The engine's .docx files and LibreOffice's, each read by the other: what we write passes our
// structural check and LibreOffice prints its words; what LibreOffice writes from a flat ODT
// opens with comments, initials, hidden text, field, table and picture in place.
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/fixture_folder.h"
#include "host/word/docx/libreoffice_template.h"
#include "host/word/docx/zip_archive.h"
#include "host/word_interop/libreoffice.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace host::word;
using namespace host::word::docx;

std::filesystem::path fixture(const std::string &name) {
  return std::filesystem::path(KIVO_SOURCE_DIR) / "tests/host/word/fixtures" / name;
}

// A report such as generation makes: text with hidden parts, comments, a field, a hyperlink,
// a table with borders and a picture.
std::unique_ptr<Document> report() {
  auto d = std::make_unique<Document>();
  d->insertText(0, u"Quarterly report\rRevenue grew strongly.\rsecret note\rRegion;Total\r"
                   u"North;1200\rSouth;900\rSee the website for details.");
  CharFormatChange hide;
  hide.hidden = true;
  d->setCharFormat({39, 50}, hide);
  d->addComment({0, 9}, u"FILE.ALL", u"OPEN", u"Kivo");
  d->addComment({17, 24}, u"REVENUE", u"DISPLAY", u"Kivo");
  Table &table = d->convertTextToTable({51, 83}, u';');
  for (Border &border : table.properties.borders)
    border = {1, 4, 0};
  table.row(0).heading = true;
  const Position end = d->length() - 1;
  d->insertField(end, u" SEQ Figure ", u"1");
  const Position site = d->rawText({0, d->length()}).find(u"website");
  d->addHyperlink({site, site + 7}, u"https://example.org/", u"");
  PictureData picture;
  static const std::vector<std::uint8_t> png = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x64,
      0x7E, 0x7F, 0x6E, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x78,
      0x23, 0xA3, 0x85, 0x1F, 0x89, 0x18, 0x0C, 0x09, 0x00, 0x25, 0x7C, 0x2D, 0x39, 0x72, 0xB6,
      0x2F, 0x71, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  picture.bytes = std::make_shared<const std::vector<std::uint8_t>>(png);
  picture.contentType = "image/png";
  picture.width = 60;
  picture.height = 30;
  d->insertPicture(d->length() - 1, picture);
  return d;
}

TEST(DocxInterop, WhatTheEngineWritesLibreOfficePrints) {
  kivo_test::TempDir dir;
  auto document = report();
  Package package = newDocxPackage();
  const auto written = dir.path() / "report.docx";
  saveDocx(*document, package, written);
  EXPECT_EQ(checkStructure(written), std::vector<std::string>{});

  const std::string text =
      interop::pdfText(interop::convertWithLibreOffice(written, "pdf", dir.path() / "pdf"));
  for (const char *words : {"Quarterly report", "Revenue grew strongly.", "Region", "Total",
                            "North", "1200", "South", "900", "website"})
    EXPECT_NE(text.find(words), std::string::npos) << words << " missing from:\n" << text;
  EXPECT_EQ(text.find("secret note"), std::string::npos) << "hidden text printed:\n" << text;
}

// LibreOffice reads our file and writes its own: comments keep their initials and text.
TEST(DocxInterop, LibreOfficeKeepsOurCommentsAndFields) {
  kivo_test::TempDir dir;
  auto document = report();
  Package package = newDocxPackage();
  saveDocx(*document, package, dir.path() / "ours.docx");
  const auto theirs =
      interop::convertWithLibreOffice(dir.path() / "ours.docx", "docx", dir.path() / "lo");
  EXPECT_EQ(checkStructure(theirs), std::vector<std::string>{});
  OpenedDocx reopened = openDocx(theirs);
  const Document &d = *reopened.document;
  ASSERT_EQ(d.commentCount(), 2u);
  EXPECT_EQ(d.commentByIndex(1).initials, u"OPEN");
  EXPECT_EQ(d.commentText(d.commentByIndex(1)), u"FILE.ALL");
  EXPECT_EQ(d.commentScope(d.commentByIndex(1)), (TextRange{0, 9}));
  EXPECT_EQ(d.commentByIndex(2).initials, u"DISPLAY");
  EXPECT_EQ(d.commentText(d.commentByIndex(2)), u"REVENUE");
  EXPECT_EQ(d.tables().size(), 1u);
  EXPECT_EQ(d.pictureCount(), 1u);
  const auto secret = d.rawText({0, d.length()}).find(u"secret note");
  ASSERT_NE(secret, std::u16string::npos);
  EXPECT_TRUE(d.charFormatAt(static_cast<Position>(secret)).hidden);
}

// A report whose body and comments each take many of the chunks the writer deflates apart:
// LibreOffice reads every paragraph and comment of it, the last ones included.
TEST(DocxInterop, LibreOfficeReadsPartsDeflatedInManyChunks) {
  kivo_test::TempDir dir;
  Document document;
  constexpr int kRecords = 1000;
  const std::string filler(400, 'f');
  std::u16string text;
  std::vector<Position> starts;
  for (int i = 1; i <= kRecords; ++i) {
    starts.push_back(static_cast<Position>(text.size()));
    const std::string line = "Record " + std::to_string(i) + " | a long line " + filler + "\r";
    text.append(line.begin(), line.end());
  }
  document.insertText(0, text);
  // From the last record back, so that each comment's mark moves none of the places still due.
  for (auto start = starts.rbegin(); start != starts.rend(); ++start)
    document.addComment({*start, *start + 6}, u"Records.Amount " + std::u16string(300, u'x'),
                        u"DISPLAY", u"Kivo");
  Package package = newDocxPackage();
  const auto saved = dir.path() / "large.docx";
  saveDocx(document, package, saved);
  EXPECT_EQ(checkStructure(saved), std::vector<std::string>{});
  for (const ZipEntry &entry : readZipEntries(saved)) {
    if (entry.name == "word/document.xml" || entry.name == "word/comments.xml") {
      EXPECT_GT(entry.data.size(), 2 * TextDeflater::kChunk) << entry.name;
    }
  }
  const auto theirs = interop::convertWithLibreOffice(saved, "docx", dir.path() / "lo");
  OpenedDocx reopened = openDocx(theirs);
  const Document &d = *reopened.document;
  ASSERT_EQ(d.commentCount(), static_cast<std::size_t>(kRecords));
  EXPECT_EQ(d.commentByIndex(kRecords).initials, u"DISPLAY");
  const std::u16string body = d.rawText({0, d.length()});
  EXPECT_NE(body.find(u" 1000 | a long line fff"), std::u16string::npos);
}

// The stored fixture is what LibreOffice makes of the flat ODT beside it; making it afresh with
// the installed LibreOffice gives a file that reads the same.
TEST(DocxInterop, TemplateLibreOfficeMakesFromFlatOdtOpens) {
  kivo_test::TempDir dir;
  const auto made = interop::convertWithLibreOffice(fixture("libreoffice_template.fodt"), "docx",
                                                    dir.path() / "lo");
  EXPECT_EQ(checkStructure(made), std::vector<std::string>{});
  docx_test::expectLibreOfficeTemplate(*openDocx(made).document);
}

// LibreOffice's alignment, spacing, section break and merged cells go through our engine and
// come out a file it still lays out: the section break still starts the landscape page.
TEST(DocxInterop, LibreOfficeLayoutRoundTripsAndConvertsToPdf) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openDocx(fixture("libreoffice_layout.docx"));
  opened.document->insertText(0, u"Edited. ");
  const auto saved = dir.path() / "layout.docx";
  saveDocx(*opened.document, opened.package, saved);
  EXPECT_EQ(checkStructure(saved), std::vector<std::string>{});
  const OpenedDocx again = openDocx(saved);
  const Document &reopened = *again.document;
  EXPECT_NE(reopened.paragraphFormatAt(0).keptXml.find("<w:jc w:val=\"center\"/>"),
            std::string::npos);
  EXPECT_EQ(reopened.tables()[0]->row(0).cell(0).properties().keptXml, "<w:gridSpan w:val=\"2\"/>");

  const std::string text =
      interop::pdfText(interop::convertWithLibreOffice(saved, "pdf", dir.path() / "pdf"));
  for (const char *words : {"Edited. Centred title", "Right aligned line", "Spaced and indented",
                            "Second section on a landscape page", "Spanning two", "Spanning down",
                            "Left", "Middle", "After the table"})
    EXPECT_NE(text.find(words), std::string::npos) << words << " missing from:\n" << text;
  // pdftotext ends every page with a form feed.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << text;
  EXPECT_LT(text.find("Spaced and indented"), text.find('\f'));
  EXPECT_GT(text.find("Second section"), text.find('\f'));
}

// Text in three scripts, with its East Asian and complex-script fonts and languages, comes out
// of our engine a file LibreOffice still lays out.
TEST(DocxInterop, LibreOfficeScriptsRoundTripAndConvertToPdf) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openDocx(fixture("libreoffice_scripts.docx"));
  const auto saved = dir.path() / "scripts.docx";
  saveDocx(*opened.document, opened.package, saved);
  EXPECT_EQ(checkStructure(saved), std::vector<std::string>{});
  const std::string text =
      interop::pdfText(interop::convertWithLibreOffice(saved, "pdf", dir.path() / "pdf"));
  for (const char *words : {"Three scripts in one run", "Second paragraph"})
    EXPECT_NE(text.find(words), std::string::npos) << words << " missing from:\n" << text;
}

// Content controls, custom XML, a list turned off and a text box with its fallback, edited and
// saved by our engine, still print in LibreOffice.
TEST(DocxInterop, KeptMarkupConvertsToPdf) {
  kivo_test::TempDir dir;
  const auto source = dir.path() / "kept.docx";
  std::vector<ZipEntry> entries = docx_test::folderEntries(fixture("kept_markup"));
  // LibreOffice refuses to load a file with a content control in comment text (Word reads it),
  // so this copy of the fixture has none there.
  for (ZipEntry &entry : entries)
    if (entry.name == "word/comments.xml") {
      const auto start = entry.data.find("<w:sdt>");
      entry.data.erase(start, entry.data.find("</w:sdt>") + 8 - start);
    }
  writeZipEntries(source, entries);
  OpenedDocx opened = openDocx(source);
  opened.document->insertText(0, u"Edited. ");
  const auto saved = dir.path() / "saved.docx";
  saveDocx(*opened.document, opened.package, saved);
  EXPECT_EQ(checkStructure(saved), std::vector<std::string>{});
  const std::string text =
      interop::pdfText(interop::convertWithLibreOffice(saved, "pdf", dir.path() / "pdf"));
  for (const char *words : {"Edited. Click here to enter the client.", "Dear Ann, from Oslo noted",
                            "No bullet", "a1", "b1", "a2", "b2", "Regards", "the box"})
    EXPECT_NE(text.find(words), std::string::npos) << words << " missing from:\n" << text;
}

} // namespace
