// The comments part is written straight as text in the form pugixml prints a tree: reading it
// and printing it again gives the same bytes, whatever the comments hold (characters XML must
// escape, control characters, tabs, line breaks, empty paragraphs), and every text comes back.
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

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

} // namespace
} // namespace host::word::docx
