// The comments part is written straight as text in the form pugixml prints a tree: reading it
// and printing it again gives the same bytes, whatever the comments hold (characters XML must
// escape, control characters, tabs, line breaks, empty paragraphs), and every text comes back.
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/relationships.h"
#include "host/word/model/edit_history.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <random>

namespace host::word::docx {
namespace {

std::u16string randomText(std::mt19937 &random, bool paragraphs) {
  static const std::u16string kPieces[] = {
      u"plain", u" ",     u"&",    u"<",      u">",      u"\"", u"'",       u"\t",
      u"\x0B",  u"\x06",  u"\x1F", u"\u00e9", u"\u20ac", u"_",  u"_x0041_", u"\xD83D\xDE00",
      u"]]>",   u"&amp;", u"\r",   u"\r\r"};
  const std::size_t pieces = std::size(kPieces) - (paragraphs ? 0 : 2);
  std::u16string text;
  const int length = std::uniform_int_distribution<int>(1, 12)(random);
  for (int i = 0; i < length; ++i)
    text += kPieces[std::uniform_int_distribution<std::size_t>(0, pieces - 1)(random)];
  return text;
}

struct StringWriter : pugi::xml_writer {
  std::string bytes;
  void write(const void *data, std::size_t size) override {
    bytes.append(static_cast<const char *>(data), size);
  }
};

TEST(CommentsPart, IsWrittenAsATreePrintsAndReadsBackWhateverTheCommentsHold) {
  kivo_test::TempDir dir;
  std::mt19937 random(94);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Document document;
    document.insertText(0, u"0123456789");
    std::vector<std::u16string> texts;
    for (Position i = 0; i < 6; ++i) {
      texts.push_back(randomText(random, true));
      document.addComment({i, i + 1}, texts.back(), randomText(random, false),
                          randomText(random, false));
    }
    Package package = newDocxPackage();
    const auto path = dir.path() / ("comments" + std::to_string(round) + ".docx");
    saveDocx(document, package, path);
    const std::string xml = Package::open(path).bytes("word/comments.xml");

    pugi::xml_document parsed;
    ASSERT_TRUE(
        parsed.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata));
    const pugi::xml_node root = parsed.child("w:comments");
    ASSERT_EQ(std::distance(root.begin(), root.end()), 6);
    for (pugi::xml_node comment : root.children()) {
      StringWriter printed;
      comment.print(printed, "", pugi::format_raw);
      EXPECT_NE(xml.find(printed.bytes), std::string::npos) << printed.bytes << "\nin\n" << xml;
    }
    const OpenedDocx reopened = openDocx(path);
    ASSERT_EQ(reopened.document->commentCount(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_EQ(reopened.document->commentText(reopened.document->commentByIndex(i + 1)), texts[i])
          << i;
  }
}

// A document as Word writes it: comments "zero" to "three", each in a paragraph of its own, and
// the parts beside the comments part holding entries for "zero" (done) and "one" only, "one" a
// reply to "zero". The entries for "zero" come twice, the second time not done; one names no
// comment; "three"'s last paragraph has the id of "one"'s, which the entries are for.
std::filesystem::path wordLikeDocument(const kivo_test::TempDir &dir) {
  std::string body;
  for (int i = 0; i < 4; ++i)
    body += "<w:p><w:r><w:t>p" + std::to_string(i) +
            "</w:t></w:r><w:r><w:commentReference w:id=\"" + std::to_string(i) + "\"/></w:r></w:p>";
  writeZipEntries(dir.path() / "base.docx", docx_test::minimalEntries(body));
  Package package = Package::open(dir.path() / "base.docx");
  auto addPart = [&](const std::string &name, const std::string &xml, const char *type,
                     const char *relationship) {
    package.setBytes(name, "<?xml version=\"1.0\"?>" + xml, type);
    package.relationships("word/document.xml").add(relationship, name.substr(5));
  };
  auto comment = [](int id, const char *text, const char *lastParaId) {
    return "<w:comment w:id=\"" + std::to_string(id) +
           "\" w:author=\"A\" w:initials=\"A\"><w:p w14:paraId=\"0000000" + std::to_string(id) +
           "\"/><w:p w14:paraId=\"" + lastParaId + "\"><w:r><w:t>" + text +
           "</w:t></w:r></w:p></w:comment>";
  };
  addPart("word/comments.xml",
          "<w:comments xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
          "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\">" +
              comment(0, "zero", "0A000000") + comment(1, "one", "0B000000") +
              comment(2, "two", "0C000000") + comment(3, "three", "0B000000") + "</w:comments>",
          contenttype::kComments, reltype::kComments);
  addPart("word/commentsExtended.xml",
          "<w15:commentsEx xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\">"
          "<w15:commentEx w15:paraId=\"0A000000\" w15:done=\"1\"/><w15:commentEx "
          "w15:paraId=\"0B000000\" w15:paraIdParent=\"0A000000\" w15:done=\"0\"/><w15:commentEx "
          "w15:paraId=\"0A000000\" "
          "w15:done=\"0\"/><w15:commentEx w15:paraId=\"0D000000\" w15:done=\"1\"/>"
          "</w15:commentsEx>",
          contenttype::kCommentsExtended, reltype::kCommentsExtended);
  addPart("word/commentsIds.xml",
          "<w16cid:commentsIds "
          "xmlns:w16cid=\"http://schemas.microsoft.com/office/word/2016/wordml/cid\">"
          "<w16cid:commentId w16cid:paraId=\"0A000000\" w16cid:durableId=\"100\"/>"
          "<w16cid:commentId w16cid:paraId=\"0B000000\" w16cid:durableId=\"200\"/>"
          "</w16cid:commentsIds>",
          contenttype::kCommentsIds, reltype::kCommentsIds);
  addPart("word/commentsExtensible.xml",
          "<w16cex:commentsExtensible "
          "xmlns:w16cex=\"http://schemas.microsoft.com/office/word/2018/wordml/cex\">"
          "<w16cex:commentExtensible w16cex:durableId=\"100\"/><w16cex:commentExtensible "
          "w16cex:durableId=\"999\"/></w16cex:commentsExtensible>",
          contenttype::kCommentsExtensible, reltype::kCommentsExtensible);
  package.save(dir.path() / "word.docx");
  return dir.path() / "word.docx";
}

// What the saved companion parts say of each comment, by its text: "extended done", "extended",
// either followed by " replying to TEXT" for a reply, "ids" and "extensible" as it has entries
// there.
std::map<std::string, std::vector<std::string>>
entriesByComment(const std::filesystem::path &path) {
  Package package = Package::open(path);
  std::map<std::string, std::string> textOfParaId;
  for (pugi::xml_node comment :
       package.xml("word/comments.xml").document_element().children("w:comment")) {
    std::string text;
    for (pugi::xpath_node t : comment.select_nodes(".//w:t"))
      text += t.node().child_value();
    if (const pugi::xml_attribute id = comment.last_child().attribute("w14:paraId"))
      textOfParaId[id.value()] = text;
  }
  std::map<std::string, std::vector<std::string>> entries;
  const std::string main = package.mainPart();
  if (const std::string part = package.relatedPart(main, reltype::kCommentsExtended); !part.empty())
    for (pugi::xml_node entry : package.xml(part).document_element().children()) {
      std::string said =
          std::string(entry.attribute("w15:done").value()) == "1" ? "extended done" : "extended";
      if (const pugi::xml_attribute parent = entry.attribute("w15:paraIdParent"))
        said += " replying to " + textOfParaId[parent.value()];
      entries[textOfParaId[entry.attribute("w15:paraId").value()]].push_back(said);
    }
  std::map<std::string, std::string> textOfDurable;
  if (const std::string part = package.relatedPart(main, reltype::kCommentsIds); !part.empty())
    for (pugi::xml_node entry : package.xml(part).document_element().children()) {
      const std::string text = textOfParaId[entry.attribute("w16cid:paraId").value()];
      entries[text].push_back("ids");
      textOfDurable[entry.attribute("w16cid:durableId").value()] = text;
    }
  if (const std::string part = package.relatedPart(main, reltype::kCommentsExtensible);
      !part.empty())
    for (pugi::xml_node entry : package.xml(part).document_element().children())
      entries[textOfDurable[entry.attribute("w16cex:durableId").value()]].push_back("extensible");
  return entries;
}

// Each comment keeps the entries its file gave it, done state included; a copy of one, or a
// comment the file gave none, gets none, and neither do the entries that name no comment.
TEST(CommentsPart, KeepsTheExtensionEntriesEachCommentHadAndGivesOthersNone) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openDocx(wordLikeDocument(dir));
  Document &document = *opened.document;
  const Position firstParagraphEnd = document.commentMark(document.commentByIndex(1)) + 1;
  document.insertFragment(document.length() - 1, document.copy({0, firstParagraphEnd + 1}));
  ASSERT_EQ(document.commentCount(), 5u);
  const auto saved = dir.path() / "saved.docx";
  saveDocx(document, opened.package, saved);

