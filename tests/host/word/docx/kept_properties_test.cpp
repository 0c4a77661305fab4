// Run, paragraph, table, row and cell properties the model has no member for are kept as XML
// and written back beside the modelled ones in schema order: each kind alone, then all
// together, read from a file, saved, read again; and a LibreOffice-made file with alignment,
// spacing, a section break and merged cells.
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/document_dump.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/docx_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using namespace host::word::docx;

// Round-trips WordprocessingML fragments through the document model and checks that property
// elements outside the model come back in the expected order. Each KeptCase pairs a body fragment
// with stretches expected in a dump of the opened document and in the saved XML. The parameterised
// test opens the fragment, takes that dump as its reference, saves through the opened package and
// then through a new one, and compares a fresh dump with the reference after each save. A separate
// test makes one such trip with a LibreOffice file and checks its formats and table cells
// directly.
struct KeptCase {
  const char *name;
  std::string body;
  std::vector<std::string> read;    // what the dump of the opened document shows
  std::vector<std::string> written; // stretches of the saved document.xml
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeptCase. Without it a parameter would be printed as raw bytes, since the struct has no stream
// operator.
void PrintTo(const KeptCase &row, std::ostream *out) { *out << row.name; }

// Bold and size are absent from the kept text because the model holds them, while strike and szCs
// are kept and sorted: szCs comes first in the source but last in the saved run. "struck" fills
// positions 0 to 5, so the second run is [6,12). Its leading space counts as text on reading
// although the source does not ask for it to be preserved, and the writer adds xml:space for it.
const KeptCase kRunProperties = {
    "run_properties",
    "<w:p><w:r><w:rPr><w:szCs w:val=\"30\"/><w:b/><w:strike/><w:sz w:val=\"30\"/></w:rPr>"
    "<w:t>struck</w:t></w:r><w:r><w:rPr><w:b/><w:sz w:val=\"30\"/></w:rPr><w:t> plain</w:t>"
    "</w:r></w:p>",
    // Runs that differ only in what is kept stay two runs.
    {"kept <w:strike/><w:szCs w:val=\"30\"/>\nrun [6,12) "},
    {"<w:rPr><w:b/><w:strike/><w:sz w:val=\"30\"/><w:szCs w:val=\"30\"/></w:rPr>"
     "<w:t>struck</w:t>",
     "<w:rPr><w:b/><w:sz w:val=\"30\"/></w:rPr><w:t xml:space=\"preserve\"> plain</w:t>"}};

// Fonts given by theme and languages Word has no number for are not the model's either; an
// element of a later version goes before the change record.
const KeptCase kUnmodelledValues = {
    "unmodelled_values",
    "<w:p><w:r><w:rPr><w:rPrChange w:id=\"7\" w:author=\"Ann\"><w:rPr/></w:rPrChange>"
    "<w14:ligatures xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
    "w14:val=\"standard\"/><w:lang w:val=\"tlh\"/><w:i/>"
    "<w:rFonts w:asciiTheme=\"majorHAnsi\" w:hAnsiTheme=\"majorHAnsi\"/></w:rPr>"
    "<w:t>themed</w:t></w:r></w:p>",
    {"italic u0 cff000000 shff000000 lang1033 style'' kept <w:rFonts w:asciiTheme=\"majorHAnsi\" "
     "w:hAnsiTheme=\"majorHAnsi\"/><w:lang w:val=\"tlh\"/><w14:ligatures w14:val=\"standard\"/>"
     "<w:rPrChange w:id=\"7\" w:author=\"Ann\"><w:rPr/></w:rPrChange>\n"},
    {"<w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\" w:hAnsiTheme=\"majorHAnsi\"/><w:i/>"
     "<w:lang w:val=\"tlh\"/><w14:ligatures w14:val=\"standard\"/><w:rPrChange w:id=\"7\" "
     "w:author=\"Ann\"><w:rPr/></w:rPrChange></w:rPr>"}};

// The style goes to the model and the other four paragraph elements are kept, sorted from a source
// that begins with jc and puts pStyle near the end. The inner w:rPr formats the paragraph mark and
// is split like that of a run: bold is modelled, strike is kept. It is written last, after jc. The
// range [0,8) is the seven letters of "centred" and the mark.
const KeptCase kParagraphProperties = {
    "paragraph_properties",
    "<w:p><w:pPr><w:jc w:val=\"center\"/><w:ind w:left=\"720\" w:hanging=\"360\"/>"
    "<w:rPr><w:strike/><w:b/></w:rPr><w:spacing w:before=\"240\" w:after=\"120\"/>"
    "<w:pStyle w:val=\"Heading1\"/><w:keepNext/></w:pPr><w:r><w:t>centred</w:t></w:r></w:p>",
    {"paragraph [0,8) 'Heading1' list 0/0 kept <w:keepNext/><w:spacing w:before=\"240\" "
     "w:after=\"120\"/><w:ind w:left=\"720\" w:hanging=\"360\"/><w:jc w:val=\"center\"/>\n",
     "bold u0 cff000000 shff000000 lang1033 style'' kept <w:strike/>\n"},
    {"<w:pPr><w:pStyle w:val=\"Heading1\"/><w:keepNext/><w:spacing w:before=\"240\" "
     "w:after=\"120\"/><w:ind w:left=\"720\" w:hanging=\"360\"/><w:jc w:val=\"center\"/>"
     "<w:rPr><w:b/><w:strike/></w:rPr></w:pPr>"}};

// Section properties are dumped apart from the other kept XML, under "section", and are written
// after jc although the source has them first. Their children are not sorted: pgSz stays ahead of
// type as it was read. "first section" has 13 characters, so with its mark the paragraph is [0,14)
// and the next one, six letters and a mark, is [14,21).
const KeptCase kSectionBreak = {
    "section_break",
    "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"
    "<w:type w:val=\"nextPage\"/></w:sectPr><w:jc w:val=\"right\"/></w:pPr><w:r>"
    "<w:t>first section</w:t></w:r></w:p><w:p><w:r><w:t>second</w:t></w:r></w:p>",
    {"paragraph [0,14) 'Normal' list 0/0 kept <w:jc w:val=\"right\"/> section <w:sectPr>"
     "<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/><w:type w:val=\"nextPage\"/>"
     "</w:sectPr>\nparagraph [14,21) 'Normal' list 0/0\n"},
    {"<w:pPr><w:jc w:val=\"right\"/><w:sectPr><w:pgSz w:w=\"15840\" w:h=\"12240\" "
     "w:orient=\"landscape\"/><w:type w:val=\"nextPage\"/></w:sectPr></w:pPr>"}};

// Borders are modelled, so the dump's kept text goes straight from tblW to tblLayout, yet the
// saved table needs them between those two. The expected XML is therefore given as two stretches,
// leaving open how the rest of the borders is written. The column grid is held separately from the
// properties and follows them. The closing empty paragraph separates this table from the next
// case's when the bodies are joined.
const KeptCase kTableProperties = {
    "table_properties",
    "<w:tbl><w:tblPr><w:tblLayout w:type=\"fixed\"/><w:tblBorders><w:top w:val=\"single\" "
    "w:sz=\"4\"/></w:tblBorders><w:tblW w:w=\"5000\" w:type=\"pct\"/></w:tblPr><w:tblGrid>"
    "<w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:p/></w:tc>"
    "<w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>",
    {"kept <w:tblW w:w=\"5000\" w:type=\"pct\"/><w:tblLayout w:type=\"fixed\"/> grid "
     "<w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>\n"},
    {"<w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/><w:tblBorders><w:top w:val=\"single\"",
     "<w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>"
     "<w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>"}};

// The header flag is modelled and shows as "heading", while the other two elements are kept, and
// the flag is written after them although it is read first. The line break in "row 1\n" matters:
// the stretch is found only if nothing kept follows the number of the second row.
const KeptCase kRowProperties = {
    "row_properties",
    "<w:tbl><w:tr><w:trPr><w:tblHeader/><w:trHeight w:val=\"400\" w:hRule=\"exact\"/>"
    "<w:cantSplit/></w:trPr><w:tc><w:p/></w:tc></w:tr><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>"
    "<w:p/>",
    {"row 0 heading kept <w:cantSplit/><w:trHeight w:val=\"400\" w:hRule=\"exact\"/>\n", "row 1\n"},
    {"<w:tr><w:trPr><w:cantSplit/><w:trHeight w:val=\"400\" w:hRule=\"exact\"/><w:tblHeader/>"
     "</w:trPr>"}};

// A cell spanning two grid columns beside one that merges downwards, shading, alignment and a
// width in percent.
const KeptCase kMergedCells = {
    "merged_cells",
    "<w:tbl><w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/><w:gridCol "
    "w:w=\"1000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:vAlign w:val=\"center\"/><w:gridSpan "
    "w:val=\"2\"/><w:shd w:val=\"clear\" w:fill=\"FFFF00\"/><w:tcW w:w=\"1440\" "
    "w:type=\"dxa\"/></w:tcPr><w:p/></w:tc><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/>"
    "</w:tcPr><w:p/></w:tc></w:tr><w:tr><w:tc><w:tcPr><w:tcW w:w=\"2500\" w:type=\"pct\"/>"
    "</w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc>"
    "</w:tr></w:tbl><w:p/>",
    {"width 72 0/0/-16777216 0/0/-16777216 0/0/-16777216 0/0/-16777216 kept <w:gridSpan "
     "w:val=\"2\"/><w:shd w:val=\"clear\" w:fill=\"FFFF00\"/><w:vAlign w:val=\"center\"/>\n",
     "kept <w:vMerge w:val=\"restart\"/>\n", "kept <w:tcW w:w=\"2500\" w:type=\"pct\"/>\n",
     "kept <w:vMerge/>\n"},
    {"<w:tcPr><w:tcW w:w=\"1440\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/><w:shd "
     "w:val=\"clear\" w:fill=\"FFFF00\"/><w:vAlign w:val=\"center\"/></w:tcPr>",
     "<w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr>",
     "<w:tcPr><w:tcW w:w=\"2500\" w:type=\"pct\"/></w:tcPr>",
     "<w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/>"
     "</w:tblGrid>"}};

// The model holds one language and one font of a run; those of the other scripts, the hint and
// a different font for one slot stay beside them.
const KeptCase kScriptAttributes = {
    "script_attributes",
    "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:eastAsia=\"SimSun\" "
    "w:cs=\"Mangal\" w:hint=\"eastAsia\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\" "
    "w:bidi=\"ar-SA\"/></w:rPr><w:t>mixed</w:t></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Arial\" "
    "w:hAnsi=\"Courier New\"/><w:lang w:val=\"de-DE\" w:eastAsia=\"ja-JP\"/></w:rPr>"
    "<w:t>split</w:t></w:r></w:p>",
    {"Arial 12 u0 cff000000 shff000000 lang1033 style'' kept <w:rFonts w:cs=\"Mangal\" "
     "w:eastAsia=\"SimSun\" w:hint=\"eastAsia\"/><w:lang w:bidi=\"ar-SA\" w:eastAsia=\"zh-CN\"/>\n",
     "Arial 12 u0 cff000000 shff000000 lang1031 style'' kept <w:rFonts w:hAnsi=\"Courier New\"/>"
     "<w:lang w:eastAsia=\"ja-JP\"/>\n"},
    {"<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Mangal\" w:eastAsia=\"SimSun\" "
     "w:hint=\"eastAsia\"/><w:lang w:bidi=\"ar-SA\" w:eastAsia=\"zh-CN\"/>",
     "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Courier New\" w:cs=\"Arial\"/><w:lang "
     "w:val=\"de-DE\" w:eastAsia=\"ja-JP\"/>"}};

// The model holds the four sides of a cell's borders; the diagonals stay, with or without sides.
const KeptCase kDiagonalBorders = {
    "diagonal_borders",
    "<w:tbl><w:tr><w:tc><w:tcPr><w:tcBorders><w:top w:val=\"single\" w:sz=\"4\" "
    "w:space=\"0\" w:color=\"000000\"/><w:tl2br w:val=\"single\" w:sz=\"4\" w:space=\"0\" "
    "w:color=\"FF0000\"/><w:tr2bl w:val=\"double\" w:sz=\"8\" w:space=\"0\" "
    "w:color=\"0000FF\"/></w:tcBorders></w:tcPr><w:p/></w:tc><w:tc><w:tcPr><w:tcBorders>"
    "<w:tl2br w:val=\"single\" w:sz=\"4\"/></w:tcBorders></w:tcPr><w:p/></w:tc></w:tr></w:tbl>"
    "<w:p/>",
    {"width 0 1/4/0 0/0/-16777216 0/0/-16777216 0/0/-16777216 kept <w:tcBorders><w:tl2br "
     "w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"FF0000\"/><w:tr2bl "
     "w:val=\"double\" w:sz=\"8\" w:space=\"0\" w:color=\"0000FF\"/></w:tcBorders>\n",
     "0/0/-16777216 kept <w:tcBorders><w:tl2br w:val=\"single\" w:sz=\"4\"/></w:tcBorders>\n"},
    {"<w:right w:val=\"nil\"/><w:tl2br w:val=\"single\" w:sz=\"4\" w:space=\"0\" "
     "w:color=\"FF0000\"/><w:tr2bl w:val=\"double\" w:sz=\"8\" w:space=\"0\" "
     "w:color=\"0000FF\"/></w:tcBorders>",
     "<w:tcPr><w:tcBorders><w:tl2br w:val=\"single\" w:sz=\"4\"/></w:tcBorders></w:tcPr>"}};

// Paragraph, table and row elements keep their own attributes (paragraph ids, revision
// sessions), and a row its table property exceptions.
const KeptCase kElementAttributes = {
    "element_attributes",
    "<w:p xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
    "w14:paraId=\"1A2B3C4D\" w14:textId=\"5E6F7A8B\" w:rsidR=\"00A10001\" "
    "w:rsidRDefault=\"00B20002\"><w:r><w:t>ids</w:t></w:r></w:p><w:tbl w:rsidR=\"00C30003\">"
    "<w:tr xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
    "w:rsidR=\"00D40004\" w:rsidTr=\"00E50005\" w14:paraId=\"2B3C4D5E\" "
    "w14:textId=\"77777777\"><w:tblPrEx><w:tblBorders><w:top w:val=\"double\" w:sz=\"4\" "
    "w:space=\"0\" w:color=\"auto\"/></w:tblBorders></w:tblPrEx><w:trPr><w:cantSplit/>"
    "</w:trPr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>",
    {"paragraph [0,4) 'Normal' list 0/0 element <w:p w14:paraId=\"1A2B3C4D\" "
     "w14:textId=\"5E6F7A8B\" w:rsidR=\"00A10001\" w:rsidRDefault=\"00B20002\"/>\n",
     "element <w:tbl w:rsidR=\"00C30003\"/>\n",
     "row 0 kept <w:cantSplit/> element <w:tr w:rsidR=\"00D40004\" w:rsidTr=\"00E50005\" "
     "w14:paraId=\"2B3C4D5E\" w14:textId=\"77777777\"><w:tblPrEx><w:tblBorders><w:top "
     "w:val=\"double\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/></w:tblBorders></w:tblPrEx>"
     "</w:tr>\n"},
    {"<w:p w14:paraId=\"1A2B3C4D\" w14:textId=\"5E6F7A8B\" w:rsidR=\"00A10001\" "
     "w:rsidRDefault=\"00B20002\"><w:r>",
     "<w:tbl w:rsidR=\"00C30003\">",
     "<w:tr w:rsidR=\"00D40004\" w:rsidTr=\"00E50005\" w14:paraId=\"2B3C4D5E\" "
     "w14:textId=\"77777777\"><w:tblPrEx><w:tblBorders><w:top w:val=\"double\" w:sz=\"4\" "
     "w:space=\"0\" w:color=\"auto\"/></w:tblBorders></w:tblPrEx><w:trPr><w:cantSplit/>"
     "</w:trPr><w:tc>"}};

// Joins the bodies into one document, which works because each is a run of whole paragraphs and
// tables ending in a paragraph. The saved stretches hold wherever they land, so they are joined
// too. The dump stretches are left out since some contain positions: the first body takes 13 and
// the second 7, so the [0,8) of the paragraph case would become [20,28) here. A new case has to be
// added both to this list and to kKeptCases.
KeptCase allTogether() {
  KeptCase all{"all_together", "", {}, {}};
  for (const KeptCase *one : {&kRunProperties, &kUnmodelledValues, &kParagraphProperties,
                              &kSectionBreak, &kTableProperties, &kRowProperties, &kMergedCells,
                              &kScriptAttributes, &kDiagonalBorders, &kElementAttributes}) {
    all.body += one->body;
    all.written.insert(all.written.end(), one->written.begin(), one->written.end());
  }
  return all;
}

// Must stay below the cases: they hold strings and vectors filled at start-up from the top of the
// file down, and both the copies made here and allTogether read them.
const KeptCase kKeptCases[] = {kRunProperties,     kUnmodelledValues, kParagraphProperties,
                               kSectionBreak,      kTableProperties,  kRowProperties,
                               kMergedCells,       kScriptAttributes, kDiagonalBorders,
                               kElementAttributes, allTogether()};

// Holds no state of its own. The instantiation registers this suite as Kinds/KeptProperties, so
// the plain TEST further down can use the same name without a clash.
class KeptProperties : public testing::TestWithParam<KeptCase> {};

// Comparing dumps alone would miss a property lost on the first opening, since the reference would
// lack it too; the read stretches cover that. The written stretches check order and spelling in
// the file, which a dump of the model could hide. In the other direction, the dump comparison
// catches changes in places no stretch names.
TEST_P(KeptProperties, ReadWrittenBackInSchemaOrderAndReadAgain) {
  kivo_test::TempDir dir;
  const KeptCase &row = GetParam();
  // The bodies use the w prefix without declaring it, so they depend on the root element supplied
  // around them.
  writeZipEntries(dir.path() / "source.docx", docx_test::minimalEntries(row.body));
  OpenedDocx opened = openDocx(dir.path() / "source.docx");
  const std::string expected = docx_test::dump(*opened.document);
  for (const std::string &read : row.read)
    EXPECT_NE(expected.find(read), std::string::npos) << read << "\nnot in:\n" << expected;

  const auto first = dir.path() / "first.docx";
  saveDocx(*opened.document, opened.package, first);
  // Compared with an empty list instead of tested for emptiness, so that a failure prints the
  // complaints.
  EXPECT_EQ(checkStructure(first), std::vector<std::string>{});
  const std::string xml = Package::open(first).bytes("word/document.xml");
  // The match is on raw text, so attribute order and spacing have to agree to the character.
  for (const std::string &written : row.written)
    EXPECT_NE(xml.find(written), std::string::npos) << written << "\nnot in:\n" << xml;
  OpenedDocx reopened = openDocx(first);
  EXPECT_EQ(docx_test::dump(*reopened.document), expected);

  // A document of its own, written through a new package, keeps them too.
  const auto second = dir.path() / "second.docx";
  // Nothing of the source package is passed on here, so whatever was kept has to reach the second
  // file through the document itself.
  Package fresh = newDocxPackage();
  saveDocx(*reopened.document, fresh, second);
  EXPECT_EQ(checkStructure(second), std::vector<std::string>{});
  EXPECT_EQ(docx_test::dump(*openDocx(second).document), expected);
}

// Names the tests after the cases instead of by index. GoogleTest accepts only letters, digits and
// underscores here and needs the names to be unique, which limits what KeptCase::name may be.
INSTANTIATE_TEST_SUITE_P(Kinds, KeptProperties, testing::ValuesIn(kKeptCases),
                         [](const auto &info) { return std::string(info.param.name); });

// What LibreOffice writes for centred and right-aligned paragraphs, spacing and indents, a page
// style change (a section break in a paragraph) and merged cells survives our engine.
TEST(KeptProperties, LibreOfficeLayoutSurvivesARoundTrip) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openDocx(docx_test::fixture("libreoffice_layout.docx"));
  const Document &d = *opened.document;
  // Fixes the positions used below: "Centred title" is 13 characters and its mark is at 13, so the
  // right-aligned paragraph begins at 14.
  EXPECT_EQ(d.rawText({0, 18}), u"Centred title\rRigh");
  EXPECT_NE(d.paragraphFormatAt(0).keptXml.find("<w:jc w:val=\"center\"/>"), std::string::npos);
  // LibreOffice says "end" where the section case above says "right"; the value is kept as read,
  // not translated.
  EXPECT_NE(d.paragraphFormatAt(14).keptXml.find("<w:jc w:val=\"end\"/>"), std::string::npos);
  // Position 33 lies in a paragraph that carries both spacing and the section break. Its line
  // value of 360 means one and a half lines, at 240 to a line, and 720 before it is 36 points, in
  // twentieths of a point.
  const ParagraphFormat spaced = d.paragraphFormatAt(33);
  EXPECT_NE(spaced.keptXml.find("<w:spacing w:lineRule=\"auto\" w:line=\"360\" w:before=\"720\" "
                                "w:after=\"360\"/><w:ind w:start=\"1440\" w:hanging=\"0\"/>"),
            std::string::npos)
      << spaced.keptXml;
  EXPECT_TRUE(spaced.sectionXml.starts_with("<w:sectPr><w:type w:val=\"nextPage\"/>"))
      << spaced.sectionXml;
  // A section's properties sit in the paragraph that ends it, so the title has none.
  EXPECT_EQ(d.paragraphFormatAt(0).sectionXml, "");

