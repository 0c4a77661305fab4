// Real-world markup the engine does not interpret survives opening, editing and saving: content
// controls and custom XML at every level, pictures and hyperlinks in comment text, an explicit
// "no list", text boxes written with a fallback. Strict documents open and save transitional;
// a damaged header is reported at open.
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/document_dump.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/package.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace host::word;
using namespace host::word::docx;

std::filesystem::path writeFixture(const kivo_test::TempDir &dir, const std::string &name,
                                   const std::vector<ZipEntry> &entries) {
  const auto path = dir.path() / name;
  writeZipEntries(path, entries);
  return path;
}

// The match is on plain text, so a stretch also fixes the order of attributes and which tag
// directly follows which. A writer change that keeps the meaning but reorders attributes fails
// here.
void expectHas(const std::string &xml, const std::string &stretch) {
  EXPECT_NE(xml.find(stretch), std::string::npos) << stretch << "\nnot in:\n" << xml;
}

// Saves, checks the structure and opens the saved file again.
OpenedDocx saveAndReopen(const Document &document, Package &package,
                         const std::filesystem::path &path) {
  saveDocx(document, package, path);
  // Comparing with an empty list prints the problems found when there are some. The check does not
  // stop the helper, so the file is still opened afterwards.
  EXPECT_EQ(checkStructure(path), std::vector<std::string>{});
  return openDocx(path);
}

// The relationship `id` of `part` in the saved package.
const Relationship *relationship(Package &package, const std::string &part, const std::string &id) {
  // The pointer comes from the package's own relationships, so use it while the package lives. A
  // part without relationships gives null, just as callers expect for a missing link.
  const Relationships *all = package.findRelationships(part);
  return all ? all->byId(id) : nullptr;
}

// Reads the value that follows the first match of `before`, which must end with the opening quote.
// With `<w:bookmarkStart w:id="` as `before` and `<w:bookmarkStart w:id="5" w:name=...` in the
// text, the result is 5. Without a match it is empty.
std::string attributeAfter(const std::string &xml, const std::string &before) {
  const auto at = xml.find(before);
  if (at == std::string::npos)
    return {};
  const auto start = at + before.size();
  return xml.substr(start, xml.find('"', start) - start);
}

// The comment's hyperlink and picture reach their targets in the saved package.
void expectCommentLinks(Package &package) {
  const std::string comments = package.bytes("word/comments.xml");
  expectHas(comments, "<w:sdtContent><w:r><w:t>open</w:t></w:r></w:sdtContent>");
  // The relationship id is read from the saved markup, not fixed here, because the helper also
  // serves a comment written into a different package, where ids may differ.
  const Relationship *link =
      relationship(package, "word/comments.xml", attributeAfter(comments, "<w:hyperlink r:id=\""));
  // A fatal assertion leaves this helper but not the test that called it. It guards the
  // dereferences below.
  ASSERT_NE(link, nullptr) << comments;
  EXPECT_EQ(link->target, "https://example.org/spec");
  EXPECT_TRUE(link->external);
  const Relationship *image =
      relationship(package, "word/comments.xml", attributeAfter(comments, "<a:blip r:embed=\""));
  ASSERT_NE(image, nullptr) << comments;
  // The target is relative to the comments part, so it is resolved to a part name first. Comparing
  // bytes with the fixture's picture leaves the saved part free to have another name.
  EXPECT_EQ(package.bytes(resolveTarget("word/comments.xml", image->target)),
            kivo_test::readFile(docx_test::fixture("kept_markup/word/media/dot.png")));
}

