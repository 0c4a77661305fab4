// Runs read one after another, in the body and in the comments' texts, each take the format their
// own properties give under their paragraph's style, and paragraphs keep the properties of their
// own: the reader tells a repeat of the properties met last from its XML, and nothing else may
// pass for one.
#include "host/word/docx/docx_file.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/package.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using namespace host::word::docx;

std::string run(const std::string &properties, const std::string &text) {
  return "<w:r><w:rPr>" + properties + "</w:rPr><w:t>" + text + "</w:t></w:r>";
}

std::string commentReference(int id) {
  return "<w:r><w:commentReference w:id=\"" + std::to_string(id) + "\"/></w:r>";
}

std::string comment(int id, const std::string &properties, const std::string &text) {
  return "<w:comment w:id=\"" + std::to_string(id) + "\" w:author=\"A\"><w:p>" +
         run(properties, text) + "</w:p></w:comment>";
}

// A body of runs A..J and three comments x, y, z, each with the properties the test names.
DocxContent readRuns(const kivo_test::TempDir &dir) {
  const std::string body =
      "<w:p>" + run("<w:b/>", "A") + run("<w:b/>", "B") + run("<w:b w:val=\"0\"/>", "C") +
      run("<w:b/><w:i/>", "D") + run("<w:b/>", "E") + run("<w:kern w:val=\"0\"/>", "F") +
      run("<w:kern w:val=\"2\"/>", "G") +
      run("<w:b/><w:rPrChange w:id=\"9\" w:author=\"A\"><w:rPr><w:i/></w:rPr></w:rPrChange>", "H") +
      run("<w:b/>", "I") + commentReference(0) + commentReference(1) + commentReference(2) +
      "</w:p><w:p><w:pPr><w:pStyle w:val=\"Stressed\"/></w:pPr>" + run("<w:b/>", "J") + "</w:p>";
  auto entries = docx_test::minimalEntries(body);
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  docx_test::addCommentsPart(entries, "<w:comments " + w + ">" + comment(0, "<w:b/>", "x") +
                                          comment(1, "<w:i/>", "y") + comment(2, "<w:i/>", "z") +
                                          "</w:comments>");
  docx_test::replaceEntry(
      entries, "word/styles.xml",
      "<w:styles " + w +
          "><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
          "w:val=\"Normal\"/></w:style><w:style w:type=\"paragraph\" w:styleId=\"Stressed\">"
          "<w:name w:val=\"Stressed\"/><w:basedOn w:val=\"Normal\"/><w:rPr><w:i/></w:rPr>"
          "</w:style></w:styles>");
  for (auto &entry : entries)
    if (entry.name == "word/_rels/document.xml.rels")
      entry.data.insert(entry.data.find("</Relationships>"),
                        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
                        "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>");
  const auto path = dir.path() / "runs.docx";
  writeZipEntries(path, entries);
  Package package = Package::open(path);
  return readDocxContent(package);
}

RunStyle styleAt(const std::vector<StyledRun> &runs, Position at) {
  Position start = 0;
  for (const StyledRun &styled : runs) {
    if (at < start + styled.length)
      return styled.style;
    start += styled.length;
  }
  throw std::out_of_range("no run holds the position");
}

// The body the reader gives of a document whose body is `markup` and its own last paragraph.
Fragment bodyRead(const std::filesystem::path &path, const std::string &markup) {
  writeZipEntries(path, docx_test::minimalEntries(markup + "<w:p/>"));
  Package package = Package::open(path);
  return readDocxContent(package).body;
}

// The format of the paragraph whose first character is `letter`: its mark's, after that letter.
const ParagraphFormat &paragraphFormatAfter(const Fragment &body, char16_t letter) {
  const Position mark = static_cast<Position>(body.text.find(letter)) + 1;
  return body.paraFormats.at(styleAt(body.runs, mark).paraFormat);
}

const CharFormat &formatOf(const Fragment &fragment, const std::u16string &text,
                           const std::vector<StyledRun> &runs, char16_t letter) {
  return fragment.charFormats.at(
      styleAt(runs, static_cast<Position>(text.find(letter))).charFormat);
}

