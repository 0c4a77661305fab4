// Thousands of random edits with a fixed seed; after each, every invariant of the model holds
// and the edit did what it says to the text.
#include "host/word/model/document.h"
#include "host/word/model/model_invariants.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace host::word;
using word_test::brokenInvariant;
using word_test::visible;

// One generator picks the operations and their arguments, so a seed repeats its run in the same
// build. Adding or reordering draws changes the edits that follow.
class RandomEditor {
public:
  explicit RandomEditor(unsigned seed) : rng_(seed) {}

  // Applies one random edit; returns its name, or "FAIL: " and what it did wrong.
  std::string step(Document &doc, Document &other) {
    Position len = doc.length();
    // Both ends are inclusive. Inserting, deleting and copying have two numbers each and so come
    // up twice as often; 18 falls to default, which wraps a range in a field.
    int op = pick(0, 18);
    Position p = pick(0, len - 1);
    // p is an existing character, as the story keeps at least its last paragraph mark. About one
    // range in ten may reach 400 characters, the others 12; q may equal p, giving an empty range.
    Position q = std::min<Position>(len, p + (pick(0, 9) == 0 ? pick(0, 400) : pick(0, 12)));
    try {
      switch (op) {
      case 0:
      case 1: {
        std::u16string text = randomText();
        std::u16string before = doc.rawText({0, len});
        doc.insertText(p, text);
        // The whole story is compared, so a change far from p is caught too.
        std::u16string expected = before.substr(0, p) + text + before.substr(p);
        if (doc.rawText({0, doc.length()}) != expected)
          return "FAIL: insertText changed more than it inserted";
        return "insertText";
      }
      case 2:
      case 3:
        doc.deleteRange({p, q});
        return "deleteRange";
      case 4:
        doc.addComment({p, q}, randomText(), u"REPEAT");
        return "addComment";
      case 5:
        if (doc.commentCount() > 0)
          doc.deleteComment(doc.commentByIndex(pick(1, doc.commentCount())));
        return "deleteComment";
      case 6:
        if (doc.commentCount() > 0)
          doc.setCommentText(doc.commentByIndex(pick(1, doc.commentCount())), randomText());
        return "setCommentText";
      case 7:
        doc.insertField(p, u"COMMENTS", randomText());
        return "insertField";
      case 8:
        if (doc.fieldCount() > 0) {
          const Field &f = doc.fieldByIndex(pick(1, doc.fieldCount()));
          if (pick(0, 1))
            doc.setFieldResult(f, randomText());
          else
            doc.deleteField(f);
        }
        return "field edit";
      case 9:
        // Only six names are possible, ba to bf, so names soon repeat.
        doc.addBookmark(u"b" + std::u16string(1, static_cast<char16_t>(u'a' + pick(0, 5))), {p, q});
        return "addBookmark";
      case 10:
        if (pick(0, 3) == 0)
          doc.insertInlineObject(p, wch::ObjectAnchor, "kept");
        else
          doc.insertPicture(p, PictureData{});
        return "insertPicture";
      case 11:
        doc.convertTextToTable({p, q}, u',');
        return "convertTextToTable";
      case 12: {
        auto tables = doc.tables();
        if (!tables.empty())
          doc.convertTableToText(*tables[pick(0, tables.size() - 1)], u';');
        return "convertTableToText";
      }
      case 13: {
        auto at = doc.cellAt(p);
        if (at && pick(0, 1))
          doc.insertRowAbove(*at->table, at->row);
        else if (at)
          doc.deleteRows(*at->table, at->row, 1);
        return "row edit";
      }
      case 14:
      case 15: {
        Fragment f = doc.copy({p, q});
        // About one copy in four goes to other, which no other operation edits. The position is
        // drawn from the target's own length.
        Document &target = pick(0, 3) == 0 ? other : doc;
        Position at = pick(0, target.length() - 1);
        TextRange placed = target.insertFragment(at, f);
        if (target.rawText(placed) != f.text)
          return "FAIL: insertFragment placed other text than it copied";
        return "copy and insert";
      }
      case 16: {
        CharFormatChange change;
        change.hidden = pick(0, 1) == 1;
        doc.setCharFormat({p, q}, change);
      }
        return "setCharFormat";
      case 17: {
        auto at = doc.cellAt(p);
        if (at) {
          Fragment row = doc.copy(doc.rowRange(*at->table, at->row));
          std::size_t rows = at->table->rowCount();
          // A table of 3 rows gives 0 to 3, where 3 stands for the table's end, after its last
          // row; rowRange is asked only for rows that exist.
          std::size_t target = pick(0, rows);
          doc.insertFragment(target == at->table->rowCount()
                                 ? doc.tableRange(*at->table).end
                                 : doc.rowRange(*at->table, target).start,
                             row);
          if (at->table->rowCount() != rows + 1)
            return "FAIL: a copied row did not join the table at a row boundary";
        }
        return "copy a row to a row boundary";
      }
      default:
        doc.wrapInField({p, q}, u"HYPERLINK \"x\"");
        return "wrapInField";
      }
    } catch (const ModelError &) {
      // Refusing an edit is allowed, but the test still checks the invariants afterwards, so a
      // refused edit must leave both documents sound.
      return "refused";
    }
  }

private:
  std::mt19937 rng_;

  Position pick(Position low, Position high) {
    // With high below low the result is low, which keeps the distribution's bounds valid.
    return std::uniform_int_distribution<Position>(low, std::max(low, high))(rng_);
  }

  // Seven characters, indexed 0 to 6, leave out the terminating zero. The comma is the separator
  // convertTextToTable is given.
  std::u16string randomText() {
    // A character above U+00FF makes a story's chunk two bytes a character.
    static const char16_t alphabet[] = u"a\u20acc ,\r\t";
    std::u16string text;
    // Now and then a long text, so that the story's chunks split and join.
    for (Position n = pick(0, 19) == 0 ? pick(100, 900) : pick(0, 6); n > 0; --n)
      text += alphabet[pick(0, 6)];
    return text;
  }
};

TEST(RandomEdits, EveryInvariantHoldsAfterEachOfThousandsOfEdits) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    Document doc;
    Document other;
    RandomEditor editor(seed);
    // A range the document keeps adjusting through the edits; it must lie inside the story after
    // each one.
    TrackedRangeId selection = doc.trackRange(StoryKind::Main, {0, 0});
    for (int i = 0; i < 1500; ++i) {
      std::string edit = editor.step(doc, other);
      // Only a name that begins with FAIL stops the test; "refused" passes.
      ASSERT_NE(edit.rfind("FAIL", 0), 0u) << "seed " << seed << " step " << i << ": " << edit;
      std::string problem = brokenInvariant(doc);
      ASSERT_EQ(problem, "") << "seed " << seed << " step " << i << " after " << edit << ": "
                             << visible(doc.rawText({0, doc.length()}));
      ASSERT_EQ(brokenInvariant(other), "") << "seed " << seed << " step " << i;
      TextRange tracked = doc.trackedRange(selection);
      ASSERT_TRUE(tracked.start >= 0 && tracked.start <= tracked.end &&
                  tracked.end <= doc.length());
      // Setting the range anew now and then keeps it from staying collapsed after deletions: a
      // story of 60 characters gives {20, 30}.
      if (i % 100 == 0)
        doc.setTrackedRange(selection, {doc.length() / 3, doc.length() / 2});
    }
  }
}

} // namespace
