// The marker list's cursor and editing operations, on lists built record by record.
#include "kivo/word/services/marker_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The cursor is cleared first because an insertion without a cursor goes to the end. Each
// insertion then leaves the cursor on the new record, so the texts keep their order and the cursor
// ends on the last one.
void fill(KivoMarkerList &list, const std::vector<const char *> &texts) {
  list.clearCursor();
  for (const char *text : texts)
    list.insertAfterCurrent(std::make_unique<KivoMarker>(text));
}

// The texts from head to tail, and the cursor's text ("-" without one); the cursor is kept.
std::string contents(KivoMarkerList &list) {
  // This keeps the address of the record inside the list, not a copy, because setCurrent below
  // needs a record that belongs to the list.
  const KivoMarker *cursor = list.hasCursor() ? &list.current() : nullptr;
  std::string text;
  // The walk moves the list's own cursor and reset sets the step count to 0, so a test must read
  // getStepCount before it calls this helper.
  list.reset();
  for (const KivoMarker *record = &list.current(); !record->isEmpty(); record = &list.next())
    text += std::string(record->getText()) + " ";
  text += "| ";
  text += cursor ? cursor->getText() : "-";
  // Stepping past the tail has left the list without a cursor, so the former one is put back by
  // hand.
  if (cursor)
    list.setCurrent(const_cast<KivoMarker *>(cursor));
  else
    list.clearCursor();
  return text;
}

TEST(MarkerList, WalksBothWaysAndPeeks) {
  KivoMarkerList list;
  EXPECT_TRUE(list.previous().isEmpty());
  EXPECT_TRUE(list.current().isEmpty());
  // On an empty list current() yields the empty record, which is no member of the list, so
  // setCurrent answers 0.
  EXPECT_EQ(list.setCurrent(&list.current()), 0);

  fill(list, {"C:a", "F:b", "X:c", "R:d"});
  EXPECT_EQ(list.getCount(), 4);
  // F and X records count as fields, C and R records do not: here F:b and X:c make 2.
  EXPECT_EQ(list.getFieldCount(), 2);

  list.clearCursor();
  EXPECT_STREQ(list.peekPrevious().getText(), "R:d") << "no cursor stands past the tail";
  EXPECT_TRUE(list.peekNext().isEmpty());
  EXPECT_STREQ(list.previous().getText(), "R:d");
  EXPECT_STREQ(list.current().getText(), "R:d");
  // Stepping off the tail drops the cursor, and a further step does not wrap round to the head.
  EXPECT_TRUE(list.next(1).isEmpty());
  EXPECT_FALSE(list.hasCursor());
  EXPECT_TRUE(list.next(1).isEmpty());

  list.reset();
  EXPECT_EQ(list.getStepCount(), 0);
  EXPECT_STREQ(list.current().getText(), "C:a");
  EXPECT_TRUE(list.previous().isEmpty());
  EXPECT_STREQ(list.current().getText(), "C:a") << "a failed step back keeps the cursor";
  EXPECT_TRUE(list.peekPrevious().isEmpty());
  EXPECT_STREQ(list.peekNext().getText(), "F:b");
  EXPECT_STREQ(list.next(1).getText(), "F:b");
  // The argument 0 moves the cursor without counting the step, so the three moves to R:d give a
  // step count of 2.
  EXPECT_STREQ(list.next(0).getText(), "X:c");
  EXPECT_STREQ(list.next(1).getText(), "R:d");
  EXPECT_EQ(list.getStepCount(), 2);
  EXPECT_STREQ(list.previous().getText(), "X:c");
  EXPECT_STREQ(list.peekPrevious().getText(), "F:b");
  list.clearCursor();
  EXPECT_EQ(list.getStepCount(), 0);
}

TEST(MarkerList, EmptyRecordsAreFreshEachTime) {
  KivoMarkerList list;
  KivoMarker &none = list.next();
  // The empty record is handed out as a writable reference. What a caller writes into it must not
  // show in the next one, which again has position -1 and is not omitted.
  none.setPosition(99);
  none.setOmitted(true);
  EXPECT_EQ(list.next().getPosition(), -1);
  EXPECT_FALSE(list.next().getOmitted());
}

