// The marker storage format: keywords, class names and the reading of comment marks.
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/word_marker.h"

#include <gtest/gtest.h>

namespace {

// Asks for the keywords and class name of each type number in the table, out-of-range ones
// included. OPEN has a START keyword only, so asking for its END gives the same error text as an
// invalid type.
TEST(MarkerKeywords, KeywordsAndClassNamesOfEveryType) {
  struct Row {
    int type;
    const char *start;
    const char *end;
    const char *className;
  };
  const char *notFound = "Error: Marker type not found";
  const Row rows[] = {
      {0, "OPEN", notFound, "Connector"},
      {1, "DISPLAY", "ENDDISP", "Field"},
      {2, "REPEAT", "ENDREP", "Replicator"},
      {3, "MASTER", "ENDMAST", "MasterSection"},
      {4, "LIMIT", "ENDLIM", "Stipulator"},
      {5, "LINK", "ENDLINK", "Link"},
      {6, notFound, notFound, "<INVALID MARKER TYPE>"},
      {7, notFound, notFound, "<UNKNOWN MARKER TYPE>"},
      {8, notFound, notFound, "<INVALID MARKER TYPE>"},
      {-1, notFound, notFound, "<INVALID MARKER TYPE>"},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(markerStartKeyword(row.type).str(), row.start) << row.type;
    EXPECT_EQ(markerEndKeyword(row.type).str(), row.end) << row.type;
    EXPECT_EQ(markerTypeClassName(row.type).str(), row.className) << row.type;
    // Only 0 to 5 are taken back from name to number here: 6, 8 and -1 share one class name, and
    // the name of 7 is checked below.
    if (row.type >= 0 && row.type <= 5) {
      EXPECT_EQ(markerTypeFromClassName(row.className), row.type);
    }
  }
  EXPECT_EQ(markerTypeFromClassName("masterSection"), 7) << "exact, case-sensitive";
  EXPECT_EQ(markerTypeFromClassName("<UNKNOWN MARKER TYPE>"), 7);
  EXPECT_EQ(markerTypeFromClassName(""), 7);
}

// Role and type are read from the letters of the mark: "[END" at its very start sets the end flag,
// and the three letters that follow choose the type. So "[ENDLIMX3]" reads as END and LIM, type 4
// with flag 1, while hasKeywordInitials looks at the whole initials and says no to ENDLIMX.
TEST(MarkerKeywords, CommentMarksReadAsTypeAndRole) {
  struct Row {
    const char *mark;
    int type;
    int endFlag;
    bool keywordInitials;
  };
  const Row rows[] = {
      {"[ENDREP12]", 2, 1, true},
      {"[REPEAT12]", 2, 0, true},
      {"[OPEN1]", 0, 0, true},
      {"[DISPLAY7]", 1, 0, true},
      {"[ENDDISP4]", 1, 1, true},
      {"[MASTER3]", 3, 0, true},
      {"[ENDMAST14]", 3, 1, true},
      {"[LIMIT5]", 4, 0, true},
      {"[ENDLIM6]", 4, 1, true},
      {"[LINK1]", 5, 0, true},
      {"[ENDLINK2]", 5, 1, true},
      {"[XYZ1]", 7, 0, false},
      // A person's initials read by their first three letters, yet no keyword.
      {"[LIMA2]", 4, 0, false},
      {"[OPENSHAW9]", 0, 0, false},
      {"[ENDLIMX3]", 4, 1, false},
      // "[END" after the first character: a START marker.
      {"x[ENDREP1]", 7, 0, false},
      {"[ENDXYZ3]", 7, 1, false},
      // Marks cut short are no markers, however their letters begin.
      {"", 7, 0, false},
      {"[", 7, 0, false},
      {"[D", 7, 0, false},
      {"[END", 7, 1, false},
      {"[ENDDI", 7, 1, false},
      {"[dis1]", 7, 0, false},
  };
  for (const Row &row : rows) {
    KivoStatus status;
    // The position is handed in and given back unchanged, whatever the mark says, and a mark that
    // is no marker still leaves the status ok.
    const KivoWordMarker marker(status, 42, row.mark);
    EXPECT_EQ(marker.getType(), row.type) << row.mark;
    EXPECT_EQ(marker.getEndFlag(), row.endFlag) << row.mark;
    EXPECT_EQ(marker.getPosition(), 42);
    EXPECT_EQ(marker.getReferenceText().str(), row.mark);
    EXPECT_EQ(hasKeywordInitials(row.mark), row.keywordInitials) << row.mark;
    EXPECT_TRUE(status.isOk());
  }
}

// Markers without a comment differ by how they came about: a default one has type 7 and end flag
// 3, one made from the numbers 0 and 1 has type 6 and end flag 1, and a cleared one has type 7 and
// end flag 0.
TEST(MarkerKeywords, UnsetSelectionAndClearedMarkers) {
  const KivoWordMarker unset;
  EXPECT_EQ(unset.getPosition(), -1);
  EXPECT_EQ(unset.getType(), 7);
  EXPECT_EQ(unset.getEndFlag(), 3);
  EXPECT_TRUE(unset.getReferenceText().isEmpty());

  KivoWordMarker whole(0, 1);
  EXPECT_EQ(whole.getType(), 6);
  EXPECT_EQ(whole.getEndFlag(), 1);
  KivoStatus status;
  EXPECT_TRUE(whole.getAnnotationText(status).isEmpty()) << "a plain range has no comment";

  KivoWordMarker cleared(status, 9, "[ENDREP3]");
  cleared.clear();
  EXPECT_EQ(cleared.getPosition(), -1);
  EXPECT_EQ(cleared.getType(), 7);
  EXPECT_EQ(cleared.getEndFlag(), 0);
  EXPECT_TRUE(cleared.getReferenceText().isEmpty());

  KivoStatus asked;
  KivoWordMarker unknownRole;
  // End flag 3 is neither START nor END, so there is no direction to search in and the call
  // answers with status 16.
  unknownRole.findPartnerByKeyword(asked);
  EXPECT_EQ(asked, KivoStatus(16, kMsgMarkerRoleUnknown));
}

} // namespace
