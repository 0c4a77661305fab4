// The person's edits of one document as steps that Undo takes back and Redo brings again. The
// host brackets each edit it lets the person make (typing, a deletion, a paste, a command the
// add-in writes) with `begin` and `end`; edits it makes itself (a view of commands, a
// generation) stay outside, so they are never steps. A change the history did not see (its
// revision moved since the history last looked) ends the step typing would join and drops what
// Redo would bring, so that no copy is ever put back over it by Redo; Undo still gives back the
// document as it was before the step.
//
// A step keeps only the stretch of the main story it changed, as it was, as a copy that carries
// its own formats: taking the step back puts that copy in place of the stretch, also in the same
// document opened again from its file. The stretch is whole paragraphs widened to every comment
// and field that reaches into it, so that each comes back whole where it was; the bookmarks with
// an end in it are kept apart and placed again. Inside a table's cell the stretch is of that
// cell's text; where a table, a revision or a wrapper reaches in otherwise, it is the whole story.
// The document tells where it changed; what the stretch held before comes from the history's own
// copy of the document as it last saw it, which every step brings up to date over the stretch
// alone. Typed characters join the step before while the insertion point stays where that typing
// left it, so a word typed costs one copy of its paragraph. The steps are bounded by count and by
// the memory their copies hold; the oldest go first, and a copy larger than the whole bound is
// never taken.
#pragma once

#include "host/word/model/document.h"
#include "host/word/model/story_change.h"

#include <cstddef>
#include <memory>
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
  // Looks at the document: a change made since the history last did is none of its steps, but
  // for the open step's, which are that step's.
  void notice(const Document &document);
  // Takes the document as it stands as what the last step left: the same content opened again
  // from its file, or a view taken out and put back; inside an open step, its end does. The
  // first look takes the history's copy of the document: a host where the person edits looks
  // when it opens the document, so that no step pays for the copy; without a look the first
  // step takes it.
  void takeAsSeen(const Document &document);
  // Forgets every step, as when the document's content is replaced as a whole.
  void clear();

  // One change a view of the document made: `removed` characters at `at` replaced by
  // `inserted` new ones, `at` counted in the document as it was before the view changed it.
  struct ViewEdit {
    Position at = 0;
    Position removed = 0;
    Position inserted = 0;
  };
  // Takes the edits (in order, apart from each other) as no step: the steps keep their places in
  // the document as it now stands, and what Redo would bring stays. A step that spans an edit
  // gives back its stretch without it; the view puts itself right after Undo or Redo. Inside an
  // open step, that step's end takes the change.
  void takeViewEdits(const Document &document, const std::vector<ViewEdit> &edits);

  std::size_t undoSteps() const { return undo_.size(); }
  std::size_t redoSteps() const { return redo_.size(); }
  // The memory the kept copies hold, as estimated.
  std::size_t bytes() const { return bytes_; }

private:
  struct Step {
    std::u16string name;
    // From the document on this side of the step to the far side: put back last first.
    std::vector<StoryChange> changes;
    std::size_t bytes = 0;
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
    bool continues = false; // joins the last step
  };
  // Where the document and the seen copy differ: the same stretch in each, between a beginning
  // and an end they share.
  struct Stretches {
    TextRange here;
    TextRange seen;
  };

  std::optional<Stretches> differences(const Document &document) const;
  // Brings the seen copy up to date with the document; `onto` (a step the change is to be given
  // back with) first takes what the copy held there. False when `onto` could not take it.
  bool catchUp(const Document &document, Step *onto);
  // Catches up onto the last undo step; forgets every step when that would pass the bound.
  void catchUpWithLastStep(const Document &document);
  void catchUpOutsideSteps(const Document &document);
  // Adds to `step` the change that gives back the seen copy's stretch; false when the step
  // would then be larger than the whole bound, and no copy was taken.
  bool addChange(Step &step, const Stretches &stretches);
  void watch(const Document &document);
  void takeCopy(const Document &document);
  void forgetSteps();
  std::optional<TextRange> move(Document &document, std::vector<Step> &from, std::vector<Step> &to);
  void push(std::vector<Step> &onto, Step step);
  // Moves the steps of one list, the next to take last, to their places after the edits.
  static void shiftSteps(std::vector<Step> &steps, std::vector<ViewEdit> edits);
  void keepWithinBounds();
  void dropRedo();

  std::size_t mostBytes_;
  std::size_t bytes_ = 0;
  std::vector<Step> undo_; // oldest first
  std::vector<Step> redo_; // the next to bring back last
  std::optional<Pending> pending_;
  // The main story as the history last saw it, made at its first look; `watched_` is the
  // document whose changes since then it is told.
  std::unique_ptr<Document> seenCopy_;
  const Document *watched_ = nullptr;
  // The content revision the history left the document at; none before its first look.
  std::optional<std::uint64_t> seen_;
};

} // namespace host::word