TEST(KeptContent, ContentControlsAndCustomXmlSurviveEditsAndSaves) {
  kivo_test::TempDir dir;
  OpenedDocx opened =
      openDocx(writeFixture(dir, "kept.docx", docx_test::folderEntries("kept_markup")));
  Document &document = *opened.document;
  // Their content is ordinary text.
  const std::u16string text = document.rawText({0, document.length()});
  // Finding the stretch at 0 means that the story begins with it. The first paragraph has 31
  // characters and its mark stands at 31, so "Dear" starts at 32, where the first edit below goes
  // in.
  ASSERT_EQ(text.find(u"Click here to enter the client.\rDear Ann, from Oslo noted"), 0u);
  const std::vector<Wrapper *> wrappers = document.wrappers();
  // Fatal, because the loop below indexes six expected levels by the number of wrappers.
  ASSERT_EQ(wrappers.size(), 6u);
  const WrapperLevel levels[] = {WrapperLevel::Block, WrapperLevel::Inline, WrapperLevel::Inline,
                                 WrapperLevel::Cell,  WrapperLevel::Row,    WrapperLevel::Block};
  for (std::size_t i = 0; i < wrappers.size(); ++i)
    EXPECT_EQ(wrappers[i]->level, levels[i]) << i;

  // Edits before and inside the controls move them (the placeholder is left alone); the
  // paragraph with "no list" keeps it.
  document.insertText(32, u"Intro ");
  // `text` was taken before the insertion at 32, so the position found in it is moved on by the
  // six characters of "Intro ".
  const Position name = static_cast<Position>(text.find(u"Ann")) + 6;
  document.insertText(name + 1, u"-Marie ");
  // The insertion after the "A" gave "A-Marie nn"; deleting one character at the same place takes
  // the hyphen out again. The control then holds "AMarie nn", which the saved body is checked for.
  document.deleteRange({name + 1, name + 2});
  // Taken after the edits, this dump is the reference for both the first and the second save.
  const std::string expected = docx_test::dump(document);
  EXPECT_NE(expected.find("numId w:val=\"0\""), std::string::npos) << expected;

  const auto first = dir.path() / "first.docx";
  OpenedDocx reopened = saveAndReopen(document, opened.package, first);
  EXPECT_EQ(docx_test::dump(*reopened.document), expected);
  Package saved = Package::open(first);
  const std::string body = saved.bytes("word/document.xml");
  // The control still carries w:showingPlcHdr here, since the edits so far did not touch its text.
  // The last part of the test checks the opposite.
  expectHas(body, "<w:sdt><w:sdtPr><w:alias w:val=\"Client\"/><w:tag w:val=\"client\"/><w:id "
                  "w:val=\"1001\"/><w:placeholder><w:docPart w:val=\"ClientPlaceholder\"/>"
                  "</w:placeholder><w:showingPlcHdr/><w:text/></w:sdtPr><w:sdtEndPr/>"
                  "<w:sdtContent><w:p>");
  expectHas(body, "<w:sdtContent><w:r><w:t>AMarie nn</w:t></w:r>"
                  "</w:sdtContent></w:sdt>");
  // What follows the opening of a wrapper shows the level it was written at: w:r for inline, and
  // in the checks below w:tc for a cell, w:tr for a row and w:p for a block.
  expectHas(body, "<w:customXml w:uri=\"urn:kivo:test\" w:element=\"city\"><w:customXmlPr><w:attr "
                  "w:name=\"code\" w:val=\"7\"/></w:customXmlPr><w:r>");
  expectHas(body, "<w:sdtContent><w:tc>");
  expectHas(body, "<w15:repeatingSection/></w:sdtPr><w:sdtContent><w:tr>");
  expectHas(body, "<w:customXml w:element=\"closing\"><w:p>");
  expectHas(body, "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"0\"/></w:numPr>");
  // Both renderings of the text box keep their bookmark under one id.
  const std::string id = attributeAfter(body, "<w:bookmarkStart w:id=\"");
  const std::string start = "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"InBox\"/>";
  // The first and last match differ only if the same start tag, id included, is there at least
  // twice. If it were missing, both searches would give npos and the check would fail too.
  EXPECT_NE(body.find(start), body.rfind(start)) << body;
  // The first "InBox" in the body must be the one inside the first matching tag, so no earlier
  // bookmark of that name has another id. With a one-digit id the name stands 26 characters into
  // the tag: a tag at 500 puts it at 526.
  EXPECT_EQ(body.find("w:name=\"InBox\""), body.find(start) + start.find("w:name"));
  expectCommentLinks(saved);
  // The override of a part the file never had is gone.
  for (const auto &[part, type] : saved.contentTypes().overrides())
    EXPECT_NE(part, "word/glossary/document.xml");

  // A second save writes the same story.
  const auto second = dir.path() / "second.docx";
  OpenedDocx again = saveAndReopen(*reopened.document, reopened.package, second);
  EXPECT_EQ(docx_test::dump(*again.document), expected);
  const std::string secondBody = Package::open(second).bytes("word/document.xml");
  // The comparison starts at w:body, so the root element's attributes, such as its namespace
  // declarations, play no part.
  EXPECT_EQ(secondBody.substr(secondBody.find("<w:body>")), body.substr(body.find("<w:body>")));

  // Text typed into the control replaces its placeholder: the control shows real text then.
  again.document->insertText(1, u"ACME");
  const auto typed = dir.path() / "typed.docx";
  saveAndReopen(*again.document, again.package, typed);
  const std::string typedBody = Package::open(typed).bytes("word/document.xml");
  // With the flag gone, w:text directly follows the placeholder element. The reference to the
  // placeholder text itself stays.
  expectHas(typedBody, "</w:placeholder><w:text/></w:sdtPr>");
  EXPECT_EQ(typedBody.find("showingPlcHdr"), std::string::npos);
}

