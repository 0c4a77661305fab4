// KivoWordMarker on real documents: markers read back in order, stepping both ways, partners
// (nested regions with equal texts included) and the diagnostics of a missing partner.
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/marker_document_fixture.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "kivo/word/services/word_marker.h"

#include <string>
#include <vector>

namespace kivo_test {
namespace {

// A copy of what a marker reports, taken at one step of a walk, so that a whole walk can be
// compared with a table in one expectation.
struct ReadMarker {
  int position;
  std::string reference;
  // In the tables below 0 is OPEN, 1 DISPLAY, 2 REPEAT, 3 MASTER, 4 LIMIT and 5 LINK; 7 is
  // reported where there is no command marker. The end flag is 1 for the END of a pair.
  int type;
  int endFlag;
  std::string text;
  bool operator==(const ReadMarker &) const = default;
};

// GoogleTest finds this operator through the namespace of ReadMarker, so it has to stay beside the
// type. Without it a failed comparison would print raw bytes.
std::ostream &operator<<(std::ostream &out, const ReadMarker &m) {
  return out << m.position << " " << m.reference << " " << m.type << "/" << m.endFlag << " "
             << m.text;
}

// The status of the text read is dropped: a read that fails can show up only as a wrong text in
// the comparison.
ReadMarker describe(KivoWordMarker &marker) {
  KivoStatus status;
  return {marker.getPosition(), marker.getReferenceText().str(), marker.getType(),
          marker.getEndFlag(), marker.getAnnotationText(status).str()};
}

// A mark takes one position in the text, so MASTER8 at 43 and REPEAT9 at 44 are neighbours. The
// number in a reference counts the marks of all kinds through the document. The two LIMIT regions
// share the text S:x on purpose, so that only nesting can tell their ENDs apart.
const std::vector<ReadMarker> &nestedMarkers() {
  static const std::vector<ReadMarker> markers = {
      {6, "[OPEN1]", 0, 0, "C:TestFiles:Directory:/tmp"},
      {12, "[LIMIT2]", 4, 0, "S:x"},
      {19, "[LIMIT3]", 4, 0, "S:x"},
      {26, "[ENDLIM4]", 4, 1, "S:x"},
      {33, "[ENDLIM5]", 4, 1, "S:x"},
      {35, "[DISPLAY6]", 1, 0, "F:a"},
      {41, "[ENDDISP7]", 1, 1, "F:a"},
      {43, "[MASTER8]", 3, 0, "M:r"},
      {44, "[REPEAT9]", 2, 0, "R:r"},
      {48, "[ENDREP10]", 2, 1, "R:r"},
      {49, "[ENDMAST11]", 3, 1, "M:r"},
  };
  return markers;
}

// Moves the selection to the position and leaves it there. A mark that is no command still reads
// with an ok status and gives type 7, so callers check the type as well.
KivoWordMarker markerAt(int position) {
  setSelectionRange(position, position);
  KivoStatus status;
  KivoWordMarker marker = commentMarkAtSelection(status);
  EXPECT_TRUE(status.isOk()) << position;
  return marker;
}

// The same template, written by the engine and by LibreOffice.
class NestedTemplate : public MarkerDocumentTest, public testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    MarkerDocumentTest::SetUp();
    if (GetParam()) {
      open(nestedTemplateFromLibreOffice());
    } else {
      buildNestedTemplate();
    }
  }
};

TEST_P(NestedTemplate, MarkersReadBackInDocumentOrderBothWays) {
  KivoWordEdit edit;
  KivoStatus status;
  std::vector<ReadMarker> forwards;
  KivoWordMarker walker(0, 0);
  while (walker.moveNext(status) == 1) {
    forwards.push_back(describe(walker));
  }
  EXPECT_EQ(forwards, nestedMarkers());
  EXPECT_TRUE(status.isOk()) << "running out of markers is no error";
  // Running out resets the walker to no position and no type, so the walk back needs a new one,
  // placed behind the last mark.
  EXPECT_EQ(walker.getPosition(), -1);
  EXPECT_EQ(walker.getType(), 7);
  EXPECT_EQ(walker.getEndFlag(), 0);

  std::vector<ReadMarker> backwards;
  walker = KivoWordMarker(static_cast<int>(storyEnd()) - 1, 0);
  while (walker.movePrevious(status) == 1) {
    // Inserting at the front turns the backward walk into document order, so one table serves both
    // directions.
    backwards.insert(backwards.begin(), describe(walker));
  }
  EXPECT_EQ(backwards, nestedMarkers());
  EXPECT_TRUE(status.isOk());
}

