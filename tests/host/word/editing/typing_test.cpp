// Scripted typing sessions: TypeText, Text, InsertAfter, Delete and TypeBackspace with the
// anchors they touch, and pending insertion-point formatting.
#include "editing_fixture.h"

#include "host/word/editing/word_codes.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::Editing;

// Runs typing and deleting verbs on one small text holding a comment mark and a field, and checks
// the text, the selection, the comment count and the document's soundness after each script. A
// comment lives as long as its mark: deleting the commented words keeps it, deleting the mark
// removes it. Further tests show that cell marks resist deletion and that formatting set at an
// insertion point waits for typed text. Control characters appear in expected texts as codes in
// braces.
struct Script {
  const char *name;
  TextRange from;
  // Returns nothing, so what the verbs report is not compared in these scripts.
  std::function<void(Selection &)> verbs;
  std::string text;
  TextRange to;
  // Stays 1 unless the script removes the mark itself. Deleting two words from 0 takes "ab " and
  // "cd" but stops before the mark, so the comment survives with its words gone.
  std::size_t comments = 1;
};

// Start: "ab cd{5} ef|" with a comment on "cd" (mark at 5) and a field "{19}SEQ x{20}1{21}"
// inserted after "ef": "ab cd{5} ef{19}SEQ x{20}1{21}|".
const Script kScripts[] = {
    {"TypeText at a point",
     {1, 1},
     [](Selection &s) { s.typeText(u"XY"); },
     "aXYb cd{5} ef{19}SEQ x{20}1{21}|",
     {3, 3}},
    {"TypeText over a selection",
     {0, 2},
     [](Selection &s) { s.typeText(u"Z"); },
     "Z cd{5} ef{19}SEQ x{20}1{21}|",
     {1, 1}},
    {"Text selects what it wrote",
     {0, 2},
     [](Selection &s) { s.setText(u"new"); },
     "new cd{5} ef{19}SEQ x{20}1{21}|",
     {0, 3}},
    {"InsertAfter on a point extends over the text",
     {2, 2},
     [](Selection &s) { s.insertAfter(u"++"); },
     "ab++ cd{5} ef{19}SEQ x{20}1{21}|",
     {2, 4}},
    {"InsertAfter on a selection",
     {0, 2},
     [](Selection &s) { s.insertAfter(u"!"); },
     "ab! cd{5} ef{19}SEQ x{20}1{21}|",
     {0, 3}},
    {"Delete at a point takes the next character",
     {1, 1},
     [](Selection &s) { s.deleteUnits(unit::Character, 1); },
     "a cd{5} ef{19}SEQ x{20}1{21}|",
     {1, 1}},
    {"Delete before a comment mark takes the comment",
     {5, 5},
     [](Selection &s) { s.deleteUnits(unit::Character, 1); },
     "ab cd ef{19}SEQ x{20}1{21}|",
     {5, 5},
     0},
    {"Delete of text around a scope keeps the comment",
     {2, 5},
     [](Selection &s) { s.deleteUnits(unit::Character, 1); },
     "ab{5} ef{19}SEQ x{20}1{21}|",
     {2, 2}},
    {"Delete at a field character takes the field",
     {9, 9},
     [](Selection &s) { s.deleteUnits(unit::Character, 1); },
     "ab cd{5} ef|",
     {9, 9}},
    {"Delete by words",
     {0, 0},
     [](Selection &s) { s.deleteUnits(unit::Word, 2); },
     "{5} ef{19}SEQ x{20}1{21}|",
     {0, 0}},
    {"Delete at the last insertion point does nothing",
     {18, 18},
     [](Selection &s) { s.deleteUnits(unit::Character, 1); },
     "ab cd{5} ef{19}SEQ x{20}1{21}|",
     {18, 18}},
    {"TypeBackspace takes the previous character",
     {2, 2},
     [](Selection &s) { s.typeBackspace(); },
     "a cd{5} ef{19}SEQ x{20}1{21}|",
     {1, 1}},
    {"TypeBackspace after a comment mark takes the comment",
     {6, 6},
     [](Selection &s) { s.typeBackspace(); },
     "ab cd ef{19}SEQ x{20}1{21}|",
     {5, 5},
     0},
    {"TypeBackspace at the story start does nothing",
     {0, 0},
     [](Selection &s) { s.typeBackspace(); },
     "ab cd{5} ef{19}SEQ x{20}1{21}|",
     {0, 0}},
};

