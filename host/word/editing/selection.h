// The selection of one window, with Word's rules, over a document of the model. The object
// model's Selection and the C API's selection commands are thin surfaces over this class.
//
// Decisions where Word's behaviour had to be chosen:
// - Positions are those of the story the selection addresses: the main story, or the comments
//   story while the comments pane is open. An insertion point stands at most before the
//   story's final paragraph mark; a selection may end after it.
// - Setting Start, End or both makes End the active end; extending to the left of the anchor
//   makes Start the active end.
// - Pending insertion-point formatting is dropped when the selection moves.
// - Line moves keep the column (the offset into the line) of the first line moved from.
// - At a row's end mark, the column number is the row's cell count + 1.
// - Moving by cell goes to the start of the next (previous) cell; NextCell and PreviousCell
//   select the cell's content without its end mark, as "\Cell" does.
// - With revision tracking on, Delete leaves the insertion point after the text it marked,
//   TypeBackspace before it.
// - Extending by characters across a field's begin or end character takes in the whole field,
//   as Word selects a field as one unit.
#pragma once

#include "host/word/editing/editing_session.h"
#include "host/word/model/document.h"

#include <optional>
#include <string>

namespace host::word {

class Selection {
public:
  Selection(Document &document, EditingSession &session);
  ~Selection();
  Selection(const Selection &) = delete;
  Selection &operator=(const Selection &) = delete;

  Document &document() const { return document_; }
  EditingSession &session() const { return session_; }
  StoryKind story() const { return story_; }

  // --- Extent ---
  Position start() const { return range().start; }
  Position end() const { return range().end; }
  TextRange range() const;
  bool isCollapsed() const { return start() == end(); }
  bool startIsActive() const { return startActive_; }
  // Negative positions raise; positions beyond the story clamp; Start beyond End moves End
  // along, End before Start moves Start along.
  void setStart(Position position);
  void setEnd(Position position);
  void setRange(Position start, Position end);
  void collapse(int direction); // collapse::End or collapse::Start

  // --- Text and typing ---
  std::u16string text(ViewOptions view = {}) const;
  // Replaces the selection with `text` and selects the new text.
  void setText(std::u16string_view text);
  // Replaces the selection; the insertion point follows the text.
  void typeText(std::u16string_view text);
  // Adds the text after the selection and extends the selection over it.
  void insertAfter(std::u16string_view text);
  // Collapsed: deletes `count` units after the insertion point; otherwise the selection.
  // Returns the units deleted.
  int deleteUnits(int unitCode, int count);
  int typeBackspace();

  // --- Formatting of the insertion point ---
  // The formatting text typed now would get.
  CharFormat insertionFormat() const;
  // On an insertion point the change becomes pending formatting; otherwise it formats the
  // selection.
  void applyCharFormat(const CharFormatChange &change);
  const std::optional<CharFormat> &pendingFormat() const { return pending_; }

  // --- Moves (each returns the units moved) ---
  int moveLeft(int unitCode, int count, bool extend);
  int moveRight(int unitCode, int count, bool extend);
  int moveUp(int unitCode, int count, bool extend);
  int moveDown(int unitCode, int count, bool extend);
  int moveEnd(int unitCode, int count);
  // Returns the characters moved.
  int homeKey(int unitCode, bool extend);
  int endKey(int unitCode, bool extend);
  // Returns the characters added.
  int expand(int unitCode);
  void wholeStory();

  // --- Tables ---
  // Word's Information values 12 to 18 and 31 (booleans as -1 and 0).
  int information(int type) const;
  Table *table() const; // the innermost table at the selection start
  void selectTable();
  void selectRow();
  void selectCell();
  bool nextCell();
  bool previousCell();
  void insertRowAbove();
  void deleteRows();

  // --- The comments pane ---
  // Addresses the comments story, in the text of the comment at or after the selection.
  void openCommentsPane();
  // Back to the main story, where the selection was.
  void closeCommentsPane();
  bool inCommentsPane() const { return story_ == StoryKind::Comments; }

  // Moves to the place a go-to target found; keeps the selection when there is none.
  void select(TextRange range);

private:
  void checkMain(const char *verb) const;
  void place(TextRange range, bool startActive);
  Position activePosition() const;
  // Moves one unit from `from` (true: rightward); returns `from` when it cannot move.
  Position step(int unitCode, Position from, bool forward, bool extend) const;
  int moveHorizontally(int unitCode, int count, bool extend, bool forward);
  int moveVertically(int unitCode, int count, bool extend, bool down);
  void moveActiveTo(Position position, bool extend);
  Position lineStep(Position from, bool down, Position column) const;
  void replaceInCommentsStory(TextRange range, std::u16string_view text);
  int deleteCollapsed(int unitCode, int count);

  Document &document_;
  EditingSession &session_;
  StoryKind story_ = StoryKind::Main;
  TrackedRangeId main_;
  std::optional<TrackedRangeId> pane_;
  bool startActive_ = false;
  std::optional<CharFormat> pending_;
};

} // namespace host::word
