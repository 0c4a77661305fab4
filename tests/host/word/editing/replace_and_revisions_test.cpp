// Replace all with caret codes, and revision tracking of the editing verbs.
#include "editing_fixture.h"

#include "host/word/editing/clipboard.h"
#include "host/word/editing/find_replace.h"
#include "host/word/editing/word_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::Editing;

// Checks replaceAll and revision tracking by comparing the story's visible text after each edit.
// In that text a control character shows as its code in braces and a paragraph mark as "|", so the
// expected strings end with the final mark. Replacement is tested for its count, its scope, and
// the formats and comment anchors it must keep. The tracking tests turn revisions into a short
// string, so one comparison covers kind, range and order.
TEST(ReplaceAll, CaretCodes) {
  struct Case {
    const char16_t *text;
    TextRange scope; // end -1: the whole story
    const char16_t *find;
    const char16_t *replacement;
    int count;
    std::string after;
  } cases[] = {
      {u"one\vtwo\vthree", {0, -1}, u"^l", u"|", 2, "one|two|three|"},
      {u"one|two|three", {0, -1}, u"|", u"^l", 2, "one{11}two{11}three|"},
      {u"a^b^^c", {0, -1}, u"^^", u";", 3, "a;b;;c|"},
      {u"a;b", {0, -1}, u";", u"^^", 1, "a^b|"},
      {u"x\vy\vz", {0, 3}, u"^l", u"-", 1, "x-y{11}z|"},
      {u"AbaB", {0, -1}, u"ab", u"", 2, "|"},
      {u"tab", {0, -1}, u"", u"x", 0, "tab|"},
      {u"a^x", {0, -1}, u"^x", u"y", 1, "ay|"},
  };
  for (const Case &c : cases) {
    Editing e(c.text);
    // The story's length includes its final paragraph mark, so this scope does too. A case with
    // its own scope stops at its end: {0, 3} in "x\vy\vz" leaves the break at 3 alone.
    TextRange scope = c.scope.end < 0 ? TextRange{0, e.doc.length()} : c.scope;
    EXPECT_EQ(replaceAll(e.doc, e.session, scope, c.find, c.replacement, false), c.count)
        << word_test::visible(c.text);
    EXPECT_EQ(e.text(), c.after) << word_test::visible(c.text);
  }
}

TEST(ReplaceAll, MatchCaseAndFormattingOfTheReplacedText) {
  Editing e(u"aA");
  CharFormatChange bold;
  bold.bold = true;
  e.doc.setCharFormat({1, 2}, bold);
  // With case matched only the bold "A" at 1 is found. Both letters of "xy" must take its format,
  // while "a" at 0 stays plain.
  EXPECT_EQ(replaceAll(e.doc, e.session, {0, 3}, u"A", u"xy", true), 1);
  EXPECT_EQ(e.text(), "axy|");
  EXPECT_FALSE(e.doc.charFormatAt(0).bold);
  EXPECT_TRUE(e.doc.charFormatAt(1).bold);
  EXPECT_TRUE(e.doc.charFormatAt(2).bold);
}

// A comment right after the replaced text keeps its empty scope at its mark, where another word
// processor anchors it.
TEST(ReplaceAll, AnEmptyCommentScopeAfterTheTextStaysAtItsMark) {
  Editing e(u"a\vb");
  const Comment &comment = e.doc.addComment({2, 2}, u"note", u"N");
  ASSERT_EQ(e.doc.commentMark(comment), 2);
  // One character replaces one, so the mark should stay at 2. The replaced text ends exactly where
  // the empty scope begins, and the new "^" must not be drawn into it.
  EXPECT_EQ(replaceAll(e.doc, e.session, {0, 2}, u"^l", u"^^", false), 1);
  EXPECT_EQ(e.doc.commentMark(comment), 2);
  EXPECT_EQ(e.doc.commentScope(comment), (TextRange{2, 2}));
}

// Writes "+" for an insertion and "-" for any other kind, then start:end with the end exclusive
// and a blank after each entry. "+3:5 " is an insertion of the characters at 3 and 4.
std::string revisionsOf(const Document &doc) {
  std::string out;
  for (Revision *revision : doc.revisions()) {
    TextRange r = doc.revisionRange(*revision);
    out += (revision->kind == RevisionKind::Insert ? "+" : "-") + std::to_string(r.start) + ":" +
           std::to_string(r.end) + " ";
  }
  return out;
}

TEST(TrackRevisions, EditsAreRecordedWhileOn) {
  Editing e(u"abc def");
  e.doc.trackRevisions = true;
  e.sel.setRange(3, 3);
  e.sel.typeText(u"X");
  e.sel.typeText(u"Y"); // joins the insertion before it
  EXPECT_EQ(e.text(), "abcXY def|");
  EXPECT_EQ(revisionsOf(e.doc), "+3:5 ");
  ASSERT_EQ(e.doc.revisions().size(), 1u);
  EXPECT_EQ(e.doc.revisions()[0]->author, e.session.userName);
  EXPECT_EQ(e.doc.revisions()[0]->date, word_test::kFixedNow);

  // Deleted text stays in the story, marked; the insertion point passes it.
  e.sel.setRange(6, 6);
  // Each deleted unit gets its own revision, 6:7 and 7:8, even though they touch. The point must
  // step over the marked text to 8, or a second delete would meet the same characters again.
  e.sel.deleteUnits(unit::Character, 2);
  EXPECT_EQ(e.text(), "abcXY def|");
  EXPECT_EQ(revisionsOf(e.doc), "+3:5 -6:7 -7:8 ");
  EXPECT_EQ(e.range(), (TextRange{8, 8}));

  // Text the tracking inserted simply goes.
  e.sel.setRange(5, 5);
  e.sel.typeBackspace();
  EXPECT_EQ(e.text(), "abcX def|");
  EXPECT_EQ(revisionsOf(e.doc), "+3:4 -5:6 -6:7 ");

  // Typing over a selection marks it and inserts after it.
  e.sel.setRange(0, 2);
  // The selection is marked as one revision, 0:2, unlike a delete by units. "Z" goes in at 2,
  // which moves the later revisions up by one.
  e.sel.typeText(u"Z");
  EXPECT_EQ(e.text(), "abZcX def|");
  EXPECT_EQ(revisionsOf(e.doc), "-0:2 +2:3 +4:5 -6:7 -7:8 ");
}

TEST(TrackRevisions, NothingIsRecordedWhileOff) {
  Editing e(u"abc");
  e.doc.trackRevisions = true;
  e.sel.setRange(0, 0);
  e.sel.typeText(u"1");
  e.doc.trackRevisions = false;
  // Typed right behind the tracked "1", yet it must not lengthen that insertion, which stays 0:1.
  e.sel.typeText(u"2");
  e.sel.setRange(3, 4);
  e.sel.deleteUnits(unit::Character, 1);
  EXPECT_EQ(e.text(), "12ac|");
  EXPECT_EQ(revisionsOf(e.doc), "+0:1 ");

  e.doc.trackRevisions = true;
  e.sel.setRange(0, 2);
  copySelection(e.sel);
  e.sel.setRange(4, 4);
  // Only "1" was a revision in the copied "12", but the paste is recorded as one new insertion of
  // both characters, 4:6.
  pasteAtSelection(e.sel);
  EXPECT_EQ(e.text(), "12ac12|");
  EXPECT_EQ(revisionsOf(e.doc), "+0:1 +4:6 ");
}

} // namespace
