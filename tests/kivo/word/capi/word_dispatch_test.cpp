// The dispatcher found by name in this program, the general form, command registration, the
// busy message and the layer's error text.
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/capi/word_dispatch.h"

#include "host/ui/message_box_script.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/shipped_resources.h"
#include "kivo/word/recording_dispatcher.h"

#include <gtest/gtest.h>

using namespace kivo_test;

namespace {

TEST(WordDispatch, FindsTheEntryThisProgramExports) {
  EXPECT_NE(wordCommandDispatchEntry(), nullptr);
}

// Covers the two ways a wrapper sends a command: wordSelectTable goes out as a statement without a
// result operand, while wordGetSelectionStart passes one typed long and returns what is written
// into it.
TEST(WordDispatch, StatementsPassNoReturnOperandAndFunctionsGetWordsValue) {
  RecordingDispatcher word;
  // The responder sees both commands but writes a value only for 33135, so the number checked
  // below can have come only through that command's result operand. The 0 it returns is the status
  // of the call, separate from the value.
  word.respond([](const RecordedCommand &call, WordCommandOperand *, WordCommandOperand *result) {
    if (call.command == 33135) {
      answerLong(result, 123456);
    }
    return short{0};
  });
  wordSelectTable();
  // 123456 does not fit in 16 bits, so a result cut down to a short would fail here.
  EXPECT_EQ(wordGetSelectionStart(), 123456);
  ASSERT_EQ(word.calls().size(), 2u);
  EXPECT_EQ(word.calls()[0].command, 139);
  EXPECT_FALSE(word.calls()[0].withResult);
  EXPECT_EQ(word.calls()[0].options, 2);
  EXPECT_TRUE(word.calls()[1].withResult);
  EXPECT_EQ(word.calls()[1].resultType, kWordTypeLong);
}

TEST(WordDispatch, GeneralFormAddsOperandsInTheFormatsOrder) {
  RecordingDispatcher word;
  WordCommandBuffer buffer;
  char title[] = "title";
  // Each format letter takes the next argument in turn: i makes 7 a short, d makes 1.5 a double, s
  // passes the title and l makes 99 a long. The result type 0 and the null buffer ask for no
  // result, which is why withResult is expected to be false.
  EXPECT_EQ(callWordCommand(buffer, 500, 0, nullptr, 0, "idsl", 7, 1.5, title, 99), 0);
  ASSERT_EQ(word.calls().size(), 1u);
  const RecordedCommand &call = word.calls()[0];
  EXPECT_EQ(call.options, 0);
  EXPECT_FALSE(call.withResult);
  ASSERT_EQ(call.operands.size(), 4u);
  EXPECT_EQ(call.operands[0].type, kWordTypeShort);
  EXPECT_EQ(call.operands[0].number, 7);
  EXPECT_EQ(call.operands[1].type, kWordTypeDouble);
  EXPECT_EQ(call.operands[1].real, 1.5);
  EXPECT_EQ(call.operands[2].text, "title");
  EXPECT_EQ(call.operands[3].type, kWordTypeLong);
  EXPECT_EQ(call.operands[3].number, 99);

  // An empty format with a result type sends a function without arguments. The 16 given here has
  // to reach the result operand as its buffer size.
  char result[16];
  callWordCommand(buffer, 501, kWordTypeString, result, 16, "");
  EXPECT_TRUE(word.calls()[1].withResult);
  EXPECT_EQ(word.calls()[1].resultBufferSize, 16);

  // The i is valid and only the x is unknown, so this shows that one bad letter stops the whole
  // call: it returns -1 and the count stays at the two earlier calls.
  EXPECT_EQ(callWordCommand(buffer, 502, 0, nullptr, 0, "ix", 1), -1);
  EXPECT_EQ(word.calls().size(), 2u) << "an unknown letter dispatches nothing";
}

TEST(WordDispatch, AddCommandRegistersWithOptionsZero) {
  RecordingDispatcher word;
  // A null help text is left out instead of being sent empty, so this registration carries two
  // operands and the next one, which has a text, carries three.
  EXPECT_EQ(wordAddCommand(17, "kivoGenerate", nullptr), 0);
  wordAddCommand(17, "kivoShow", "Shows the markers");
  ASSERT_EQ(word.calls().size(), 2u);
  const RecordedCommand &plain = word.calls()[0];
  EXPECT_EQ(plain.command, 33142);
  EXPECT_EQ(plain.options, 0);
  ASSERT_EQ(plain.operands.size(), 2u);
  EXPECT_EQ(plain.operands[0].number, 17);
  EXPECT_EQ(plain.operands[1].text, "kivoGenerate");
  ASSERT_EQ(word.calls()[1].operands.size(), 3u);
  EXPECT_EQ(word.calls()[1].operands[2].text, "Shows the markers");
}

using WordDispatchMessages = ShippedResources;

TEST_F(WordDispatchMessages, BusyResultIsShownOnceWithBeepAndStopStyle) {
  RecordingDispatcher word;
  // Every command answers 102 from here on, whichever wrapper sends it.
  word.respond([](const RecordedCommand &, WordCommandOperand *, WordCommandOperand *) {
    return short{102};
  });
  // Two commands in a row meet the busy result, yet one box and one beep are expected for both, so
  // the second must add nothing.
  wordSelectTable();
  wordSelectTableRow();
  // A wrapper with dialog fields leaves the check to its caller.
  wordSetBorderPair(1, 1);
  // The border wrapper shows no box itself but still records its result, which is how its caller
  // can make the check.
  EXPECT_EQ(wordLastResult(), 102);
  auto boxes = host::ui::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].type, 8208u);
  EXPECT_EQ(boxes[0].messageId, std::optional<host::win32::UINT>(40194));
  EXPECT_EQ(boxes[0].text, "Word is busy. Close any open dialog in Word and try again.");
  EXPECT_EQ(host::ui::SoundedBeeps(), std::vector<host::win32::UINT>{48});
}

TEST(WordDispatch, ErrorTextsNameTheLastResult) {
  RecordingDispatcher word;
  // No responder is set yet, so the recorder's own answer of 0 becomes the last result.
  wordSelectTable();
  EXPECT_EQ(wordLastErrorText().str(), "Last Word error was #0");
  word.respond([](const RecordedCommand &, WordCommandOperand *, WordCommandOperand *) {
    return short{4198};
  });
  wordSelectTable();
  EXPECT_EQ(wordLastErrorText().str(), "Last Word error was #4198");

  // With tracing off, wordReportError prints nothing but still composes the sentence, which
  // wordErrorText then returns. The number in it is the 4198 left by the last command.
  EXPECT_FALSE(wordTracingErrors());
  testing::internal::CaptureStderr();
  wordReportError("selectTable");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(wordErrorText().str(),
            "Internal error in WordAPI, got error number 4198 during call to selectTable.");

  // With tracing on, the same sentence also goes to stderr, ended by a line break. The switch
  // belongs to no object of this test, so it is turned off again before the end; the check above
  // expects to find it off.
  wordTraceErrorsOn();
  EXPECT_TRUE(wordTracingErrors());
  testing::internal::CaptureStderr();
  wordReportError("moveToNextCell");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Internal error in WordAPI, got error number 4198 during call to moveToNextCell.\n");
  wordTraceErrorsOff();
  EXPECT_FALSE(wordTracingErrors());
  EXPECT_EQ(wordHostApplicationName().str(), "MS Word");
}

} // namespace