TEST_P(NestedTemplate, EveryMarkerFindsItsPartnerAndEqualNestedRegionsPairInside) {
  KivoWordEdit edit;
  // START position -> END position; the outer LIMIT skips the inner one with the same text.
  const std::pair<int, int> pairs[] = {{12, 33}, {19, 26}, {35, 41}, {43, 49}, {44, 48}};
  for (auto [start, end] : pairs) {
    KivoStatus status;
    KivoWordMarker startMarker = markerAt(start);
    // The same call searches forwards from a START and backwards from an END.
    EXPECT_EQ(startMarker.findPartnerByKeyword(status).getPosition(), end) << start;
    EXPECT_TRUE(status.isOk());
    KivoWordMarker endMarker = markerAt(end);
    EXPECT_EQ(endMarker.findPartnerByKeyword(status).getPosition(), start) << end;
    EXPECT_TRUE(status.isOk());

    KivoWordMarker paired[2];
    // The searches above moved the selection, so it is set again before each pairing. Whichever
    // end is selected, the START lands in the first slot and the END in the second.
    setSelectionRange(start, start);
    ASSERT_TRUE(pairMarkersAtSelection(status, 0, paired[0], paired[1])) << start;
    EXPECT_EQ(paired[0].getPosition(), start);
    EXPECT_EQ(paired[1].getPosition(), end);
    setSelectionRange(end, end);
    ASSERT_TRUE(pairMarkersAtSelection(status, 1, paired[0], paired[1])) << end;
    EXPECT_EQ(paired[0].getPosition(), start);
    EXPECT_EQ(paired[1].getPosition(), end);
  }

  KivoStatus status;
  KivoWordMarker start, end;
  setSelectionRange(6, 6);
  ASSERT_TRUE(pairMarkersAtSelection(status, 0, start, end));
  EXPECT_EQ(start.getPosition(), 6) << "an OPEN marker is both ends";
  EXPECT_EQ(end.getPosition(), 6);
}

INSTANTIATE_TEST_SUITE_P(WrittenBy, NestedTemplate, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "LibreOffice" : "Engine");
                         });

// "a" [LIMIT1 S:x] "b" [LIMIT2 S:x] "c" [ENDLIM3 S:x] "d" [ENDLIM4 S:w] "e": the outer LIMIT lost
// its END, and the last END has no START.
class BrokenTemplate : public MarkerDocumentTest {
protected:
  void SetUp() override {
    MarkerDocumentTest::SetUp();
    {
      KivoWordEdit edit;
      // Each letter and each mark takes one position, so the marks stand at 1, 3, 5 and 7.
      type("a");
      mark(kMarkerLimit, 0, "S:x");
      type("b");
      mark(kMarkerLimit, 0, "S:x");
      type("c");
      mark(kMarkerLimit, 1, "S:x");
      type("d");
      mark(kMarkerLimit, 1, "S:w");
      type("e");
    }
    // Runs after the inner scope has closed the bracket, so the document is saved with the user's
    // own settings back in Word.
    saveAndReopen("broken.docx");
  }
};

