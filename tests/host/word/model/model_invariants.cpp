/*
 * Scans the raw text of a document's main story and compares the special characters found there
 * with what the document's queries answer about comments, fields, pictures and tables.
 * brokenInvariant takes the text once, hands it to a Checker and runs the checks in a chain that
 * stops at the first failure, whose message it returns. The document must not change while a
 * Checker is in use, since the text is a copy and the queries are live.
 */
#include "host/word/model/model_invariants.h"

#include <functional>
#include <sstream>
#include <vector>

namespace word_test {

using namespace host::word;

std::string visible(const std::u16string &text) {
  std::string out;
  for (char16_t c : text) {
    if (c == u'\r')
      out += '|';
    else if (c < 32 || c > 126)
      out += "{" + std::to_string(static_cast<int>(c)) + "}";
    else
      out += static_cast<char>(c);
  }
  return out;
}

std::u16string u16(const std::string &ascii) { return std::u16string(ascii.begin(), ascii.end()); }

namespace {

struct Checker {
  const Document &doc;
  std::u16string text;
  std::ostringstream problem;

  // Returns false so that a check can report and leave in one statement. A message already
  // recorded is kept, so the first one wins.
  bool fail(const std::string &what) {
    if (problem.str().empty())
      problem << what;
    return false;
  }

  bool story() {
    if (text.empty() || text.back() != wch::ParagraphMark)
      return fail("main story does not end with a paragraph mark");
    return true;
  }

  std::size_t countOf(char16_t c) const {
    std::size_t n = 0;
    for (char16_t x : text)
      n += x == c ? 1 : 0;
    return n;
  }

  bool comments() {
    if (countOf(wch::CommentMark) != doc.commentCount())
      return fail("comment marks and comments differ in number");
    // Starting at -1 lets a mark sit at position 0. Marks that strictly rise, together with equal
    // counts, give every comment mark exactly one comment.
    Position previous = -1;
    // Where the next entry of the comments story must begin. An entry is a comment mark, the text
    // and a paragraph mark: with the mark at 0, three characters of text occupy 1 to 3, the
    // closing mark is at 4 and the next entry begins at 5.
    Position entries = 0;
    for (std::size_t i = 1; i <= doc.commentCount(); ++i) {
      const Comment &c = doc.commentByIndex(i);
      Position mark = doc.commentMark(c);
      if (mark <= previous || text[mark] != wch::CommentMark)
        return fail("comment " + std::to_string(i) + " is out of mark order");
      if (doc.commentIndex(c) != i || doc.commentAt(mark) != &c)
        return fail("comment " + std::to_string(i) + " has the wrong Index");
      TextRange scope = doc.commentScope(c);
      if (scope.start < 0 || scope.start > scope.end || scope.end > doc.length())
        return fail("comment " + std::to_string(i) + " has a scope outside the story");
      TextRange t = doc.commentTextRange(c);
      if (t.start != entries + 1 ||
          doc.charAt(t.start - 1, StoryKind::Comments) != wch::CommentMark ||
          doc.charAt(t.end, StoryKind::Comments) != wch::ParagraphMark)
        return fail("comment " + std::to_string(i) + " has a misplaced text");
      entries = t.end + 1;
      previous = mark;
    }
    if (entries != doc.length(StoryKind::Comments))
      return fail("the comments story holds more than the comments");
    return true;
  }

  // Rebuilds the nesting from the field characters alone. A begin at 0, a begin at 1, an end at 2,
  // a separator at 3 and an end at 4 give an outer field 0, 3, 4 and an inner one without a
  // separator, whose parent is the outer.
  bool fields() {
    struct Scanned {
      Position begin, separator = -1, end = -1;
      int parent;
    };
    std::vector<Scanned> scanned;
    // Fields begun but not yet ended, innermost last, held as indices because scanned may move its
    // elements as it grows.
    std::vector<int> open;
    for (Position p = 0; p < static_cast<Position>(text.size()); ++p) {
      char16_t c = text[p];
      if (c == wch::FieldBegin) {
        scanned.push_back({p, -1, -1, open.empty() ? -1 : open.back()});
        open.push_back(static_cast<int>(scanned.size() - 1));
      } else if (c == wch::FieldSeparator) {
        if (open.empty() || scanned[open.back()].separator >= 0)
          return fail("a field separator outside a field at " + std::to_string(p));
        scanned[open.back()].separator = p;
      } else if (c == wch::FieldEnd) {
        if (open.empty())
          return fail("a field end without a begin at " + std::to_string(p));
        scanned[open.back()].end = p;
        open.pop_back();
      }
    }
    if (!open.empty())
      return fail("a field without an end");
    if (scanned.size() != doc.fieldCount())
      return fail("field characters and fields differ in number");
    for (std::size_t i = 0; i < scanned.size(); ++i) {
      const Field &f = doc.fieldByIndex(i + 1);
      FieldBounds b = doc.fieldBounds(f);
      if (b.begin != scanned[i].begin || b.separator != scanned[i].separator ||
          b.end != scanned[i].end)
        return fail("field " + std::to_string(i + 1) + " has the wrong bounds");
      // Scanned fields stand in order of their begins, the order fieldByIndex must follow counting
      // from 1. Parents are compared by address, so another field with equal content does not
      // pass.
      const Field *parent =
          scanned[i].parent < 0 ? nullptr : &doc.fieldByIndex(scanned[i].parent + 1);
      if (f.parent != parent)
        return fail("field " + std::to_string(i + 1) + " has the wrong parent");
    }
    return true;
  }

