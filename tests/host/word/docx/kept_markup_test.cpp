// What a file holds beyond the model's members and comes back on save: paragraph properties in
// comment text, the paragraph ids of a body in which paragraphs were copied, and what
// LibreOffice writes for text in three scripts.
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/document_dump.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/package.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using namespace host::word::docx;

constexpr const char *kNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"";

constexpr const char *kTwoFormattedParagraphs =
    "<w:p w14:paraId=\"0A0B0C0D\" w:rsidR=\"00112233\"><w:pPr><w:pStyle "
    "w:val=\"CommentText\"/><w:jc w:val=\"center\"/><w:rPr><w:b/></w:rPr></w:pPr><w:r>"
    "<w:annotationRef/></w:r><w:r><w:t>First</w:t></w:r></w:p>"
    "<w:p w14:paraId=\"0E0F1011\"><w:pPr><w:ind w:left=\"720\"/></w:pPr><w:r><w:rPr>"
    "<w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/></w:rPr><w:t>Second</w:t></w:r></w:p>";

constexpr const char *kNotedParagraph =
    "<w:p><w:commentRangeStart w:id=\"3\"/><w:r><w:t>noted</w:t></w:r><w:commentRangeEnd "
    "w:id=\"3\"/><w:r><w:commentReference w:id=\"3\"/></w:r></w:p>";

// A document with one comment of the paragraphs `text` (by default two formatted ones), in a
// comments part that declares `namespaces` besides the usual ones, in the body `body`. With
// `extendedParaId`, the comment whose last paragraph has that id has its extended state beside.
std::filesystem::path commentedFile(const kivo_test::TempDir &dir,
                                    const std::string &text = kTwoFormattedParagraphs,
                                    const std::string &namespaces = "",
                                    const std::string &body = kNotedParagraph,
                                    const std::string &extendedParaId = "") {
  auto entries = docx_test::minimalEntries(body);
  docx_test::addCommentsPart(entries,
                             std::string("<w:comments ") + kNamespaces + namespaces +
                                 "><w:comment w:id=\"3\" w:author=\"Ann\" w:initials=\"AN\">" +
                                 text + "</w:comment></w:comments>");
  if (!extendedParaId.empty())
    for (auto &entry : entries) {
      if (entry.name == "word/_rels/document.xml.rels")
        entry.data.insert(entry.data.find("</Relationships>"),
                          "<Relationship Id=\"rId2\" Type=\"http://schemas.microsoft.com/office/"
                          "2011/relationships/commentsExtended\" "
                          "Target=\"commentsExtended.xml\"/>");
      if (entry.name == "[Content_Types].xml")
        entry.data.insert(entry.data.find("</Types>"),
                          "<Override PartName=\"/word/commentsExtended.xml\" "
                          "ContentType=\"application/vnd.openxmlformats-officedocument."
                          "wordprocessingml.commentsExtended+xml\"/>");
    }
  if (!extendedParaId.empty())
    docx_test::replaceEntry(entries, "word/commentsExtended.xml",
                            "<w15:commentsEx xmlns:w15=\"http://schemas.microsoft.com/office/word/"
                            "2012/wordml\"><w15:commentEx w15:paraId=\"" +
                                extendedParaId + "\" w15:done=\"0\"/></w15:commentsEx>");
  const auto path = dir.path() / "commented.docx";
  writeZipEntries(path, entries);
  return path;
}

std::string savedPart(const Document &document, Package &package, const std::filesystem::path &path,
                      const std::string &part) {
  saveDocx(document, package, path);
  EXPECT_EQ(checkStructure(path), std::vector<std::string>{});
  return Package::open(path).bytes(part);
}

// A document of the body `paragraphs`, opened.
OpenedDocx openBody(const kivo_test::TempDir &dir, const std::string &paragraphs) {
  const auto source = dir.path() / "body.docx";
  writeZipEntries(source, docx_test::minimalEntries(paragraphs));
  return openDocx(source);
}

