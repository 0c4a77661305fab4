// The history of a person's edits: typing joined into one step until the insertion point moves,
// another kind of edit or a paragraph mark comes; Undo and Redo giving back the document with
// its comments, fields and bookmarks where they were, also in the document opened again; a new
// edit or a change outside the steps dropping Redo; properties of tables and pictures changed in
// place, as a step of their own and outside the steps; and the bounds by count and by memory,
// each just below and above.
#include "host/word/model/edit_history.h"
#include "host/word/model/model_invariants.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace host::word;
using word_test::brokenInvariant;
using word_test::visible;

std::string storyText(const Document &doc) { return visible(doc.rawText({0, doc.length()})); }

// A person's editor in miniature: each edit bracketed as the host brackets it, with the
// insertion point it leaves.
struct Editor {
  Document doc;
  EditHistory history;
  TextRange caret{0, 0};

  explicit Editor(std::size_t mostBytes = EditHistory::kMostBytes) : history(mostBytes) {}

  void edit(const std::u16string &name, bool joins, const std::function<void()> &change) {
    history.begin(doc, caret, name, joins);
    change();
    history.end(doc, caret);
  }
  void type(std::u16string_view text) {
    edit(u"Typing", text.find(u'\r') == std::u16string_view::npos, [&] {
      if (caret.end > caret.start)
        (void)doc.deleteRange(caret);
      doc.insertText(caret.start, text);
      caret.start = caret.end = caret.start + static_cast<Position>(text.size());
    });
  }
  void backspace() {
    edit(u"Delete", true, [&] {
      (void)doc.deleteRange({caret.start - 1, caret.start});
      caret.start = caret.end = caret.start - 1;
    });
  }
  void undo() {
    if (const auto shown = history.undo(doc))
      caret = *shown;
  }
  void redo() {
    if (const auto shown = history.redo(doc))
      caret = *shown;
  }
};

