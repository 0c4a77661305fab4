// A range copied with spans filled by texts of their own, in one step: it must leave what the
// piece-by-piece road leaves (paste up to a span's format character, type the text, delete back
// to the span's start), must refuse what it cannot fill without changing anything, and must never
// serve the kept copy of a source that changed since.
#include "host/word/model/document.h"
#include "host/word/model/model_invariants.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace host::word;
using word_test::brokenInvariant;
using word_test::visible;

using Span = Document::FilledSpan;

// A REPEAT region as a template holds it: "[R][D]Ax[E] | [D]B[E] |[C] [D][E]|" with [..] comment
// marks, the first placeholder's "A" bold and a comment over the second "|".
struct Template {
  Document doc;
  std::vector<Span> spans; // one per DISPLAY pair, texts empty
  TextRange region;

  Template() {
    doc.insertText(0, u"Before\r");
    region.start = end();
    mark(u"REPEAT");
    display(u"Ax", true);
    text(u" | ");
    display(u"B", false);
    text(u" |");
    doc.addComment({end() - 1, end()}, u"note", u"NOTE");
    text(u" ");
    display(u"", false);
    text(u"\r");
    region.end = end();
    text(u"After");
  }
  Position end() const { return doc.length() - 1; }
  void text(std::u16string_view t) { doc.insertText(end(), t); }
  void mark(std::u16string_view initials) { doc.addComment({end(), end()}, u"cmd", initials); }
  void display(std::u16string_view placeholder, bool bold) {
    const Position start = end();
    mark(u"DISPLAY");
    text(placeholder);
    if (bold) {
      CharFormatChange change;
      change.bold = true;
      doc.setCharFormat({start + 1, start + 2}, change);
    }
    mark(u"ENDDISP");
    // The old value's first character, or the END mark when there is none.
    spans.push_back({start, end(), start + 1, u""});
  }
  std::vector<Span> filled(const std::vector<std::u16string> &texts) const {
    std::vector<Span> result = spans;
    for (std::size_t i = 0; i < result.size(); ++i)
      result[i].text = texts[i];
    return result;
  }
};

// A report to write into: its last paragraph in a style of its own, so that typed text shows
// which paragraph format it took.
struct Report {
  Document doc;
  Position at = 0;
  // With inCell, the text goes into the second cell of a table between the two paragraphs.
  explicit Report(bool inCell = false) {
    doc.insertText(0, u"Head\rTail");
    ParagraphFormatChange style;
    style.style = u"Heading";
    doc.setParagraphFormat({5, 9}, style);
    at = 5;
    if (inCell) {
      doc.insertText(5, u"x|y\r");
      const Table &table = doc.convertTextToTable({5, 6}, u'|');
      at = doc.cellRange(table, 0, 1).start;
    }
  }
};

// The piece-by-piece road: what the generator did for each DISPLAY before the one-step copy.
Position pieceByPiece(Document &report, Position at, const Document &source, TextRange range,
                      const std::vector<Span> &spans) {
  Position from = range.start;
  for (const Span &span : spans) {
    at = report.insertFragmentFrom(source, at, source.copyWithOwnFormats({from, span.formatAt + 1}))
             .end;
    report.insertText(at, span.text);
    const Position typed = static_cast<Position>(span.text.size());
    const Position copied = span.formatAt + 1 - span.start;
    report.deleteRange({at - copied, at});
    at += typed - copied;
    from = span.end;
  }
  return report.insertFragmentFrom(source, at, source.copyWithOwnFormats({from, range.end})).end;
}

// Each character with its character and paragraph format, and each comment, as one text.
std::string described(const Document &doc) {
  std::string out = visible(doc.rawText({0, doc.length()}));
  Position at = 0;
  for (const StyledRun &run : doc.runs({0, doc.length()})) {
    const CharFormat &c = doc.charFormat(run.style.charFormat);
    const ParagraphFormat &p = doc.paragraphFormat(run.style.paraFormat);
    out += " @" + std::to_string(at) + "+" + std::to_string(run.length) + (c.bold ? "b" : "") +
           std::string(p.style.begin(), p.style.end());
    at += run.length;
  }
  for (std::size_t i = 1; i <= doc.commentCount(); ++i) {
    const Comment &comment = doc.commentByIndex(i);
    const TextRange scope = doc.commentScope(comment);
    out += " [" + visible(comment.initials) + ":" + visible(doc.commentText(comment)) + "@" +
           std::to_string(doc.commentMark(comment)) + " " + std::to_string(scope.start) + "-" +
           std::to_string(scope.end) + "]";
  }
  return out;
}

