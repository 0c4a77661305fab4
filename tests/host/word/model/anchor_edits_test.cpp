// Edits around comments, bookmarks and fields: a table of edits with the text and anchors
// expected afterwards.
#include "host/word/model/document.h"
#include "host/word/model/model_invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using namespace host::word;
using word_test::brokenInvariant;
using word_test::visible;

// Comments as C<index>@<mark>[scope), bookmarks as B<name>[range), fields as F[b,s,e].
std::string anchors(const Document &doc) {
  std::ostringstream out;
  // The entries follow comment order and print commentIndex rather than the loop counter, so a
  // disagreement between commentByIndex and commentIndex shows up in the compared string.
  for (std::size_t i = 1; i <= doc.commentCount(); ++i) {
    const Comment &c = doc.commentByIndex(i);
    TextRange s = doc.commentScope(c);
    out << "C" << doc.commentIndex(c) << "@" << doc.commentMark(c) << "[" << s.start << "," << s.end
        << ") ";
  }
  for (const Bookmark *b : doc.bookmarks()) {
    TextRange r = doc.bookmarkRange(*b);
    // Each unit of the name is narrowed to one char, which is enough for the ASCII name "k" that
    // the table uses.
    out << "B" << std::string(b->name.begin(), b->name.end()) << "[" << r.start << "," << r.end
        << ") ";
  }
  for (std::size_t i = 1; i <= doc.fieldCount(); ++i) {
    FieldBounds f = doc.fieldBounds(doc.fieldByIndex(i));
    out << "F[" << f.begin << "," << f.separator << "," << f.end << "] ";
  }
  std::string s = out.str();
  // Every entry ends in a space, so the last one is cut off. A document without anchors gives an
  // empty string, as the rows that lose everything expect.
  return s.empty() ? s : s.substr(0, s.size() - 1);
}

// "abcdef" with a comment on "bc" (mark at 3), a bookmark "k" over "ef" and nothing else;
// text after: a b c {5} d e f |
void withComment(Document &doc) {
  // The mark takes a position of its own: added at 3, it moves d, e and f to 4, 5 and 6. The
  // bookmark is added last and counts it, so "ef" is {5, 7}; adding the bookmark first would need
  // {4, 6}.
  doc.insertText(0, u"abcdef");
  doc.addComment({1, 3}, u"note", u"DISPLAY");
  doc.addBookmark(u"k", {5, 7});
}

// "abc" with a comment of empty scope at 1 (mark at 1) and a bookmark "k" over "c":
// a {5} b c |
void withPointComment(Document &doc) {
  // The mark at 1 moves b to 2 and c to 3, which is why the bookmark over "c" is {3, 4}.
  doc.insertText(0, u"abc");
  doc.addComment({1, 1}, u"note", u"REPEAT");
  doc.addBookmark(u"k", {3, 4});
}

// "ab" then a field { CODE | res } then "z": a b {19} C O D E {20} r e s {21} z |
void withField(Document &doc) {
  // The field begins at 2, its code is at 3 to 6, the separator at 7, the result at 8 to 10 and
  // the end at 11, which leaves z at 12. The field rows take their positions from this.
  doc.insertText(0, u"abz");
  doc.insertField(2, u"CODE", u"res");
}

// One row of the table. In text, control characters are shown as {n} and a paragraph mark as |;
// anchors is in the form that anchors() prints, comments first, then bookmarks, then fields. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Case {
  const char *name;
  std::function<void(Document &)> setup;
  std::function<void(Document &)> edit;
  const char *text;
  const char *anchors;
};

class AnchorEdits : public testing::TestWithParam<Case> {};

// Each row gets a fresh document, so no row depends on another. The invariant check comes on top
// of the text and the anchors, and an empty string from it means that nothing is broken.
TEST_P(AnchorEdits, MoveEveryAnchorRight) {
  const Case &c = GetParam();
  Document doc;
  c.setup(doc);
  c.edit(doc);
  EXPECT_EQ(visible(doc.rawText({0, doc.length()})), c.text);
  EXPECT_EQ(anchors(doc), c.anchors);
  EXPECT_EQ(brokenInvariant(doc), "");
}

