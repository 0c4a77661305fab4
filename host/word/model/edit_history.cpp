#include "host/word/model/edit_history.h"

#include <algorithm>
#include <utility>

namespace host::word {

namespace {

using ViewEdit = EditHistory::ViewEdit;

// Where a place lies after the edits: a place inside a removed stretch goes to where it was, and
// an insertion right at the place goes before it only when `insertionBefore` says so.
Position shifted(Position place, const std::vector<ViewEdit> &edits, bool insertionBefore) {
  Position shift = 0;
  for (const ViewEdit &edit : edits) {
    if (edit.at > place || (edit.at == place && (edit.removed > 0 || !insertionBefore)))
      break;
    if (edit.at + edit.removed > place)
      return edit.at + shift;
    shift += edit.inserted - edit.removed;
  }
  return place + shift;
}

TextRange shifted(TextRange range, const std::vector<ViewEdit> &edits) {
  const Position start = shifted(range.start, edits, true);
  return {start, std::max(start, shifted(range.end, edits, range.end == range.start))};
}

} // namespace

void EditHistory::watch(const Document &document) {
  document.restartChangeWatch();
  watched_ = &document;
}

void EditHistory::takeCopy(const Document &document) {
  seenCopy_ = std::make_unique<Document>();
  putBack(*seenCopy_, keepStretch(document, {0, document.length() - 1}, 0));
  watch(document);
}

// The stretch the document says changed, widened in both until it is one that a copy restores
// in each; the whole story but its final paragraph mark where none is.
std::optional<EditHistory::Stretches> EditHistory::differences(const Document &document) const {
  const Document &seen = *seenCopy_;
  const std::optional<TextRange> changed =
      watched_ == &document ? document.changedStretch() : TextRange{0, document.length()};
  if (!changed)
    return std::nullopt;
  Position tail = std::max<Position>(document.length() - changed->end, 1);
  Position head = std::clamp<Position>(changed->start, 0, seen.length() - tail);
  for (;;) {
    const std::optional<TextRange> here =
        document.restorableStretch({head, document.length() - tail});
    const std::optional<TextRange> there = seen.restorableStretch({head, seen.length() - tail});
    if (!here || !there)
      return Stretches{{0, document.length() - 1}, {0, seen.length() - 1}};
    const Position wideHead = std::min(here->start, there->start);
    const Position wideTail = std::min(document.length() - here->end, seen.length() - there->end);
    if (wideHead == head && wideTail == tail)
      return Stretches{*here, *there};
    head = wideHead;
    tail = wideTail;
  }
}

bool EditHistory::addChange(Step &step, const Stretches &stretches) {
  const Position lengthHere = stretches.here.end - stretches.here.start;
  const Position lengthSeen = stretches.seen.end - stretches.seen.start;
  // A change inside the stretch the step's last change replaces leaves what that one gives back
  // as it was: only the stretch's length changes.
  if (!step.changes.empty()) {
    StoryChange &last = step.changes.back();
    if (last.start <= stretches.seen.start && stretches.seen.end <= last.start + last.length) {
      last.length += lengthHere - lengthSeen;
      return true;
    }
  }
  if (step.bytes + leastChangeBytes(lengthSeen) > mostBytes_)
    return false;
  step.changes.push_back(keepStretch(*seenCopy_, stretches.seen, lengthHere));
  step.bytes += step.changes.back().bytes;
  return true;
}

bool EditHistory::catchUp(const Document &document, Step *onto) {
  bool kept = true;
  if (const std::optional<Stretches> stretches = differences(document)) {
    if (onto)
      kept = addChange(*onto, *stretches);
    putBack(*seenCopy_, keepStretch(document, stretches->here,
                                    stretches->seen.end - stretches->seen.start));
  }
  watch(document);
  return kept;
}

// The change goes with the last undo step, which then gives back the document as it was before
// that step.
void EditHistory::catchUpWithLastStep(const Document &document) {
  Step &last = undo_.back();
  const std::size_t was = last.bytes;
  if (!catchUp(document, &last)) {
    forgetSteps();
    return;
  }
  bytes_ += last.bytes - was;
  keepWithinBounds();
}

void EditHistory::begin(const Document &document, TextRange selection, std::u16string name,
                        bool joins) {
  notice(document);
  if (!seenCopy_)
    takeCopy(document);
  Pending pending{std::move(name), selection, document.contentRevision(), joins, false};
  pending.continues = joins && !undo_.empty() && undo_.back().joins &&
                      undo_.back().name == pending.name &&
                      undo_.back().leftRevision == pending.revision &&
                      undo_.back().leftSelection == selection && selection.start == selection.end;
  pending_ = std::move(pending);
}

void EditHistory::end(const Document &document, TextRange selection) {
  if (!pending_)
    return;
  Pending pending = std::move(*pending_);
  pending_.reset();
  seen_ = document.contentRevision();
  if (!seenCopy_)
    return;
  if (document.contentRevision() == pending.revision) {
    catchUpOutsideSteps(document);
    return;
  }
  dropRedo();
  if (pending.continues && !undo_.empty()) {
    undo_.back().leftSelection = selection;
    undo_.back().leftRevision = document.contentRevision();
    catchUpWithLastStep(document);
    return;
  }
  Step step{std::move(pending.name), {},        0, pending.selection, selection,
            document.contentRevision(), pending.joins};
  if (!catchUp(document, &step))
    forgetSteps();
  else if (!step.changes.empty())
    push(undo_, std::move(step));
}

std::optional<TextRange> EditHistory::undo(Document &document) { return move(document, undo_, redo_); }

std::optional<TextRange> EditHistory::redo(Document &document) { return move(document, redo_, undo_); }

// Takes the last step of one list: its changes are put back, and the stretches they replace go
// onto the other list under the same name, with the selection the document showed.
std::optional<TextRange> EditHistory::move(Document &document, std::vector<Step> &from,
                                           std::vector<Step> &to) {
  pending_.reset();
  notice(document);
  if (from.empty() || !seenCopy_)
    return std::nullopt;
  Step taken = std::move(from.back());
  from.pop_back();
  bytes_ -= taken.bytes;
  Step back{taken.name, {}, 0, taken.leftSelection, taken.selection, 0, false};
  bool keepsBack = true;
  for (auto change = taken.changes.rbegin(); change != taken.changes.rend(); ++change) {
    const TextRange there{change->start, change->start + change->length};
    if (keepsBack && back.bytes + leastChangeBytes(change->length) > mostBytes_) {
      keepsBack = false;
      back.changes.clear();
    }
    if (keepsBack) {
      back.changes.push_back(
          keepStretch(document, there, static_cast<Position>(change->content.text.size())));
      back.bytes += back.changes.back().bytes;
    }
    putBack(document, *change);
    putBack(*seenCopy_, *change);
  }
  watch(document);
  seen_ = document.contentRevision();
  if (keepsBack)
    push(to, std::move(back));
  else
    forgetSteps();
  return taken.selection;
}

void EditHistory::push(std::vector<Step> &onto, Step step) {
  bytes_ += step.bytes;
  onto.push_back(std::move(step));
  keepWithinBounds();
}

// The oldest undo step goes first; a redo step only when no undo step is left, since Redo is
// what the person asked for last.
void EditHistory::keepWithinBounds() {
  while (undo_.size() > kMostSteps ||
         (bytes_ > mostBytes_ && (!undo_.empty() || !redo_.empty()))) {
    std::vector<Step> &list = !undo_.empty() ? undo_ : redo_;
    bytes_ -= list.front().bytes;
    list.erase(list.begin());
  }
}

void EditHistory::dropRedo() {
  for (const Step &step : redo_)
    bytes_ -= step.bytes;
  redo_.clear();
}

void EditHistory::forgetSteps() {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
}

void EditHistory::nameOpenStep(std::u16string name) {
  if (pending_)
    pending_->name = std::move(name);
}

void EditHistory::notice(const Document &document) {
  // What changed since an open step began is that step's: its end takes it.
  if (pending_)
    return;
  const std::uint64_t now = document.contentRevision();
  const bool changed = seen_ && *seen_ != now;
  if (changed) {
    dropRedo();
    if (!undo_.empty())
      undo_.back().joins = false;
  }
  seen_ = now;
  if (seenCopy_)
    catchUpOutsideSteps(document);
}

// A change outside the steps (bookmarks moved, or content the history did not see) goes back
// with the last step, as the document before that step had none of it.
void EditHistory::catchUpOutsideSteps(const Document &document) {
  if (undo_.empty())
    catchUp(document, nullptr);
  else
    catchUpWithLastStep(document);
}

void EditHistory::takeAsSeen(const Document &document) {
  if (!undo_.empty())
    undo_.back().joins = false;
  // Inside an open step the document is not yet what a step left: its end takes it.
  if (pending_)
    return;
  seen_ = document.contentRevision();
  if (seenCopy_)
    catchUp(document, nullptr);
  else
    takeCopy(document);
}

// Each change is put back over its stretch as that stands after the edits; an edit inside the
// stretch is not in what the change gives back, so the document before the change has only the
// edits around it, those after moved by what the change gives back.
void EditHistory::shiftSteps(std::vector<Step> &steps, std::vector<ViewEdit> edits) {
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    step->leftSelection = shifted(step->leftSelection, edits);
    for (auto change = step->changes.rbegin(); change != step->changes.rend(); ++change) {
      const TextRange stretch{change->start, change->start + change->length};
      const TextRange there = shifted(stretch, edits);
      const Position grows = static_cast<Position>(change->content.text.size()) - change->length;
      std::vector<ViewEdit> before;
      for (ViewEdit edit : edits) {
        const bool ahead = edit.at < stretch.start ||
                           (edit.at == stretch.start && edit.removed == 0);
        if (ahead && edit.at + edit.removed <= stretch.start) {
          before.push_back(edit);
        } else if (edit.at >= stretch.end) {
          edit.at += grows;
          before.push_back(edit);
        }
      }
      change->start = there.start;
      change->length = there.end - there.start;
      edits = std::move(before);
    }
    step->selection = shifted(step->selection, edits);
  }
}

void EditHistory::takeViewEdits(const Document &document, const std::vector<ViewEdit> &edits) {
  if (pending_)
    return;
  if (!undo_.empty())
    undo_.back().joins = false;
  shiftSteps(undo_, edits);
  shiftSteps(redo_, edits);
  seen_ = document.contentRevision();
  if (seenCopy_)
    catchUp(document, nullptr);
  else
    takeCopy(document);
}

void EditHistory::clear() {
  forgetSteps();
  pending_.reset();
  seen_.reset();
  seenCopy_.reset();
  watched_ = nullptr;
}

} // namespace host::word