// Generation copies template regions into another document: the comment's picture and link
// go along with it into the new package.
TEST(KeptContent, CommentMarkupTravelsToAnotherDocument) {
  kivo_test::TempDir dir;
  const OpenedDocx opened =
      openDocx(writeFixture(dir, "kept.docx", docx_test::folderEntries("kept_markup")));
  Document report;
  report.insertFragment(0, opened.document->copy({0, opened.document->length() - 1}));
  // This package knows nothing of the source file, and the source's package is not passed to the
  // save. The picture and the link target can reach it only through the copied fragment.
  Package package = newDocxPackage();
  const auto path = dir.path() / "report.docx";
  OpenedDocx reopened = saveAndReopen(report, package, path);
  EXPECT_EQ(docx_test::dump(*reopened.document), docx_test::dump(report));
  Package saved = Package::open(path);
  expectCommentLinks(saved);

  // New comment text replaces the kept markup, as typing over the text does in Word.
  report.setCommentText(report.commentByIndex(1), u"plain");
  // The same package is saved a second time, after the first save put the picture and the link
  // into it. The checks below therefore show that a save also removes what the comment no longer
  // uses.
  saveDocx(report, package, path);
  EXPECT_EQ(checkStructure(path), std::vector<std::string>{});
  Package plain = Package::open(path);
  const std::string comments = plain.bytes("word/comments.xml");
  EXPECT_EQ(comments.find("w:hyperlink"), std::string::npos) << comments;
  EXPECT_EQ(plain.findRelationships("word/comments.xml"), nullptr);
  for (const std::string &part : plain.partNames())
    EXPECT_FALSE(part.starts_with("word/media/")) << part;
}

// The fixture with every transitional name replaced by its Strict form.
std::vector<ZipEntry> strictEntries() {
  // The namespaces of the package format itself, such as that of the relationships files, are not
  // in the table, since Strict shares them with transitional. The last pair adds an attribute
  // instead of renaming.
  const std::pair<const char *, const char *> names[] = {
      {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
       "http://purl.oclc.org/ooxml/officeDocument/relationships/"},
      {"http://schemas.openxmlformats.org/wordprocessingml/2006/main",
       "http://purl.oclc.org/ooxml/wordprocessingml/main"},
      {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
       "http://purl.oclc.org/ooxml/officeDocument/relationships"},
      {"http://schemas.openxmlformats.org/drawingml/2006/main",
       "http://purl.oclc.org/ooxml/drawingml/main"},
      {"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
       "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing"},
      {"http://schemas.openxmlformats.org/drawingml/2006/picture",
       "http://purl.oclc.org/ooxml/drawingml/picture"},
      {"<w:document ", "<w:document w:conformance=\"strict\" "},
  };
  std::vector<ZipEntry> entries = docx_test::folderEntries("kept_markup");
  // Each search goes on behind the text just put in. The last pair needs this, as its replacement
  // begins with the very text searched for: a match at 100 puts in 35 characters and the search
  // resumes at 135, where resuming at 100 would never end.
  for (ZipEntry &entry : entries)
    for (const auto &[transitional, strict] : names)
      for (auto at = entry.data.find(transitional); at != std::string::npos;
           at = entry.data.find(transitional, at + std::strlen(strict)))
        entry.data.replace(at, std::strlen(transitional), strict);
  return entries;
}