TEST_F(BrokenTemplate, MissingPartnersAreReportedNotGuessed) {
  KivoWordEdit edit;
  KivoStatus status;
  KivoWordMarker outer = markerAt(1);
  // From 1 the search meets the LIMIT at 3, which has the same text and nests; the END at 5 closes
  // that one, and the END at 7 has the text S:w. Nothing is left for the outer LIMIT.
  const KivoWordMarker none = outer.findEndPartnerByKeyword(status);
  EXPECT_EQ(status, KivoStatus(16, kMsgNoPartnerMarker))
      << "the only END with its text closes the inner LIMIT";
  EXPECT_EQ(none.getPosition(), -1);
  EXPECT_EQ(none.getType(), 7);

  // Clears the error of the failed search, so that the check below speaks for the next two
  // searches only.
  status = okStatus();
  EXPECT_EQ(markerAt(3).findEndPartnerByKeyword(status).getPosition(), 5);
  EXPECT_EQ(markerAt(5).findStartPartnerByKeyword(status).getPosition(), 3);
  EXPECT_TRUE(status.isOk());

  struct Row {
    int position;
    int fromEnd;
    KivoMessageId message;
    const char *line;
  };
  const Row rows[] = {
      {1, 0, kMsgMissingEndMarker, "### Element is missing END marker!  Annotation: [LIMIT1]S:x\n"},
      {7, 1, kMsgMissingStartMarker,
       "### Element is missing START marker!  Annotation: [ENDLIM4]S:w\n"},
  };
  // The status is not cleared between rows; each failure has to replace the one before it.
  for (const Row &row : rows) {
    KivoWordMarker start, end;
    setSelectionRange(row.position, row.position);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(pairMarkersAtSelection(status, row.fromEnd, start, end));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.line);
    EXPECT_EQ(status, KivoStatus(63, row.message));
  }

  KivoWordMarker start, end;
  // Position 2 holds the letter b, between two marks.
  setSelectionRange(2, 2);
  EXPECT_FALSE(pairMarkersAtSelection(status, 0, start, end));
  EXPECT_EQ(status, KivoStatus(1, kMsgNoMarkerAtSelection)) << "no marker at the selection";
}

TEST_F(MarkerDocumentTest, DisplayPairsWithTheNearestEndWhateverItsText) {
  KivoWordEdit edit;
  type("<");
  mark(kMarkerDisplay, 0, "F:a");
  type("v");
  mark(kMarkerDisplay, 1, "F:b");
  type(" ");
  mark(kMarkerDisplay, 0, "F:a");
  mark(kMarkerDisplay, 1, "F:a");
  KivoStatus status;
  KivoWordMarker field = markerAt(1);
  KivoWordMarker partner = field.findEndPartnerByKeyword(status);
  EXPECT_TRUE(status.isOk());
  // The nearest END wins although its text is F:b; a LIMIT would have passed over it.
  EXPECT_EQ(partner.getPosition(), 3);
  // The partner carries the text of the marker that was searched from. To learn the END's own F:b,
  // a caller has to read the mark at 3 afresh.
  EXPECT_EQ(partner.getAnnotationText(status).str(), "F:a") << "the START's text, not read";
  EXPECT_EQ(markerAt(6).findStartPartnerByKeyword(status).getPosition(), 5);
}

TEST_F(MarkerDocumentTest, InitialsThatOnlyBeginLikeAKeywordNeedACommandText) {
  const NamedDomain plans("Plans");
  KivoStatus status;
  appendText("abcdef");
  // Last first, so each mark goes where the row says.
  addMarkerAt(5, "ENDLIMX", "S:c");
  addMarkerAt(4, "LINKER", "Plans:p");
  addMarkerAt(3, "OPENSHAW", "C:TestFiles:Directory:/tmp");
  addMarkerAt(2, "LIMA", "S:c");
  addMarkerAt(1, "LIMA", "Looks good");
  addMarkerAt(0, "XY", "S:c");
  struct Row {
    int position;
    int type;
    int endFlag;
  };
  // A mark goes in before each of the six letters, so the mark added at offset k ends up at 2k:
  // LINKER, added at 4, is read at 8. LIMA is a LIMIT at 4, where its text is S:c, but not at 2,
  // where it is a plain note. XY stays type 7 even with a command text, because its initials do
  // not begin like a keyword.
  const Row rows[] = {{0, 7, 0}, {2, 7, 0}, {4, 4, 0}, {6, 0, 0}, {8, 5, 0}, {10, 4, 1}};
  KivoWordEdit edit;
  for (const Row &row : rows) {
    KivoWordMarker marker = markerAt(row.position);
    EXPECT_EQ(marker.getType(), row.type) << marker.getReferenceText();
    EXPECT_EQ(marker.getEndFlag(), row.endFlag) << marker.getReferenceText();
    EXPECT_EQ(currentSelectionStart(), row.position) << "reading the text moves nothing";
  }
  KivoWordMarker walker(0, 0);
  // A mark stands at 0 as well, yet the first step lands on 2: stepping looks only beyond the
  // walker's own position. It also stops on plain notes, so a return of 1 does not promise a
  // command marker.
  ASSERT_EQ(walker.moveNext(status), 1);
  EXPECT_EQ(walker.getPosition(), 2);
  EXPECT_EQ(walker.getType(), 7) << "stepping reads marks the same way";
}

