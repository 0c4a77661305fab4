// Rich copies: a range with comments, a field, a bookmark and a table row, inserted into the
// same document and into another.
#include "host/word/model/document.h"
#include "host/word/model/model_invariants.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::brokenInvariant;
using word_test::visible;

std::string fragmentStoryText(const Document &doc) {
  return visible(doc.rawText({0, doc.length()}));
}

// "AB{5} CD{19}SEQ x{20}1{21} EF{5}|p{7}q{7}{7}tail|": comments on AB and EF, a field after
// CD, a bookmark over CD and a one-row table.
struct Source {
  Document doc;
  Source() {
    doc.insertText(0, u"AB CD EF\rp,q\rtail");
    doc.convertTextToTable({9, 10}, u',');
    doc.addComment({0, 2}, u"first", u"REPEAT", u"Ann", 45000.5);
    doc.addComment({7, 9}, u"second\rtwo lines", u"ENDREP");
    doc.insertField(6, u"SEQ x", u"1");
    doc.addBookmark(u"mark", {4, 6});
    doc.addRevision(RevisionKind::Delete, {0, 2}, u"Bo", 2);
    CharFormatChange bold;
    bold.bold = true;
    doc.setCharFormat({4, 5}, bold);
  }
  TextRange region() const { return {0, doc.tableRange(*doc.tables()[0]).end}; }
};

TEST(Fragment, CopyKeepsEverythingInside) {
  Source s;
  ASSERT_EQ(fragmentStoryText(s.doc), "AB{5} CD{19}SEQ x{20}1{21} EF{5}|p{7}q{7}{7}tail|");
  Fragment f = s.doc.copy(s.region());
  EXPECT_EQ(visible(f.text), "AB{5} CD{19}SEQ x{20}1{21} EF{5}|p{7}q{7}{7}");
  ASSERT_EQ(f.comments.size(), 2u);
  EXPECT_EQ(f.comments[0].initials, u"REPEAT");
  EXPECT_EQ(f.comments[0].author, u"Ann");
  EXPECT_EQ(f.comments[0].date, 45000.5);
  EXPECT_EQ(f.comments[1].text, u"second\rtwo lines");
  EXPECT_EQ(f.fields.size(), 1u);
  EXPECT_EQ(f.bookmarks.size(), 1u);
  ASSERT_EQ(f.tables.size(), 1u);
  EXPECT_EQ(f.tables[0].rows.size(), 1u);
}

TEST(Fragment, InsertedInTheSameDocumentMakesNewCommentsAndRenumbers) {
  Source s;
  Fragment f = s.doc.copy(s.region());
  Position at = s.doc.length() - 1; // after "tail"
  TextRange placed = s.doc.insertFragment(at, f);
  EXPECT_EQ(s.doc.rawText(placed), f.text);
  EXPECT_EQ(fragmentStoryText(s.doc), "AB{5} CD{19}SEQ x{20}1{21} EF{5}|p{7}q{7}{7}tail"
                                      "AB{5} CD{19}SEQ x{20}1{21} EF{5}|p{7}q{7}{7}|");
  ASSERT_EQ(s.doc.commentCount(), 4u);
  const Comment &third = s.doc.commentByIndex(3);
  EXPECT_EQ(s.doc.commentMark(third), at + 2);
  EXPECT_EQ(s.doc.commentScope(third), (TextRange{at, at + 2}));
  EXPECT_EQ(third.initials, u"REPEAT");
  EXPECT_EQ(s.doc.commentText(s.doc.commentByIndex(4)), u"second\rtwo lines");
  EXPECT_EQ(s.doc.fieldCount(), 2u);
  EXPECT_EQ(s.doc.fieldCode(s.doc.fieldByIndex(2)), u"SEQ x");
  EXPECT_EQ(s.doc.bookmarks().size(), 1u) << "a name already in the document stays where it is";
  EXPECT_EQ(s.doc.bookmarkRange(*s.doc.bookmark(u"mark")), (TextRange{4, 6}));
  EXPECT_EQ(s.doc.tables().size(), 2u);
  EXPECT_TRUE(s.doc.charFormatAt(at + 4).bold);
  EXPECT_FALSE(s.doc.charFormatAt(at + 5).bold);
  EXPECT_EQ(brokenInvariant(s.doc), "");
}

