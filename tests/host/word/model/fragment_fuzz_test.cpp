// Bounded random damage to fragments, as a reader of a hostile file might build them: each is
// refused with ModelError and changes nothing, or goes in and leaves a sound document. Raise
// KIVO_FUZZ_ROUNDS to run longer by hand.
#include "fuzz/fuzz_rounds.h"
#include "host/word/model/document.h"
#include "host/word/model/model_invariants.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

using namespace host::word;
using word_test::brokenInvariant;

// A fragment with a bit of everything: two comments, nested fields, a bookmark, a picture, a
// kept object, and a table with a nested table.
Fragment richFragment() {
  Document doc;
  doc.insertText(0, u"one two\rthree\ra;b\rc;d\rend");
  doc.addComment({0, 3}, u"c1", u"REPEAT");
  doc.insertField(5, u"IF ", u"x");
  doc.insertField(9, u"PAGE", u"1");
  doc.addBookmark(u"bm", {1, 4});
  doc.insertPicture(2, PictureData{});
  doc.insertInlineObject(3, wch::ObjectAnchor, "<drawing/>");
  // Paragraphs count from 1, so index 3 is "a;b", looked up because the insertions above moved it.
  // Five characters, "a;b\rc", reach into the next paragraph, so both become rows.
  Position tableText = doc.paragraphByIndex(3).start;
  Table &table = doc.convertTextToTable({tableText, tableText + 5}, u';');
  Position cell = doc.cellRange(table, 0, 0).start;
  // The trailing \r keeps "p;q" a paragraph apart from "a", so only it becomes the nested table.
  doc.insertText(cell, u"p;q\r");
  doc.convertTextToTable({cell, cell + 1}, u';');
  doc.addComment({doc.length() - 2, doc.length() - 1}, u"c2", u"ENDREP");
  // Stops short of the document's closing paragraph mark.
  return doc.copy({0, doc.length() - 1});
}

TEST(FragmentFuzz, DamagedFragmentsAreRefusedOrLeaveASoundDocument) {
  const char *text = std::getenv("KIVO_FUZZ_ROUNDS");
  // A value that is not a number gives 0 rounds, and the last check then fails.
  const int rounds = text ? std::atoi(text) : 3000;
  const Fragment pristine = richFragment();
  // Proves the undamaged fragment sound, so a later refusal can only come from the damage.
  ASSERT_EQ(fragmentFault(pristine), "");
  ASSERT_EQ(pristine.tables.size(), 2u);
  ASSERT_EQ(pristine.tables[1].parentTable, 0);
  ASSERT_EQ(pristine.comments.size(), 2u);
  ASSERT_EQ(pristine.fields.size(), 2u);
  ASSERT_EQ(pristine.objects.size(), 1u);
  std::mt19937 random(kivo_fuzz::seed(3));
  // Both ends are included. The max keeps the range valid when high falls below low, but pick(0,
  // -1) then gives 0, so callers must still test for an empty list.
  auto pick = [&](long low, long high) {
    return std::uniform_int_distribution<long>(low, std::max(low, high))(random);
  };
  const char16_t damage[] = {
      u'x',          wch::CommentMark, wch::CellMark, wch::FieldBegin, wch::FieldSeparator,
      wch::FieldEnd, wch::Picture,     u'\r'};
  int accepted = 0;
  for (int round = 0; round < rounds; ++round) {
    Fragment f = pristine;
    // Damages pile up on one copy, and a draw that changes nothing, such as adding 0, is possible.
    for (long n = pick(1, 3); n > 0; --n) {
      switch (pick(0, 8)) {
      case 0:
        // Overwrites in place: the length stays, while marks and the lists describing them may
        // disagree.
        f.text[pick(0, f.length() - 1)] = damage[pick(0, 7)];
        break;
      case 1:
        if (!f.fields.empty())
          f.fields[pick(0, f.fields.size() - 1)].end += pick(-3, 3);
        break;
      case 2:
        if (!f.comments.empty())
          f.comments[pick(0, f.comments.size() - 1)].scope.end += pick(-40, 40);
        break;
      case 3:
        if (!f.tables.empty())
          f.tables[pick(0, f.tables.size() - 1)].start += pick(-4, 4);
        break;
      case 4:
        if (!f.marks.empty())
          f.marks[pick(0, f.marks.size() - 1)].cell = static_cast<int>(pick(-1, 2));
        break;
      case 5:
        // With two tables, 1 can make the nested table its own parent and 2 names no table.
        if (!f.tables.empty())
          f.tables[pick(0, f.tables.size() - 1)].parentTable = static_cast<int>(pick(-1, 2));
        break;
      case 6:
        if (!f.bookmarks.empty())
          f.bookmarks[0].range.start += pick(-50, 50);
        break;
      case 7:
        // Run lengths may no longer add up to the text.
        if (!f.runs.empty())
          f.runs.back().length += pick(-2, 2);
        break;
      default:
        if (!f.tables.empty())
          f.tables.back().rows.back().cells.resize(pick(0, 3));
        break;
      }
    }
    // A new target each round keeps one insertion from affecting the next.
    Document doc;
    doc.insertText(0, u"base\rtext");
    const std::u16string before = doc.rawText({0, doc.length()});
    // Any exception other than ModelError escapes and fails the test.
    try {
      doc.insertFragment(pick(0, doc.length() - 1), f);
      ++accepted;
      ASSERT_EQ(brokenInvariant(doc), "") << "round " << round;
    } catch (const ModelError &) {
      ASSERT_EQ(doc.rawText({0, doc.length()}), before) << "round " << round;
      // Comment text lies in a story of its own, which the comparison above does not read.
      ASSERT_EQ(doc.commentCount(), 0u);
    }
  }
  EXPECT_GT(accepted, 0) << "some damage is harmless and must still go in";
}

} // namespace
