// The commands a document's comments hold, as the record of what Kivo hid names them: each
// keyword and text is kept once however many commands carry it, so a place must still name the
// one command of its keyword, text and occurrence, and an END must still pair with the last open
// start of its type and text.
#include "kivo/generation/hidden_places.h"

#include "kivo/word/services/marker_keywords.h"

#include <gtest/gtest.h>

namespace {

KivoCommentMark comment(long mark, const char *initials, const char *text) {
  return {mark, KivoString(initials), KivoString(text)};
}

const std::vector<KivoCommentMark> kComments = {
    comment(0, "OPEN", "C:x"),      comment(5, "LINK", "L:a"),
    comment(9, "DISPLAY", "F:f"),   comment(12, "ENDDISP", "F:f"),
    comment(20, "LINK", "L:a"),     comment(25, "ENDLINK", "L:a"),
    comment(30, "ENDLINK", "L:a"),  comment(33, "AB", "L:a"), // a person's comment, no command
    comment(40, "LINK", "ENDLINK"), comment(45, "ENDLINK", "ENDLINK"),
    comment(50, "REPEAT", "L:a"),   comment(55, "ENDREP", "L:a"),
    comment(60, "ENDLINK", "L:a"), // no start left open
};

TEST(DocumentCommands, EachCommandIsNamedByItsKeywordTextAndOccurrence) {
  const KivoDocumentCommands commands(kComments);
  const std::vector<KivoDocumentCommands::Command> &all = commands.commands();
  ASSERT_EQ(all.size(), kComments.size() - 1);
  std::vector<long> marks;
  std::vector<int> occurrences;
  for (const KivoDocumentCommands::Command &command : all) {
    marks.push_back(command.mark);
    occurrences.push_back(command.occurrence);
  }
  EXPECT_EQ(marks, (std::vector<long>{0, 5, 9, 12, 20, 25, 30, 40, 45, 50, 55, 60}));
  EXPECT_EQ(occurrences, (std::vector<int>{1, 1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 3}));
  for (int index = 0; index < static_cast<int>(all.size()); ++index) {
    const KivoCommandPlace place = commands.placeOf(index, all[index].mark + 3);
    const KivoCommentMark &read = kComments[index < 7 ? index : index + 1];
    EXPECT_EQ(place.keyword, read.initials) << index;
    EXPECT_EQ(place.text, read.text) << index;
    EXPECT_EQ(place.offset, 3) << index;
    EXPECT_EQ(commands.find(place), index) << index;
  }
  EXPECT_EQ(commands.placeOf(-1, 7), (KivoCommandPlace{KivoString(), KivoString(), 0, 7}));
  EXPECT_EQ(commands.lastBefore(20), 3);
  EXPECT_EQ(commands.lastBefore(0), -1);
}

TEST(DocumentCommands, APlaceTheDocumentDoesNotHoldIsNone) {
  const KivoDocumentCommands commands(kComments);
  const std::vector<KivoCommandPlace> absent = {
      {KivoString("LINK"), KivoString("L:b"), 1, 0},
      {KivoString("LINK"), KivoString("L:a"), 3, 0},
      {KivoString("ENDLINK"), KivoString("L:a"), 0, 0},
      // Keyword and text both carried by commands, never by one command together.
      {KivoString("DISPLAY"), KivoString("L:a"), 1, 0},
      {KivoString("ENDLINK"), KivoString("C:x"), 1, 0},
      {KivoString("AB"), KivoString("L:a"), 1, 0},
  };
  for (const KivoCommandPlace &place : absent) {
    EXPECT_EQ(commands.find(place), -1) << place.keyword.str() << " " << place.text.str();
  }
}

TEST(DocumentCommands, AnEndPairsWithTheLastOpenStartOfItsTypeAndText) {
  const KivoDocumentCommands commands(kComments);
  std::vector<int> partners;
  std::vector<int> types;
  for (const KivoDocumentCommands::Command &command : commands.commands()) {
    partners.push_back(command.partner);
    types.push_back(command.end ? -command.type : command.type);
  }
  EXPECT_EQ(partners, (std::vector<int>{-1, 6, 3, -1, 5, -1, -1, 8, -1, 10, -1, -1}));
  EXPECT_EQ(types[1], kMarkerLink);
  EXPECT_EQ(types[6], -kMarkerLink);
  EXPECT_EQ(types[9], kMarkerRepeat);
}

} // namespace