TEST(EditHistory, TypedCharactersAreOneStepUntilTheCaretMovesOrAnotherEditComes) {
  struct Case {
    const char *what;
    std::function<void(Editor &)> edits;
    std::size_t steps;
    const char *afterOneUndo;
  };
  const Case cases[] = {
      {"a word typed", [](Editor &e) { e.type(u"a"), e.type(u"b"), e.type(u"c"); }, 1, "|"},
      {"the caret moved between",
       [](Editor &e) {
         e.type(u"ab");
         e.caret = {0, 0};
         e.type(u"x");
       },
       2, "ab|"},
      {"a deletion between",
       [](Editor &e) {
         e.type(u"ab");
         e.backspace();
         e.type(u"c");
       },
       3, "a|"},
      {"deletions in a row", [](Editor &e) { e.type(u"abc"), e.backspace(), e.backspace(); }, 2,
       "abc|"},
      {"a paragraph mark",
       [](Editor &e) {
         e.type(u"ab");
         e.type(u"\r");
         e.type(u"c");
       },
       3, "ab||"},
      {"a selection typed over",
       [](Editor &e) {
         e.type(u"ab");
         e.caret = {0, 2};
         e.type(u"c");
       },
       2, "ab|"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Editor e;
    c.edits(e);
    EXPECT_EQ(e.history.undoSteps(), c.steps);
    e.undo();
    EXPECT_EQ(storyText(e.doc), c.afterOneUndo);
    EXPECT_EQ(brokenInvariant(e.doc), "");
  }
}

TEST(EditHistory, UndoGivesBackCommentsFieldsAndBookmarksAndRedoTheEdit) {
  Editor e;
  e.doc.insertText(0, u"AB CD EF\rp,q\rtail");
  e.doc.convertTextToTable({9, 10}, u',');
  e.doc.addComment({0, 2}, u"first", u"REPEAT", u"Ann", 45000.5);
  e.doc.addComment({7, 9}, u"second\rtwo lines", u"ENDREP");
  e.doc.insertField(6, u"SEQ x", u"1");
  e.doc.addBookmark(u"mark", {4, 6});
  e.doc.addBookmark(u"end", {e.doc.length() - 1, e.doc.length() - 1});
  const std::string original = storyText(e.doc);
  const TextRange scope = e.doc.commentScope(e.doc.commentByIndex(2));

  // Select All, then one typed character.
  e.caret = {0, e.doc.length()};
  e.type(u"x");
  ASSERT_EQ(storyText(e.doc), "x|");
  ASSERT_EQ(e.doc.commentCount(), 0u);
  EXPECT_EQ(e.history.undoName(), u"Typing");

  e.undo();
  EXPECT_EQ(storyText(e.doc), original);
  EXPECT_EQ(e.caret.start, 0);
  EXPECT_EQ(e.caret.end, e.doc.length());
  ASSERT_EQ(e.doc.commentCount(), 2u);
  EXPECT_EQ(e.doc.commentByIndex(1).initials, u"REPEAT");
  EXPECT_EQ(e.doc.commentText(e.doc.commentByIndex(2)), u"second\rtwo lines");
  EXPECT_EQ(e.doc.commentScope(e.doc.commentByIndex(2)).start, scope.start);
  EXPECT_EQ(e.doc.commentScope(e.doc.commentByIndex(2)).end, scope.end);
  EXPECT_EQ(e.doc.fieldCount(), 1u);
  EXPECT_EQ(e.doc.tables().size(), 1u);
  ASSERT_NE(e.doc.bookmark(u"mark"), nullptr);
  EXPECT_EQ(e.doc.bookmarkRange(*e.doc.bookmark(u"mark")).start, 4);
  ASSERT_NE(e.doc.bookmark(u"end"), nullptr);
  EXPECT_EQ(brokenInvariant(e.doc), "");
  EXPECT_FALSE(e.history.canUndo());
  EXPECT_EQ(e.history.redoName(), u"Typing");

  e.redo();
  EXPECT_EQ(storyText(e.doc), "x|");
  EXPECT_EQ(e.caret.start, 1);
  e.undo();
  EXPECT_EQ(storyText(e.doc), original);
}

TEST(EditHistory, ANewEditDropsRedoAndAnEditThatChangesNothingIsNoStep) {
  Editor e;
  e.type(u"one");
  e.caret = {0, 0};
  e.type(u"two");
  e.undo();
  ASSERT_TRUE(e.history.canRedo());
  e.edit(u"Nothing", false, [] {});
  EXPECT_TRUE(e.history.canRedo()) << "an edit that changed nothing keeps Redo";
  EXPECT_EQ(e.history.undoSteps(), 1u);
  e.type(u"three");
  EXPECT_FALSE(e.history.canRedo());
  EXPECT_EQ(storyText(e.doc), "threeone|");
  e.undo();
  e.undo();
  EXPECT_EQ(storyText(e.doc), "|");
  EXPECT_FALSE(e.history.canUndo());
}

// A change made outside every step (a view the host shows, a program's edit): Redo no longer
// puts a copy back over it, and the next step is one of its own.
TEST(EditHistory, AChangeOutsideItsStepsLeavesNothingToRedo) {
  Editor e;
  e.type(u"ab");
  e.undo();
  ASSERT_TRUE(e.history.canRedo());
  e.doc.insertText(0, u"Z");
  e.redo();
  EXPECT_EQ(storyText(e.doc), "Z|");
  EXPECT_FALSE(e.history.canRedo());
  EXPECT_EQ(e.history.undoSteps(), 0u);
}

// A window's action is one step that may look at the document while it is open: a view shown
// while its prompt waits, labels taken out and put back for a save. What the step wrote before
// the look is still the step's, taken back and brought again with the rest.
TEST(EditHistory, ALookAtTheDocumentInsideAnOpenStepLeavesItsChangesToTheStep) {
  const std::pair<const char *, std::function<void(Editor &)>> looks[] = {
      {"a view shown", [](Editor &e) { e.history.notice(e.doc); }},
      {"labels put back", [](Editor &e) { e.history.takeAsSeen(e.doc); }},
  };
  for (const auto &[what, look] : looks) {
    SCOPED_TRACE(what);
    Editor e;
    e.type(u"Files, last first:");
    e.type(u"\r");
    const std::string before = storyText(e.doc);
    e.edit(u"Use entry", false, [&] {
      e.doc.insertText(0, u"\r");
      e.doc.addComment({0, 0}, u"OPEN FileSys", u"OPEN");
      look(e);
      e.doc.setCommentText(e.doc.commentByIndex(1), u"OPEN FileSys PROMPT");
      e.caret = {2, 2};
    });
    const std::string after = storyText(e.doc);
    ASSERT_EQ(e.history.undoName(), u"Use entry");
    e.undo();
    EXPECT_EQ(storyText(e.doc), before);
    EXPECT_EQ(e.doc.commentCount(), 0u);
    EXPECT_EQ(e.history.undoName(), u"Typing");
    e.redo();
    EXPECT_EQ(storyText(e.doc), after);
    ASSERT_EQ(e.doc.commentCount(), 1u);
    EXPECT_EQ(e.doc.commentText(e.doc.commentByIndex(1)), u"OPEN FileSys PROMPT");
    e.undo();
    e.undo();
    EXPECT_EQ(storyText(e.doc), "Files, last first:|");
    EXPECT_EQ(brokenInvariant(e.doc), "");
  }
}

// A host looks at a document as it opens it, so that the first keystroke finds the history's
// copy made: what changes before that keystroke outside every step (labels a program adds) is
// no step, and stays through the keystroke's Undo.
TEST(EditHistory, ALookAtOpeningKeepsWhatChangesBeforeTheFirstStep) {
  Editor e;
  e.doc.insertText(0, u"Opened\rtext");
  e.history.takeAsSeen(e.doc);
  EXPECT_EQ(e.history.bytes(), 0u);
  e.doc.insertText(7, u"label ");
  e.doc.addComment({0, 6}, u"OPEN", u"OPEN");
  const std::string labelled = storyText(e.doc);
  e.caret = {2, 2};
  e.type(u"x");
  const std::string typed = storyText(e.doc);
  e.undo();
  EXPECT_EQ(storyText(e.doc), labelled);
  EXPECT_EQ(e.doc.commentCount(), 1u);
  EXPECT_FALSE(e.history.canUndo());
  e.redo();
  EXPECT_EQ(storyText(e.doc), typed);
  EXPECT_EQ(brokenInvariant(e.doc), "");
}

// A view's edits (labels written beside the text, then taken out) are no step: the steps keep
// their places around them, Redo stays, and a step whose stretch held a label gives that stretch
// back as the step took it.
TEST(EditHistory, AViewsEditsAreNoStepAndTheStepsKeepTheirPlaces) {
  Editor e;
  e.doc.insertText(0, u"one\rtwo\rthree");
  e.history.takeAsSeen(e.doc);
  e.type(u"A");
  e.caret = {9, 9};
  e.type(u"C");
  e.undo();
  ASSERT_EQ(storyText(e.doc), "Aone|two|three|");
  const auto viewEdits = [&](const std::function<void()> &change,
                             const std::vector<EditHistory::ViewEdit> &edits) {
    const std::size_t undoSteps = e.history.undoSteps();
    const std::size_t redoSteps = e.history.redoSteps();
    e.history.notice(e.doc);
    change();
    e.history.takeViewEdits(e.doc, edits);
    EXPECT_EQ(e.history.undoSteps(), undoSteps);
    EXPECT_EQ(e.history.redoSteps(), redoSteps);
  };
  viewEdits(
      [&] {
        e.doc.insertText(5, u"[L]");
        e.doc.insertText(2, u"[L]");
      },
      {{2, 0, 3}, {5, 0, 3}});
  e.redo();
  EXPECT_EQ(storyText(e.doc), "Ao[L]ne|[L]two|Cthree|");
  e.undo();
  e.undo();
  EXPECT_EQ(storyText(e.doc), "one|[L]two|three|");
  e.redo();
  e.redo();
  EXPECT_EQ(storyText(e.doc), "Ao[L]ne|[L]two|Cthree|");

  viewEdits(
      [&] {
        (void)e.doc.deleteRange({8, 11});
        (void)e.doc.deleteRange({2, 5});
      },
      {{2, 3, 0}, {8, 3, 0}});
  e.undo();
  EXPECT_EQ(storyText(e.doc), "Aone|two|three|");
  e.undo();
  EXPECT_EQ(storyText(e.doc), "one|two|three|");
  EXPECT_FALSE(e.history.canUndo());
  e.redo();
  e.redo();
  EXPECT_EQ(storyText(e.doc), "Aone|two|Cthree|");
  EXPECT_EQ(brokenInvariant(e.doc), "");
}

// The steps carried to the same document opened again from its file take it back and forth
// there: their copies carry their own formats.
TEST(EditHistory, StepsCarriedToTheDocumentOpenedAgainWalkThere) {
  Editor e;
  e.type(u"ab");
  e.caret = {0, 0};
  e.type(u"c");
  Document reopened;
  reopened.insertText(0, u"cab");
  EditHistory carried = std::move(e.history);
  carried.takeAsSeen(reopened);
  ASSERT_TRUE(carried.undo(reopened));
  EXPECT_EQ(storyText(reopened), "ab|");
  ASSERT_TRUE(carried.undo(reopened));
  EXPECT_EQ(storyText(reopened), "|");
  ASSERT_TRUE(carried.redo(reopened));
  ASSERT_TRUE(carried.redo(reopened));
  EXPECT_EQ(storyText(reopened), "cab|");
  EXPECT_EQ(brokenInvariant(reopened), "");
}

// Separate typing steps, the caret moved back to the start before each.
void typeSteps(Editor &e, int count) {
  for (int i = 0; i < count; ++i) {
    e.caret = {0, 0};
    e.type(u"x");
  }
}

TEST(EditHistory, KeepsTheLastHundredSteps) {
  for (const int count : {100, 101}) {
    SCOPED_TRACE(count);
    Editor e;
    typeSteps(e, count);
    EXPECT_EQ(e.history.undoSteps(), 100u);
    while (e.history.canUndo())
      e.undo();
    EXPECT_EQ(e.doc.length() - 1, count - 100) << "the oldest step is the one that went";
  }
}

// Steps of the same size: the first character selected and typed over each time.
void replaceSteps(Editor &e, int count) {
  for (int i = 0; i < count; ++i) {
    e.caret = {0, 1};
    e.type(u"x");
  }
}

TEST(EditHistory, KeepsTheStepsItsMemoryHolds) {
  // What two steps over this document hold, measured: a bound of that keeps two, one byte less
  // keeps one.
  Editor measure;
  measure.doc.insertText(0, std::u16string(1000, u'a'));
  replaceSteps(measure, 2);
  const std::size_t two = measure.history.bytes();
  ASSERT_GT(two, 4000u) << "each step holds a copy of the 1000 characters";
  for (const auto &[bound, kept] : {std::pair{two, 2u}, std::pair{two - 1, 1u}}) {
    Editor e(bound);
    e.doc.insertText(0, std::u16string(1000, u'a'));
    replaceSteps(e, 3);
    EXPECT_EQ(e.history.undoSteps(), kept) << bound;
    EXPECT_LE(e.history.bytes(), bound);
  }
  // A step larger than the whole bound is not kept at all.
  Editor tiny(16);
  tiny.type(u"x");
  EXPECT_FALSE(tiny.history.canUndo());
  EXPECT_EQ(tiny.history.bytes(), 0u);
}

// All a step may change, in a form two states of one document compare by: the text with each
// character's format ids, the comments, fields, bookmarks and tables.
std::string fingerprint(const Document &doc) {
  std::string out = storyText(doc) + "\n";
  for (const StyledRun &run : doc.runs({0, doc.length()}))
    out += std::to_string(run.length) + ":" + std::to_string(run.style.charFormat) + "/" +
           std::to_string(run.style.paraFormat) + " ";
  for (std::size_t i = 1; i <= doc.commentCount(); ++i) {
    const Comment &c = doc.commentByIndex(i);
    const TextRange scope = doc.commentScope(c);
    out += "\ncomment " + std::to_string(doc.commentMark(c)) + " [" + std::to_string(scope.start) +
           "," + std::to_string(scope.end) + "] " + visible(doc.commentText(c)) + " " +
           visible(c.initials);
  }
  for (std::size_t i = 1; i <= doc.fieldCount(); ++i) {
    const FieldBounds b = doc.fieldBounds(doc.fieldByIndex(i));
    out += "\nfield " + std::to_string(b.begin) + " " + std::to_string(b.separator) + " " +
           std::to_string(b.end);
  }
  for (const Bookmark *bookmark : doc.bookmarks()) {
    const TextRange r = doc.bookmarkRange(*bookmark);
    out += "\nbookmark " + visible(bookmark->name) + " [" + std::to_string(r.start) + "," +
           std::to_string(r.end) + "]";
  }
  for (const Table *table : doc.tables()) {
    const TextRange r = doc.tableRange(*table);
    out += "\ntable [" + std::to_string(r.start) + "," + std::to_string(r.end) + "]";
  }
  return out;
}

// Paragraphs 0-4 with what reaches into them from everywhere: a comment on an empty scope at the
// start of paragraph 1 (as a report's records have), one over a word of paragraph 2, one from
// paragraph 0 to paragraph 3 with its mark there, a field in paragraph 2, and bookmarks around,
// across, on and at the edges of paragraphs.
void fillDocument(Document &doc) {
  doc.insertText(0, u"Alpha one.\rBravo two.\rCharlie three.\rDelta four.\rEcho five.");
  auto start = [&](std::size_t paragraph) { return doc.paragraphByIndex(paragraph + 1).start; };
  doc.addComment({start(1), start(1)}, u"record", u"REPEAT");
  doc.addComment({start(2), start(2) + 7}, u"word", u"DISPLAY");
  doc.addComment({6, start(3) + 5}, u"region", u"LIMIT");
  doc.insertField(start(2) + 8, u"SEQ x", u"1");
  doc.addBookmark(u"around", {start(1), start(4)});
  doc.addBookmark(u"across", {start(1) + 3, start(2) + 3});
  doc.addBookmark(u"on", {start(2), start(3)});
  doc.addBookmark(u"atStart", {start(3), start(3)});
  doc.addBookmark(u"atEnd", {doc.length() - 1, doc.length() - 1});
}

TEST(EditHistory, UndoAndRedoGiveBackEachEditExactly) {
  struct Case {
    const char *what;
    std::function<void(Editor &)> edits;
  };
  auto at = [](Editor &e, std::size_t paragraph, Position offset) {
    const Position p = e.doc.paragraphByIndex(paragraph + 1).start + offset;
    e.caret = {p, p};
  };
  const Case cases[] = {
      {"a character typed into each paragraph",
       [&](Editor &e) {
         for (std::size_t paragraph = 0; paragraph < 5; ++paragraph) {
           at(e, paragraph, 2);
           e.type(u"x");
         }
       }},
      {"a word typed at a paragraph's start, where an empty scope is",
       [&](Editor &e) {
         at(e, 1, 0);
         e.type(u"N"), e.type(u"e"), e.type(u"w");
       }},
      {"typing at the story's end",
       [&](Editor &e) {
         e.caret = {e.doc.length() - 1, e.doc.length() - 1};
         e.type(u"!"), e.type(u"?");
       }},
      {"deletions in a row across a paragraph mark",
       [&](Editor &e) {
         at(e, 3, 2);
         for (int i = 0; i < 5; ++i)
           e.backspace();
       }},
      {"a paragraph mark typed",
       [&](Editor &e) {
         at(e, 2, 4);
         e.type(u"\r");
       }},
      {"a selection across comments, the field and bookmarks typed over",
       [&](Editor &e) {
         const Position from = e.doc.paragraphByIndex(2).start + 2;
         e.caret = {from, e.doc.paragraphByIndex(4).start + 1};
         e.type(u"z");
       }},
      {"a comment's text, its scope and its initials",
       [&](Editor &e) {
         e.edit(u"Comment", false, [&] {
           const Comment &region = e.doc.commentByIndex(3);
           e.doc.setCommentText(region, u"changed");
           e.doc.setCommentInitials(region, u"ENDREP");
           e.doc.setCommentScope(e.doc.commentByIndex(1), {2, 4});
         });
       }},
      {"a comment added and the field deleted",
       [&](Editor &e) {
         e.edit(u"Command", false, [&] {
           const TextRange last = e.doc.paragraphByIndex(5);
           (void)e.doc.addComment({last.start, last.end - 1}, u"new", u"OPEN");
           e.doc.deleteField(e.doc.fieldByIndex(1));
         });
       }},
      {"formats of characters and paragraphs",
       [&](Editor &e) {
         e.edit(u"Format", false, [&] {
           CharFormatChange bold;
           bold.bold = true;
           e.doc.setCharFormat({3, e.doc.paragraphByIndex(2).start + 2}, bold);
           ParagraphFormatChange heading;
           heading.style = u"Heading 1";
           e.doc.setParagraphFormat(e.doc.paragraphByIndex(4), heading);
         });
       }},
      {"bookmarks added, moved and deleted beside typing far away",
       [&](Editor &e) {
         e.edit(u"Bookmarks", false, [&] {
           e.doc.insertText(1, u"b");
           (void)e.doc.addBookmark(u"on", {e.doc.length() - 4, e.doc.length() - 2});
           (void)e.doc.addBookmark(u"new", {e.doc.length() - 3, e.doc.length() - 3});
           e.doc.deleteBookmark(u"across");
         });
       }},
      {"a change outside the steps goes back with the step before it",
       [&](Editor &e) {
         at(e, 1, 3);
         e.type(u"x");
         e.doc.insertText(e.doc.paragraphByIndex(5).start, u"outside ");
       }},
      {"an edit next to a table and one inside it",
       [&](Editor &e) {
         e.edit(u"Table", false, [&] {
           const Position p = e.doc.paragraphByIndex(5).start;
           e.doc.insertText(p, u"c1,c2\r");
           (void)e.doc.convertTextToTable({p, p + 6}, u',');
         });
         at(e, 5, 1);
         e.type(u"y");
         e.type(u"\r");
         e.backspace();
         e.backspace();
         const Position second = e.doc.cellRange(*e.doc.tables().front(), 0, 1).start;
         e.caret = {second, second};
         e.type(u"z");
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Editor e;
    fillDocument(e.doc);
    std::vector<std::string> states{fingerprint(e.doc)};
    c.edits(e);
    const std::string after = fingerprint(e.doc);
    ASSERT_NE(after, states.front());
    const std::size_t steps = e.history.undoSteps();
    for (std::size_t i = 0; i < steps; ++i) {
      e.undo();
      EXPECT_EQ(brokenInvariant(e.doc), "");
      states.push_back(fingerprint(e.doc));
    }
    EXPECT_EQ(states.back(), states.front());
    for (std::size_t i = 0; i < steps; ++i)
      e.redo();
    EXPECT_EQ(fingerprint(e.doc), after);
    for (std::size_t i = 0; i < steps; ++i) {
      e.undo();
      EXPECT_EQ(fingerprint(e.doc), states[i + 1]) << "undo " << i + 1 << " again";
    }
  }
}

// Edits of every kind at places drawn from a fixed seed (every other document with a table),
// each a step: Undo walks back through every state the steps left, and Redo forward again.
TEST(EditHistory, UndoAndRedoWalkThroughEveryStateOfDrawnEdits) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::uint32_t state = seed;
    auto draw = [&](std::uint32_t below) {
      state = state * 1664525u + 1013904223u;
      return static_cast<Position>((state >> 8) % below);
    };
    Editor e;
    fillDocument(e.doc);
    if (seed % 2 == 0) {
      const Position p = e.doc.paragraphByIndex(5).start;
      e.doc.insertText(p, u"cell one,cell two\rsecond row,its end\r");
      (void)e.doc.convertTextToTable({p, p + 36}, u',');
    }
    std::vector<std::string> states{fingerprint(e.doc)};
    for (int edit = 0; edit < 40; ++edit) {
      const auto length = static_cast<std::uint32_t>(e.doc.length());
      const Position at = length > 1 ? draw(length - 1) : 0;
      const Position to = std::min<Position>(at + draw(12), e.doc.length() - 1);
      const std::size_t stepsBefore = e.history.undoSteps();
      try {
        switch (draw(9)) {
        case 0:
        case 1:
          e.caret = {at, at};
          e.type(draw(4) == 0 ? u"\r" : u"k");
          break;
        case 2:
          e.caret = {at, to};
          e.type(u"over");
          break;
        case 3:
          e.edit(u"Delete", false, [&] { (void)e.doc.deleteRange({at, to}); });
          break;
        case 4:
          e.edit(u"Comment", false, [&] { (void)e.doc.addComment({at, to}, u"note", u"N"); });
          break;
        case 5:
          e.edit(u"Bookmark", false, [&] {
            (void)e.doc.addBookmark(u"drawn" + std::u16string(1, u'a' + draw(3)), {at, to});
            e.doc.insertText(at, u"b");
          });
          break;
        case 6:
          e.edit(u"Field", false, [&] { (void)e.doc.insertField(at, u"SEQ n", u"2"); });
          break;
        case 7:
          e.edit(u"Format", false, [&] {
            CharFormatChange italic;
            italic.italic = true;
            e.doc.setCharFormat({at, to}, italic);
          });
          break;
        default:
          if (e.doc.commentCount() > 0)
            e.edit(u"Comment text", false, [&] {
              const auto count = static_cast<std::uint32_t>(e.doc.commentCount());
              e.doc.setCommentText(e.doc.commentByIndex(1 + draw(count)), u"rewritten");
            });
        }
      } catch (const ModelError &) {
        // A place the edit refuses (inside a field's code, a row's end): no step.
        e.history.end(e.doc, e.caret);
      }
      ASSERT_EQ(brokenInvariant(e.doc), "");
      if (e.history.undoSteps() > stepsBefore)
        states.push_back(fingerprint(e.doc));
      else
        states.back() = fingerprint(e.doc); // joined, or no step of its own
    }
    ASSERT_EQ(states.size(), e.history.undoSteps() + 1);
    for (std::size_t back = states.size() - 1; back-- > 0;) {
      e.undo();
      ASSERT_EQ(fingerprint(e.doc), states[back]) << "undone to step " << back;
    }
    for (std::size_t forth = 1; forth < states.size(); ++forth) {
      e.redo();
      ASSERT_EQ(fingerprint(e.doc), states[forth]) << "redone to step " << forth;
    }
  }
}

// A keystroke in a long document keeps a copy of its paragraph (or of its cell's text), not of
// the story, and its Undo gives back that paragraph alone.
TEST(EditHistory, AStepKeepsThePartOfTheStoryItChanged) {
  Editor e;
  std::u16string text = u"first cell,second cell\r";
  for (int i = 0; i < 2000; ++i)
    text += u"A paragraph of a long document, as a person wrote it.\r";
  e.doc.insertText(0, text);
  (void)e.doc.convertTextToTable({0, 23}, u',');
  const std::string before = fingerprint(e.doc);
  for (const Position at : {Position{3}, Position{60}, Position{50'000}}) {
    e.caret = {at, at};
    e.type(u"x");
  }
  EXPECT_EQ(e.history.undoSteps(), 3u);
  EXPECT_LT(e.history.bytes(), 3 * 1024u) << "the story holds over 100,000 characters";
  for (int i = 0; i < 3; ++i)
    e.undo();
  EXPECT_EQ(fingerprint(e.doc), before);
}

// A paragraph with a picture, one to type in, a table of one row just after it, and one more:
// typing in the second paragraph reaches the table's edge, so its step keeps the whole story.
void fillWithTableAndPicture(Document &doc) {
  doc.insertText(0, u"Pic here.\rType here.\rleft,right\rAfter.");
  PictureData picture;
  picture.naturalWidth = picture.width = 100;
  picture.naturalHeight = picture.height = 80;
  (void)doc.insertPicture(4, std::move(picture));
  const TextRange third = doc.paragraphByIndex(3);
  (void)doc.convertTextToTable({third.start, third.end - 1}, u',');
}

std::string shownBorder(const Border &b) {
  return std::to_string(b.lineStyle) + "/" + std::to_string(b.lineWidth) + "/" +
         std::to_string(b.color) + " ";
}

// What a save carries of the table's and the picture's properties.
std::string properties(const Document &doc) {
  std::string out;
  for (const Table *table : doc.tables()) {
    out += "table ";
    for (const Border &b : table->properties.borders)
      out += shownBorder(b);
    for (const auto &[field, value] : table->properties.values)
      out += std::to_string(field) + "=" + std::to_string(value) + " ";
    for (std::size_t r = 0; r < table->rowCount(); ++r) {
      const TableRow &row = table->row(r);
      out += row.heading ? "\nheading row" : "\nrow";
      for (std::size_t c = 0; c < row.cellCount(); ++c) {
        const CellProperties &cell = row.cell(c).properties();
        out += "\n cell " + std::to_string(cell.width) + " ";
        for (const Border &b : cell.borders)
          out += shownBorder(b);
        for (const auto &[field, value] : cell.values)
          out += std::to_string(field) + "=" + std::to_string(value) + " ";
      }
    }
  }
  for (std::size_t i = 1; i <= doc.pictureCount(); ++i) {
    const PictureData &d = doc.pictureByIndex(i).data;
    out += "\npicture " + std::to_string(d.width) + "x" + std::to_string(d.height) + " crop " +
           std::to_string(d.cropLeft) + "," + std::to_string(d.cropTop) + "," +
           std::to_string(d.cropRight) + "," + std::to_string(d.cropBottom) + " border " +
           std::to_string(d.border.lineStyle) + "/" + std::to_string(d.border.lineWidth) + "/" +
           std::to_string(d.border.color) + (d.savedWithDocument ? " saved" : " linked only");
  }
  return out;
}

// Each change of a table's, a row's, a cell's or a picture's properties, made in place and
// reported as the automation layer and the command interface make them.
struct PropertyChange {
  const char *what;
  std::function<void(Document &)> change;
};

const std::vector<PropertyChange> &propertyChanges() {
  auto table = [](Document &doc) -> Table & { return *doc.tables().front(); };
  auto picture = [](Document &doc) -> Picture & { return doc.pictureByIndex(1); };
  static const std::vector<PropertyChange> changes{
      {"a table's border",
       [=](Document &doc) {
         table(doc).properties.borders[0] = {1, 8, 0x0000FF};
         doc.propertiesChanged(table(doc));
       }},
      {"a table's stored value",
       [=](Document &doc) {
         table(doc).properties.values[275] = 3;
         doc.propertiesChanged(table(doc));
       }},
      {"a heading row",
       [=](Document &doc) {
         table(doc).row(0).heading = true;
         doc.propertiesChanged(table(doc));
       }},
      {"a cell's width and border",
       [=](Document &doc) {
         CellProperties &cell = table(doc).row(0).cell(1).editProperties();
         cell.width = 72;
         cell.borders[2] = {1, 12, 0};
         doc.propertiesChanged(table(doc));
       }},
      {"a cell's stored value",
       [=](Document &doc) {
         table(doc).row(0).cell(0).editProperties().values[160] = 7;
         doc.propertiesChanged(table(doc));
       }},
      {"a picture's size",
       [=](Document &doc) {
         picture(doc).data.width = 50;
         picture(doc).data.height = 40;
         doc.propertiesChanged(picture(doc));
       }},
      {"a picture's crop and border",
       [=](Document &doc) {
         picture(doc).data.cropLeft = 5;
         picture(doc).data.border = {1, 4, 0x00FF00};
         doc.propertiesChanged(picture(doc));
       }},
      {"a picture kept only by its link",
       [=](Document &doc) {
         picture(doc).data.savedWithDocument = false;
         doc.propertiesChanged(picture(doc));
       }},
  };
  return changes;
}

TEST(EditHistory, AStepThatOnlyChangesPropertiesIsUndoneAndRedoneExactly) {
  for (const PropertyChange &c : propertyChanges()) {
    SCOPED_TRACE(c.what);
    Editor e;
    fillWithTableAndPicture(e.doc);
    const std::string before = fingerprint(e.doc) + properties(e.doc);
    e.edit(u"Properties", false, [&] { c.change(e.doc); });
    const std::string after = fingerprint(e.doc) + properties(e.doc);
    ASSERT_NE(after, before);
    ASSERT_EQ(e.history.undoSteps(), 1u);
    e.undo();
    EXPECT_EQ(brokenInvariant(e.doc), "");
    EXPECT_EQ(fingerprint(e.doc) + properties(e.doc), before);
    e.redo();
    EXPECT_EQ(fingerprint(e.doc) + properties(e.doc), after);
  }
}

// A property changed outside every step, then a step typed in another paragraph whose copy is
// the whole story: its Undo takes back the typing alone.
TEST(EditHistory, UndoOfALaterStepKeepsAPropertyChangedOutsideTheSteps) {
  for (const PropertyChange &c : propertyChanges()) {
    SCOPED_TRACE(c.what);
    Editor e;
    fillWithTableAndPicture(e.doc);
    e.caret = {e.doc.length() - 1, e.doc.length() - 1};
    e.type(u"!");
    c.change(e.doc);
    const std::string changed = fingerprint(e.doc) + properties(e.doc);
    const Position typed = e.doc.paragraphByIndex(2).start;
    e.caret = {typed, typed};
    e.type(u"x");
    e.undo();
    EXPECT_EQ(brokenInvariant(e.doc), "");
    EXPECT_EQ(fingerprint(e.doc) + properties(e.doc), changed);
  }
}

TEST(EditHistory, ClearForgetsEverything) {
  Editor e;
  e.type(u"a");
  e.caret = {0, 0};
  e.type(u"b");
  e.undo();
  e.history.clear();
  EXPECT_FALSE(e.history.canUndo());
  EXPECT_FALSE(e.history.canRedo());
  EXPECT_EQ(e.history.bytes(), 0u);
  EXPECT_EQ(e.history.undoName(), u"");
}

} // namespace