TEST(FilledCopy, LeavesWhatPastingPiecesAndTypingTheTextsLeaves) {
  const std::vector<std::vector<std::u16string>> cases = {
      {u"1", u"birch", u"79.19"},
      {u"", u"", u""},
      {u"a longer value", u"x", u""},
  };
  for (const auto &texts : cases) {
    const Template t;
    const std::vector<Span> spans = t.filled(texts);
    Report expected;
    const Position expectedEnd = pieceByPiece(expected.doc, expected.at, t.doc, t.region, spans);
    Report report;
    const auto placed = report.doc.insertFilledFrom(t.doc, report.at, t.region, spans);
    ASSERT_TRUE(placed.has_value()) << visible(texts[0]);
    EXPECT_EQ(*placed, (TextRange{report.at, expectedEnd}));
    EXPECT_EQ(described(report.doc), described(expected.doc)) << visible(texts[0]);
    EXPECT_EQ(brokenInvariant(report.doc), "");
  }
  // The same document as source and target, the copy after the source.
  Template expected;
  const std::vector<Span> spans = expected.filled({u"1", u"2", u"3"});
  pieceByPiece(expected.doc, expected.end(), expected.doc, expected.region, spans);
  Template t;
  ASSERT_TRUE(t.doc.insertFilledFrom(t.doc, t.end(), t.region, spans).has_value());
  EXPECT_EQ(described(t.doc), described(expected.doc));
  EXPECT_EQ(brokenInvariant(t.doc), "");
}

TEST(FilledCopy, RefusesWhatItCannotFillAndChangesNothing) {
  struct Case {
    const char *what;
    void (*change)(Template &, std::vector<Span> &);
  };
  const Case cases[] = {
      {"a field in the range",
       [](Template &t, std::vector<Span> &) {
         t.doc.insertField(t.region.end - 1, u"SEQ x", u"1");
       }},
      {"a bookmark in the range",
       [](Template &t, std::vector<Span> &) {
         t.doc.addBookmark(u"inside", {t.region.start, t.region.start + 1});
       }},
      {"a left-out comment whose scope begins before its span",
       [](Template &t, std::vector<Span> &s) {
         // Its mark goes in before the second DISPLAY's, into that span.
         t.doc.addComment({s[1].start - 1, s[1].start}, u"over", u"OVER");
         s[1].end += 1;
         s[1].formatAt += 1;
         s[2] = {s[2].start + 1, s[2].end + 1, s[2].formatAt + 1, s[2].text};
       }},
      {"a kept comment's scope reaching into a span",
       [](Template &, std::vector<Span> &s) { s[1].end += 2; }},
      {"a format character that ends a paragraph",
       [](Template &t, std::vector<Span> &s) { s.back().formatAt = t.region.end - 1; }},
      {"an object character in a text",
       [](Template &, std::vector<Span> &s) { s[0].text = u"a\x13"; }},
      {"spans out of order", [](Template &, std::vector<Span> &s) { std::swap(s[0], s[1]); }},
      {"a span beyond the range",
       [](Template &t, std::vector<Span> &s) { s.back().end = t.region.end + 1; }},
  };
  for (const Case &c : cases) {
    Template t;
    std::vector<Span> spans = t.filled({u"1", u"2", u"3"});
    c.change(t, spans);
    Report report;
    const std::string before = described(report.doc);
    EXPECT_FALSE(report.doc.insertFilledFrom(t.doc, report.at, t.region, spans).has_value())
        << c.what;
    EXPECT_EQ(described(report.doc), before) << c.what;
  }
}

// The comments story's characters with their formats: what a comment's text looks like.
std::string commentStory(const Document &doc) {
  std::string out = visible(doc.rawText({0, doc.length(StoryKind::Comments)}, StoryKind::Comments));
  for (const StyledRun &run : doc.runs({0, doc.length(StoryKind::Comments)}, StoryKind::Comments))
    out +=
        " " + std::to_string(run.length) + (doc.charFormat(run.style.charFormat).bold ? "b" : "");
  return out;
}

// A table's row holding "[R][D]name[E]|[D]text[E][ENDREP]": a report's object row.
struct RowTemplate {
  Document doc;
  std::vector<Span> spans;
  TextRange row;
  Position regionEnd = 0; // the ENDREP's mark

