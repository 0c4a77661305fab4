// Formatting the model holds only as a file's XML travels with the characters, paragraphs,
// tables, rows and cells through the edits that copy formats, and tells formats apart.
#include "host/word/model/document.h"
#include "host/word/model/model_invariants.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::brokenInvariant;

const std::string kStrike = "<w:strike/>";
const std::string kCentred = "<w:jc w:val=\"center\"/>";
const std::string kSection = "<w:sectPr><w:type w:val=\"nextPage\"/></w:sectPr>";
const std::string kPercentWidth = "<w:tblW w:w=\"5000\" w:type=\"pct\"/>";
const std::string kGrid =
    "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>";
const std::string kRowHeight = "<w:trHeight w:val=\"400\"/>";
const std::string kSpan = "<w:gridSpan w:val=\"2\"/>";

// "struck plain\r|a{7}b{7}{7}|end\r": a struck run, a centred paragraph ending a section, and a
// table whose properties, row and cell carry kept XML.
struct Source {
  Document doc;
  Source() {
    doc.insertText(0, u"struck plain\ra;b\rend");
    CharFormatChange strike;
    strike.keptXml = kStrike;
    doc.setCharFormat({0, 6}, strike);
    ParagraphFormatChange centred;
    centred.keptXml = kCentred;
    centred.sectionXml = kSection;
    doc.setParagraphFormat({0, 1}, centred);
    Table &table = doc.convertTextToTable({13, 16}, u';');
    table.properties.keptXml = kPercentWidth;
    table.properties.gridXml = kGrid;
    table.row(0).keptXml = kRowHeight;
    table.row(0).cell(1).editProperties().keptXml = kSpan;
  }
};

void expectKept(const Document &d, Position paragraph, Position table) {
  EXPECT_EQ(d.charFormatAt(paragraph).keptXml, kStrike);
  EXPECT_EQ(d.charFormatAt(paragraph + 6).keptXml, "");
  EXPECT_EQ(d.paragraphFormatAt(paragraph).keptXml, kCentred);
  EXPECT_EQ(d.paragraphFormatAt(paragraph).sectionXml, kSection);
  const std::optional<CellLocation> cell = d.cellAt(table);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->table->properties.keptXml, kPercentWidth);
  EXPECT_EQ(cell->table->properties.gridXml, kGrid);
  EXPECT_EQ(cell->table->row(0).keptXml, kRowHeight);
  EXPECT_EQ(cell->table->row(0).cell(0).properties().keptXml, "");
  EXPECT_EQ(cell->table->row(0).cell(1).properties().keptXml, kSpan);
}

TEST(KeptFormats, RunsDifferingOnlyInKeptXmlStayApart) {
  Source s;
  const std::vector<StyledRun> runs = s.doc.runs({0, 12});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].length, 6);
  EXPECT_NE(runs[0].style.charFormat, runs[1].style.charFormat);
  // Changing a modelled member leaves the kept XML as it was.
  CharFormatChange bold;
  bold.bold = true;
  s.doc.setCharFormat({0, 12}, bold);
  EXPECT_EQ(s.doc.charFormatAt(0).keptXml, kStrike);
  EXPECT_EQ(s.doc.runs({0, 12}).size(), 2u);
}

TEST(KeptFormats, CopiedIntoTheSameAndAnotherDocument) {
  Source s;
  const Fragment fragment = s.doc.copy({0, s.doc.length() - 1});
  Document other;
  other.insertText(0, u"x");
  other.insertFragment(0, fragment);
  expectKept(other, 0, 13);
  EXPECT_EQ(brokenInvariant(other), "");

  const Position end = s.doc.length() - 1;
  s.doc.insertFragment(end, fragment);
  expectKept(s.doc, end, end + 13);
  EXPECT_EQ(brokenInvariant(s.doc), "");
}

TEST(KeptFormats, RowInsertedAboveLooksLikeTheRowBelow) {
  Source s;
  Table &table = *s.doc.tables()[0];
  table.row(0).heading = true;
  s.doc.insertRowAbove(table, 0);
  EXPECT_FALSE(table.row(0).heading);
  EXPECT_EQ(table.row(0).keptXml, kRowHeight);
  EXPECT_EQ(table.row(0).cell(1).properties().keptXml, kSpan);
  EXPECT_EQ(brokenInvariant(s.doc), "");
}

// The cells' paragraphs keep their own properties when the table becomes text and back.
TEST(KeptFormats, TableConversionsKeepParagraphProperties) {
  Document d;
  d.insertText(0, u"a;b\rc;d\rend");
  ParagraphFormatChange centred;
  centred.keptXml = kCentred;
  d.setParagraphFormat({0, 8}, centred);
  Table &table = d.convertTextToTable({0, 8}, u';');
  EXPECT_EQ(d.paragraphFormatAt(d.cellRange(table, 1, 1).start).keptXml, kCentred);
  const TextRange text = d.convertTableToText(table, u';');
  EXPECT_EQ(d.rawText(text), u"a;b\rc;d\r");
  EXPECT_EQ(d.paragraphFormatAt(0).keptXml, kCentred);
  EXPECT_EQ(d.paragraphFormatAt(4).keptXml, kCentred);
  EXPECT_EQ(d.paragraphFormatAt(d.length() - 1).keptXml, "");
}

// A section ends at its paragraph's own mark: a paragraph mark typed or pasted inside the
// paragraph keeps the paragraph's look but not the break.
TEST(KeptFormats, SectionBreakStaysWithTheParagraphsOwnMark) {
  Source s;
  s.doc.insertText(3, u"\r");
  EXPECT_EQ(s.doc.paragraphFormatAt(0).keptXml, kCentred);
  EXPECT_EQ(s.doc.paragraphFormatAt(0).sectionXml, "");
  EXPECT_EQ(s.doc.paragraphFormatAt(4).sectionXml, kSection);

  // A table lands in the middle of the paragraph, splitting it.
  Fragment rows = s.doc.copy(s.doc.tableRange(*s.doc.tables()[0]));
  s.doc.insertFragment(6, rows);
  EXPECT_EQ(s.doc.paragraphFormatAt(4).sectionXml, "");
  EXPECT_EQ(s.doc.paragraphFormatAt(s.doc.paragraphBounds(13).start).sectionXml, kSection);
  std::size_t breaks = 0;
  for (std::size_t i = 1; i <= s.doc.paragraphCount(); ++i)
    breaks += s.doc.paragraphFormatAt(s.doc.paragraphByIndex(i).start).sectionXml.empty() ? 0 : 1;
  EXPECT_EQ(breaks, 1u);
  EXPECT_EQ(brokenInvariant(s.doc), "");
}

} // namespace
