// Link editing and adjusting through the launcher, on a report generated in place from a
// template over a real folder: its LINK regions point to the folder's files.
#include "host/ui/message_box_script.h"
#include "kivo/edit/command_launcher.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/linked_report_fixture.h"
#include "kivo/word/automation/active_document_facade.h"

namespace kivo_test {
namespace {

using namespace host::ui;

class LinkDialogs : public ScriptedTest<LinkedReportTest> {
protected:
  void SetUp() override {
    ScriptedTest<LinkedReportTest>::SetUp();
    generateInPlace();
  }
  std::string texts() const { return rendered(*activeModel(), true); }
  // The LINK comment of the copy that shows the file's text.
  static std::string linkBefore(const std::string &relative, const char *text) {
    return "[LINK:" + shortLink(relative) + "]- [DISPLAY:" + kFileText + "]" + text;
  }
};

TEST_F(LinkDialogs, TheChosenEntryIsTheLinkWritten) {
  placeInside(copies()[0]);
  ASSERT_NE(texts().find(linkBefore("data/a.txt", "alpha")), std::string::npos) << texts();
  script("choose 1689 #1\nclick 1");
  getCommandLauncher().editLink();
  EXPECT_EQ(user_->captions, std::vector<std::string>{loadString(kMsgEditLinkTitle).str()});
  EXPECT_NE(texts().find(linkBefore("data/b.txt", "alpha")), std::string::npos) << texts();
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(LinkDialogs, OKWithoutAnEntryAsksForOneAndCancelWritesNothing) {
  placeInside(copies()[0]);
  const std::string before = texts();
  // A double click on an entry acts as OK: the first entry is the link the copy had.
  script("click 1\nanswer OK\ndouble-click 1689 #0");
  getCommandLauncher().editLink();
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{kMsgLinkNoEntry});
  EXPECT_EQ(texts(), before);
  placeInside(copies()[0]);
  script("choose 1689 #1\nclick 2");
  getCommandLauncher().editLink();
  EXPECT_EQ(texts(), before);
}

TEST_F(LinkDialogs, AStepThatFailsIsShownAndTheDialogCloses) {
  // In plain text outside every command there is no link to edit.
  KivoStatus status;
  setCursor(status, 2);
  script("answer OK");
  getCommandLauncher().editLink();
  const auto &shown = ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_EQ(shown[0].text.find(loadString(kMsgNotLinkElement).str()), 0U) << shown[0].text;
}

TEST_F(LinkDialogs, AdjustingConvertsThePrefixesAndSaysSo) {
  script("set 1692 \"" + folderPath("data") + "\"\nset 1693 \"" + folderPath("moved") +
         "\"\nclick 1\nanswer OK");
  getCommandLauncher().adjustLinks();
  EXPECT_EQ(user_->captions, std::vector<std::string>{loadString(kMsgAdjustLinksTitle).str()});
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{kMsgLinksAdjusted});
  EXPECT_NE(texts().find(shortLink("moved/a.txt")), std::string::npos) << texts();
  EXPECT_EQ(texts().find(shortLink("data/a.txt")), std::string::npos) << texts();
}

TEST_F(LinkDialogs, AdjustingWithoutADocumentSaysSoAndCloses) {
  while (engine().active())
    closeActiveDocument(0);
  script("click 1\nanswer OK");
  getCommandLauncher().adjustLinks();
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{kMsgLinkAdjustNoDocument});
}

TEST_F(LinkDialogs, TheProcessOptionChecksTheReportInsteadOfGenerating) {
  script("tick 1638\nclick 1\nanswer OK");
  getCommandLauncher().generateDocument();
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{kMsgProcessDone});
}

TEST_F(LinkDialogs, TheProcessWithoutADocumentShowsWhy) {
  while (engine().active())
    closeActiveDocument(0);
  script("answer OK");
  getCommandLauncher().processDocument();
  EXPECT_EQ(shownMessageIds().size(), 1U) << "never silent";
}

} // namespace
} // namespace kivo_test