void expectKept(const std::string &xml, const std::string &stretch) {
  EXPECT_NE(xml.find(stretch), std::string::npos) << stretch << "\nnot in:\n" << xml;
}

TEST(KeptMarkup, CommentParagraphsKeepTheirProperties) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openDocx(commentedFile(dir));
  ASSERT_EQ(opened.document->commentCount(), 1u);
  const std::string first =
      savedPart(*opened.document, opened.package, dir.path() / "first.docx", "word/comments.xml");
  // The style sheet the save completes makes comment text smaller: the model's size is
  // written out.
  expectKept(first, "<w:p w:rsidR=\"00112233\"><w:pPr><w:pStyle "
                    "w:val=\"CommentText\"/><w:jc w:val=\"center\"/><w:rPr><w:b/><w:sz "
                    "w:val=\"24\"/></w:rPr></w:pPr><w:r><w:annotationRef/></w:r>");
  expectKept(first, "<w:pPr><w:ind w:left=\"720\"/></w:pPr><w:r><w:rPr><w:lang "
                    "w:eastAsia=\"zh-CN\"/></w:rPr><w:t>Second</w:t>");

  // Read again, the same comment text comes out.
  OpenedDocx again = openDocx(dir.path() / "first.docx");
  EXPECT_EQ(
      savedPart(*again.document, again.package, dir.path() / "second.docx", "word/comments.xml"),
      first);

  // New text in the comment keeps the formatting of its last paragraph, as in Word.
  Document &document = *again.document;
  document.setCommentText(document.commentByIndex(1), u"Replaced");
  const std::string replaced =
      savedPart(document, again.package, dir.path() / "replaced.docx", "word/comments.xml");
  expectKept(replaced, "<w:pPr><w:ind w:left=\"720\"/></w:pPr><w:r><w:annotationRef/></w:r>");
}

// Kept properties of comment text may be of a namespace the comments part does not declare
// by itself; the saved part declares it, and reads back the same.
TEST(KeptMarkup, CommentTextDeclaresTheNamespacesOfItsKeptProperties) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openDocx(
      commentedFile(dir,
                    "<w:p w16se:mark=\"1\"><w:pPr><w15:collapsed/></w:pPr><w:r><w:rPr><wne:mark "
                    "wne:val=\"2\"/></w:rPr><w:t>Marked</w:t></w:r></w:p>",
                    " xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\" "
                    "xmlns:w16se=\"http://schemas.microsoft.com/office/word/2015/wordml/symex\" "
                    "xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\""));
  const std::string expected = docx_test::dump(*opened.document);
  const std::string comments =
      savedPart(*opened.document, opened.package, dir.path() / "saved.docx", "word/comments.xml");
  for (const char *declared :
       {"xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\"",
        "xmlns:w16se=\"http://schemas.microsoft.com/office/word/2015/wordml/symex\"",
        "xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"", "<w15:collapsed/>",
        "<wne:mark wne:val=\"2\"/>", "w16se:mark=\"1\""})
    expectKept(comments, declared);
  EXPECT_EQ(docx_test::dump(*openDocx(dir.path() / "saved.docx").document), expected);
}

// A comment the engine adds is written as Word writes one: in the comment text style.
TEST(KeptMarkup, NewCommentIsInTheCommentTextStyle) {
  kivo_test::TempDir dir;
  Document document;
  document.insertText(0, u"text");
  document.addComment({0, 4}, u"note", u"AN", u"Ann", 0);
  Package package = newDocxPackage();
  const std::string comments =
      savedPart(document, package, dir.path() / "new.docx", "word/comments.xml");
  expectKept(comments, "<w:pPr><w:pStyle w:val=\"CommentText\"/>");
  const OpenedDocx reopened = openDocx(dir.path() / "new.docx");
  EXPECT_EQ(reopened.document->commentText(reopened.document->commentByIndex(1)), u"note");
}

