// A long document goes to the page in pieces: its view holds the piece with the selection, and
// the page asks for the others, which the studio makes only while its document holds still.
#include "host/studio/document_view.h"

#include "host/studio/page_channel.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

namespace host::studio {
namespace {

using host::word::Document;
using host::word::Position;
using nlohmann::json;

constexpr int kParagraphs = static_cast<int>(2 * kBlocksInPiece) + 50;
// Four paragraphs become one table of four rows, which straddles the first pieces' border.
constexpr int kTableFirst = kBlocksInPiece - 2;
constexpr int kTableRows = 4;
constexpr std::size_t kBlocks = kParagraphs - kTableRows + 1;

// The position where paragraph `index` of the text begins.
Position paragraphStart(const std::u16string &text, int index) {
  Position at = 0;
  for (int i = 0; i < index; ++i)
    at = static_cast<Position>(text.find(u'\r', at)) + 1;
  return at;
}

struct LongDocument {
  Document document;
  std::u16string text;

  LongDocument() {
    for (int i = 0; i < kParagraphs; ++i) {
      const bool inTable = i >= kTableFirst && i < kTableFirst + kTableRows;
      text += inTable ? u"cell\tcell" : u"paragraph " + std::u16string(1, u'a' + i % 26);
      if (i + 1 < kParagraphs)
        text += u'\r';
    }
    document.insertText(0, text);
    document.convertTextToTable(
        {paragraphStart(text, kTableFirst), paragraphStart(text, kTableFirst + kTableRows)}, u'\t');
  }

  Position startOf(int paragraph) const {
    // Each row of the table ends in a mark of its own besides its cells'.
    const Position at = paragraphStart(text, paragraph);
    return paragraph >= kTableFirst + kTableRows ? at + kTableRows : at;
  }
};

TEST(DocumentPiecesTest, AViewHoldsThePieceWithTheSelectionAndThePiecesJoinUp) {
  LongDocument shown;
  const Document &document = shown.document;
  const json whole = documentBlocks(document, 0, kBlocks);
  ASSERT_EQ(whole.size(), kBlocks);
  EXPECT_EQ(whole[kTableFirst]["type"], "table");
  EXPECT_EQ(whole[kTableFirst]["rows"].size(), static_cast<std::size_t>(kTableRows));
  EXPECT_EQ(whole.back()["end"], document.length() - 1);

  // The pieces asked one by one are the whole document's blocks, the last cut at its end.
  json joined = json::array();
  for (std::size_t from = 0; from < kBlocks; from += kBlocksInPiece)
    for (const json &block : documentBlocks(document, from, from + kBlocksInPiece))
      joined.push_back(block);
  EXPECT_EQ(joined, whole);
  EXPECT_EQ(documentBlocks(document, kBlocks, kBlocks + 10), json::array());

  struct Case {
    const char *where;
    Position selection;
    std::size_t from;
  };
  const Case cases[] = {
      {"at the start", 0, 0},
      {"in the table", shown.startOf(kTableFirst + 1) + 1, 0},
      {"just after the table", shown.startOf(kTableFirst + kTableRows), 0},
      {"in the second piece's first block", shown.startOf(kTableFirst + kTableRows + 1),
       kBlocksInPiece},
      {"in the last paragraph", document.length() - 1, 2 * kBlocksInPiece},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.where);
    const json view = documentView(document, {test.selection, test.selection});
    EXPECT_EQ(view["count"], kBlocks);
    EXPECT_EQ(view["from"], test.from);
    EXPECT_EQ(view["length"], document.length());
    EXPECT_EQ(view["selection"], json({test.selection, test.selection}));
    EXPECT_TRUE(view["blocks"] == documentBlocks(document, test.from, test.from + kBlocksInPiece));
  }
}

// A template's command marks its region; a report's link to an object, whose text names it,
// marks none. Each shows its own text, read with every other comment's.
TEST(DocumentPiecesTest, CommandsMarkRegionsAndLinksShowTheirObjects) {
  Document document;
  document.insertText(0, u"alpha beta gamma");
  // Added from the last, so that each mark leaves the places before it.
  document.addComment({11, 16}, u"Shop:Order:7", u"", u"");
  document.addComment({6, 10}, u"O:Data=\"records.csv\"\rsecond line", u"OPEN", u"");
  document.addComment({0, 5}, u"Files:File:Filename=a\\x3ab.txt", u"", u"");
  const json view = documentView(document, {0, 0});
  ASSERT_EQ(view["blocks"].size(), 1u);
  json shown = json::array();
  for (const json &item : view["blocks"][0]["items"])
    shown.push_back(item["t"] == "text"
                        ? json{"text", item["text"], item["depth"]}
                        : json{item["t"], item.value("text", ""), item.value("keyword", "")});
  EXPECT_EQ(shown,
            json::parse(R"([["text", "alpha", 0], ["link", "Files:File:Filename=a:b.txt", ""],
                                  ["text", " ", 0], ["text", "beta", 1],
                                  ["mark", "O:Data=\"records.csv\"\rsecond line", "OPEN"],
                                  ["text", " gamma", 0], ["link", "Shop:Order:7", ""]])"));
}

// The channel makes blocks only while the studio's thread waits for a request (its document
// holds still), and only for the view it published last; it never waits for them.
TEST(DocumentPiecesTest, BlocksAreMadeForTheLatestViewWhileTheStudioWaits) {
  PageChannel channel;
  std::thread::id madeOn;
  channel.serveBlocksFrom([&](std::size_t from, std::size_t to) {
    madeOn = std::this_thread::get_id();
    return json{from, to};
  });
  EXPECT_EQ(channel.blocksOf(1, 0, 1), std::nullopt);
  std::promise<void> runEnds;
  std::thread ui([&] {
    (void)channel.publishAndTake(json::object());
    // A run: its progress is a view of its own, while the document changes.
    channel.showProgress("Working", 10);
    runEnds.get_future().wait();
    (void)channel.publishAndTake(json::object());
  });
  // The page asks with the version its poll brought.
  const auto versionAfter = [&](std::uint64_t seen) {
    return json::parse(channel.viewAfter(seen, std::chrono::hours(1)))["version"]
        .get<std::uint64_t>();
  };
  EXPECT_EQ(versionAfter(0), 1u);
  EXPECT_EQ(channel.blocksOf(1, 3, 7), "[3,7]");
  EXPECT_EQ(madeOn, std::this_thread::get_id());
  EXPECT_EQ(channel.blocksOf(0, 3, 7), std::nullopt);
  EXPECT_TRUE(channel.post({"type", json::object()}));
  EXPECT_EQ(versionAfter(1), 2u);
  EXPECT_EQ(channel.blocksOf(2, 3, 7), std::nullopt);
  runEnds.set_value();
  EXPECT_EQ(versionAfter(2), 3u);
  EXPECT_EQ(channel.blocksOf(3, 0, 2), "[0,2]");
  channel.close();
  EXPECT_EQ(channel.blocksOf(3, 0, 2), std::nullopt);
  ui.join();
}

} // namespace
} // namespace host::studio
