#include "host/ui/message_box.h"
#include "host/ui/message_box_script.h"
#include "host/ui/user.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

class MessageBoxTest : public testing::Test {
protected:
  // Without the reset, an answer queued or a box recorded by an earlier test would shift the
  // counts and order checked here.
  void SetUp() override { ResetMessageBoxes(); }
  void TearDown() override { ResetMessageBoxes(); }
};

TEST_F(MessageBoxTest, WithoutAScriptABoxTakesItsDefaultButton) {
  struct Case {
    UINT type;
    int button;
  };
  // The type's low bits choose the buttons and the MB_DEFBUTTON bits choose among them: MB_YESNO |
  // MB_DEFBUTTON2 gives the second button, IDNO. Icon and modality bits must not change the
  // result.
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_ICONWARNING | MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON3, IDYES}, // no third button: the first
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
      {MB_TASKMODAL | MB_ICONSTOP, IDOK},
  };
  for (const auto &c : cases)
    EXPECT_EQ(MessageBox(0, "text", "caption", c.type), c.button) << std::hex << c.type;
}

TEST_F(MessageBoxTest, RecordsEveryBoxWithItsAnswer) {
  EXPECT_EQ(MessageBox(7, "first", "Kivo", MB_YESNO, 40001), IDYES);
  EXPECT_EQ(MessageBox(0, "second", "Kivo Alert", MB_ICONERROR), IDOK);
  auto shown = ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "first");
  EXPECT_EQ(shown[0].caption, "Kivo");
  EXPECT_EQ(shown[0].type, MB_YESNO);
  EXPECT_EQ(shown[0].owner, 7u);
  EXPECT_EQ(shown[0].messageId, 40001u);
  EXPECT_EQ(shown[0].answer, IDYES);
  EXPECT_EQ(shown[1].owner, 0u);
  EXPECT_EQ(shown[1].messageId, std::nullopt);
  EXPECT_EQ(shown[1].answer, IDOK);
}

TEST_F(MessageBoxTest, ScriptedAnswersGoByIdThenTextThenOrder) {
  ScriptAnswerForMessage(40001, IDNO);
  ScriptAnswerForText("Overwrite?", IDCANCEL);
  ScriptAnswerInOrder(IDNO);
  ScriptAnswerInOrder(IDCANCEL);
  // The id wins over the text, and per-id and per-text answers stay.
  EXPECT_EQ(MessageBox(0, "Overwrite?", "", MB_YESNOCANCEL, 40001), IDNO);
  // Id 40002 has no answer of its own, so the text decides; the queue is still untouched.
  EXPECT_EQ(MessageBox(0, "Overwrite?", "", MB_YESNOCANCEL, 40002), IDCANCEL);
  EXPECT_EQ(MessageBox(0, "Other", "", MB_YESNOCANCEL, 40001), IDNO);
  // The answers in order are used once each, then the default button again.
  EXPECT_EQ(MessageBox(0, "a", "", MB_YESNOCANCEL), IDNO);
  // Neither 40002 nor "b" is scripted, so this takes the second queued answer. An id alone does
  // not keep a box from the queue.
  EXPECT_EQ(MessageBox(0, "b", "", MB_YESNOCANCEL, 40002), IDCANCEL);
  EXPECT_EQ(MessageBox(0, "c", "", MB_YESNOCANCEL), IDYES);
}

TEST_F(MessageBoxTest, AnAnswerTheBoxDoesNotOfferIsRefusedAndTheBoxTakesItsDefault) {
  ScriptAnswerInOrder(IDRETRY);
  ScriptAnswerInOrder(IDCANCEL); // closing the box is always an answer
  // The refused Retry is used up as well: this box falls back to No, and the next one gets the
  // queued Cancel although MB_YESNO has no such button.
  EXPECT_EQ(MessageBox(0, "Go on?", "Kivo", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBox(0, "Go on?", "Kivo", MB_YESNO), IDCANCEL);
  auto script = CurrentScript();
  ASSERT_EQ(script->failures().size(), 1u);
  EXPECT_TRUE(script->failures()[0].starts_with("answer Retry: the box has no Retry button\n"
                                                "message box \"Kivo\": Go on?"))
      << script->failures()[0];
}

TEST_F(MessageBoxTest, BeepsActiveWindowAndShowRequestsAreRecorded) {
  EXPECT_EQ(GetActiveWindow(), 0u);
  EXPECT_EQ(SetActiveWindow(42), 0u);
  EXPECT_EQ(GetActiveWindow(), 42u);
  ShowWindow(GetActiveWindow(), SW_SHOW);
  MessageBeep(MB_ICONHAND);
  MessageBeep(MB_ICONEXCLAMATION);
  EXPECT_EQ(SoundedBeeps(), (std::vector<UINT>{MB_ICONHAND, MB_ICONEXCLAMATION}));
  auto requests = ShowWindowRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].window, 42u);
  EXPECT_EQ(requests[0].command, SW_SHOW);
  ResetMessageBoxes();
  EXPECT_EQ(GetActiveWindow(), 0u);
  EXPECT_TRUE(SoundedBeeps().empty());
}

} // namespace