  const std::map<std::string, std::vector<std::string>> expected = {
      {"zero", {"extended done", "ids", "extensible"}},
      {"one", {"extended replying to zero", "ids"}}};
  EXPECT_EQ(entriesByComment(saved), expected);
  EXPECT_EQ(checkStructure(saved), std::vector<std::string>{});
  // Only the two comments with entries have paragraph ids, one a paragraph.
  const std::string comments = Package::open(saved).bytes("word/comments.xml");
  std::size_t ids = 0;
  for (std::size_t at = comments.find("w14:paraId="); at != std::string::npos;
       at = comments.find("w14:paraId=", at + 1))
    ++ids;
  EXPECT_EQ(ids, 4u) << comments;

  // Saved again, the document has what it had: the entries were read back.
  OpenedDocx again = openDocx(saved);
  saveDocx(*again.document, again.package, dir.path() / "again.docx");
  EXPECT_EQ(entriesByComment(dir.path() / "again.docx"), expected);
}

// Undo puts a deleted comment back as it was: the same comment, with its entries. While it is
// deleted, its reply is saved as a comment of its own; put back, it is its parent again.
TEST(CommentsPart, UndoGivesADeletedCommentItsEntriesBack) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openDocx(wordLikeDocument(dir));
  Document &document = *opened.document;
  EditHistory history;
  history.takeAsSeen(document);
  const Position firstParagraphEnd = document.commentMark(document.commentByIndex(1)) + 1;
  history.begin(document, {0, firstParagraphEnd + 1}, u"Clear", false);
  document.deleteRange({0, firstParagraphEnd + 1});
  history.end(document, {0, 0});
  ASSERT_EQ(document.commentCount(), 3u);
  saveDocx(document, opened.package, dir.path() / "deleted.docx");
  EXPECT_EQ(entriesByComment(dir.path() / "deleted.docx"),
            (std::map<std::string, std::vector<std::string>>{{"one", {"extended", "ids"}}}));
  ASSERT_TRUE(history.undo(document));
  ASSERT_EQ(document.commentCount(), 4u);
  saveDocx(document, opened.package, dir.path() / "saved.docx");
  const std::map<std::string, std::vector<std::string>> expected = {
      {"zero", {"extended done", "ids", "extensible"}},
      {"one", {"extended replying to zero", "ids"}}};
  EXPECT_EQ(entriesByComment(dir.path() / "saved.docx"), expected);
}

// A document whose comments have no entries beside them, as LibreOffice writes, is saved
// without those parts and without paragraph ids in its comments.
TEST(CommentsPart, GetsNoExtensionPartsWhereItsCommentsHadNoEntries) {
  kivo_test::TempDir dir;
  OpenedDocx opened = openDocx(docx_test::fixture("libreoffice_template.docx"));
  ASSERT_GT(opened.document->commentCount(), 0u);
  saveDocx(*opened.document, opened.package, dir.path() / "saved.docx");
  Package saved = Package::open(dir.path() / "saved.docx");
  for (const char *type :
       {reltype::kCommentsExtended, reltype::kCommentsIds, reltype::kCommentsExtensible})
    EXPECT_EQ(saved.relatedPart(saved.mainPart(), type), "") << type;
  for (const std::string &part : saved.partNames())
    EXPECT_THAT(part, testing::Not(testing::AnyOf(testing::HasSubstr("commentsEx"),
                                                  testing::HasSubstr("commentsIds"))));
  EXPECT_FALSE(saved.holds("word/comments.xml", "w14:paraId"));
  EXPECT_EQ(checkStructure(dir.path() / "saved.docx"), std::vector<std::string>{});
}

} // namespace
} // namespace host::word::docx
