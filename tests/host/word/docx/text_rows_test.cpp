// The rows of a table that go out as text made straight read, byte for byte, as the same rows
// built as a tree: the same table saved once as it is and once with an empty bookmark at the
// start of each row, which only the tree writes, differs in the bookmarks alone.
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/zip_archive.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace host::word;
using namespace host::word::docx;

constexpr std::size_t kRows = 8;

Position cellStart(const Document &d, std::size_t row, std::size_t cell) {
  return d.cellRange(*d.tables().front(), row, cell).start;
}

// A table of eight rows of three cells whose rows hold what a row written straight can hold:
// text to escape, every character a run writes as an element, a field, formatting, comments
// (one over a whole row), two paragraphs in a cell, a heading row, kept row properties, more
// cells' properties than the writer keeps printed, and kept attributes of rows and paragraphs
// with paragraph ids, which repeat where rows were copied and are written once.
void richTable(Document &d) {
  std::u16string text = u"before\r";
  for (std::size_t row = 0; row < kRows; ++row)
    text += u"a;b;c\r";
  d.insertText(0, text + u"after");
  Table &table = d.convertTextToTable({7, 7 + 6 * static_cast<Position>(kRows)}, u';');
  table.row(0).heading = true;
  table.row(2).keptXml = "<w:cantSplit/><w:jc w:val=\"center\"/>";
  for (std::size_t row = 1; row < kRows; ++row)
    table.row(row).elementXml = row % 2 ? "<w:tr w14:paraId=\"1A2B3C4D\" w:rsidR=\"00A&amp;1\"/>"
                                        : "<w:tr w14:paraId=\"2A2B3C4D\"/>";
  for (std::size_t row = 0; row < kRows; ++row)
    for (std::size_t cell = 0; cell < 3; ++cell)
      table.row(row).cell(cell).editProperties().width = 40.0 + row * 3 + cell;
  table.row(1).cell(2).editProperties().borders[1] = {1, 8, 0x00FF00};
  // From the last row up, so that the positions above stay where they are.
  d.insertText(cellStart(d, 6, 1), u"two\rparagraphs");
  d.addComment({cellStart(d, 5, 0), d.cellRange(table, 5, 2).end - 1}, u"the row", u"REPEAT");
  d.insertField(cellStart(d, 4, 0), u" SEQ Row ", u"1");
  d.addComment({cellStart(d, 4, 1), cellStart(d, 4, 1) + 1}, u"inside", u"DISPLAY");
  CharFormatChange bold;
  bold.bold = true;
  d.setCharFormat({cellStart(d, 4, 2), cellStart(d, 4, 2) + 1}, bold);
  d.insertText(cellStart(d, 3, 0), u"non\x1E"
                                   u"breaking soft\x1F"
                                   u"hyphen \x03\xFFFE ");
  d.insertText(cellStart(d, 2, 1), u"tab\there\x0Bline\x0C"
                                   u"page\x0E"
                                   u"column ");
  d.insertText(cellStart(d, 1, 0), u"a & b < c > \"q\" 'r' ");
  ParagraphFormatChange identified;
  identified.elementXml = "<w:p w14:paraId=\"3A2B3C4D\" w14:textId=\"77777777\"/>";
  d.setParagraphFormat({cellStart(d, 1, 1), cellStart(d, 4, 0)}, identified);
}

std::string savedBody(const Document &document, const std::filesystem::path &path) {
  Package package = newDocxPackage();
  saveDocx(document, package, path);
  for (const ZipEntry &entry : readZipEntries(path))
    if (entry.name == "word/document.xml")
      return entry.data;
  return {};
}

TEST(TextRows, ReadAsTheSameRowsBuiltAsATree) {
  kivo_test::TempDir dir;
  Document straight;
  richTable(straight);
  Document tree;
  richTable(tree);
  for (std::size_t row = 0; row < kRows; ++row)
    tree.addBookmark(u"row" + std::u16string(1, static_cast<char16_t>(u'0' + row)),
                     {cellStart(tree, row, 0), cellStart(tree, row, 0)});

  const std::string expected = std::regex_replace(savedBody(tree, dir.path() / "tree.docx"),
                                                  std::regex("<w:bookmark(Start|End) [^>]*/>"), "");
  const std::string written = savedBody(straight, dir.path() / "straight.docx");
  EXPECT_EQ(written, expected);
  // What the rows hold was written: the escapes, a field's code, the kept and the heading row
  // properties.
  for (const char *part :
       {"a &amp; b &lt; c &gt; \"q\" 'r' ", "<w:instrText xml:space=\"preserve\"> SEQ Row ",
        "<w:cantSplit/>", "<w:tblHeader/>", "<w:tr w14:paraId=\"1A2B3C4D\" w:rsidR=\"00A&amp;1\">",
        "<w:tr w:rsidR=\"00A&amp;1\">", "<w:p w14:paraId=\"3A2B3C4D\" w14:textId=\"77777777\">",
        "<w:p w14:textId=\"77777777\">"})
    EXPECT_NE(written.find(part), std::string::npos) << part;
}

} // namespace