  RowTemplate() {
    doc.insertText(0, u"Name|Text\r");
    const Position rowStart = doc.length() - 1;
    doc.addComment({rowStart, rowStart}, u"cmd", u"REPEAT");
    display(u"name");
    doc.insertText(doc.length() - 1, u"|");
    display(u"text");
    regionEnd = doc.length() - 1;
    doc.addComment({regionEnd, regionEnd}, u"cmd", u"ENDREP");
    doc.insertText(doc.length() - 1, u"\rAfter");
    Table &table = doc.convertTextToTable({0, doc.length() - 6}, u'|');
    table.row(1).cell(1).editProperties().width = 120;
    row = doc.rowRange(table, 1);
    regionEnd = row.end - 3;
    // The heading's paragraph mark became a cell and a row mark.
    for (Span &span : spans) {
      span.start += row.start - rowStart;
      span.end += row.start - rowStart;
      span.formatAt += row.start - rowStart;
    }
  }
  void display(std::u16string_view placeholder) {
    const Position start = doc.length() - 1;
    doc.addComment({start, start}, u"cmd", u"DISPLAY");
    doc.insertText(doc.length() - 1, placeholder);
    doc.addComment({doc.length() - 1, doc.length() - 1}, u"cmd", u"ENDDISP");
    spans.push_back({start, doc.length() - 1, start + 1, u""});
  }
  // The DISPLAY spans filled, and the ENDREP left out with what follows it in its cell.
  std::vector<Span> filled(std::u16string first, std::u16string second) const {
    std::vector<Span> result = spans;
    result[0].text = std::move(first);
    result[1].text = std::move(second);
    result.push_back({regionEnd, row.end - 2, regionEnd, u""});
    return result;
  }
};

// The report's table so far: the heading row, then the empty row waiting for the next object.
struct RowReport {
  Document doc;
  explicit RowReport(const RowTemplate &t) {
    const Table &source = *t.doc.tables().front();
    doc.insertFragmentFrom(t.doc, 0, t.doc.copyWithOwnFormats(t.doc.tableRange(source)));
    Table &table = *doc.tables().front();
    for (std::size_t cell = 2; cell-- > 0;) {
      const TextRange range = doc.cellRange(table, 1, cell);
      doc.deleteRange({range.start, range.end - 1});
    }
  }
  Position waitingRow() const {
    const Table &table = *doc.tables().front();
    return doc.rowRange(table, table.rowCount() - 1).start;
  }
  std::string rows() const {
    std::string out;
    const Table &table = *doc.tables().front();
    for (std::size_t r = 0; r < table.rowCount(); ++r)
      out += visible(doc.rawText(doc.rowRange(table, r))) + "/";
    return out;
  }
};

TEST(FilledCopy, ATableRowGoesWholeBeforeTheWaitingRow) {
  const RowTemplate t;
  RowReport report(t);
  for (const auto &[first, second] : {std::pair(u"1", u"alder"), std::pair(u"2", u"")}) {
    const auto placed =
        report.doc.insertFilledFrom(t.doc, report.waitingRow(), t.row, t.filled(first, second));
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->end, report.waitingRow());
  }
  const Table &table = *report.doc.tables().front();
  ASSERT_EQ(report.doc.tables().size(), 1u);
  EXPECT_EQ(report.rows(), "Name{7}Text{7}{7}/{5}1{7}alder{7}{7}/{5}2{7}{7}{7}/{7}{7}{7}/");
  // The row's cells keep their look; only the REPEAT's copy of the comments stays.
  EXPECT_EQ(table.row(2).cell(1).properties().width, 120);
  EXPECT_EQ(report.doc.commentCount(), 2u);
  EXPECT_EQ(report.doc.commentByIndex(2).initials, u"REPEAT");
  EXPECT_EQ(brokenInvariant(report.doc), "");
}

