// A reading of the comments kept for the run's reading of its commands: taken where the document
// is still as it was read, read again from the place a change was told, and wholly after a change
// no call told.
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/services/kept_comments.h"
#include "kivo/word/services/marker_document_fixture.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <string>
#include <vector>

namespace kivo_test {
namespace {

constexpr int kCommentCount = std::size(kNestedMarks);
// The mark of the inner LIMIT's END, the fourth comment.
constexpr int kInnerEnd = 26;

std::vector<std::string> shown(const std::vector<KivoCommentMark> &comments) {
  std::vector<std::string> out;
  for (const KivoCommentMark &comment : comments) {
    out.push_back(std::to_string(comment.mark) + " " + comment.initials.str() + " " +
                  comment.text.str());
  }
  return out;
}

// The comments as read, each text marked so that a kept one is told from one read again.
std::vector<KivoCommentMark> markedReading() {
  std::vector<KivoCommentMark> comments = documentComments();
  for (KivoCommentMark &comment : comments) {
    comment.text = KivoString(("kept " + comment.text.str()).c_str());
  }
  return comments;
}

std::vector<KivoCommentMark> taken(long start, long end) {
  return takeCommentsOf(getRangeComments(start, end).get(), start, end);
}

std::vector<KivoCommentMark> takenWhole() { return taken(0, documentEnd()); }

void typeAt(int position) {
  setSelectionRange(position, position);
  wordInsertText(KivoString("typed"));
}

// A person's rewriting of the first LIMIT's text, which leaves every mark where it stands.
void rewriteOuterLimit() {
  setSelectionRange(kNestedMarks[1] + 1, kNestedMarks[1] + 1);
  setCommentBeforeSelection(KivoString("LIMIT"), KivoString("S:y"));
}

class KeptComments : public MarkerDocumentTest {
protected:
  void SetUp() override {
    MarkerDocumentTest::SetUp();
    buildNestedTemplate();
  }
  void TearDown() override {
    stopKeepingComments();
    MarkerDocumentTest::TearDown();
  }
};

struct Change {
  const char *name;
  void (*make)();
  // How many of the comments, from the first, come from the kept reading.
  int kept;
};

const Change kChanges[] = {
    {"NothingChanged", [] {}, kCommentCount},
    {"WordsTypedNotTold", [] { typeAt(kNestedMarks[kCommentCount - 1] + 1); }, 0},
    {"ACommentsTextRewrittenNotTold", rewriteOuterLimit, 0},
    {"WordsTypedBeforeAMarkToldFromThere",
     [] {
       typeAt(kInnerEnd);
       forgetCommentsFrom(kInnerEnd);
     },
     3},
    {"ToldThenATextRewrittenBeforeItNotTold",
     [] {
       typeAt(kInnerEnd);
       forgetCommentsFrom(kInnerEnd);
       rewriteOuterLimit();
     },
     0},
    {"AChangeBeforeEveryMarkTold",
     [] {
       typeAt(0);
       forgetCommentsFrom(0);
     },
     0},
};

class KeptCommentsAfter : public KeptComments, public testing::WithParamInterface<Change> {};

TEST_P(KeptCommentsAfter, AreTakenOnlyWhereTheDocumentIsAsTheyWereRead) {
  KivoWordEdit edit;
  keepCommentsRead(markedReading());
  GetParam().make();
  const std::vector<KivoCommentMark> read = documentComments();
  ASSERT_EQ(read.size(), static_cast<std::size_t>(kCommentCount));
  std::vector<KivoCommentMark> expected = markedReading();
  expected.resize(static_cast<std::size_t>(GetParam().kept));
  expected.insert(expected.end(), read.begin() + GetParam().kept, read.end());
  EXPECT_EQ(shown(takenWhole()), shown(expected));
  // Taken once: the next reading reads.
  EXPECT_EQ(shown(takenWhole()), shown(read));
}

INSTANTIATE_TEST_SUITE_P(Change, KeptCommentsAfter, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change> &info) {
                           return std::string(info.param.name);
                         });

// A range's reading takes the kept comments of the range only, those after a told change read
// again after them, with their indexes in the range's collection.
TEST_F(KeptComments, OfARangeAreThoseOfTheRangeBeforeTheChange) {
  KivoWordEdit edit;
  keepCommentsRead(markedReading());
  typeAt(kInnerEnd);
  forgetCommentsFrom(kInnerEnd);
  // From the second comment to the ninth, the last two left out.
  const long start = kNestedMarks[1];
  const long end = documentComments()[8].mark + 1;
  std::vector<KivoCommentMark> expected = commentMarksOf(getRangeComments(start, end).get());
  ASSERT_EQ(expected.size(), 8U);
  for (std::size_t i = 0; i < 2; ++i) {
    expected[i].text = KivoString(("kept " + expected[i].text.str()).c_str());
  }
  EXPECT_EQ(shown(taken(start, end)), shown(expected));
}

std::vector<std::string> shown(const std::vector<KivoCommentMarkAt> &marks) {
  std::vector<std::string> out;
  for (const KivoCommentMarkAt &mark : marks) {
    out.push_back(std::to_string(mark.position) + " " + mark.mark.str());
  }
  return out;
}

// The marks holding a text, as the document's comments give them, while the kept ones are all of
// the range's: the index the document's, the range's bounds kept, an empty range none.
TEST_F(KeptComments, GiveTheMarksHoldingATextWhileTheyHoldAllOfTheRange) {
  struct Ask {
    const char *text;
    long start;
    long end;
  };
  const Ask asks[] = {{"LIMIT", 0, kNestedMarks[kCommentCount - 1] + 1},
                      {"END", kNestedMarks[1], kNestedMarks[6]},
                      {"MASTER", kNestedMarks[8], kNestedMarks[10]},
                      {"1]", 0, kNestedMarks[kCommentCount - 1] + 1},
                      {"]", kNestedMarks[3], kNestedMarks[3]},
                      {"LIMIT", kInnerEnd, kInnerEnd - 1}};
  KivoWordEdit edit;
  keepCommentsRead(documentComments());
  for (const Ask &ask : asks) {
    SCOPED_TRACE(std::string(ask.text) + " " + std::to_string(ask.start));
    const auto kept = keptCommentMarksHolding(KivoString(ask.text), ask.start, ask.end);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(shown(*kept), shown(commentMarksHolding(KivoString(ask.text), ask.start, ask.end)));
  }
  // Changed from a told place: a range before it is answered, one that reaches it is not.
  typeAt(kInnerEnd);
  forgetCommentsFrom(kInnerEnd);
  const auto before = keptCommentMarksHolding(KivoString("LIMIT"), 0, kInnerEnd);
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(shown(*before), shown(commentMarksHolding(KivoString("LIMIT"), 0, kInnerEnd)));
  EXPECT_FALSE(keptCommentMarksHolding(KivoString("LIMIT"), 0, kInnerEnd + 1).has_value());
  // A change no call told: none.
  typeAt(0);
  EXPECT_FALSE(keptCommentMarksHolding(KivoString("LIMIT"), 0, 1).has_value());
}

// The reading of another document is not this one's, whatever its revision.
TEST_F(KeptComments, AreNotTakenInAnotherDocument) {
  keepCommentsRead(markedReading());
  saveAndReopen("Again.docx");
  EXPECT_EQ(shown(takenWhole()), shown(documentComments()));
}

} // namespace
} // namespace kivo_test