  bool pictures() {
    if (countOf(wch::Picture) != doc.pictureCount())
      return fail("picture characters and pictures differ in number");
    Position previous = -1;
    for (std::size_t i = 1; i <= doc.pictureCount(); ++i) {
      Position p = doc.picturePosition(doc.pictureByIndex(i));
      if (p <= previous || text[p] != wch::Picture)
        return fail("picture " + std::to_string(i) + " is misplaced");
      previous = p;
    }
    // Note references and object anchors share one total; only the number is compared, not which
    // object stands where.
    if (countOf(wch::NoteReference) + countOf(wch::ObjectAnchor) != doc.inlineObjectCount())
      return fail("kept objects and their characters differ in number");
    return true;
  }

  bool bookmarks() {
    for (const Bookmark *b : doc.bookmarks()) {
      TextRange r = doc.bookmarkRange(*b);
      // An empty range passes, even at the very end of the story.
      if (r.start < 0 || r.start > r.end || r.end > doc.length())
        return fail("bookmark outside the story");
    }
    for (const Revision *rev : doc.revisions()) {
      TextRange r = doc.revisionRange(*rev);
      if (r.start < 0 || r.start > r.end || r.end > doc.length())
        return fail("revision outside the story");
    }
    return true;
  }

  // Cell and row marks met by table, nested tables included. It is never reset, so tables can run
  // only once on a Checker.
  std::size_t marks = 0;

  // Cells must adjoin, and one row mark follows the last cell. For a{7}b{7}{7} at 0 the cells are
  // {0, 2} and {2, 4}, the row is {0, 5} and marks grows by 3.
  bool table(Table &t) {
    if (t.rowCount() == 0)
      return fail("a table without rows");
    TextRange whole = doc.tableRange(t);
    if (whole.start > 0 && text[whole.start - 1] != wch::ParagraphMark &&
        text[whole.start - 1] != wch::CellMark)
      return fail("a table that does not start a paragraph at " + std::to_string(whole.start));
    Position expected = whole.start;
    for (std::size_t r = 0; r < t.rowCount(); ++r) {
      TextRange row = doc.rowRange(t, r);
      if (row.start != expected || t.row(r).index() != r || &t.row(r).table() != &t)
        return fail("row " + std::to_string(r) + " is not where the previous one ends");
      if (t.row(r).cellCount() == 0)
        return fail("a row without cells");
      Position cellStart = row.start;
      for (std::size_t c = 0; c < t.row(r).cellCount(); ++c) {
        TextRange cell = doc.cellRange(t, r, c);
        if (cell.start != cellStart || cell.end <= cell.start ||
            text[cell.end - 1] != wch::CellMark)
          return fail("cell " + std::to_string(r) + "," + std::to_string(c) + " is misplaced");
        auto at = doc.cellAt(cell.end - 1);
        if (!at || at->table != &t || at->row != r || at->cell != static_cast<int>(c))
          return fail("the cell at a cell mark is not that cell");
        cellStart = cell.end;
        ++marks;
      }
      if (row.end != cellStart + 1 || text[row.end - 1] != wch::CellMark)
        return fail("row " + std::to_string(r) + " does not end right after its last cell");
      auto at = doc.cellAt(row.end - 1);
      if (!at || at->table != &t || at->row != r || at->cell != -1)
        return fail("the row mark is not found as the row's end");
      ++marks;
      expected = row.end;
    }
    for (Table *nested : doc.nestedTables(t)) {
      TextRange inner = doc.tableRange(*nested);
      TextRange outer = doc.cellRange(t, nested->parentRow->index(),
                                      static_cast<std::size_t>(nested->parentCell));
      // The end is compared strictly because the outer cell's own mark is the last character of
      // its range and cannot belong to the nested table.
      if (inner.start < outer.start || inner.end >= outer.end)
        return fail("a nested table outside its cell");
      if (!table(*nested))
        return false;
    }
    return true;
  }

  bool tables() {
    Position previousEnd = 0;
    for (Table *t : doc.tables()) {
      if (doc.tableRange(*t).start < previousEnd)
        return fail("tables overlap");
      if (!table(*t))
        return false;
      previousEnd = doc.tableRange(*t).end;
    }
    // Equality here shows that no cell mark lies outside the tables just walked.
    if (marks != countOf(wch::CellMark))
      return fail("cell and row marks and table cells differ in number");
    return true;
  }
};

} // namespace

std::string brokenInvariant(const Document &document) {
  Checker check{document, document.rawText({0, document.length()}), {}};
  check.story() && check.comments() && check.fields() && check.pictures() && check.bookmarks() &&
      check.tables();
  return check.problem.str();
}

} // namespace word_test