TEST(FilledCopy, RefusesARowItCannotFillWhole) {
  const RowTemplate t;
  std::vector<Span> intoTheNextCell = t.filled(u"1", u"2");
  intoTheNextCell[0].end += 2;
  std::vector<Span> overTheRowMark = t.filled(u"1", u"2");
  overTheRowMark.back().end = t.row.end;
  const std::pair<const char *, std::pair<TextRange, std::vector<Span>>> cases[] = {
      {"a span over a cell mark", {t.row, intoTheNextCell}},
      {"a span over the row's end mark", {t.row, overTheRowMark}},
      {"part of a row", {{t.row.start, t.row.end - 1}, t.filled(u"1", u"2")}},
      {"a row and the paragraph after it", {{t.row.start, t.row.end + 1}, t.filled(u"1", u"2")}},
  };
  for (const auto &[what, source] : cases) {
    RowReport report(t);
    const std::string before = report.rows();
    EXPECT_FALSE(
        report.doc.insertFilledFrom(t.doc, report.waitingRow(), source.first, source.second)
            .has_value())
        << what;
    EXPECT_EQ(report.rows(), before) << what;
  }
}

TEST(FilledCopy, ARenamedCommentIsWhatSettingItsCopysTextAfterwardsLeaves) {
  for (const std::u16string name : {u"L:Rows:record 1", u""}) {
    for (const bool boldText : {false, true}) {
      Template t;
      if (boldText) {
        CharFormat bold;
        bold.bold = true;
        t.doc.setCommentText(t.doc.commentByIndex(1), u"R:cmd", bold);
      }
      const std::vector<Span> spans = t.filled({u"1", u"birch", u"79.19"});
      Report expected;
      pieceByPiece(expected.doc, expected.at, t.doc, t.region, spans);
      expected.doc.setCommentText(expected.doc.commentByIndex(1), name);
      Report report;
      const Document::RenamedComment renamed{t.region.start, name};
      ASSERT_TRUE(report.doc.insertFilledFrom(t.doc, report.at, t.region, spans, &renamed));
      EXPECT_EQ(described(report.doc), described(expected.doc)) << visible(name);
      EXPECT_EQ(commentStory(report.doc), commentStory(expected.doc)) << visible(name) << boldText;
      EXPECT_EQ(brokenInvariant(report.doc), "");
    }
  }
}

TEST(FilledCopy, RefusesARenameItCannotMakeAndChangesNothing) {
  const Template t;
  const std::vector<Span> spans = t.filled({u"1", u"2", u"3"});
  const std::pair<const char *, Document::RenamedComment> cases[] = {
      {"a mark that is no comment's", {spans[0].end, u"name"}},
      {"a comment left out with its span", {spans[0].start, u"name"}},
      {"a mark outside the range", {t.region.end, u"name"}},
      {"an object character in the text", {t.region.start, u"a\x05"}},
  };
  for (const auto &[what, renamed] : cases) {
    Report report;
    const std::string before = described(report.doc);
    EXPECT_FALSE(report.doc.insertFilledFrom(t.doc, report.at, t.region, spans, &renamed)) << what;
    EXPECT_EQ(described(report.doc), before) << what;
  }
}

TEST(FilledCopy, ASourceChangedSinceTheLastCopyIsCopiedAgain) {
  Template t;
  const std::vector<Span> spans = t.filled({u"1", u"2", u"3"});
  Report report;
  auto fill = [&] {
    const auto placed = report.doc.insertFilledFrom(t.doc, report.at, t.region, spans);
    EXPECT_TRUE(placed.has_value());
    const std::string copy = placed ? visible(report.doc.rawText(*placed)) : "";
    report.at = placed ? placed->end : report.at;
    return copy;
  };
  const std::string first = fill();
  EXPECT_EQ(first, "{5}1 | 2 |{5} 3|");
  EXPECT_EQ(fill(), first);

  // Text typed in the region after its last span.
  t.doc.insertText(t.region.end - 1, u"!");
  ++t.region.end;
  EXPECT_EQ(fill(), "{5}1 | 2 |{5} 3!|");

  // A comment's initials and a character's format, neither of which moves a position.
  t.doc.setCommentInitials(t.doc.commentByIndex(1), u"LINK");
  CharFormatChange bold;
  bold.bold = true;
  t.doc.setCharFormat({t.spans[1].start - 2, t.spans[1].start - 1}, bold);
  const Position copyStart = report.at;
  fill();
  EXPECT_EQ(report.doc.commentByIndex(report.doc.commentCount() - 1).initials, u"LINK");
  EXPECT_TRUE(report.doc.charFormatAt(copyStart + 3).bold);

  // A bookmark, which is no edit of the text: the range now holds more than the copy can fill.
  t.doc.addBookmark(u"late", {t.region.start + 1, t.region.start + 2});
  EXPECT_FALSE(report.doc.insertFilledFrom(t.doc, report.at, t.region, spans).has_value());
  EXPECT_EQ(brokenInvariant(report.doc), "");
}

