// Marker comments come from documents: random initials and texts, read into marker lists, never
// crash and always give a list whose pairs point at each other; random edits of a list keep it
// what a plain vector says it should be. Fixed seeds keep runs repeatable; raise
// KIVO_FUZZ_ROUNDS to run longer by hand.
#include "fuzz_rounds.h"
#include "host/word/automation/running_word.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/word_connection.h"
#include "kivo/word/services/marker_list.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using kivo_fuzz::rounds;

// Keywords of starts and ends are mixed with an empty text and with marks such as END, [END and
// OPENEND, so a load meets ends that have no start as well as proper pairs.
const char *const kInitials[] = {"OPEN",    "DISPLAY", "ENDDISP", "REPEAT", "ENDREP",  "MASTER",
                                 "ENDMAST", "LIMIT",   "ENDLIM",  "LINK",   "ENDLINK", "AB",
                                 "END",     "[END",    "",        "OPENEND"};
// Both tests draw from this table. In the second one getText() must give an entry back unchanged,
// so an entry added here has to meet that too.
const char *const kTexts[] = {"R:a", "R:b", "F:a", "X:a", "M:a", "S:a", "S:a..OMIT",
                              "C:a", "N:b", "Q:a", ":",   "",    "R",   "no command"};

TEST(MarkerListFuzz, RandomCommentsLoadIntoConsistentLists) {
  host::word::automation::RunningWord word;
  ASSERT_EQ(connectToWord(), 1);
  std::mt19937 random(kivo_fuzz::seed(19));
  std::uniform_int_distribution<int> comments(0, 14);
  std::uniform_int_distribution<std::size_t> initials(0, std::size(kInitials) - 1);
  // The range runs two past the last index: with 14 texts it draws 0 to 15, and 14 and 15 choose
  // random bytes, two draws in sixteen.
  std::uniform_int_distribution<std::size_t> texts(0, std::size(kTexts) + 1);
  for (int round = rounds(150); round > 0; --round) {
    addNewDocument();
    for (int i = comments(random); i > 0; --i) {
      writeUserInitials(kInitials[initials(random)]);
      const std::size_t pick = texts(random);
      // Now and then a text of random bytes, as a damaged document might hold.
      const std::string text =
          pick < std::size(kTexts) ? kTexts[pick] : kivo_fuzz::randomText(random, "RSFM:a. ", 6);
      insertCommentAtSelection(text);
      // Text after each comment keeps their positions apart, which the strictly rising
      // getPosition() check below relies on.
      insertTextAtSelection("x", 0);
    }
    KivoMarkerList list;
    // The capture spans the load alone, so the text compared with its result holds nothing from
    // building the document.
    testing::internal::CaptureStderr();
    const int complete = list.load(getActiveDocumentComments().get(), 1);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(complete == 0, diagnostics.starts_with("### END marker without")) << diagnostics;

    std::vector<KivoMarker *> records;
    int fields = 0;
    list.reset();
    // An empty record marks the end of the walk. The pointers gathered here stay in use below,
    // where only the cursor moves and the list is not edited.
    for (KivoMarker *record = &list.current(); !record->isEmpty(); record = &list.next()) {
      records.push_back(record);
      fields += record->isDisplay() ? 1 : 0;
    }
    ASSERT_EQ(list.getCount(), static_cast<int>(records.size()));
    EXPECT_EQ(list.getFieldCount(), fields);
    for (std::size_t i = 0; i < records.size(); ++i) {
      const KivoMarker *record = records[i];
      if (i > 0) {
        EXPECT_LT(records[i - 1]->getPosition(), record->getPosition());
      }
      // A pair is one START and one END that compare equal. A START may stay without a partner, an
      // END may not.
      if (const KivoMarker *partner = record->getPartner()) {
        EXPECT_EQ(partner->getPartner(), record);
        EXPECT_EQ(*partner, *record);
        EXPECT_NE(partner->getEndFlag(), record->getEndFlag());
      } else {
        EXPECT_EQ(record->getEndFlag(), 0) << "every END read is paired";
      }
    }
    // From each paired START the cursor lands just after its END.
    for (KivoMarker *record : records) {
      if (record->getEndFlag() != 0 || !record->getPartner())
        continue;
      list.setCurrent(record);
      ASSERT_EQ(list.skipToPartner(0), 1) << record->getText();
      // When the END is the last record no cursor is left after it, and previous() without a
      // cursor gives the last record, which is that END.
      EXPECT_EQ(list.hasCursor() ? &list.peekPrevious() : &list.previous(), record->getPartner());
    }
  }
  // Lets go of the application while the running Word declared above still exists.
  wordApplication.reset();
}