// A search passes over marks without stepping the selection to each: a mark is still read as a
// step reads it (its text decides what initials that only begin like a keyword are), and the
// selection ends where the steps would have left it.
TEST_F(MarkerDocumentTest, APartnerSearchReadsMarksAsAStepDoesAndEndsWhereTheStepsEnd) {
  KivoStatus status;
  appendText("abcdefghi");
  // Last first, so each mark goes where the row says; they stand at 0, 2, ... 16.
  addMarkerAt(8, "XY", "Looks good");
  addMarkerAt(7, "LIMIT", "S:d");
  addMarkerAt(6, "ENDLIM", "S:c");
  addMarkerAt(5, "ENDLIMX", "S:c");
  addMarkerAt(4, "LIMA", "S:c");
  addMarkerAt(3, "LIMIT", "S:c");
  addMarkerAt(2, "ENDDISP", "F:a");
  addMarkerAt(1, "ENDDISX", "Looks good");
  addMarkerAt(0, "DISPLAY", "F:a");
  struct Row {
    int start;
    int partner;
    // Equals the partner's position when the search succeeds. When it fails, the returned marker
    // says -1 while the selection may have moved, as from 14 to 16, so the selection alone does
    // not prove a hit.
    int selectionAfter;
    const char *why;
  };
  const Row rows[] = {
      {0, 4, 4, "ENDDISX with a note is no END: a DISPLAY pairs whatever the END's text"},
      {6, 12, 12, "a LIMA with a command is a LIMIT nested inside"},
      {8, 10, 10, "ENDLIMX with a command closes it"},
      {14, -1, 16, "no END: the search stops on the document's last mark"},
      {16, -1, 16, "no mark after it: the search stays where it began"},
  };
  KivoWordEdit edit;
  for (const Row &row : rows) {
    KivoWordMarker start = markerAt(row.start);
    // Earlier rows or reads must not colour the check below, which expects an ok status exactly
    // when a partner is found.
    status = okStatus();
    const KivoWordMarker partner = start.findEndPartnerByKeyword(status);
    EXPECT_EQ(partner.getPosition(), row.partner) << row.why;
    EXPECT_EQ(status.isOk(), row.partner >= 0) << row.why;
    EXPECT_EQ(currentSelectionStart(), row.selectionAfter) << row.why;
    EXPECT_EQ(currentSelectionEnd(), currentSelectionStart()) << row.why;
  }
}

TEST_F(MarkerDocumentTest, AnnotationTextIsReadOnceAndRewrittenInPlace) {
  KivoWordEdit edit;
  type("x");
  mark(kMarkerRepeat, 0, "R:old");
  type("y");
  KivoStatus status;
  KivoWordMarker marker = markerAt(1);
  EXPECT_EQ(marker.getAnnotationText(status).str(), "R:old");
  marker.setAnnotationText(status, "");
  // A new marker is made here so that the text comes from the document and not from the copy the
  // first marker holds.
  EXPECT_EQ(markerAt(1).getAnnotationText(status).str(), "R:old") << "an empty text is ignored";
  marker.setAnnotationText(status, "R:new");
  EXPECT_TRUE(status.isOk());
  // The marker's own copy has to follow the rewrite; the next line checks that the document did
  // too.
  EXPECT_EQ(marker.getAnnotationText(status).str(), "R:new");
  EXPECT_EQ(markerAt(1).getAnnotationText(status).str(), "R:new");
  // The reference keeps its number, as the text was changed inside the existing mark.
  EXPECT_EQ(markerAt(1).getReferenceText().str(), "[REPEAT1]");
}

} // namespace
} // namespace kivo_test