  // An assertion that stops the test, because the next line indexes the list.
  ASSERT_EQ(d.tables().size(), 1u);
  const Table &table = *d.tables()[0];
  EXPECT_NE(table.properties.keptXml.find("<w:tblW w:w=\"5000\" w:type=\"pct\"/>"),
            std::string::npos);
  EXPECT_EQ(table.properties.gridXml, "<w:tblGrid><w:gridCol w:w=\"4524\"/><w:gridCol "
                                      "w:w=\"4524\"/><w:gridCol w:w=\"4524\"/></w:tblGrid>");
  // Both rows fill the three grid columns: the first with a cell spanning two and a single one,
  // the second with three single cells.
  ASSERT_EQ(table.row(0).cellCount(), 2u);
  ASSERT_EQ(table.row(1).cellCount(), 3u);
  // Whole strings are compared here, so a cell property that the model holds must not turn up in
  // the kept XML as well.
  EXPECT_EQ(table.row(0).cell(0).properties().keptXml, "<w:gridSpan w:val=\"2\"/>");
  EXPECT_EQ(table.row(0).cell(1).properties().keptXml, "<w:vMerge w:val=\"restart\"/>");
  // Cell 2 continues the merge begun by cell 1 above it; the indexes differ because cell 0 of the
  // first row covers two columns.
  EXPECT_EQ(table.row(1).cell(2).properties().keptXml, "<w:vMerge w:val=\"continue\"/>");

  const std::string expected = docx_test::dump(d);
  const auto saved = dir.path() / "saved.docx";
  saveDocx(d, opened.package, saved);
  EXPECT_EQ(checkStructure(saved), std::vector<std::string>{});
  EXPECT_EQ(docx_test::dump(*openDocx(saved).document), expected);
}

} // namespace
