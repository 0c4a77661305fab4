// A long document goes to the page in pieces: its view holds the piece with the selection, and
// the page asks for the others, which the studio makes only while its document holds still.
#include "host/studio/document_view.h"

#include "host/studio/page_channel.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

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
  ShownPictures pictures;
  LongDocument shown;
  const Document &document = shown.document;
  const json whole = documentBlocks(document, 0, kBlocks, pictures);
  ASSERT_EQ(whole.size(), kBlocks);
  EXPECT_EQ(whole[kTableFirst]["type"], "table");
  EXPECT_EQ(whole[kTableFirst]["rows"].size(), static_cast<std::size_t>(kTableRows));
  EXPECT_EQ(whole.back()["end"], document.length() - 1);

  // The pieces asked one by one are the whole document's blocks, the last cut at its end.
  json joined = json::array();
  for (std::size_t from = 0; from < kBlocks; from += kBlocksInPiece)
    for (const json &block : documentBlocks(document, from, from + kBlocksInPiece, pictures))
      joined.push_back(block);
  EXPECT_EQ(joined, whole);
  EXPECT_EQ(documentBlocks(document, kBlocks, kBlocks + 10, pictures), json::array());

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
    const json view = documentView(document, {test.selection, test.selection}, pictures);
    EXPECT_EQ(view["count"], kBlocks);
    EXPECT_EQ(view["from"], test.from);
    EXPECT_EQ(view["length"], document.length());
    EXPECT_EQ(view["selection"], json({test.selection, test.selection}));
    EXPECT_TRUE(view["blocks"] ==
                documentBlocks(document, test.from, test.from + kBlocksInPiece, pictures));
  }
}

// A report of three pieces whose regions, note, hyperlink and links reach across the pieces'
// borders: each piece, built from what it holds, is the whole document's blocks there.
struct ReachingDocument {
  // Lines 3 to 5 become a table of three rows: each line from 6 on is the block two before it.
  static constexpr int kLines = 3 * static_cast<int>(kBlocksInPiece);
  static constexpr std::size_t kBlocks = kLines - 2;
  Document document;

  Position lineStart(int line) const { return document.paragraphByIndex(line + 1).start; }
  Position lineEnd(int line) const { return document.paragraphByIndex(line + 1).end - 1; }

  ReachingDocument() {
    std::u16string text;
    for (int i = 0; i < kLines; ++i) {
      const std::u16string number = u"line " + utf16(std::to_string(i));
      text += i >= 3 && i <= 5 ? number + u"\tcell" : number;
      if (i + 1 < kLines)
        text += u'\r';
    }
    document.insertText(0, text);
    // A REPEAT in the first piece that its ENDREP ends in the third, around the whole second.
    document.addComment({lineStart(120), lineStart(120)}, u"R:Rows/all", u"ENDREP");
    document.addComment({lineStart(20), lineStart(20)}, u"R:Rows/all", u"REPEAT");
    // A person's note over lines 45 to 60, across the first border.
    document.addComment({lineStart(45), lineEnd(60)}, u"Check these lines.", u"JD");
    // A report's links to its objects mark no regions, even one over lines 90 to 110.
    document.addComment({lineStart(90), lineEnd(110)}, u"Shop:Order:90", u"REPEAT");
    for (int line = 5; line < kLines; line += 10)
      document.addComment({lineStart(line), lineStart(line)},
                          u"Shop:Order:" + utf16(std::to_string(line)), u"REPEAT");
    // A hyperlink from line 100 to 103, across the second border; a field in each outer piece.
    document.addHyperlink({lineStart(100) + 2, lineStart(103) + 4}, u"https://example.com/rows",
                          u"");
    document.insertField(lineEnd(130), u"PAGE", u"7");
    document.insertField(lineEnd(10), u"PAGE", u"7");
    document.convertTextToTable({lineStart(3), lineEnd(5) + 1}, u'\t');
  }

  static std::u16string utf16(const std::string &text) { return {text.begin(), text.end()}; }
};

// The paragraph of a line in the blocks from index `from` on.
const json &lineBlock(const json &blocks, std::size_t from, int line) {
  return blocks.at(static_cast<std::size_t>(line - 2) - from);
}

// The depths of a paragraph's text runs and the hyperlinks they lead to (none: "").
std::vector<std::pair<int, std::string>> runsOf(const json &paragraph) {
  std::vector<std::pair<int, std::string>> runs;
  for (const json &item : paragraph["items"])
    if (item["t"] == "text")
      runs.emplace_back(item["depth"].get<int>(),
                        item.contains("link") ? item["link"]["address"].get<std::string>() : "");
  return runs;
}