// A copied paragraph carries its paragraph id along; the copy written after it gets none, so
// that ids stay unique in the package, the comments' included.
TEST(KeptMarkup, CopiedParagraphsKeepUniqueIds) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openBody(dir, std::string("<w:p ") + kNamespaces +
                                        " w14:paraId=\"1A2B3C4D\" w:rsidR=\"00A10001\"><w:r>"
                                        "<w:t>copied</w:t></w:r></w:p><w:p/>");
  Document &document = *opened.document;
  const Fragment paragraph = document.copy({0, 7});
  document.insertFragment(7, paragraph);
  document.insertFragment(14, paragraph);
  document.addComment({0, 6}, u"note", u"AN", u"Ann", 0);
  const std::string xml =
      savedPart(document, opened.package, dir.path() / "saved.docx", "word/document.xml");
  EXPECT_EQ(xml.find("w14:paraId=\"1A2B3C4D\""), xml.rfind("w14:paraId=\"1A2B3C4D\"")) << xml;
  // The revision-session ids are no ids of a paragraph: every copy keeps them.
  std::size_t sessions = 0;
  for (auto at = xml.find("w:rsidR=\"00A10001\""); at != std::string::npos;
       at = xml.find("w:rsidR=\"00A10001\"", at + 1))
    ++sessions;
  EXPECT_EQ(sessions, 3u) << xml;
}

// The comments are written after the body: a paragraph id of the body that the comments' own
// numbering gives out again (to a comment with extension entries) is dropped from the body all
// the same, on every save.
TEST(KeptMarkup, BodyParagraphIdTheCommentsTakeIsDropped) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openDocx(commentedFile(
      dir, kTwoFormattedParagraphs, "",
      std::string("<w:p ") + kNamespaces +
          " w14:paraId=\"10000001\"><w:r><w:t>first</w:t></w:r></w:p><w:p "
          "w14:paraId=\"0A0B0C0D\"><w:r><w:t>second</w:t></w:r><w:r><w:commentReference "
          "w:id=\"3\"/></w:r></w:p>",
      "0E0F1011"));
  Document &document = *opened.document;
  for (const char *name : {"once.docx", "twice.docx"}) {
    const std::string body =
        savedPart(document, opened.package, dir.path() / name, "word/document.xml");
    EXPECT_EQ(body.find("10000001"), std::string::npos) << body;
    expectKept(body, "<w:p w14:paraId=\"0A0B0C0D\"");
    expectKept(Package::open(dir.path() / name).bytes("word/comments.xml"),
               "w14:paraId=\"10000001\"");
  }
}

// LibreOffice writes the fonts and languages of Latin, East Asian and complex script in one
// element each; all three scripts survive, in the body and in comment text.
TEST(KeptMarkup, LibreOfficeScriptsSurviveARoundTrip) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openDocx(docx_test::fixture("libreoffice_scripts.docx"));
  const Document &d = *opened.document;
  const CharFormat mixed = d.charFormatAt(0);
  EXPECT_EQ(mixed.fontName, u"Liberation Serif");
  EXPECT_EQ(mixed.languageId, 2057);
  EXPECT_EQ(mixed.keptXml, "<w:rFonts w:cs=\"DejaVu Sans\" w:eastAsia=\"Noto Serif CJK SC\"/>"
                           "<w:lang w:bidi=\"ar-SA\" w:eastAsia=\"zh-CN\"/>");
  const std::string expected = docx_test::dump(d);

  const auto saved = dir.path() / "saved.docx";
  const std::string xml = savedPart(d, opened.package, saved, "word/document.xml");
  expectKept(xml, "<w:rFonts w:ascii=\"Liberation Serif\" w:hAnsi=\"Liberation Serif\" "
                  "w:cs=\"DejaVu Sans\" w:eastAsia=\"Noto Serif CJK SC\"/>");
  expectKept(xml, "<w:lang w:val=\"en-GB\" w:bidi=\"ar-SA\" w:eastAsia=\"zh-CN\"/>");
  expectKept(Package::open(saved).bytes("word/comments.xml"), "w:eastAsia=\"en-US\"");
  EXPECT_EQ(docx_test::dump(*openDocx(saved).document), expected);
}

} // namespace
