// Link editing and adjusting through the launcher, on a report generated in place from a
// template over a real folder: its LINK regions point to the folder's files.
#include "host/ui/message_box_script.h"
#include "kivo/edit/command_launcher.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/generator.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/gen_doc_functions.h"

namespace kivo_test {
namespace {

using namespace host::ui;

class LinkDialogs : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "9");
    ScriptAnswerForMessage(kMsgLogQuestion, IDNO);
    const std::string open = "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data"));
    makeTemplate("Plan.docx", {{nullptr, "Files: "},
                               {"OPEN", open},
                               {"MASTER", kFilesMaster},
                               {"REPEAT", kFiles},
                               {nullptr, "- "},
                               {"DISPLAY", kFileText},
                               {nullptr, "x"},
                               {"ENDDISP", kFileText},
                               {nullptr, ";"},
                               {"ENDREP", kFiles},
                               {"ENDMAST", kFilesMaster},
                               {nullptr, " end."}});
    KivoStatus status;
    KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
    ASSERT_TRUE(generator.generate(0, "", 0, 0, 0).isOk());
  }
  std::string texts() const { return rendered(engine().activeDocument().model(), true); }
};

TEST_F(LinkDialogs, TheChosenEntryIsTheLinkWritten) {
  // Inside the first region, which links a.txt.
  setSelectionRange(11, 11);
  const std::string before = texts();
  ASSERT_NE(before.find("a.txt]- "), std::string::npos) << before;
  script("choose 1689 #1\nclick 1");
  getCommandLauncher().editLink();
  EXPECT_EQ(user_->captions, std::vector<std::string>{loadString(kMsgEditLinkTitle).str()});
  const std::string after = texts();
  EXPECT_EQ(after.find("a.txt]- "), std::string::npos) << after;
  EXPECT_NE(after.find("b.txt]- [DISPLAY"), std::string::npos) << after;
  EXPECT_FALSE(engine().session.clipboard);
}

TEST_F(LinkDialogs, OKWithoutAnEntryAsksForOneAndCancelWritesNothing) {
  setSelectionRange(11, 11);
  const std::string before = texts();
  script("click 1\nanswer OK\ndouble-click 1689 #0");
  getCommandLauncher().editLink();
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{kMsgLinkNoEntry});
  EXPECT_EQ(texts(), before) << "the first entry is the link it had";
  script("choose 1689 #1\nclick 2");
  getCommandLauncher().editLink();
  EXPECT_EQ(texts(), before);
}

TEST_F(LinkDialogs, AStepThatFailsIsShownAndTheDialogCloses) {
  // In plain text outside every command there is no link to edit.
  setSelectionRange(2, 2);
  script("answer OK");
  getCommandLauncher().editLink();
  EXPECT_EQ(shownMessageIds().size(), 1U);
}

TEST_F(LinkDialogs, AdjustingConvertsThePrefixesAndSaysSo) {
  const std::string from = folderPath("data");
  const std::string to = folderPath("moved");
  script("set 1692 \"" + from + "\"\nset 1693 \"" + to + "\"\nclick 1");
  getCommandLauncher().adjustLinks();
  EXPECT_EQ(user_->captions, std::vector<std::string>{loadString(kMsgAdjustLinksTitle).str()});
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{kMsgLinksAdjusted});
  EXPECT_NE(texts().find(escaped(to)), std::string::npos) << texts();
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