// A list edited at random against a vector of its texts and a cursor index (-1: none).
TEST(MarkerListFuzz, RandomEditsMatchAPlainSequence) {
  std::mt19937 random(kivo_fuzz::seed(7));
  std::uniform_int_distribution<int> operation(0, 11);
  std::uniform_int_distribution<std::size_t> texts(0, std::size(kTexts) - 1);
  for (int round = rounds(200); round > 0; --round) {
    KivoMarkerList list;
    std::vector<std::string> model;
    int cursor = -1;
    for (int step = 0; step < 60; ++step) {
      const int size = static_cast<int>(model.size());
      switch (operation(random)) {
      case 0:
      case 1: {
        const char *text = kTexts[texts(random)];
        auto record = std::make_unique<KivoMarker>(text);
        // An empty record would end a walk early, so none enters the list or the model.
        if (record->isEmpty())
          break;
        list.insertAfterCurrent(std::move(record));
        // The new record becomes current. Without a cursor it goes to the end: size 3 gives index
        // 3; a cursor at 1 gives 2.
        cursor = cursor < 0 ? size : cursor + 1;
        model.insert(model.begin() + cursor, text);
        break;
      }
      case 2:
        list.next(1);
        // Stepping past the last record leaves no cursor, and from no cursor next(1) stays there.
        cursor = cursor >= 0 && cursor + 1 < size ? cursor + 1 : -1;
        break;
      case 3:
        list.previous();
        // Without a cursor this goes to the last record, or stays at -1 in an empty list; on the
        // first record it stays put.
        cursor = cursor < 0 ? size - 1 : (cursor > 0 ? cursor - 1 : cursor);
        break;
      case 4:
        list.reset();
        cursor = size > 0 ? 0 : -1;
        break;
      case 5:
        list.clearCursor();
        cursor = -1;
        break;
      case 6:
        if (list.removeCurrent() == 1) {
          model.erase(model.begin() + cursor);
          // The following record slides into the same index and becomes current; removing the last
          // one leaves no cursor.
          cursor = cursor < static_cast<int>(model.size()) ? cursor : -1;
        }
        break;
      case 7:
        list.truncate();
        // The current record goes with all after it: a cursor at 2 of 5 leaves two records and the
        // cursor at 1, and a cursor at 0 leaves an empty list with none.
        if (cursor >= 0) {
          model.resize(static_cast<std::size_t>(cursor));
          cursor = cursor - 1;
        }
        break;
      case 8:
        if (cursor >= 0) {
          const char *text = kTexts[texts(random)];
          const KivoMarker replacement(text);
          if (!replacement.isEmpty()) {
            list.replaceCurrent(replacement);
            model[static_cast<std::size_t>(cursor)] = text;
          }
        }
        break;
      case 9:
        // The record before the cursor moves after it: the two swap.
        if (cursor > 0) {
          // The cursor index stays as it is because the moved record becomes current: a, b, c with
          // the cursor on b turns into b, a, c with the cursor on a.
          list.moveAfterCurrent(&list.peekPrevious());
          std::swap(model[static_cast<std::size_t>(cursor - 1)],
                    model[static_cast<std::size_t>(cursor)]);
        }
        break;
      case 10:
        // Where the skip lands depends on pairing, which the model does not track, so the cursor
        // is cleared; the records themselves must be unchanged.
        list.skipToPartner(1);
        list.clearCursor();
        cursor = -1;
        break;
      default:
        // Peeking must not move the cursor, so the model stays as it is.
        list.peekNext();
        list.peekPrevious();
        break;
      }
      ASSERT_EQ(list.getCount(), static_cast<int>(model.size()));
      ASSERT_EQ(list.hasCursor(), cursor >= 0);
      if (cursor >= 0) {
        ASSERT_EQ(list.current().getText(), model[static_cast<std::size_t>(cursor)]);
      }
    }
    // The steps compare only the count and the current record; this walk checks the whole order.
    int fields = 0;
    std::vector<std::string> walked;
    list.reset();
    for (const KivoMarker *record = &list.current(); !record->isEmpty(); record = &list.next()) {
      walked.push_back(record->getText());
      fields += record->isDisplay() ? 1 : 0;
    }
    EXPECT_EQ(walked, model);
    EXPECT_EQ(list.getFieldCount(), fields);
  }
}

} // namespace
