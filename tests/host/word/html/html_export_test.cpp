// The web page of a document: what a reader sees, as HTML, with pictures beside the page.
#include "host/word/docx/docx_error.h"
#include "host/word/html/html_export.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;

// Builds one document with the features the exporter must translate or leave out, exports it, and
// compares the whole page and the picture file byte for byte. Offsets in the builder depend on the
// order of calls, since comments, fields and pictures add characters to the text. A second test
// checks that a page that can't be written raises an error carrying its path.
std::unique_ptr<Document> sample() {
  auto d = std::make_unique<Document>();
  d->insertText(0, u"Report\rPlain bold <tag> & secret\rName;Total\rNorth;12\rVisit site now\r"
                   u"Picture: ");
  ParagraphFormatChange heading;
  heading.style = u"Heading 1";
  d->setParagraphFormat({0, 1}, heading);
  CharFormatChange bold, hidden, red;
  bold.bold = true;
  bold.italic = true;
  hidden.hidden = true;
  // Red sits in the lowest byte, so this value comes out as #FF0000 in the page.
  red.color = 0x0000FF;
  red.size = 14;
  d->setCharFormat({13, 17}, bold);
  d->setCharFormat({26, 32}, hidden);
  d->setCharFormat({0, 6}, red);
  d->addComment({7, 12}, u"FILE.ALL", u"OPEN");
  // The comment mark at 12 has moved the text by one, so "Name" starts at 34. The range ends
  // inside "12", yet the cell receives both digits.
  Table &table = d->convertTextToTable({34, 52}, u';');
  table.properties.borders[0] = {1, 4, 0};
  table.row(0).heading = true;
  // Searched for because the mark and the table have changed the offsets.
  const Position site = d->rawText({0, d->length()}).find(u"site");
  d->addHyperlink({site, site + 4}, u"https://example.org/?a=1&b=2", u"top");
  d->insertField(d->length() - 1, u" SEQ Figure ", u"7");
  PictureData picture;
  picture.bytes =
      std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
  picture.contentType = "image/png";
  // The page shows 30 by 15 as 40 by 20, the 4/3 ratio of points to CSS pixels.
  picture.width = 30;
  picture.height = 15;
  // The length is read again, which puts the picture behind the field's "7".
  d->insertPicture(d->length() - 1, picture);
  return d;
}

TEST(HtmlExport, WritesWhatAReaderSees) {
  kivo_test::TempDir dir;
  const auto page = dir.path() / "report.htm";
  host::word::html::exportHtml(*sample(), page);
  EXPECT_EQ(kivo_test::readFile(page),
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title></title>\n</head>\n"
            "<body>\n"
            "<h1><span style=\"font-size:14pt;color:#FF0000;\">Report</span></h1>\n"
            "<p>Plain <b><i>bold</i></b> &lt;tag&gt; &amp; </p>\n"
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" "
            "style=\"border-collapse:collapse\">\n"
            "<tr><th><p>Name</p></th><th><p>Total</p></th></tr>\n"
            "<tr><td><p>North</p></td><td><p>12</p></td></tr>\n"
            "</table>\n"
            "<p>Visit <a href=\"https://example.org/?a=1&amp;b=2#top\">site</a> now</p>\n"
            "<p>Picture: 7<img src=\"report_files/image1.png\" width=\"40\" height=\"20\" "
            "alt=\"\"></p>\n"
            "</body>\n</html>\n");
  EXPECT_EQ(kivo_test::readFile(dir.path() / "report_files/image1.png"), "\1\2\3");
}

TEST(HtmlExport, UnwritablePageRaisesNamingTheFile) {
  kivo_test::TempDir dir;
  // A folder where the page should go cannot be replaced by it.
  const auto page = dir.path() / "report.htm";
  // The inner folder keeps the one at the page's path from being empty.
  std::filesystem::create_directories(page / "inside");
  Document document;
  try {
    host::word::html::exportHtml(document, page);
    // Reached only when the export raised nothing.
    FAIL() << "written";
  } catch (const host::word::docx::DocxError &error) {
    EXPECT_EQ(error.file(), page.string());
  }
}

} // namespace
