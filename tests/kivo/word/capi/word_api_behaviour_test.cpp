// What the wrappers make of Word's answers: read-back fields, texts, failures and the
// wrappers that run more than one command.
#include "kivo/word/capi/word_api_document.h"
#include "kivo/word/capi/word_api_fields.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/capi/word_api_tables.h"

#include "host/ui/message_box_script.h"
#include "kivo/foundation/alerts.h"
#include "kivo/foundation/shipped_resources.h"
#include "kivo/word/command_shape.h"

#include <gtest/gtest.h>

#include <map>

using namespace kivo_test;

namespace {

// A RecordingDispatcher stands in for Word in these tests: wrappers send their commands to it, and
// it keeps them in order. The callback given to respond plays Word's part, writing into the out
// fields or the result operand and returning a status, where zero is success. A test then checks
// what the wrapper made of the answer, the commands recorded, or both. Callbacks that capture by
// reference let a test change the answer between two calls.
TEST(WordApiBehaviour, BordersTakeTheFirstColourSet) {
  struct Case {
    std::map<int, short> colours;
    short expected;
  };
  // The lowest-numbered field with a colour wins: with 356 at 2 and 359 at 5 the result is 2. With
  // no colour in any field it is 0.
  const Case cases[] = {{{}, 0}, {{{358, 6}}, 6}, {{{356, 2}, {359, 5}}, 2}};
  for (const Case &row : cases) {
    RecordingDispatcher word;
    word.respond(
        [&](const RecordedCommand &call, WordCommandOperand *arguments, WordCommandOperand *) {
          for (int field = 275; field <= 279; ++field) {
            // The wrapper doesn't ask for field 277, so outField finds nothing there and the check
            // is needed. The others get their number less 270, for example 8 for 278.
            if (WordCommandOperand *style = outField(arguments, call.count, field)) {
              style->value = static_cast<std::uint16_t>(field - 270);
            }
          }
          for (auto [field, colour] : row.colours) {
            outField(arguments, call.count, field)->value = static_cast<std::uint16_t>(colour);
          }
          return short{0};
        });
    WordBorderStyles styles{};
    // Starts at a value no case expects, so the 0 of the first case proves that the wrapper wrote
    // it.
    short colour = -1;
    wordGetBorders(styles, colour);
    EXPECT_EQ(colour, row.expected);
    // The styles come in the order of fields 275, 278, 276, 279, 367 and 368, hence 5, 8, 6, 9;
    // the last two were left unanswered and read 0.
    EXPECT_EQ(styles, (WordBorderStyles{5, 8, 6, 9, 0, 0}));
  }
}

TEST(WordApiBehaviour, RangeTextDropsMarksAndReadsLongRangesWhole) {
  RecordingDispatcher word;
  // Word's text of [start, end): each character a letter from the position, with marks at 3
  // and 7.
  word.respond([](const RecordedCommand &call, WordCommandOperand *, WordCommandOperand *result) {
    std::string text;
    for (std::int64_t p = call.operands[0].number; p < call.operands[1].number; ++p) {
      // Positions 0 to 9 give a, b, c, mark, e, f, g, mark, i, j, which without the marks is
      // "abcefgij".
      text += p == 3 ? '\x13' : p == 7 ? '\x05' : static_cast<char>('a' + p % 26);
    }
    answerText(*result, text);
    return short{0};
  });
  EXPECT_EQ(wordGetRangeText(0, 10).str(), "abcefgij");
  EXPECT_EQ(wordGetRangeText(5, 5).str(), "");
  // A range whose end lies before its start reads as empty, like one of no length.
  EXPECT_EQ(wordGetRangeText(9, 2).str(), "");
  // Forgets the calls of the short reads, so that the count at the end covers the long one alone.
  word.clear();
  word.respond([](const RecordedCommand &call, WordCommandOperand *, WordCommandOperand *result) {
    answerText(*result, std::string(call.operands[1].number - call.operands[0].number, 'x'));
    return short{0};
  });
  std::string whole = wordGetRangeText(100, 100 + 70000).str();
  EXPECT_EQ(whole.size(), 70000u);
  for (const RecordedCommand &call : word.calls()) {
    // An operand keeps its buffer size in 16 bits, so a single read can't ask for room for all
    // 70000 characters.
    EXPECT_LE(call.resultBufferSize, 0xFFFF);
  }
  // Four pieces, and a look at the two units around each of the three edges between them.
  EXPECT_EQ(word.calls().size(), 7u);
}

TEST(WordApiBehaviour, SelectionTextIsCutAtWholeCharacters) {
  RecordingDispatcher word;
  word.respond([](const RecordedCommand &, WordCommandOperand *, WordCommandOperand *result) {
    answerText(*result, "\xC3\xA9t\xC3\xA9 long");
    return short{0};
  });
  // The limit counts characters, not bytes: three characters here take five bytes, as each
  // accented letter has two.
  EXPECT_EQ(wordGetSelectionText(3).str(), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(wordGetSelectionText(0).str(), "");
}

TEST(WordApiBehaviour, TableSeparatorIsATabWhenWordFails) {
  RecordingDispatcher word;
  short answer = 0;
  word.respond([&](const RecordedCommand &, WordCommandOperand *, WordCommandOperand *result) {
    // The text is there on both calls, so after the failure the tab can only come from the nonzero
    // status. On success just the first character is used.
    answerText(*result, ";x");
    return answer;
  });
  EXPECT_EQ(wordGetTableSeparator(), ';');
  answer = 4198;
  EXPECT_EQ(wordGetTableSeparator(), '\t');
}

TEST(WordApiBehaviour, WindowHandleBecomesTheAlertOwner) {
  RecordingDispatcher word;
  word.respond([](const RecordedCommand &, WordCommandOperand *, WordCommandOperand *result) {
    answerLong(result, 0x2A0042);
    return short{0};
  });
  wordGetWindowHandle();
  // The handle arrives as a long result and is kept by the wrapper, to be read through
  // wordWindowHandle.
  EXPECT_EQ(commandShapes(word.calls()), std::vector<std::string>{"33249/2 long"});
  EXPECT_EQ(wordWindowHandle(), 0x2A0042u);
}

using WordApiMessages = ShippedResources;

TEST_F(WordApiMessages, OpeningANameAlreadyOpenAsksFirst) {
  struct Case {
    int button;
    bool opens;
  };
  for (Case row : {Case{host::ui::IDNO, false}, Case{host::ui::IDCANCEL, false},
                   Case{host::ui::IDYES, true}}) {
    // Boxes shown for the previous row would otherwise be counted in this one, where exactly one
    // is expected.
    host::ui::ResetMessageBoxes();
    host::ui::ScriptAnswerForMessage(40156, row.button);
    RecordingDispatcher word;
    word.respond([](const RecordedCommand &call, WordCommandOperand *, WordCommandOperand *result) {
      if (call.command == 32953) {
        // Two names are listed, and the second equals the requested path except for case, which is
        // enough to bring up the question.
        answerShort(result, 2);
      } else if (call.command == 32954) {
        answerText(*result, call.operands[0].number == 2 ? "C:/DOCS/PLAN.DOCX" : "Other");
      } else if (call.command == 33165) {
        // Command 33165 splits the path: with 3 it gives the name shown in the message, with 5 the
        // folder that command 99 sends on.
        answerText(*result, call.operands[1].number == 3 ? "Plan" : "C:/docs");
      }
      return short{0};
    });
    EXPECT_EQ(wordOpenDocument("C:/docs/Plan.docx", true), row.button);
    std::vector<std::string> expected = {"33165/2 text(3000) T'C:/docs/Plan.docx' S5",
                                         "99/2 stmt F1='*.DOC' F425='C:/docs'",
                                         "32953/2 short",
                                         "32954/2 text(3000) S1",
                                         "32954/2 text(3000) S2",
                                         "33165/2 text(3000) T'C:/docs/Plan.docx' S3"};
    // The commands before this are the same for every button; only Yes adds the opening itself.
    if (row.opens) {
      expected.push_back("84/2 stmt F1='C:/docs/Plan.docx' F597=1");
    }
    EXPECT_EQ(commandShapes(word.calls()), expected);
    auto boxes = host::ui::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, 51u);
    EXPECT_EQ(boxes[0].text, "The document Plan already exists. Continue?");
  }
}

TEST(WordApiBehaviour, ReadOnlyNeedsTheMarkAfterTheFirstCharacter) {
  // The mark is found at index 10 in the first caption and at index 0 in the second, and index 0
  // doesn't count as read-only.
  for (auto [caption, readOnly] : {std::pair{"Plan.docx (Read-Only)", true},
                                   std::pair{"(Read-Only)", false}, std::pair{"Plan", false}}) {
    RecordingDispatcher word;
    word.respond([&](const RecordedCommand &, WordCommandOperand *, WordCommandOperand *result) {
      answerText(*result, caption);
      return short{0};
    });
    EXPECT_EQ(wordIsReadOnly(), readOnly) << caption;
  }
}

TEST(WordApiBehaviour, ReferenceTextZeroReadsEmpty) {
  RecordingDispatcher word;
  std::string reference = "[0]";
  word.respond([&](const RecordedCommand &, WordCommandOperand *, WordCommandOperand *result) {
    answerText(*result, reference);
    return short{0};
  });
  // Only "[0]" is turned into empty text; other references keep their brackets.
  EXPECT_EQ(wordGetReferenceText().str(), "");
  reference = "[REPEAT3]";
  EXPECT_EQ(wordGetReferenceText().str(), "[REPEAT3]");
}

// A document of positions 0..limit where command 412 jumps to the next field at `field`.
struct FieldWalk {
  // The insertion point, which the commands below move and report.
  std::int32_t position = 0;
  std::int32_t field = 0;
  short operator()(const RecordedCommand &call, WordCommandOperand *, WordCommandOperand *result) {
    switch (call.command) {
    case 33137:
      position = static_cast<std::int32_t>(call.operands[0].number);
      break;
    case 33135:
      answerLong(result, position);
      break;
    case 33102:
      // The answer that wordGetReferenceText turns into an empty string.
      answerText(*result, "[0]");
      break;
    case 49153:
      ++position;
      // Nonzero tells the caller that the move took place.
      answerShort(result, -1);
      break;
    case 412:
      // The jump only goes forward: at or past the field the position stays, as it does in Word
      // when no further field is found.
      if (position < field) {
        position = field;
      }
      break;
    default:
      break;
    }
    return 0;
  }
};

TEST(WordApiBehaviour, NextFieldBeforeALimit) {
  struct Case {
    std::int32_t field, start, limit, expected;
  };
  // From 5 with the limit 20, a field at 12 is returned as 12, while one at 25 lies beyond the
  // limit and gives -1.
  const Case cases[] = {{12, 5, 20, 12}, {25, 5, 20, -1}};
  for (const Case &row : cases) {
    RecordingDispatcher word;
    FieldWalk walk{0, row.field};
    // Passed by reference, because a copy would take the moves and leave walk.position at 0 for
    // the check below.
    word.respond(std::ref(walk));
    EXPECT_EQ(wordNextFieldBefore(row.start, row.limit), row.expected) << row.field;
    if (row.expected < 0) {
      // After a failed search the insertion point has to stand at the limit, not at the field that
      // was passed.
      EXPECT_EQ(walk.position, row.limit);
    }
  }
}

TEST(WordApiBehaviour, ReplaceReferenceSwitchesTheStateBackOff) {
  RecordingDispatcher word;
  word.respond([](const RecordedCommand &call, WordCommandOperand *, WordCommandOperand *result) {
    if (call.command == 33135) {
      // Position 8 becomes the selection 7 to 8 in the expected commands, the one character before
      // the insertion point, which 32897 then clears.
      answerLong(result, 8);
    }
    return short{0};
  });
  wordReplaceReference("Total");
  // State 32877 is read, switched on for the moves and the deletion, and switched off again before
  // the new text goes in.
  EXPECT_EQ(commandShapes(word.calls()),
            (std::vector<std::string>{"32877/2 short", "32877/2 stmt S1", "49152/2 short S1 S0",
                                      "33135/2 long", "33137/2 stmt L7 L8", "32897/2 stmt",
                                      "49153/2 short S1 S0", "32877/2 stmt S0",
                                      "32786/2 stmt T'Total'", "32829/2 short"}));
}

} // namespace