// Positions in the edits count the mark and field characters of the setup's text. An edge of a
// range that isn't empty stays when text arrives exactly at it, while a mark or field character
// there moves right. Inserting one character at 3 in withComment thus leaves the scope at [1,3)
// and moves the mark from 3 to 4; inserting at 1 keeps the start and moves the end, giving [1,4).
INSTANTIATE_TEST_SUITE_P(
    Table, AnchorEdits,
    testing::Values(
        Case{"InsertBeforeScope", withComment, [](Document &d) { d.insertText(0, u"XY"); },
             "XYabc{5}def|", "C1@5[3,5) Bk[7,9)"},
        Case{"InsertAtScopeStartGoesInside", withComment,
             [](Document &d) { d.insertText(1, u"X"); }, "aXbc{5}def|", "C1@4[1,4) Bk[6,8)"},
        Case{"InsertInsideScope", withComment, [](Document &d) { d.insertText(2, u"X"); },
             "abXc{5}def|", "C1@4[1,4) Bk[6,8)"},
        Case{"InsertBetweenScopeAndMark", withComment, [](Document &d) { d.insertText(3, u"X"); },
             "abcX{5}def|", "C1@4[1,3) Bk[6,8)"},
        Case{"InsertAfterMark", withComment, [](Document &d) { d.insertText(4, u"X"); },
             "abc{5}Xdef|", "C1@3[1,3) Bk[6,8)"},
        Case{"InsertAtBookmarkStartGoesInside", withComment,
             [](Document &d) { d.insertText(5, u"X"); }, "abc{5}dXef|", "C1@3[1,3) Bk[5,8)"},
        Case{"InsertAtBookmarkEndStaysOutside", withComment,
             [](Document &d) { d.insertText(7, u"X"); }, "abc{5}defX|", "C1@3[1,3) Bk[5,7)"},
        Case{"DeleteOverMarkDeletesComment", withComment,
             [](Document &d) {
               // Takes c, the mark and d. The comment goes with its mark even though b, the rest
               // of its scope, stays.
               d.deleteRange({2, 5});
             },
             "abef|", "Bk[2,4)"},
        Case{"DeleteScopeOnlyEmptiesIt", withComment,
             [](Document &d) {
               // Stops just before the mark at 3, so the comment lives on with its scope collapsed
               // to [0,0).
               d.deleteRange({0, 3});
             },
             "{5}def|", "C1@0[0,0) Bk[2,4)"},
        Case{"DeletePartOfScopeShrinksIt", withComment,
             [](Document &d) {
               d.deleteRange({2, 3});
             },
             "ab{5}def|", "C1@2[1,2) Bk[4,6)"},
        Case{"DeleteWholeBookmarkDeletesIt", withComment,
             [](Document &d) {
               // Covers d, e and f, and so the whole bookmark [5,7). Unlike a comment, a bookmark
               // has no mark to keep it, so it goes with its text.
               d.deleteRange({4, 7});
             },
             "abc{5}|", "C1@3[1,3)"},
        Case{"DeletePartOfBookmarkShrinksIt", withComment,
             [](Document &d) {
               d.deleteRange({6, 7});
             },
             "abc{5}de|", "C1@3[1,3) Bk[5,6)"},
        Case{"FinalParagraphMarkStays", withComment,
             [](Document &d) {
               // The range includes the final paragraph mark, which the deletion leaves in place
               // while everything before it goes.
               d.deleteRange({0, d.length()});
             },
             "|", ""},
        // An empty scope's ends move as one with every edit, and apart once given a range; at
        // its own mark it goes with the mark, apart from it it stays where it is.
        Case{"InsertAtAnEmptyScopeGoesBeforeItAndItsMark", withPointComment,
             [](Document &d) { d.insertText(1, u"XY"); }, "aXY{5}bc|", "C1@3[3,3) Bk[5,6)"},
        Case{"InsertAtAnEmptyScopeApartFromItsMarkLeavesItBeforeTheText", withPointComment,
             [](Document &d) {
               // The scope is now at 0 and the mark still at 1. The insertion at 0 pushes the mark
               // to 3 and leaves the scope at [0,0), where the row above has both go to 3.
               d.setCommentScope(d.commentByIndex(1), {0, 0});
               d.insertText(0, u"XY");
             },
             "XYa{5}bc|", "C1@3[0,0) Bk[5,6)"},
        Case{"InsertAfterAnEmptyScopesMark", withPointComment,
             [](Document &d) { d.insertText(2, u"X"); }, "a{5}Xbc|", "C1@1[1,1) Bk[4,5)"},
        Case{"DeleteBeforeAnEmptyScope", withPointComment,
             [](Document &d) {
               // The insertion first carries mark and scope to 3 together; deleting the two
               // characters before them, a and X, then brings both back to 1.
               d.insertText(1, u"XY");
               d.deleteRange({0, 2});
             },
             "Y{5}bc|", "C1@1[1,1) Bk[3,4)"},
        Case{"DeleteAnEmptyScopesCommentKeepsTheOtherAnchors", withPointComment,
             [](Document &d) {
               // The range holds the mark alone. The insertion afterwards checks that the bookmark
               // still moves properly once the comment is gone: from 3 to 2, then back to 3.
               d.deleteRange({1, 2});
               d.insertText(0, u"X");
             },
             "Xabc|", "Bk[3,4)"},
        Case{"AnEmptyScopeGivenARangeMovesAsTwoEnds", withPointComment,
             [](Document &d) {
               // With a range, the start stays at 0 and the end moves to 2, so X lands inside the
               // scope. Setting {2, 2} puts it back at its mark, now at 2, and Z then moves scope
               // and mark together to 3.
               d.setCommentScope(d.commentByIndex(1), {0, 1});
               d.insertText(0, u"X");
               d.setCommentScope(d.commentByIndex(1), {2, 2});
               d.insertText(2, u"Z");
             },
             "XaZ{5}bc|", "C1@3[3,3) Bk[5,6)"},
        Case{"InsertBeforeField", withField, [](Document &d) { d.insertText(2, u"X"); },
             "abX{19}CODE{20}res{21}z|", "F[3,8,12]"},
        Case{"InsertIntoCode", withField, [](Document &d) { d.insertText(3, u"X"); },
             "ab{19}XCODE{20}res{21}z|", "F[2,8,12]"},
        Case{"InsertIntoResultEnd", withField, [](Document &d) { d.insertText(11, u"X"); },
             "ab{19}CODE{20}resX{21}z|", "F[2,7,12]"},
        Case{"InsertAfterField", withField, [](Document &d) { d.insertText(12, u"X"); },
             "ab{19}CODE{20}res{21}Xz|", "F[2,7,11]"},
        Case{"DeletePartOfCodeKeepsField", withField,
             [](Document &d) {
               // Only C and O go, so the separator moves from 7 to 5 and the end from 11 to 9.
               d.deleteRange({3, 5});
             },
             "ab{19}DE{20}res{21}z|", "F[2,5,9]"},
        Case{"DeleteBeginDeletesWholeField", withField,
             [](Document &d) {
               // Takes b and the field's begin character. A field can't stand without one of its
               // three characters, so its code and result go too, although the range stops at 3.
               d.deleteRange({1, 3});
             },
             "az|", ""},
        Case{"DeleteEndDeletesWholeField", withField,
             [](Document &d) {
               d.deleteRange({11, 13});
             },
             "ab|", ""},
        Case{"DeleteSeparatorDeletesWholeField", withField,
             [](Document &d) {
               d.deleteRange({7, 8});
             },
             "abz|", ""},
        Case{"DeletingNestedFieldLeavesOuter",
             [](Document &d) {
               // The nested field goes in at the start of the outer result: it takes positions 8
               // to 13 and moves the outer end from 11 to 17.
               withField(d);
               d.insertField(8, u"IN", u"r");
             },
             [](Document &d) {
               d.deleteRange({8, 9});
             },
             "ab{19}CODE{20}res{21}z|", "F[2,7,11]"},
        Case{"DeletingOuterFieldTakesNested",
             [](Document &d) {
               withField(d);
               d.insertField(8, u"IN", u"r");
             },
             [](Document &d) {
               // Position 17 is the outer field's end character, so the nested field, lying in the
               // result, goes along with it.
               d.deleteRange({17, 18});
             },
             "abz|", ""}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// The comments are added out of order, yet their indexes follow their marks. When the comment on
// {5, 7} comes, one earlier mark stands at 3, so its own lands between the two others.
TEST(CommentIndex, FollowsMarkOrderThroughAddsAndDeletes) {
  Document doc;
  doc.insertText(0, u"one two three");
  Comment &three = doc.addComment({8, 13}, u"3", u"C");
  Comment &one = doc.addComment({0, 3}, u"1", u"A");
  Comment &two = doc.addComment({5, 7}, u"2", u"B");
  EXPECT_EQ(doc.commentIndex(one), 1u);
  EXPECT_EQ(doc.commentIndex(two), 2u);
  EXPECT_EQ(doc.commentIndex(three), 3u);
  EXPECT_EQ(doc.commentText(doc.commentByIndex(2)), u"2");
  // The texts in the comments story are in index order too, not in the order of adding, each led
  // by its own mark character and closed by a paragraph mark.
  EXPECT_EQ(visible(doc.rawText({0, doc.length(StoryKind::Comments)}, StoryKind::Comments)),
            "{5}1|{5}2|{5}3|");

  // The ids are read while both comments exist. An id stays with its comment when the index
  // changes, here from 3 to 2, and gives null once the comment is deleted.
  std::uint64_t idOfThree = three.id;
  std::uint64_t idOfTwo = two.id;
  doc.deleteComment(two);
  EXPECT_EQ(doc.commentCount(), 2u);
  EXPECT_EQ(doc.commentIndex(*doc.commentById(idOfThree)), 2u);
  EXPECT_EQ(doc.commentText(doc.commentByIndex(2)), u"3");
  EXPECT_EQ(doc.commentByIndex(2).initials, u"C");
  EXPECT_EQ(doc.commentById(idOfTwo), nullptr);
  EXPECT_EQ(brokenInvariant(doc), "");
}

TEST(CommentQueries, FindByMarkAndRange) {
  Document doc;
  doc.insertText(0, u"0123456789");
  doc.addComment({0, 2}, u"a", u"A"); // mark at 2
  doc.addComment({3, 6}, u"b", u"B"); // mark at 7 after the first mark
  // text: 0 1 {5} 2 3 4 5 {5} 6 7 8 9
  EXPECT_EQ(doc.commentAt(2)->initials, u"A");
  EXPECT_EQ(doc.commentAt(3), nullptr);
  EXPECT_EQ(doc.commentAtOrAfter(2)->initials, u"A");
  EXPECT_EQ(doc.commentAtOrAfter(3)->initials, u"B");
  EXPECT_EQ(doc.commentAtOrAfter(8), nullptr);
  // commentBefore leaves out a mark at the position itself, whereas commentAtOrAfter takes it in.
  // A position past the text's end, such as 100, gives the last comment.
  EXPECT_EQ(doc.commentBefore(2), nullptr);
  EXPECT_EQ(doc.commentBefore(3)->initials, u"A");
  EXPECT_EQ(doc.commentBefore(100)->initials, u"B");
  // The pair is the index of the first comment in the range and the number of comments there, so
  // {2, 1} means one comment, the second.
  EXPECT_EQ(doc.commentsIn({0, 12}), (std::pair<std::size_t, std::size_t>{1, 2}));
  EXPECT_EQ(doc.commentsIn({3, 8}), (std::pair<std::size_t, std::size_t>{2, 1}));
  EXPECT_EQ(doc.commentsIn({2, 2}).second, 0u) << "a collapsed range holds no comment";
}

TEST(CommentText, RewritingKeepsNeighboursAndScopes) {
  Document doc;
  doc.insertText(0, u"abc");
  Comment &first = doc.addComment({0, 1}, u"first", u"A");
  Comment &second = doc.addComment({2, 3}, u"second\rline", u"B");
  // The new text is longer than the old one, so the neighbour's text after it in the comments
  // story has to move and still read the same.
  doc.setCommentText(first, u"changed text");
  EXPECT_EQ(doc.commentText(first), u"changed text");
  EXPECT_EQ(doc.commentText(second), u"second\rline");
  // An empty text doesn't delete the comment: it keeps its place and its scope.
  doc.setCommentText(second, u"");
  EXPECT_EQ(doc.commentText(second), u"");
  EXPECT_EQ(doc.commentScope(second), (TextRange{2, 3}));
  EXPECT_THROW(doc.setCommentText(first, u"a\x05"), ModelError);
  EXPECT_EQ(brokenInvariant(doc), "");
}

// The anchor sequence the add-in uses: two COMMENTS fields at a collapsed point, a comment on
// the first, both fields deleted: one comment is left, its mark at the point, its scope empty.
TEST(CommentAnchor, SurvivesDeletionOfTheFieldsItWasAddedOn) {
  Document doc;
  doc.insertText(0, u"before after");
  const Position p = 7;
  Field &first = doc.insertField(p, u"COMMENTS", u"");
  doc.insertField(doc.fieldRange(first).end, u"COMMENTS", u"");
  // The scope is the first field, so the mark lands just after that field and before the second.
  // It lies in neither, and deleting them leaves it.
  doc.addComment(doc.fieldRange(first), u"DISPLAY stored form", u"DISPLAY");
  // Index 1 is asked for anew each time, since a deletion changes the count and the numbering.
  while (doc.fieldCount() > 0)
    doc.deleteField(doc.fieldByIndex(1));
  ASSERT_EQ(doc.commentCount(), 1u);
  const Comment &c = doc.commentByIndex(1);
  EXPECT_EQ(doc.commentMark(c), p);
  EXPECT_EQ(doc.commentScope(c), (TextRange{p, p}));
  EXPECT_EQ(visible(doc.rawText({0, doc.length()})), "before {5}after|");
  EXPECT_EQ(doc.commentText(c), u"DISPLAY stored form");
}

TEST(Bookmarks, NamesIgnoreCaseAndAnExistingNameMoves) {
  Document doc;
  doc.insertText(0, u"abcdef");
  doc.addBookmark(u"Place", {0, 2});
  doc.addBookmark(u"PLACE", {3, 5});
  ASSERT_EQ(doc.bookmarks().size(), 1u);
  EXPECT_EQ(doc.bookmarkRange(*doc.bookmark(u"place")), (TextRange{3, 5}));
  // Deleting finds the name in whatever case too. Once it is gone, looking it up gives null, but
  // deleting it again throws.
  doc.deleteBookmark(u"pLace");
  EXPECT_EQ(doc.bookmark(u"Place"), nullptr);
  EXPECT_THROW(doc.deleteBookmark(u"Place"), ModelError);
}

TEST(Edits, RefuseWhatWordWouldNotDo) {
  Document doc;
  doc.insertText(0, u"abc");
  // The whole string is refused, so the x before the field character doesn't get in either.
  EXPECT_THROW(doc.insertText(0, u"x\x13y"), ModelError) << "field characters are not text";
  // The final mark is at 3, which makes 3 the last position that takes text.
  EXPECT_THROW(doc.insertText(4, u"x"), ModelError) << "nothing goes after the final mark";
  EXPECT_THROW(doc.insertText(-1, u"x"), ModelError);
  // A range past the end is refused, not cut down to the text that is there.
  EXPECT_THROW(doc.deleteRange({2, 9}), ModelError);
  EXPECT_THROW(doc.addComment({2, 1}, u"", u""), ModelError);
  EXPECT_EQ(visible(doc.rawText({0, doc.length()})), "abc|") << "refused edits change nothing";
  EXPECT_TRUE(doc.saved() == false);
}

} // namespace