TEST(RunFormatsRead, EachRunTakesWhatItsOwnPropertiesGiveUnderItsParagraphsStyle) {
  kivo_test::TempDir dir;
  const DocxContent content = readRuns(dir);
  const Fragment &body = content.body;
  auto inBody = [&](char16_t letter) -> const CharFormat & {
    return formatOf(body, body.text, body.runs, letter);
  };
  auto inComment = [&](std::size_t i) -> const CharFormat & {
    const Fragment::CommentCopy &copy = body.comments.at(i);
    return formatOf(body, copy.text, copy.textRuns, copy.text.at(0));
  };
  struct Expected {
    const char *what;
    const CharFormat &format;
    bool bold, italic;
    const char *kept; // a piece of the kept XML, or "" for none
  };
  const Expected expected[] = {
      {"A, bold", inBody(u'A'), true, false, ""},
      {"B, bold again", inBody(u'B'), true, false, ""},
      {"C, bold turned off", inBody(u'C'), false, false, ""},
      {"D, one property more", inBody(u'D'), true, true, ""},
      {"E, bold after another", inBody(u'E'), true, false, ""},
      {"F, a kept property", inBody(u'F'), false, false, "<w:kern w:val=\"0\"/>"},
      {"G, its value changed", inBody(u'G'), false, false, "<w:kern w:val=\"2\"/>"},
      {"H, properties nested", inBody(u'H'), true, false, "<w:rPrChange"},
      {"I, bold after nested", inBody(u'I'), true, false, ""},
      {"J, bold in a style that is italic", inBody(u'J'), true, true, ""},
      {"x, the first comment", inComment(0), true, false, ""},
      {"y, the next comment", inComment(1), false, true, ""},
      {"z, as the one before", inComment(2), false, true, ""},
  };
  for (const Expected &row : expected) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.format.bold, row.bold);
    EXPECT_EQ(row.format.italic, row.italic);
    if (*row.kept)
      EXPECT_NE(row.format.keptXml.find(row.kept), std::string::npos) << row.format.keptXml;
    else
      EXPECT_EQ(row.format.keptXml, "");
  }
}

TEST(RunFormatsRead, EachParagraphKeepsThePropertiesOfItsOwn) {
  const std::string bidi = "<w:bidi w:val=\"0\"/>", start = "<w:jc w:val=\"start\"/>",
                    end = "<w:jc w:val=\"end\"/>";
  // Each paragraph's properties, and the pieces of what it keeps of them, in the schema's order.
  const std::pair<std::string, std::vector<std::string>> paragraphs[] = {
      {bidi + start, {bidi, start}},
      {bidi + start, {bidi, start}},
      {bidi + end, {bidi, end}},
      {end, {end}},
      {end + "<w:spacing w:after=\"0\"/>", {"<w:spacing w:after=\"0\"/>", end}},
      {"<w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"0\"/></w:numPr>" + end,
       {"<w:numId w:val=\"0\"/>", end}},
      {end, {end}},
  };
  const std::u16string letters = u"KLMNOPQ";
  std::string markup;
  for (std::size_t i = 0; i < std::size(paragraphs); ++i)
    markup += "<w:p><w:pPr>" + paragraphs[i].first + "</w:pPr><w:r><w:t>" +
              static_cast<char>(letters[i]) + "</w:t></w:r></w:p>";
  kivo_test::TempDir dir;
  const auto path = dir.path() / "paragraphs.docx";
  // The last paragraph, the document's own, is left out of the body.
  const Fragment body = bodyRead(path, markup);
  for (std::size_t i = 0; i < std::size(paragraphs); ++i) {
    SCOPED_TRACE(paragraphs[i].first);
    const std::string &kept = paragraphFormatAfter(body, letters[i]).keptXml;
    std::string expected;
    for (const std::string &piece : paragraphs[i].second) {
      EXPECT_NE(kept.find(piece), std::string::npos) << kept;
      expected += piece;
    }
    if (paragraphs[i].first.find("numPr") == std::string::npos) {
      EXPECT_EQ(kept, expected);
    }
  }
}

// Paragraphs whose properties repeat those of the paragraph before still keep attributes of their
// own: each one's format holds its own, or none.
TEST(RunFormatsRead, ParagraphsWithTheSamePropertiesKeepTheirOwnAttributes) {
  const std::string w14 = "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"";
  const std::string properties = "<w:pPr><w:jc w:val=\"end\"/></w:pPr>";
  const char *const attributes[] = {"w14:paraId=\"00000001\"", "w14:paraId=\"00000002\"", "",
                                    "w14:paraId=\"00000002\"", ""};
  const std::u16string letters = u"KLMNO";
  std::string markup;
  for (std::size_t i = 0; i < std::size(attributes); ++i)
    markup += std::string("<w:p ") + (*attributes[i] ? w14 + " " + attributes[i] : "") + ">" +
              properties + "<w:r><w:t>" + static_cast<char>(letters[i]) + "</w:t></w:r></w:p>";
  kivo_test::TempDir dir;
  const auto path = dir.path() / "attributes.docx";
  const Fragment body = bodyRead(path, markup);
  for (std::size_t i = 0; i < std::size(attributes); ++i) {
    SCOPED_TRACE(i);
    const ParagraphFormat &format = paragraphFormatAfter(body, letters[i]);
    EXPECT_EQ(format.keptXml, "<w:jc w:val=\"end\"/>");
    if (*attributes[i])
      EXPECT_NE(format.elementXml.find(attributes[i]), std::string::npos) << format.elementXml;
    else
      EXPECT_EQ(format.elementXml, "");
  }
}

} // namespace