TEST(MarkerList, InsertsMovesRemovesAndReplaces) {
  KivoMarkerList list;
  fill(list, {"C:a", "F:b", "R:c"});
  list.reset();
  list.insertAfterCurrent(std::make_unique<KivoMarker>("X:new"));
  EXPECT_EQ(contents(list), "C:a X:new F:b R:c | X:new");
  EXPECT_EQ(list.getFieldCount(), 2);

  // Without a cursor a new record goes to the end, and nothing is lost.
  list.clearCursor();
  list.insertAfterCurrent(std::make_unique<KivoMarker>("S:end"));
  EXPECT_EQ(contents(list), "C:a X:new F:b R:c S:end | S:end");
  EXPECT_EQ(list.getCount(), 5);

  // The pointer stays valid through the move, which relinks the same record. With the cursor on
  // F:b, C:a leaves the head, lands behind F:b and becomes the current record.
  KivoMarker *first = &(list.reset(), list.current());
  list.next();
  list.next();
  list.moveAfterCurrent(first);
  EXPECT_EQ(contents(list), "X:new F:b C:a R:c S:end | C:a");
  list.next();
  list.next();
  list.moveAfterCurrent(&list.peekPrevious());
  EXPECT_EQ(contents(list), "X:new F:b C:a S:end R:c | R:c") << "the tail moves too";
  EXPECT_EQ(list.getCount(), 5);
  EXPECT_EQ(list.getFieldCount(), 2);

  // Replacing must correct the field count by the old and the new letter: R:c to F:value raises it
  // from 2 to 3, and X:new to M:m lowers it to 2 again.
  list.replaceCurrent(KivoMarker("F:value"));
  EXPECT_EQ(contents(list), "X:new F:b C:a S:end F:value | F:value");
  EXPECT_EQ(list.getFieldCount(), 3);
  list.reset();
  list.replaceCurrent(KivoMarker("M:m"));
  EXPECT_EQ(list.getFieldCount(), 2);

  // Removing the head passes the cursor to the record that followed it, while removing the tail
  // further down leaves no cursor.
  EXPECT_EQ(list.removeCurrent(), 1);
  EXPECT_EQ(contents(list), "F:b C:a S:end F:value | F:b");
  EXPECT_EQ(list.getFieldCount(), 2);
  // The cursor is on the head, so this step back fails and keeps it there; the three steps forward
  // then reach the tail F:value.
  list.previous();
  list.next();
  list.next();
  list.next();
  EXPECT_EQ(list.removeCurrent(), 1);
  EXPECT_EQ(contents(list), "F:b C:a S:end | -");
  EXPECT_EQ(list.removeCurrent(), 0);
  EXPECT_EQ(list.getCount(), 3);
  EXPECT_EQ(list.getFieldCount(), 1);

  KivoMarkerList single;
  fill(single, {"C:only"});
  single.reset();
  EXPECT_EQ(single.removeCurrent(), 1);
  EXPECT_EQ(contents(single), "| -");
  EXPECT_EQ(single.getCount(), 0);
  EXPECT_TRUE(single.previous().isEmpty());
}

TEST(MarkerList, Truncates) {
  KivoMarkerList list;
  fill(list, {"C:a", "F:b", "X:c", "R:d"});
  list.clearCursor();
  list.truncate();
  EXPECT_EQ(list.getCount(), 4) << "nothing happens without a cursor";

  // Truncating removes the current record as well as those after it, and the cursor falls back to
  // the record before. From F:b only C:a remains; from the head nothing does.
  list.reset();
  list.next();
  list.truncate();
  EXPECT_EQ(contents(list), "C:a | C:a");
  EXPECT_EQ(list.getCount(), 1);
  EXPECT_EQ(list.getFieldCount(), 0);
  list.insertAfterCurrent(std::make_unique<KivoMarker>("F:again"));
  EXPECT_EQ(contents(list), "C:a F:again | F:again");

  list.reset();
  list.truncate();
  EXPECT_EQ(contents(list), "| -");
  EXPECT_EQ(list.getCount(), 0);
  EXPECT_EQ(list.getFieldCount(), 0);
}

// Records built without positions carry no pairing: the first equal record is the END.
TEST(MarkerList, SkipsToThePartnerOfAnUnreadList) {
  const struct {
    std::vector<const char *> texts;
    int from;
    int result;
    const char *after; // the cursor's text afterwards, "-" without cursor
    // The step off the tail counts too: in the second case F:x, the END and the step past it make
    // 3. A failed search puts the cursor back but leaves its steps counted.
    int steps;
  } cases[] = {
      {{"R:a", "F:x", "F:x", "R:a", "S:after"}, 0, 1, "S:after", 4},
      {{"R:a", "F:x", "R:a"}, 0, 1, "-", 3},
      // A MASTER region inside is skipped whole, even with an equal text.
      {{"R:a", "M:a", "R:a", "R:a", "M:a", "R:a", "C:z"}, 0, 1, "C:z", 6},
      // From a MASTER the REPEAT inside does not count.
      {{"M:a", "R:a", "R:a", "M:a", "C:z"}, 0, 1, "C:z", 4},
      // No END: the cursor goes back.
      {{"C:o", "R:a", "F:x", "F:x"}, 1, 0, "R:a", 3},
      {{"R:a", "M:b", "R:a"}, 0, 0, "R:a", 3},
  };
  for (const auto &c : cases) {
    KivoMarkerList list;
    fill(list, c.texts);
    list.reset();
    // The start record is reached by stepping from the head, since the search begins at the
    // cursor.
    for (int i = 0; i < c.from; ++i)
      list.next();
    EXPECT_EQ(list.skipToPartner(1), c.result) << c.texts[0] << " " << c.texts.size();
    EXPECT_EQ(list.hasCursor() ? std::string(list.current().getText()) : "-", c.after)
        << c.texts[0] << " " << c.texts.size();
    EXPECT_EQ(list.getStepCount(), c.steps) << c.texts[0] << " " << c.texts.size();
  }
}

} // namespace
