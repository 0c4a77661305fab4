#include "host/word/model/edit_history.h"

#include <utility>

namespace host::word {

namespace {

template <class Item> std::size_t listBytes(const std::vector<Item> &items) {
  return items.capacity() * sizeof(Item);
}

// What a copy holds, near enough to bound the history by: its texts, runs and records. Picture
// bytes are shared with the document and its other copies, so only their records count.
std::size_t fragmentBytes(const Fragment &f) {
  std::size_t bytes = sizeof(Fragment) + f.text.capacity() * sizeof(char16_t) + listBytes(f.runs) +
                      listBytes(f.comments) + listBytes(f.fields) + listBytes(f.bookmarks) +
                      listBytes(f.revisions) + listBytes(f.wrappers) + listBytes(f.pictures) +
                      listBytes(f.objects) + listBytes(f.tables) + listBytes(f.marks);
  for (const auto &comment : f.comments)
    bytes += comment.text.capacity() * sizeof(char16_t) + listBytes(comment.textRuns);
  for (const auto &bookmark : f.bookmarks)
    bytes += bookmark.name.capacity() * sizeof(char16_t);
  for (const auto &wrapper : f.wrappers)
    bytes += wrapper.xml.capacity() + wrapper.placeholder.capacity() * sizeof(char16_t);
  for (const auto &object : f.objects)
    bytes += object.payload.capacity();
  for (const auto &table : f.tables)
    for (const auto &row : table.rows)
      bytes += sizeof(row) + row.keptXml.capacity() + row.elementXml.capacity() +
               listBytes(row.cells);
  return bytes;
}

} // namespace

EditHistory::Snapshot EditHistory::take(const Document &document) {
  Snapshot state;
  // The story's final paragraph mark is never deleted, so it is never copied. The copy lists its
  // formats, so that the same document opened again from its file takes it too.
  state.story = document.copy({0, document.length() - 1});
  for (const Bookmark *bookmark : document.bookmarks())
    state.bookmarks.emplace_back(bookmark->name, document.bookmarkRange(*bookmark));
  state.bytes = fragmentBytes(state.story) + listBytes(state.bookmarks);
  for (const auto &[name, range] : state.bookmarks)
    state.bytes += name.capacity() * sizeof(char16_t);
  return state;
}

void EditHistory::restore(Document &document, const Snapshot &state) {
  // Bookmarks first: one left at the story's start would keep its name from the copy's.
  for (const Bookmark *bookmark : document.bookmarks())
    document.deleteBookmark(bookmark->name);
  if (document.length() > 1)
    (void)document.deleteRange({0, document.length() - 1});
  (void)document.insertFragment(0, state.story);
  for (const auto &[name, range] : state.bookmarks)
    (void)document.addBookmark(name, range);
}

void EditHistory::begin(const Document &document, TextRange selection, std::u16string name,
                        bool joins) {
  notice(document);
  Pending pending{std::move(name), selection, document.contentRevision(), joins, std::nullopt};
  const bool continues = joins && !undo_.empty() && undo_.back().joins &&
                         undo_.back().name == pending.name &&
                         undo_.back().leftRevision == pending.revision &&
                         undo_.back().leftSelection == selection && selection.start == selection.end;
  if (!continues)
    pending.state = take(document);
  pending_ = std::move(pending);
}

void EditHistory::end(const Document &document, TextRange selection) {
  if (!pending_)
    return;
  Pending pending = std::move(*pending_);
  pending_.reset();
  seen_ = document.contentRevision();
  if (document.contentRevision() == pending.revision)
    return;
  dropRedo();
  if (!pending.state) {
    Step &last = undo_.back();
    last.leftSelection = selection;
    last.leftRevision = document.contentRevision();
    return;
  }
  Step step{std::move(pending.name), std::move(*pending.state), pending.selection, selection,
            document.contentRevision(), pending.joins};
  push(undo_, std::move(step));
}

std::optional<TextRange> EditHistory::undo(Document &document) { return move(document, undo_, redo_); }

std::optional<TextRange> EditHistory::redo(Document &document) { return move(document, redo_, undo_); }

// Takes the last step of one list: the document becomes its state, and the state it had goes
// onto the other list under the same name, with the selection it showed.
std::optional<TextRange> EditHistory::move(Document &document, std::vector<Step> &from,
                                           std::vector<Step> &to) {
  pending_.reset();
  notice(document);
  if (from.empty())
    return std::nullopt;
  Step taken = std::move(from.back());
  from.pop_back();
  bytes_ -= taken.state.bytes;
  Step back{taken.name, take(document), taken.leftSelection, taken.selection, 0, false};
  restore(document, taken.state);
  seen_ = document.contentRevision();
  push(to, std::move(back));
  return taken.selection;
}

void EditHistory::push(std::vector<Step> &onto, Step step) {
  bytes_ += step.state.bytes;
  onto.push_back(std::move(step));
  keepWithinBounds();
}

// The oldest undo step goes first; a redo step only when no undo step is left, since Redo is
// what the person asked for last.
void EditHistory::keepWithinBounds() {
  while (undo_.size() > kMostSteps ||
         (bytes_ > mostBytes_ && (!undo_.empty() || !redo_.empty()))) {
    std::vector<Step> &list = !undo_.empty() ? undo_ : redo_;
    bytes_ -= list.front().state.bytes;
    list.erase(list.begin());
  }
}

void EditHistory::dropRedo() {
  for (const Step &step : redo_)
    bytes_ -= step.state.bytes;
  redo_.clear();
}

void EditHistory::nameOpenStep(std::u16string name) {
  if (pending_)
    pending_->name = std::move(name);
}

void EditHistory::notice(const Document &document) {
  const std::uint64_t now = document.contentRevision();
  if (seen_ && *seen_ != now) {
    dropRedo();
    if (!undo_.empty())
      undo_.back().joins = false;
  }
  seen_ = now;
}

void EditHistory::takeAsSeen(const Document &document) {
  seen_ = document.contentRevision();
  if (!undo_.empty())
    undo_.back().joins = false;
}

void EditHistory::clear() {
  undo_.clear();
  redo_.clear();
  pending_.reset();
  seen_.reset();
  bytes_ = 0;
}

} // namespace host::word