TEST(Fragment, InsertedIntoAnotherDocument) {
  Source s;
  Fragment f = s.doc.copy(s.region());
  Document other;
  other.insertText(0, u"start\r");
  TextRange placed = other.insertFragment(6, f);
  EXPECT_EQ(placed, (TextRange{6, 6 + f.length()}));
  EXPECT_EQ(fragmentStoryText(other), "start|AB{5} CD{19}SEQ x{20}1{21} EF{5}|p{7}q{7}{7}|");
  ASSERT_EQ(other.commentCount(), 2u);
  EXPECT_EQ(other.commentText(other.commentByIndex(1)), u"first");
  EXPECT_EQ(other.commentByIndex(2).initials, u"ENDREP");
  EXPECT_EQ(other.bookmarkRange(*other.bookmark(u"mark")), (TextRange{10, 12}));
  EXPECT_EQ(other.fieldResult(other.fieldByIndex(1)), u"1");
  ASSERT_EQ(other.tables().size(), 1u);
  EXPECT_EQ(other.tables()[0]->row(0).cellCount(), 2u);
  EXPECT_TRUE(other.charFormatAt(10).bold) << "formats travel by value";
  ASSERT_EQ(other.revisions().size(), 1u);
  EXPECT_EQ(other.revisionRange(*other.revisions()[0]), (TextRange{6, 8}));
  EXPECT_EQ(other.revisions()[0]->kind, RevisionKind::Delete);
  EXPECT_EQ(brokenInvariant(other), "");
}

TEST(Fragment, CopyWidensToWholeFieldsAndRows) {
  Source s;
  Position begin = s.doc.fieldBounds(s.doc.fieldByIndex(1)).begin;
  Fragment f = s.doc.copy({begin - 1, begin + 2});
  EXPECT_EQ(visible(f.text), "D{19}SEQ x{20}1{21}");
  EXPECT_EQ(visible(s.doc.copy({begin + 2, begin + 3}).text), "E") << "code text alone is text";

  Position cell = s.doc.tableRange(*s.doc.tables()[0]).start;
  Fragment row = s.doc.copy({cell, cell + 3});
  EXPECT_EQ(visible(row.text), "p{7}q{7}{7}");
  EXPECT_TRUE(row.isRowsOnly());
}

TEST(Fragment, RowsLandAsRowsAtARowStartOrAfterTheLastRow) {
  Source s;
  Table &table = *s.doc.tables()[0];
  table.row(0).cell(1).editProperties().width = 50;
  Fragment row = s.doc.copy(s.doc.rowRange(table, 0));
  s.doc.insertFragment(s.doc.tableRange(table).start, row);
  EXPECT_EQ(table.rowCount(), 2u);
  s.doc.insertFragment(s.doc.tableRange(table).end, row);
  EXPECT_EQ(table.rowCount(), 3u);
  EXPECT_EQ(table.row(2).cell(1).properties().width, 50);
  EXPECT_EQ(s.doc.tables().size(), 1u);
  EXPECT_EQ(brokenInvariant(s.doc), "");

  // Anywhere else the rows become a table of their own, splitting the paragraph they land in.
  s.doc.insertFragment(1, row);
  EXPECT_EQ(s.doc.tables().size(), 2u);
  EXPECT_EQ(visible(s.doc.rawText({0, 8})), "A|p{7}q{7}{7}B");
  EXPECT_EQ(brokenInvariant(s.doc), "");
}

