// Reading real files: a template LibreOffice wrote opens with its comments, initials, hidden
// text, field, table and picture at the right positions; what the engine does not model is
// written back; a damaged story fails the open with an error naming the file.
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/libreoffice_template.h"
#include "host/word/docx/utf.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace host::word;
using namespace host::word::docx;

// The document a file opens as whose body is the markup given.
OpenedDocx openBody(const kivo_test::TempDir &dir, const char *name, const std::string &body) {
  const auto path = dir.path() / name;
  writeZipEntries(path, docx_test::minimalEntries(body));
  return openDocx(path);
}

TEST(DocxReader, OpensTheLibreOfficeTemplate) {
  OpenedDocx opened = openDocx(docx_test::fixture("libreoffice_template.docx"));
  docx_test::expectLibreOfficeTemplate(*opened.document);
  EXPECT_EQ(opened.document->name, "libreoffice_template.docx");
  EXPECT_TRUE(opened.document->saved());
}

const char *const kFloating =
    R"(<w:drawing><wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="2" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV><wp:extent cx="12700" cy="12700"/><wp:wrapNone/><wp:docPr id="1" name="Float"/><a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>)";

// A document with what the engine keeps but does not model: a header holding its own bookmark
// and drawing (ids 0 and 1), a footnote, a symbol, a floating shape and a custom XML part.
std::vector<ZipEntry> packageWithKeptContent() {
  auto entries = docx_test::minimalEntries(
      std::string("<w:p><w:r><w:t>Note</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r>"
                  "<w:r><w:sym w:font=\"Wingdings\" w:char=\"F04A\"/></w:r><w:r>") +
      kFloating + "</w:r><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">" + kFloating +
      "</mc:Choice><mc:Fallback><w:pict/></mc:Fallback></mc:AlternateContent></w:r>"
      "<w:bookmarkStart w:id=\"0\" w:name=\"Mine\"/><w:r><w:t>end</w:t></w:r>"
      "<w:bookmarkEnd w:id=\"0\"/></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>r1</w:t></w:r></w:p>"
      "</w:tc></w:tr><w:sdt><w:sdtContent><w:tr><w:tc><w:p><w:r><w:t>r2</w:t></w:r></w:p></w:tc>"
      "</w:tr></w:sdtContent></w:sdt></w:tbl><w:sectPr><w:headerReference w:type=\"default\" "
      "r:id=\"rId2\"/></w:sectPr>");
  std::string &document = entries[2].data;
  document.replace(document.find("<w:document "), 12,
                   "<w:document xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
                   "wordprocessingDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/"
                   "2006/main\" xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/"
                   "wordprocessingShape\" "
                   "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" ");
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  docx_test::replaceEntry(
      entries, "[Content_Types].xml",
      entries[0].data.substr(0, entries[0].data.size() - 8) +
          "<Override PartName=\"/word/header1.xml\" ContentType=\"" + wml +
          "header+xml\"/><Override PartName=\"/word/footnotes.xml\" ContentType=\"" + wml +
          "footnotes+xml\"/></Types>");
  docx_test::replaceEntry(
      entries, "word/_rels/document.xml.rels",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/header\" Target=\"header1.xml\"/><Relationship Id=\"rId3\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes\" "
      "Target=\"footnotes.xml\"/><Relationship Id=\"rId4\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\" "
      "Target=\"../customXml/item1.xml\"/></Relationships>");
  docx_test::replaceEntry(
      entries, "word/header1.xml",
      "<w:hdr " + w +
          " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
          "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"InHeader\"/><w:bookmarkEnd w:id=\"0\"/><w:r>"
          "<w:drawing><wp:inline><wp:docPr id=\"1\" name=\"Logo\"/></wp:inline></w:drawing></w:r>"
          "<w:r><w:t>Header text</w:t></w:r></w:p></w:hdr>");
  docx_test::replaceEntry(entries, "word/footnotes.xml",
                          "<w:footnotes " + w +
                              "><w:footnote w:id=\"1\"><w:p><w:r><w:t>A note</w:t></w:r></w:p>"
                              "</w:footnote></w:footnotes>");
  docx_test::replaceEntry(entries, "customXml/item1.xml",
                          "<data>\n  <kept attribute='1'/>\n</data>");
  return entries;
}

TEST(DocxReader, WritesBackWhatItDoesNotModel) {
  kivo_test::TempDir dir;
  writeZipEntries(dir.path() / "kept.docx", packageWithKeptContent());
  OpenedDocx opened = openDocx(dir.path() / "kept.docx");
  Document &document = *opened.document;
  // Note reference 2, symbol 8 and floating shapes 8 count one character each; a row inside a
  // content control is a row.
  EXPECT_EQ(document.rawText({0, document.length()}), u"Note\x02\x08\x08\x08"
                                                      u"end\rr1\x07\x07r2\x07\x07\r");
  ASSERT_EQ(document.inlineObjectCount(), 4u);
  EXPECT_EQ(document.tables()[0]->rowCount(), 2u);
  document.insertText(0, u"Added ");
  document.addBookmark(u"Second", {0, 5});
  PictureData picture;
  picture.linkedFile = "/pictures/a.png";
  picture.width = picture.height = 10;
  document.insertPicture(0, picture);

  const auto saved = dir.path() / "saved.docx";
  saveDocx(document, opened.package, saved);
  EXPECT_EQ(checkStructure(saved), std::vector<std::string>{});
  Package reread = Package::open(saved);
  for (const char *part : {"word/header1.xml", "word/footnotes.xml", "customXml/item1.xml"})
    EXPECT_EQ(reread.bytes(part), opened.package.bytes(part)) << part;
  const std::string body = reread.bytes("word/document.xml");
  for (const char *kept : {"<w:footnoteReference w:id=\"1\"/>", "<w:sym w:font=\"Wingdings\"",
                           "<wp:anchor ", "<wps:wsp>", "<mc:Fallback><w:pict/></mc:Fallback>",
                           "<w:headerReference w:type=\"default\""})
    EXPECT_NE(body.find(kept), std::string::npos) << kept;
  OpenedDocx reopened = openDocx(saved);
  EXPECT_EQ(reopened.document->rawText({0, reopened.document->length()}),
            u"\x01"
            u"Added Note\x02\x08\x08\x08"
            u"end\rr1\x07\x07r2\x07\x07\r");
}

// Every prefix an element or attribute of `xml` uses is declared on its root.
std::vector<std::string> undeclaredPrefixes(const std::string &xml) {
  pugi::xml_document document;
  document.load_string(xml.c_str());
  std::set<std::string> used;
  for (const pugi::xpath_node &found : document.select_nodes("//*")) {
    auto note = [&](std::string_view name) {
      if (const auto colon = name.find(':'); colon != std::string_view::npos)
        used.insert(std::string(name.substr(0, colon)));
    };
    note(found.node().name());
    for (pugi::xml_attribute attribute : found.node().attributes())
      note(attribute.name());
  }
  std::vector<std::string> missing;
  for (const std::string &prefix : used)
    if (prefix != "xml" && prefix != "xmlns" &&
        !document.document_element().attribute(("xmlns:" + prefix).c_str()))
      missing.push_back(prefix);
  return missing;
}

// Kept objects copied into a new document bring their namespaces along.
TEST(DocxReader, ObjectsCopiedIntoANewDocumentKeepTheirNamespaces) {
  kivo_test::TempDir dir;
  writeZipEntries(dir.path() / "kept.docx", packageWithKeptContent());
  OpenedDocx source = openDocx(dir.path() / "kept.docx");
  Document target;
  target.insertFragment(0, source.document->copy({0, 11}));
  Package package = newDocxPackage();
  saveDocx(target, package, dir.path() / "copied.docx");
  EXPECT_EQ(
      undeclaredPrefixes(Package::open(dir.path() / "copied.docx").bytes("word/document.xml")),
      std::vector<std::string>{});
  OpenedDocx reopened = openDocx(dir.path() / "copied.docx");
  EXPECT_EQ(reopened.document->inlineObjectCount(), 4u);
}

// Saving over the file a document came from: the package holds every part in memory, so the
// file can be replaced while its parts are still being written.
TEST(DocxReader, SavesOverTheFileItWasOpenedFrom) {
  kivo_test::TempDir dir;
  const auto path = dir.path() / "template.docx";
  std::filesystem::copy_file(docx_test::fixture("libreoffice_template.docx"), path);
  OpenedDocx opened = openDocx(path);
  opened.document->insertText(0, u"New first words. ");
  saveDocx(*opened.document, opened.package, path);
  EXPECT_EQ(checkStructure(path), std::vector<std::string>{});
  OpenedDocx reopened = openDocx(path);
  EXPECT_TRUE(reopened.document->rawText({0, 30}).starts_with(u"New first words. Intro"));
  EXPECT_EQ(reopened.document->commentByIndex(1).initials, u"OPEN");
  EXPECT_EQ(reopened.document->pictureCount(), 1u);
}

// A control character typed into the text cannot be written in XML: it becomes a blank, and
// the file opens with every position where it was.
TEST(DocxReader, ControlCharactersInTextStillGiveAReadableFile) {
  kivo_test::TempDir dir;
  Document document;
  document.insertText(0, u"a\x03"
                         u"b\x10"
                         u"c");
  Package package = newDocxPackage();
  saveDocx(document, package, dir.path() / "control.docx");
  const std::string xml = Package::open(dir.path() / "control.docx").bytes("word/document.xml");
  EXPECT_EQ(xml.find("&#"), std::string::npos);
  EXPECT_EQ(std::count_if(xml.begin(), xml.end(),
                          [](char c) { return c >= 0 && c < 0x20 && c != '\r' && c != '\n'; }),
            0);
  OpenedDocx reopened = openDocx(dir.path() / "control.docx");
  EXPECT_EQ(reopened.document->rawText({0, reopened.document->length()}), u"a b c\r");
}

// A file may hold the characters that stand for objects in the model (a field begin, a comment
// mark, a cell mark, a paragraph mark) as text, raw or as references: they are read as blanks,
// in plain ASCII text and in text with other characters alike.
TEST(DocxReader, ObjectCharactersInAFilesTextAreReadAsBlanks) {
  struct Case {
    const char *text;
    std::u16string read;
  };
  const Case cases[] = {
      {"a&#1;b&#5;c&#7;d", u"a b c d"},
      {"&#19;x&#20;y&#21;&#13;", u" x y  "},
      {"a\x13"
       "b",
       u"a b"},
      {"\xC3\xA9&#19;\xC3\xA9&#13;", u"\u00E9 \u00E9 "},
      // Text is told ASCII or not eight bytes at a time, the rest one by one.
      {"abcdefgh\xC3\xA9&#19;", u"abcdefgh\u00E9 "},
      {"abcdefghijklm\xC3\xA9&#19;xyz", u"abcdefghijklm\u00E9 xyz"},
  };
  kivo_test::TempDir dir;
  for (const Case &c : cases) {
    OpenedDocx opened =
        openBody(dir, "text.docx", std::string("<w:p><w:r><w:t>") + c.text + "</w:t></w:r></w:p>");
    EXPECT_EQ(opened.document->rawText({0, opened.document->length()}), c.read + u"\r") << c.text;
  }
}

// Each element a story's reader tells apart reads as what it stands for: characters, objects,
// fields, tracked changes, wrappers, bookmarks, table marks; an element it does not know adds
// nothing.
TEST(DocxReader, EachElementOfAStoryReadsAsWhatItStandsFor) {
  const std::string math = "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"";
  const std::string compatibility =
      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
  auto run = [](const std::string &content) { return "<w:r>" + content + "</w:r>"; };
  auto text = [&](const char *letters) { return run(std::string("<w:t>") + letters + "</w:t>"); };
  struct Case {
    const char *what;
    std::string body;
    std::u16string text;
    std::size_t objects = 0, fields = 0, wrappers = 0, bookmarks = 0, tables = 0;
    std::vector<RevisionKind> revisions = {};
  };
  using R = RevisionKind;
  const Case cases[] = {
      {"the characters of a run",
       "<w:p>" +
           run("<w:t>a</w:t><w:tab/><w:ptab/><w:br/><w:br w:type=\"page\"/>"
               "<w:br w:type=\"column\"/><w:cr/><w:noBreakHyphen/><w:softHyphen/>"
               "<w:delText>d</w:delText><w:lastRenderedPageBreak/><w:unknown/>") +
           "</w:p>",
       u"a\t\t\v\f\x0E\v\x1E\x1F"
       u"d"},
      {"a field of field characters",
       "<w:p>" + run("<w:fldChar w:fldCharType=\"begin\"/>") +
           run("<w:instrText>PAGE</w:instrText><w:delInstrText>S</w:delInstrText>") +
           run("<w:fldChar w:fldCharType=\"separate\"/>") + text("1") +
           run("<w:fldChar w:fldCharType=\"end\"/>") + "</w:p>",
       u"\x13PAGES\x14"
       u"1\x15",
       0, 1},
      {"a simple field and a hyperlink",
       "<w:p><w:fldSimple w:instr=\"DATE\">" + text("d") +
           "</w:fldSimple><w:hyperlink w:anchor=\"x\">" + text("h") + "</w:hyperlink></w:p>",
       u"\x13"
       u"DATE\x14"
       u"d\x15\x13HYPERLINK \\l \"x\"\x14h\x15",
       0, 2},
      {"text in containers that are only read through",
       "<w:p><w:smartTag>" + text("s") + "</w:smartTag><w:dir>" + text("i") + "</w:dir><w:bdo>" +
           text("b") + "</w:bdo><w:unknown>" + text("u") + "</w:unknown></w:p>",
       u"sib"},
      {"tracked changes",
       "<w:p><w:ins w:author=\"A\">" + text("i") + "</w:ins><w:del w:author=\"A\">" +
           run("<w:delText>d</w:delText>") + "</w:del><w:moveTo w:author=\"A\">" + text("t") +
           "</w:moveTo><w:moveFrom w:author=\"A\">" + text("f") + "</w:moveFrom></w:p>",
       u"idtf",
       0,
       0,
       0,
       0,
       0,
       {R::Insert, R::Delete, R::Insert, R::Delete}},
      {"objects",
       "<w:p>" +
           run("<w:sym w:font=\"Symbol\" w:char=\"F0B7\"/><w:pict/><w:object/>"
               "<w:footnoteReference w:id=\"1\"/><w:endnoteReference w:id=\"2\"/><w:drawing/>"
               "<mc:AlternateContent " +
               compatibility + "/>") +
           "<m:oMath " + math + "/><m:oMathPara " + math + "/></w:p>",
       u"\x08\x08\x08\x02\x02\x08\x08\x08\x08", 9},
      {"wrappers in a paragraph",
       "<w:p><w:sdt><w:sdtContent>" + text("c") +
           "</w:sdtContent></w:sdt><w:customXml w:element=\"e\">" + text("x") +
           "</w:customXml></w:p>",
       u"cx", 0, 0, 2},
      {"a bookmark",
       "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"b\"/>" + text("x") +
           "<w:bookmarkEnd w:id=\"0\"/></w:p>",
       u"x", 0, 0, 0, 1},
      {"blocks in a content control and in tracked insertions",
       "<w:sdt><w:sdtContent><w:p>" + text("a") +
           "</w:p></w:sdtContent></w:sdt><w:ins w:author=\"A\"><w:p>" + text("b") +
           "</w:p></w:ins><w:moveTo w:author=\"A\"><w:p>" + text("c") + "</w:p></w:moveTo><w:p/>",
       u"a\rb\rc\r", 0, 0, 1},
      {"a table", "<w:tbl><w:tr><w:tc><w:p>" + text("a") + "</w:p></w:tc></w:tr></w:tbl><w:p/>",
       u"a\x07\x07", 0, 0, 0, 0, 1},
  };
  kivo_test::TempDir dir;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir.path() / "elements.docx";
    writeZipEntries(path, docx_test::minimalEntries(c.body));
    Package package = Package::open(path);
    const DocxContent content = readDocxContent(package);
    const Fragment &body = content.body;
    EXPECT_EQ(body.text, c.text);
    EXPECT_EQ(body.objects.size(), c.objects);
    EXPECT_EQ(body.fields.size(), c.fields);
    EXPECT_EQ(body.wrappers.size(), c.wrappers);
    EXPECT_EQ(body.bookmarks.size(), c.bookmarks);
    EXPECT_EQ(body.tables.size(), c.tables);
    std::vector<RevisionKind> revisions;
    for (const RevisionCopy &revision : content.revisions)
      revisions.push_back(revision.kind);
    EXPECT_EQ(revisions, c.revisions);
  }
}