// Random choices and texts for the random tests, from a seed.
struct Draw {
  std::mt19937 random;
  explicit Draw(unsigned seed) : random(seed) {}
  int pick(int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); }
  // Up to `most` characters taken from `from`.
  std::u16string letters(int most, std::u16string_view from) {
    std::u16string text;
    for (int i = pick(most + 1); i > 0; --i)
      text += from[static_cast<std::size_t>(pick(static_cast<int>(from.size())))];
    return text;
  }
};

// A table of `cells` cells a row and `rows` rows at the position, each cell holding "c"; in a
// cell of a table of its own when nested.
Table &tableAt(Document &doc, Position at, std::size_t cells, std::size_t rows, bool nested) {
  if (nested) {
    doc.insertText(at, u"o1|o2\r");
    const Table &outer = doc.convertTextToTable({at, at + 1}, u'|');
    at = doc.cellRange(outer, 0, 1).start;
    doc.insertText(at, u"Inner:\r");
    at += 7;
  }
  std::u16string text;
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t cell = 0; cell < cells; ++cell)
      text += cell + 1 < cells ? u"c|" : u"c\r";
  }
  doc.insertText(at, text);
  return doc.convertTextToTable({at, at + static_cast<Position>(text.size()) - 1}, u'|');
}

// A table row of random cells, in a table of its own or in another table's cell, filled before a
// report's waiting row, in a table of its own or in another table's cell: the filled copy leaves
// what pasting the row whole and typing each value over its span leaves, or refuses untouched.
TEST(FilledCopy, RandomTableRowsAreFilledAsPastingTheRowAndTypingOrRefusedUntouched) {
  Draw draw(97);
  int filled = 0;
  int nestedFilled = 0;
  for (int round = 0; round < 300; ++round) {
    const std::size_t cells = 1 + static_cast<std::size_t>(draw.pick(3));
    const bool nestedSource = draw.pick(2) == 0;
    const bool nestedReport = draw.pick(2) == 0;
    Document doc;
    doc.insertText(0, u"Before\rAfter");
    const std::size_t rows = 1 + static_cast<std::size_t>(draw.pick(2));
    Table &table = tableAt(doc, 7, cells, rows, nestedSource);
    const std::size_t regionRow = rows - 1;
    std::vector<Span> spans;
    for (std::size_t cell = 0; cell < cells; ++cell) {
      auto at = [&] { return doc.cellRange(table, regionRow, cell).end - 1; };
      if (cell == 0)
        doc.addComment({at(), at()}, u"cmd", u"REPEAT");
      for (int item = draw.pick(5); item > 0; --item) {
        switch (draw.pick(4)) {
        case 0:
          doc.insertText(at(), draw.letters(3, u"ab \r"));
          break;
        case 1: {
          // A comment whose scope touches a value's end would take in the value typed into
          // the expected report, where the generator pastes the comment after the value.
          if (!spans.empty() && spans.back().end == at())
            doc.insertText(at(), u"aa");
          const Position end = at();
          const bool overLast =
              end > doc.cellRange(table, regionRow, cell).start && draw.pick(2) == 0;
          doc.addComment({overLast ? end - 1 : end, end}, u"cmd", u"NOTE");
          break;
        }
        default: {
          const Position start = at();
          doc.addComment({start, start}, u"cmd", u"DISPLAY");
          const std::u16string old = draw.letters(3, u"\rxy");
          doc.insertText(at(), old);
          doc.addComment({at(), at()}, u"cmd", u"ENDDISP");
          const std::size_t first = old.find_first_not_of(u'\r');
          const Position placeholder =
              first == std::u16string::npos ? 2 : static_cast<Position>(first) + 2;
          spans.push_back({start, at(), start + placeholder - 1, draw.letters(3, u"pq")});
        }
        }
      }
    }
    const TextRange row = doc.rowRange(table, regionRow);
    if (draw.pick(2) == 0) {
      CharFormatChange bold;
      bold.bold = true;
      const Position from = row.start + draw.pick(static_cast<int>(row.end - row.start));
      doc.setCharFormat({from, from + 1}, bold);
    }
    // The report: its table's first row, then the row waiting for the next object.
    auto report = [&](Document &into) {
      into.insertText(0, u"Head\rTail");
      const Table &target = tableAt(into, 5, cells, 2, nestedReport);
      return into.rowRange(target, 1).start;
    };
    Document written;
    const Position waiting = report(written);
    const std::string before = described(written);
    SCOPED_TRACE("round " + std::to_string(round));
    if (written.insertFilledFrom(doc, waiting, row, spans)) {
      ++filled;
      nestedFilled += nestedSource && nestedReport ? 1 : 0;
      Document expected;
      const Position at = report(expected);
      expected.insertFragmentFrom(doc, at, doc.copyWithOwnFormats(row));
      for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        const Position typedAt = at + span->formatAt + 1 - row.start;
        expected.insertText(typedAt, span->text);
        const auto typed = static_cast<Position>(span->text.size());
        expected.deleteRange({typedAt + typed, at + span->end - row.start + typed});
        expected.deleteRange({at + span->start - row.start, typedAt});
      }
      ASSERT_EQ(described(written), described(expected));
      ASSERT_EQ(brokenInvariant(written), "");
      ASSERT_EQ(written.tables().size(), 1u);
    } else {
      ASSERT_EQ(described(written), before);
    }
  }
  // Most rows can be filled, rows of tables in cells into tables in cells among them.
  EXPECT_GT(filled, 150);
  EXPECT_GT(nestedFilled, 30);
}