TEST(DocumentPiecesTest, APieceBuiltFromWhatItHoldsIsTheWholeDocumentThere) {
  ShownPictures pictures;
  const ReachingDocument shown;
  const Document &document = shown.document;
  const json whole = documentBlocks(document, 0, ReachingDocument::kBlocks + 1, pictures);
  ASSERT_EQ(whole.size(), ReachingDocument::kBlocks);
  EXPECT_EQ(whole[3]["type"], "table");
  const std::string link = "https://example.com/rows";
  struct Case {
    int line;         // where the selection is
    std::size_t from; // the piece's first block
    int linkedLine;   // a line of the piece that links to its object
    int fieldLine;    // a line of the piece that holds a field; -1 when none does
    // lines of the piece with the depth of all their runs and whether a hyperlink holds them
    std::vector<std::tuple<int, int, bool>> lines;
  };
  const Case cases[] = {
      {0,
       0,
       15,
       10,
       {{19, 0, false}, {20, 1, false}, {44, 1, false}, {45, 2, false}, {51, 2, false}}},
      {75,
       kBlocksInPiece,
       75,
       -1,
       {{52, 2, false}, {60, 2, false}, {61, 1, false}, {95, 1, false}, {101, 1, true}}},
      {140,
       2 * kBlocksInPiece,
       145,
       130,
       {{102, 1, true}, {111, 1, false}, {119, 1, false}, {120, 0, false}, {149, 0, false}}},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE("the piece with line " + std::to_string(test.line));
    const Position at = shown.lineStart(test.line);
    const json view = documentView(document, {at, at}, pictures);
    EXPECT_EQ(view["count"], ReachingDocument::kBlocks);
    ASSERT_EQ(view["from"], test.from);
    const json &blocks = view["blocks"];
    const std::size_t to = std::min(test.from + kBlocksInPiece, ReachingDocument::kBlocks);
    EXPECT_TRUE(blocks == json(std::vector<json>(whole.begin() + test.from, whole.begin() + to)));
    for (const auto &[line, depth, linked] : test.lines) {
      SCOPED_TRACE("line " + std::to_string(line));
      const auto runs = runsOf(lineBlock(blocks, test.from, line));
      ASSERT_FALSE(runs.empty());
      for (const auto &run : runs)
        EXPECT_EQ(run, std::make_pair(depth, linked ? link : std::string()));
    }
    // Its links to objects show as links, never as commands' marks; its field, the result.
    std::set<std::string> marks;
    for (const json &block : blocks)
      for (const json &item : block.value("items", json::array()))
        if (item["t"] == "link" || item["t"] == "mark")
          marks.insert(item["t"].get<std::string>() + " " + item["text"].get<std::string>());
    EXPECT_TRUE(marks.count("link Shop:Order:" + std::to_string(test.linkedLine)));
    for (const std::string &mark : marks)
      EXPECT_TRUE(mark.rfind("link Shop:", 0) == 0 || mark.rfind("mark R:", 0) == 0 ||
                  mark == "mark Check these lines.")
          << mark;
    if (test.fieldLine >= 0) {
      std::string fieldText;
      for (const json &item : lineBlock(blocks, test.from, test.fieldLine)["items"])
        fieldText += item.value("text", "");
      EXPECT_EQ(fieldText, "line " + std::to_string(test.fieldLine) + "7");
    }
  }
}

// A template's command marks its region; a report's link to an object, whose text names it,
// marks none. Each shows its own text, read with every other comment's.
TEST(DocumentPiecesTest, CommandsMarkRegionsAndLinksShowTheirObjects) {
  ShownPictures pictures;
  Document document;
  document.insertText(0, u"alpha beta gamma");
  // Added from the last, so that each mark leaves the places before it.
  document.addComment({11, 16}, u"Shop:Order:7", u"", u"");
  document.addComment({6, 10}, u"O:Data=\"records.csv\"\rsecond line", u"OPEN", u"");
  document.addComment({0, 5}, u"Files:File:Filename=a\\x3ab.txt", u"", u"");
  const json view = documentView(document, {0, 0}, pictures);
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

// A picture goes in the view as its address and its size in points, never as its bytes: a large
// one costs the view no more than a small one. A piece asked later names the same address.
TEST(DocumentPiecesTest, APictureIsNamedByItsAddressWithItsSize) {
  ShownPictures pictures;
  Document document;
  document.insertText(0, u"ab");
  host::word::PictureData picture;
  picture.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::size_t{1} << 20, 7);
  picture.contentType = "image/png";
  picture.width = 72;
  picture.height = 36.5;
  (void)document.insertPicture(1, picture);
  const json view = documentView(document, {0, 0}, pictures);
  EXPECT_LT(view.dump().size(), 1000u);
  const json &item = view["blocks"][0]["items"][1];
  EXPECT_EQ(item, json({{"t", "picture"},
                        {"start", 1},
                        {"width", 72},
                        {"height", 36.5},
                        {"src", pictures.addressOf(picture)}}));
  EXPECT_EQ(documentBlocks(document, 0, 1, pictures)[0]["items"][1], item);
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
  EXPECT_TRUE(channel.post(PageRequest("type")));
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