// A link another program wrote as a hyperlink element keeps its place and its screen tip, which
// the studio reads to tell a log line's document.
TEST(DocxReader, AHyperlinkElementKeepsItsPlaceAndScreenTip) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openBody(dir, "link.docx",
                               "<w:p><w:r><w:t xml:space=\"preserve\">See </w:t></w:r>"
                               "<w:hyperlink w:anchor=\"KivoError7\" w:tooltip=\"In the template\">"
                               "<w:r><w:t>there</w:t></w:r></w:hyperlink></w:p>");
  const auto links = opened.document->hyperlinks();
  ASSERT_EQ(links.size(), 1u);
  const auto target = Document::hyperlinkTarget(opened.document->fieldCode(*links[0]));
  EXPECT_EQ(target.address, u"");
  EXPECT_EQ(target.subAddress, u"KivoError7");
  EXPECT_EQ(target.screenTip, u"In the template");
  EXPECT_EQ(opened.document->fieldResult(*links[0]), u"there");
}

// A report made from a template is a document: the name it is saved under decides the type of
// its main part, whatever it was opened as.
TEST(DocxReader, SavedNameDecidesBetweenDocumentAndTemplate) {
  kivo_test::TempDir dir;
  auto entries = docx_test::minimalEntries("<w:p/>");
  const std::string document = "wordprocessingml.document.main+xml";
  entries[0].data.replace(entries[0].data.find(document), document.size(),
                          "wordprocessingml.template.main+xml");
  writeZipEntries(dir.path() / "kivo.dot", entries);
  OpenedDocx opened = openDocx(dir.path() / "kivo.dot");
  for (const auto &[name, type] :
       std::vector<std::pair<std::string, const char *>>{{"PlanRpt.docx", contenttype::kDocument},
                                                         {"copy.DOT", contenttype::kTemplate},
                                                         {"report", contenttype::kDocument}}) {
    saveDocx(*opened.document, opened.package, dir.path() / name);
    EXPECT_EQ(Package::open(dir.path() / name).contentTypes().typeOf("word/document.xml"), type)
        << name;
  }
}

