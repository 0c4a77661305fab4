// What the page is sent of a new view: the entries that changed, and of the document the
// paragraphs between the unchanged ones before and after an edit, those after it moved.
#include "host/studio/view_changes.h"

#include "host/studio/page_channel.h"

#include <gtest/gtest.h>

#include <thread>

namespace host::studio {
namespace {

using nlohmann::json;

// The view a page's poll receives.
nlohmann::json changedViewOf(PageChannel &channel, std::uint64_t seen,
                             std::chrono::milliseconds wait) {
  return nlohmann::json::parse(channel.viewAfter(seen, wait));
}

json paragraph(int start, const std::string &text) {
  const int end = start + static_cast<int>(text.size());
  return {{"type", "p"},
          {"start", start},
          {"end", end},
          {"items", {{{"t", "text"}, {"start", start}, {"text", text}}}}};
}

json documentOf(const std::vector<std::string> &texts, int caret) {
  json blocks = json::array();
  int at = 0;
  for (const std::string &text : texts) {
    blocks.push_back(paragraph(at, text));
    at += static_cast<int>(text.size()) + 1;
  }
  return {{"blocks", blocks}, {"length", at}, {"selection", {caret, caret}}};
}

// The changes, whose text is the one the whole JSON value would be written as.
json changesOf(const json &before, const json &after) {
  const std::string text = viewChanges(before, after);
  json changes = json::parse(text);
  EXPECT_EQ(changes.dump(), text);
  return changes;
}

// The page's side: the blocks rebuilt from the view before and the changes.
json rebuilt(const json &before, const json &changes) {
  const json &shown = changes["document"];
  const json &blocks = before["document"]["blocks"];
  json result = json::array();
  const std::size_t head = shown["head"], tail = shown["tail"];
  const std::int64_t shift = shown["shift"];
  for (std::size_t i = 0; i < head; ++i)
    result.push_back(blocks[i]);
  for (const json &block : shown["middle"])
    result.push_back(block);
  for (std::size_t i = blocks.size() - tail; i < blocks.size(); ++i) {
    json block = blocks[i];
    block["start"] = block["start"].get<std::int64_t>() + shift;
    block["end"] = block["end"].get<std::int64_t>() + shift;
    for (json &item : block["items"])
      item["start"] = item["start"].get<std::int64_t>() + shift;
    result.push_back(block);
  }
  return result;
}

TEST(ViewChangesTest, AnEditSendsTheParagraphsItChangedAndMovesThoseAfter) {
  std::vector<std::string> texts(500, "a paragraph");
  const json before = {{"version", 7}, {"notice", ""}, {"document", documentOf(texts, 0)}};
  struct Case {
    const char *edit;
    std::vector<std::string> texts;
    std::size_t head, middle, tail;
  };
  std::vector<std::string> typed = texts, split = texts, joined = texts;
  typed[250] = "a paragraphX";
  split[250] = "a para";
  split.insert(split.begin() + 251, "graph");
  joined[249] += joined[250];
  joined.erase(joined.begin() + 250);
  const Case cases[] = {
      {"a key typed", typed, 250, 1, 249},
      {"Enter inside a paragraph", split, 250, 2, 249},
      {"Backspace at a paragraph's start", joined, 249, 1, 249},
      {"nothing", texts, 500, 0, 0},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.edit);
    const json after = {{"version", 8}, {"notice", "Typed."}, {"document", documentOf(test.texts, 3)}};
    const json changes = changesOf(before, after);
    EXPECT_EQ(changes["since"], 7);
    EXPECT_EQ(changes["version"], 8);
    EXPECT_EQ(changes["changed"], json({{"version", 8}, {"notice", "Typed."}}));
    EXPECT_EQ(changes["removed"], json::array());
    const json &shown = changes["document"];
    EXPECT_EQ(shown["head"], test.head);
    EXPECT_EQ(shown["middle"].size(), test.middle);
    EXPECT_EQ(shown["tail"], test.tail);
    EXPECT_EQ(shown["changed"]["selection"], json({3, 3}));
    EXPECT_EQ(shown["changed"].contains("length"), test.head != 500);
    EXPECT_FALSE(shown["changed"].contains("blocks"));
    EXPECT_EQ(rebuilt(before, changes), after["document"]["blocks"]);
  }
}

TEST(ViewChangesTest, WhatIsNoPlainMoveIsSentWhole) {
  // A mark whose index changed (a comment added before it) is no mere move.
  json before = {{"version", 1}, {"document", documentOf({"x", "y"}, 0)}, {"help", nullptr}};
  json after = {{"version", 2}, {"document", documentOf({"xx", "y"}, 0)}};
  before["document"]["blocks"][1]["items"][0] = {{"t", "mark"}, {"start", 2}, {"index", 1}, {"scope", {2, 3}}};
  after["document"]["blocks"][1]["items"][0] = {{"t", "mark"}, {"start", 3}, {"index", 2}, {"scope", {3, 4}}};
  json changes = changesOf(before, after);
  EXPECT_EQ(changes["document"]["tail"], 0);
  EXPECT_EQ(changes["document"]["middle"], after["document"]["blocks"]);
  EXPECT_EQ(changes["removed"], json({"help"}));
  // The same index: the mark and its scope move with the text.
  after["document"]["blocks"][1]["items"][0]["index"] = 1;
  changes = changesOf(before, after);
  EXPECT_EQ(changes["document"]["tail"], 1);
  // A document that appears is sent whole.
  changes = changesOf({{"version", 1}}, after);
  EXPECT_FALSE(changes.contains("document"));
  EXPECT_EQ(changes["changed"]["document"], after["document"]);
}

// The channel sends the changes to a page that has the view just before the latest, else the
// whole view.
TEST(ViewChangesTest, OnlyAPageOneViewBehindGetsTheChanges) {
  PageChannel channel;
  std::thread ui([&] {
    for (int i = 0; i < 3; ++i)
      (void)channel.publishAndTake({{"document", documentOf({"a", std::string(i, 'b')}, 0)}});
  });
  for (int i = 0; i < 2; ++i) {
    (void)changedViewOf(channel, static_cast<std::uint64_t>(i), std::chrono::hours(1));
    ASSERT_TRUE(channel.post(PageRequest("type")));
  }
  const json latest = changedViewOf(channel, 2, std::chrono::hours(1));
  EXPECT_EQ(latest["version"], 3);
  EXPECT_EQ(latest["since"], 2);
  EXPECT_EQ(latest["document"]["head"], 1);
  EXPECT_EQ(latest["closed"], false);
  const json whole = changedViewOf(channel, 1, std::chrono::hours(1));
  EXPECT_FALSE(whole.contains("since"));
  EXPECT_EQ(whole["document"]["blocks"].size(), 2u);
  channel.close();
  ui.join();
}

} // namespace
} // namespace host::studio