TEST(Fragment, RefusedWhenItDoesNotMatchItsTextOrATableWouldGoIntoAField) {
  Source s;
  Fragment f = s.doc.copy(s.region());
  std::u16string before = s.doc.rawText({0, s.doc.length()});
  EXPECT_THROW(s.doc.insertFragment(s.doc.fieldBounds(s.doc.fieldByIndex(1)).end, f), ModelError);
  f.comments.pop_back();
  EXPECT_THROW(s.doc.insertFragment(0, f), ModelError);
  EXPECT_EQ(s.doc.rawText({0, s.doc.length()}), before);
}

} // namespace

// Every run of a story with its formats by value, so that documents whose format ids differ
// compare equal when they show the same.
struct StoryRun {
  Position length;
  CharFormat character;
  ParagraphFormat paragraph;
  bool operator==(const StoryRun &) const = default;
};
std::vector<StoryRun> storyRuns(const Document &doc, StoryKind story) {
  std::vector<StoryRun> out;
  for (const StyledRun &run : doc.runs({0, doc.length(story)}, story))
    out.push_back({run.length, doc.charFormat(run.style.charFormat),
                   doc.paragraphFormat(run.style.paraFormat)});
  return out;
}

// The road between open documents keeps each source's format ids in the copy and maps them in
// the target: the result must be what copy and insertFragment make, even when the target numbers
// its formats otherwise and the source changes between insertions.
TEST(Fragment, CopyingBetweenDocumentsByFormatIdsMatchesTheFragmentRoad) {
  Source first;
  Document second;
  second.insertText(0, u"plain italic\r");
  CharFormatChange italic;
  italic.italic = true;
  second.setCharFormat({6, 12}, italic);
  second.addComment({0, 5}, u"note", u"DISPLAY");
  CharFormat bold;
  bold.bold = true;
  second.setCommentText(second.commentByIndex(1), u"note", bold);

  Document byIds, byFragment;
  for (Document *target : {&byIds, &byFragment}) {
    // A format of the target's own first, so that its ids differ from the sources'.
    CharFormatChange underline;
    underline.underline = 1;
    target->insertText(0, u"own\r");
    target->setCharFormat({0, 3}, underline);
  }
  struct Step {
    const Document *source;
    TextRange range;
  };
  const Step steps[] = {{&first.doc, first.region()},
                        {&second, {0, 13}},
                        {&first.doc, {0, 9}},
                        {&second, {6, 13}},
                        {&byIds, {0, 4}}};
  for (const Step &step : steps) {
    const Position at = byIds.length() - 1;
    const Document &sourceOfFragment = step.source == &byIds ? byFragment : *step.source;
    const TextRange placedByIds =
        byIds.insertFragmentFrom(*step.source, at, step.source->copyWithOwnFormats(step.range));
    const TextRange placedByFragment =
        byFragment.insertFragment(at, sourceOfFragment.copy(step.range));
    EXPECT_EQ(placedByIds, placedByFragment);
  }
  EXPECT_EQ(byIds.rawText({0, byIds.length()}), byFragment.rawText({0, byFragment.length()}));
  EXPECT_EQ(storyRuns(byIds, StoryKind::Main), storyRuns(byFragment, StoryKind::Main));
  EXPECT_EQ(byIds.rawText({0, byIds.length(StoryKind::Comments)}, StoryKind::Comments),
            byFragment.rawText({0, byFragment.length(StoryKind::Comments)}, StoryKind::Comments));
  EXPECT_EQ(storyRuns(byIds, StoryKind::Comments), storyRuns(byFragment, StoryKind::Comments));
  ASSERT_EQ(byIds.commentCount(), byFragment.commentCount());
  for (std::size_t i = 1; i <= byIds.commentCount(); ++i) {
    EXPECT_EQ(byIds.commentByIndex(i).initials, byFragment.commentByIndex(i).initials);
    EXPECT_EQ(byIds.commentScope(byIds.commentByIndex(i)),
              byFragment.commentScope(byFragment.commentByIndex(i)));
  }
  EXPECT_EQ(byIds.fieldCount(), byFragment.fieldCount());
  EXPECT_EQ(byIds.tables().size(), byFragment.tables().size());
  EXPECT_EQ(brokenInvariant(byIds), "");

  // Such a copy goes only into a document through its own source.
  const Fragment ids = first.doc.copyWithOwnFormats(first.region());
  EXPECT_THROW(byIds.insertFragment(0, ids), ModelError);
  EXPECT_THROW(byIds.insertFragmentFrom(second, 0, ids), ModelError);
  EXPECT_EQ(byIds.rawText({0, byIds.length()}), byFragment.rawText({0, byFragment.length()}));
}