TEST(DocxReader, DamagedStoryFailsTheOpenNamingTheFile) {
  kivo_test::TempDir dir;
  const auto path = dir.path() / "damaged.docx";
  writeZipEntries(path, docx_test::minimalEntries("<w:p><w:r><w:t>cut off"));
  try {
    openDocx(path);
    FAIL() << "opened";
  } catch (const DocxError &error) {
    EXPECT_EQ(error.file(), path.string());
    EXPECT_TRUE(error.problem().starts_with("part word/document.xml is not well-formed XML"))
        << error.what();
  }
}

// Markup a careless writer leaves: fields never closed, ends without a start, bookmarks without
// an end. The document still opens, with balanced fields and every anchor inside the story.
TEST(DocxReader, RepairsUnbalancedMarkup) {
  kivo_test::TempDir dir;
  OpenedDocx opened =
      openBody(dir, "unbalanced.docx",
               "<w:p><w:r><w:fldChar w:fldCharType=\"end\"/><w:t>a</w:t>"
               "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:bookmarkStart "
               "w:id=\"3\" w:name=\"Open\"/><w:r><w:fldChar w:fldCharType=\"begin\"/>"
               "<w:instrText>PAGE</w:instrText><w:fldChar w:fldCharType=\"begin\"/>"
               "<w:fldChar w:fldCharType=\"end\"/><w:t>b</w:t></w:r>"
               "<w:commentRangeEnd w:id=\"9\"/></w:p>");
  Document &document = *opened.document;
  EXPECT_EQ(document.rawText({0, document.length()}), u"a PAGE\x13\x15"
                                                      u"b\r");
  EXPECT_EQ(document.fieldCount(), 1u);
  ASSERT_NE(document.bookmark(u"Open"), nullptr);
  EXPECT_EQ(document.bookmarkRange(*document.bookmark(u"Open")), (TextRange{1, 9}));
}

} // namespace