TEST(KeptContent, StrictDocumentsOpenAndSaveTransitional) {
  kivo_test::TempDir dir;
  // The opened document is a temporary that lives until the end of this statement; the dump is a
  // string of its own and outlasts it.
  const std::string transitional = docx_test::dump(
      *openDocx(writeFixture(dir, "transitional.docx", docx_test::folderEntries("kept_markup")))
           .document);
  const auto strictPath = writeFixture(dir, "strict.docx", strictEntries());
  for (const ZipEntry &entry : readZipEntries(strictPath))
    if (entry.name == "word/document.xml" || entry.name == "_rels/.rels") {
      // Makes sure that the renaming took effect. Otherwise the file would still be transitional
      // and the comparison below would prove nothing.
      ASSERT_NE(entry.data.find("purl.oclc.org"), std::string::npos) << entry.name;
    }
  OpenedDocx opened = openDocx(strictPath);
  EXPECT_EQ(docx_test::dump(*opened.document), transitional);

  const auto saved = dir.path() / "saved.docx";
  OpenedDocx reopened = saveAndReopen(*opened.document, opened.package, saved);
  EXPECT_EQ(docx_test::dump(*reopened.document), transitional);
  // Goes through every entry of the saved file, so Strict names left in parts other than the body
  // are found as well.
  for (const ZipEntry &entry : readZipEntries(saved))
    EXPECT_EQ(entry.data.find("purl.oclc.org"), std::string::npos) << entry.name << entry.data;
  EXPECT_EQ(Package::open(saved).bytes("word/document.xml").find("conformance"), std::string::npos);
  Package savedPackage = Package::open(saved);
  expectCommentLinks(savedPackage);
}

// What cannot be read is named; a damaged header fails the open instead of every later save.
TEST(KeptContent, UnreadablePartsAreReportedAtOpen) {
  kivo_test::TempDir dir;
  std::vector<ZipEntry> unknown = strictEntries();
  // The first namespace is one that the Strict fixture uses throughout; the second is not in the
  // table above. The expected message names the second, so the first must pass.
  docx_test::replaceEntry(
      unknown, "word/comments.xml",
      "<w:comments xmlns:w=\"http://purl.oclc.org/ooxml/wordprocessingml/main\" "
      "xmlns:x=\"http://purl.oclc.org/ooxml/wordprocessingml/future\"/>");

  std::vector<ZipEntry> damaged = docx_test::minimalEntries(
      "<w:p/><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId7\"/></w:sectPr>");
  docx_test::replaceEntry(
      damaged, "word/_rels/document.xml.rels",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/header\" Target=\"header1.xml\"/></Relationships>");
  // The run is left open: `</w:p>` arrives where `</w:r>` is due. The root tag takes 78 characters
  // and the text up to `</w:t>` another 25, so the wrong end tag starts at 103 and its name at
  // 105, the offset in the expected message.
  docx_test::replaceEntry(
      damaged, "word/header1.xml",
      "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p>"
      "<w:r><w:t>Head</w:t></w:p></w:hdr>");
  // Relies on the content types being the first entry: without `</Types>` in it, the insertion
  // would throw.
  damaged[0].data.insert(damaged[0].data.find("</Types>"),
                         "<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
                         "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>");

  const std::pair<std::vector<ZipEntry>, std::string> cases[] = {
      {unknown, "part word/comments.xml uses the Strict-format namespace "
                "http://purl.oclc.org/ooxml/wordprocessingml/future, which cannot be read"},
      {damaged, "part word/header1.xml is not well-formed XML (Start-end tags mismatch at offset "
                "105)"},
  };
  for (const auto &[entries, problem] : cases) {
    const auto path = writeFixture(dir, "input.docx", entries);
    try {
      // The call has to throw. If it returns, the next line records the failure and the loop goes
      // on to the next case. An exception of another type is not caught here and fails the test.
      openDocx(path);
      ADD_FAILURE() << "opened: " << problem;
    } catch (const DocxError &error) {
      // The whole message is compared, so a change to its wording, the part name or the offset
      // shows up here.
      EXPECT_EQ(error.problem(), problem);
    }
  }
}

} // namespace
