// The person's edits of one document as steps that Undo takes back and Redo brings again. The
// host brackets each edit it lets the person make (typing, a deletion, a paste, a command the
// add-in writes) with `begin` and `end`; edits it makes itself (a view of commands, a
// generation) stay outside, so they are never steps. A change the history did not see (its
// revision moved since the history last looked) ends the step typing would join and drops what
// Redo would bring, so that no copy is ever put back over it by Redo.
//
// A step keeps the document's main story as it was before it, as a copy that carries its own
// formats: taking it back puts that copy in place of the story, also in the same document
// opened again from its file. A copy of the whole story,
// rather than of the range an edit touched, holds every comment scope and bookmark that ends
// inside or beside that range exactly where it was, which a copy of the range alone would move
// to the range's edge. Typed characters join the step before while the insertion point stays
// where that typing left it, so a word typed costs one copy. The steps are bounded by count and
// by the memory their copies hold; the oldest go first.
#pragma once

#include "host/word/model/document.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace host::word {

class EditHistory {
public:
  static constexpr std::size_t kMostSteps = 100;
  static constexpr std::size_t kMostBytes = std::size_t{64} << 20;

  explicit EditHistory(std::size_t mostBytes = kMostBytes) : mostBytes_(mostBytes) {}

  // Before an edit named `name` ("Typing", "Paste", a command's caption) with the selection it
  // acts on. An edit of a kind that `joins` continues the last step of the same name when
  // nothing happened to the document since and the selection is the insertion point that step
  // left; any other edit starts a step of its own.
  void begin(const Document &document, TextRange selection, std::u16string name, bool joins);
  // After it, with the selection it left: a step when the content changed, nothing otherwise.
  // A new step drops what Redo would have brought back.
  void end(const Document &document, TextRange selection);

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // The names Undo and Redo show ("Typing"); empty when there is nothing to take.
  std::u16string undoName() const { return undo_.empty() ? u"" : undo_.back().name; }
  std::u16string redoName() const { return redo_.empty() ? u"" : redo_.back().name; }

  // Gives the document back as it was before the last step (after the last undone one) and
  // answers the selection to show there; nothing when there is no step.
  std::optional<TextRange> undo(Document &document);
  std::optional<TextRange> redo(Document &document);
  // Names the open step after what it turned out to be (the command a window ran).
  void nameOpenStep(std::u16string name);
  // Looks at the document: a change made since the history last did is none of its steps.
  void notice(const Document &document);
  // Takes the document as it stands as what the last step left: the same content opened again
  // from its file, or a view taken out and put back.
  void takeAsSeen(const Document &document);
  // Forgets every step, as when the document's content is replaced as a whole.
  void clear();

  std::size_t undoSteps() const { return undo_.size(); }
  std::size_t redoSteps() const { return redo_.size(); }
  // The memory the kept copies hold, as estimated.
  std::size_t bytes() const { return bytes_; }

private:
  struct Snapshot {
    Fragment story;
    std::vector<std::pair<std::u16string, TextRange>> bookmarks;
    std::size_t bytes = 0;
  };
  struct Step {
    std::u16string name;
    Snapshot state;      // the document on the far side of the step
    TextRange selection; // the selection to show there
    // Where the step ended, so that typing may join it.
    TextRange leftSelection;
    std::uint64_t leftRevision = 0;
    bool joins = false;
  };
  struct Pending {
    std::u16string name;
    TextRange selection;
    std::uint64_t revision = 0;
    bool joins = false;
    std::optional<Snapshot> state; // none when the edit joins the last step
  };

  static Snapshot take(const Document &document);
  static void restore(Document &document, const Snapshot &state);
  std::optional<TextRange> move(Document &document, std::vector<Step> &from,
                                std::vector<Step> &to);
  void push(std::vector<Step> &onto, Step step);
  void keepWithinBounds();
  void dropRedo();

  std::size_t mostBytes_;
  std::size_t bytes_ = 0;
  std::vector<Step> undo_; // oldest first
  std::vector<Step> redo_; // the next to bring back last
  std::optional<Pending> pending_;
  // The content revision the history left the document at; none before its first look.
  std::optional<std::uint64_t> seen_;
};

} // namespace host::word