TEST(FilledCopy, RandomRegionsAreFilledAsPieceByPieceOrRefusedUntouched) {
  Draw draw(68);
  int filled = 0;
  for (int round = 0; round < 500; ++round) {
    Template t;
    t.spans.clear();
    t.doc.deleteRange(t.region);
    t.region.end = t.region.start;
    Document &doc = t.doc;
    auto at = [&] { return t.region.end; };
    auto insert = [&](std::u16string_view text) {
      doc.insertText(at(), text);
      t.region.end += static_cast<Position>(text.size());
    };
    auto comment = [&](Position scopeStart, std::u16string_view initials) {
      doc.addComment({scopeStart, at()}, u"cmd", initials);
      ++t.region.end;
    };
    for (int item = draw.pick(8); item >= 0; --item) {
      switch (draw.pick(4)) {
      case 0:
        insert(draw.letters(4, u"ab \r"));
        break;
      case 1:
        comment(at() > t.region.start && draw.pick(2) == 0 ? at() - 1 : at(), u"NOTE");
        break;
      default: {
        const Position start = at();
        comment(start, u"DISPLAY");
        const std::u16string old = draw.letters(3, u"\rxy");
        insert(old);
        comment(at(), u"ENDDISP");
        const std::size_t first = old.find_first_not_of(u'\r');
        const Position placeholder =
            first == std::u16string::npos ? 2 : static_cast<Position>(first) + 2;
        t.spans.push_back({start, at(), start + placeholder - 1, draw.letters(3, u"pq")});
      }
      }
    }
    if (draw.pick(4) == 0) {
      // A table at the region's end, with a table in its first cell half the time.
      const Position start = at() + 1;
      insert(u"\rc1|c2\r");
      Table &table = doc.convertTextToTable({start, start + 1}, u'|');
      if (draw.pick(2) == 0) {
        const Position cell = doc.cellRange(table, 0, 0).start;
        doc.insertText(cell, u"n1|n2\r");
        doc.convertTextToTable({cell, cell + 1}, u'|');
      }
      t.region.end = doc.tableRange(table).end;
    }
    if (at() > t.region.start && draw.pick(2) == 0) {
      CharFormatChange bold;
      bold.bold = true;
      const Position from = t.region.start + draw.pick(static_cast<int>(at() - t.region.start));
      doc.setCharFormat({from, from + 1}, bold);
    }
    const bool inCell = draw.pick(4) == 0;
    Report report(inCell);
    const std::string before = described(report.doc);
    if (report.doc.insertFilledFrom(doc, report.at, t.region, t.spans)) {
      ++filled;
      Report expected(inCell);
      pieceByPiece(expected.doc, expected.at, doc, t.region, t.spans);
      ASSERT_EQ(described(report.doc), described(expected.doc)) << "round " << round;
      ASSERT_EQ(brokenInvariant(report.doc), "") << "round " << round;
    } else {
      ASSERT_EQ(described(report.doc), before) << "round " << round;
    }
  }
  // Most regions can be filled; a test that refused them all would prove nothing.
  EXPECT_GT(filled, 200);
}

} // namespace