// A writer of the whole story reads its text a stretch at a time and takes its comments one at
// a time from a StoryCopy: the text, its runs, the formats (those only a comment's text uses
// among them) and each comment are what the whole copy holds.
TEST(Fragment, StoryCopyGivesTheWholeCopysTextAndCommentsAPieceAtATime) {
  Source s;
  CharFormatChange italic;
  italic.italic = true;
  const TextRange second = s.doc.commentTextRange(s.doc.commentByIndex(2));
  s.doc.setCharFormat({second.start + 1, second.start + 3}, italic, StoryKind::Comments);
  const Position end = s.doc.length() - 1;
  const Fragment whole = s.doc.copy({0, end});
  Fragment story;
  const Document::StoryCopy copy(s.doc, end, story);
  EXPECT_TRUE(story.text.empty());
  EXPECT_TRUE(story.runs.empty());
  EXPECT_TRUE(story.comments.empty());
  ASSERT_EQ(copy.length(), whole.length());
  // Stretches that cut runs apart read as the whole copy does, each character in its format.
  auto stylesOf = [](const std::vector<StyledRun> &runs) {
    std::vector<RunStyle> styles;
    for (const StyledRun &run : runs)
      styles.insert(styles.end(), static_cast<std::size_t>(run.length), run.style);
    return styles;
  };
  std::u16string text;
  std::vector<StyledRun> runs;
  for (Position start = 0; start < copy.length(); start += 3) {
    std::u16string piece;
    std::vector<StyledRun> pieceRuns;
    copy.read(start, std::min(copy.length(), start + 3), piece, pieceRuns);
    text += piece;
    runs.insert(runs.end(), pieceRuns.begin(), pieceRuns.end());
  }
  EXPECT_EQ(text, whole.text);
  EXPECT_EQ(stylesOf(runs), stylesOf(whole.runs));
  EXPECT_EQ(story.charFormats, whole.charFormats);
  EXPECT_EQ(story.paraFormats, whole.paraFormats);
  ASSERT_EQ(copy.anchors.size(), whole.comments.size());
  for (std::size_t i = 0; i < whole.comments.size(); ++i) {
    const Fragment::CommentCopy &expected = whole.comments[i];
    const Fragment::CommentCopy given = copy.comment(i);
    EXPECT_EQ(copy.anchors[i].mark, expected.mark);
    EXPECT_EQ(copy.anchors[i].scope, expected.scope);
    EXPECT_EQ(given.mark, expected.mark);
    EXPECT_EQ(given.scope, expected.scope);
    EXPECT_EQ(given.initials, expected.initials);
    EXPECT_EQ(given.author, expected.author);
    EXPECT_EQ(given.date, expected.date);
    EXPECT_EQ(given.text, expected.text);
    EXPECT_EQ(given.endStyle, expected.endStyle);
    ASSERT_EQ(given.textRuns.size(), expected.textRuns.size()) << i;
    for (std::size_t r = 0; r < given.textRuns.size(); ++r) {
      EXPECT_EQ(given.textRuns[r].length, expected.textRuns[r].length);
      EXPECT_EQ(given.textRuns[r].style, expected.textRuns[r].style);
    }
  }
  // Asking gave the lists nothing new.
  EXPECT_EQ(story.charFormats, whole.charFormats);
  EXPECT_EQ(whole.comments[1].textRuns.size(), 3u);
}