TEST(Typing, ScriptedSessions) {
  for (const Script &script : kScripts) {
    Editing e(u"ab cd ef");
    e.doc.addComment({3, 5}, u"note", u"N");
    // The comment mark at 5 has already moved "ef" to 7 and 8, so 9 is the place right after it.
    e.doc.insertField(9, u"SEQ x", u"1");
    // The scripts' offsets hold only for this exact layout, so a mismatch stops the test before
    // they run.
    ASSERT_EQ(e.text(), "ab cd{5} ef{19}SEQ x{20}1{21}|");
    e.sel.setRange(script.from.start, script.from.end);
    script.verbs(e.sel);
    EXPECT_EQ(e.text(), script.text) << script.name;
    EXPECT_EQ(e.range(), script.to) << script.name;
    EXPECT_EQ(e.doc.commentCount(), script.comments) << script.name;
    EXPECT_EQ(word_test::brokenInvariant(e.doc), "") << script.name;
  }
}

// Both verbs aim at the same mark, the one at 1 that closes the first cell: Delete from before it,
// TypeBackspace from behind it. They report 0 and change nothing, and they must not raise.
TEST(Typing, CellMarksStay) {
  Editing e(u"a,b");
  e.doc.convertTextToTable({0, 4}, u',');
  ASSERT_EQ(e.text(), "a{7}b{7}{7}|");
  e.sel.setRange(1, 1);
  EXPECT_EQ(e.sel.deleteUnits(unit::Character, 1), 0);
  e.sel.setRange(2, 2);
  EXPECT_EQ(e.sel.typeBackspace(), 0);
  EXPECT_EQ(e.text(), "a{7}b{7}{7}|");
}

TEST(Typing, PendingFormattingAppliesToTypedTextOnly) {
  Editing e(u"abc");
  CharFormatChange hide;
  hide.hidden = true;
  // Covers the three letters but not the final paragraph mark at 3.
  e.doc.setCharFormat({0, 3}, hide);

  e.sel.setRange(3, 3);
  EXPECT_TRUE(e.sel.insertionFormat().hidden); // inherited from the preceding character
  CharFormatChange show;
  show.hidden = false;
  show.size = 8;
  // The selection is collapsed, so the change is held as pending and no existing character is
  // altered.
  e.sel.applyCharFormat(show);
  EXPECT_FALSE(e.sel.insertionFormat().hidden);
  EXPECT_TRUE(e.doc.charFormatAt(2).hidden); // the text itself is untouched
  e.sel.typeText(u"de");
  EXPECT_FALSE(e.doc.charFormatAt(3).hidden);
  // Size is checked on the second typed letter, so the pending format must cover the whole typed
  // string and not just its first character.
  EXPECT_EQ(e.doc.charFormatAt(4).size, 8);

  // Moving away drops what was pending.
  e.sel.setRange(1, 1);
  e.sel.applyCharFormat(show);
  // Even a move by one character discards the pending format. At 2 the format comes again from the
  // preceding "b", which is still hidden.
  e.sel.moveRight(unit::Character, 1, false);
  EXPECT_FALSE(e.sel.pendingFormat().has_value());
  EXPECT_TRUE(e.sel.insertionFormat().hidden);

  // On a selection the change formats the text.
  e.sel.setRange(0, 2);
  e.sel.applyCharFormat(show);
  EXPECT_FALSE(e.doc.charFormatAt(0).hidden);
  // "c" lies just outside {0, 2} and has to stay hidden.
  EXPECT_TRUE(e.doc.charFormatAt(2).hidden);
}

} // namespace