// The story's copy gives the tables where they lie, as the whole copy holds them: starts, ends,
// properties, rows and cells, and every mark in text order, a nested table after its outer one.
TEST(Fragment, StoryCopyGivesTheTablesWhereTheyLieAsTheWholeCopyHoldsThem) {
  Source s;
  Table &outer = *s.doc.tables()[0];
  const Position cell = s.doc.cellRange(outer, 0, 1).start;
  s.doc.insertText(cell, u"x;y\r");
  Table &nested = s.doc.convertTextToTable({cell, cell + 1}, u';');
  nested.properties.keptXml = "<w:tblLayout w:type=\"fixed\"/>";
  s.doc.insertRowAbove(outer, 0);
  outer.row(0).heading = true;
  outer.row(1).keptXml = "<w:cantSplit/>";
  outer.row(1).cell(1).editProperties().width = 90;
  const Position end = s.doc.length() - 1;
  const Fragment whole = s.doc.copy({0, end});
  ASSERT_EQ(whole.tables.size(), 2u);
  FragmentTables expected(whole);
  Fragment story;
  Document::StoryCopy copy(s.doc, end, story);
  EXPECT_TRUE(story.tables.empty());
  EXPECT_TRUE(story.marks.empty());
  ASSERT_EQ(copy.tableCount(), expected.tableCount());
  for (std::size_t t = 0; t < expected.tableCount(); ++t) {
    EXPECT_EQ(copy.tableStart(t), expected.tableStart(t)) << t;
    EXPECT_EQ(copy.tableEnd(t), expected.tableEnd(t)) << t;
    EXPECT_EQ(copy.tableProperties(t), expected.tableProperties(t)) << t;
    ASSERT_EQ(copy.rowCount(t), expected.rowCount(t)) << t;
    for (std::size_t r = 0; r < expected.rowCount(t); ++r) {
      EXPECT_EQ(copy.heading(t, r), expected.heading(t, r));
      EXPECT_EQ(copy.rowKeptXml(t, r), expected.rowKeptXml(t, r));
      EXPECT_EQ(copy.rowElementXml(t, r), expected.rowElementXml(t, r));
      ASSERT_EQ(copy.cellCount(t, r), expected.cellCount(t, r));
      for (std::size_t c = 0; c < expected.cellCount(t, r); ++c)
        EXPECT_EQ(copy.cell(t, r, c), expected.cell(t, r, c)) << t << "," << r << "," << c;
    }
  }
  ASSERT_EQ(copy.markCount(), expected.markCount());
  auto same = [](const Fragment::MarkCopy &x, const Fragment::MarkCopy &y) {
    return x.table == y.table && x.row == y.row && x.cell == y.cell;
  };
  for (std::size_t i = 0; i < expected.markCount(); ++i)
    EXPECT_TRUE(same(copy.mark(i), expected.mark(i))) << i;
  // Out of order too.
  EXPECT_TRUE(same(copy.mark(3), expected.mark(3)));
  EXPECT_TRUE(same(copy.mark(0), expected.mark(0)));
}

TEST(Fragment, NestedTableStartingBeforeItsCellIsRefused) {
  Document source;
  source.insertText(0, u"lead\ra;b\rtail");
  Position at = source.paragraphByIndex(2).start;
  Table &outer = source.convertTextToTable({at, at + 3}, u';');
  Position cell = source.cellRange(outer, 0, 0).start;
  source.insertText(cell, u"p;q\r");
  source.convertTextToTable({cell, cell + 1}, u';');
  Fragment f = source.copy({0, source.length() - 1});
  ASSERT_EQ(fragmentFault(f), "");
  ASSERT_EQ(f.tables.size(), 2u);
  ASSERT_EQ(f.tables[1].parentTable, 0);

  // Moving the nested table's start into the paragraph before the outer table keeps every mark
  // in its cell, so only the start itself shows the damage.
  f.tables[1].start = 0;
  EXPECT_EQ(fragmentFault(f), "a nested table starting before its cell");
  Document target;
  target.insertText(0, u"base");
  EXPECT_THROW(target.insertFragment(0, f), ModelError);
  EXPECT_EQ(target.rawText({0, target.length()}), u"base\r");
}
