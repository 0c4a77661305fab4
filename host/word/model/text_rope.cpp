#include "host/word/model/text_rope.h"

#include "host/word/model/chunk_text.h"
#include "host/word/model/treap_ops.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace host::word {

namespace {

// Chunks stay short so that edits inside one are cheap, and are joined when they get small so
// that many edits do not leave the tree full of crumbs.
constexpr Position kChunkMax = 512;
constexpr Position kChunkSmall = kChunkMax / 4;

using Counts = std::array<std::uint32_t, kCharClassCount>;

// A run of one chunk. A chunk is short, so its runs count in 32 bits: twelve bytes a run where a
// story's run takes sixteen, and a report's chunks hold a run or two per paragraph.
struct ChunkRun {
  std::uint32_t length = 0;
  RunStyle style;
};
using ChunkRuns = std::vector<ChunkRun>;
static_assert(sizeof(ChunkRun) == 12);

template <class Run> void appendRun(std::vector<Run> &runs, Position length, RunStyle style) {
  if (length <= 0)
    return;
  if (!runs.empty() && runs.back().style == style)
    runs.back().length += static_cast<decltype(Run::length)>(length);
  else
    runs.push_back({static_cast<decltype(Run::length)>(length), style});
}

template <class Run, class MoreRun>
void appendRuns(std::vector<Run> &runs, const std::vector<MoreRun> &more) {
  for (const MoreRun &r : more)
    appendRun(runs, r.length, r.style);
}

// The first of a chunk's runs that ends after `offset`, and where it starts; runs.size() and the
// chunk's length when none does. A chunk holds a run or two per paragraph and edits mostly fall
// near its end, so the walk starts from the nearer end (both walks find the same run).
std::pair<std::size_t, Position> runAt(const ChunkRuns &runs, Position chunkLength,
                                       Position offset) {
  if (offset <= chunkLength / 2) {
    std::size_t i = 0;
    Position at = 0;
    while (i < runs.size() && at + runs[i].length <= offset)
      at += runs[i++].length;
    return {i, at};
  }
  std::size_t i = runs.size();
  Position at = chunkLength;
  while (i > 0 && at > offset)
    at -= runs[--i].length;
  return {i, at};
}

template <class Run>
void appendSlice(std::vector<Run> &out, const ChunkRuns &runs, Position chunkLength, Position start,
                 Position end) {
  for (auto [i, at] = runAt(runs, chunkLength, start); i < runs.size() && at < end; ++i) {
    const ChunkRun &r = runs[i];
    Position s = std::max(start, at);
    Position e = std::min(end, at + r.length);
    if (s < e)
      appendRun(out, e - s, r.style);
    at += r.length;
  }
}

// Sized to the runs it takes: a slice becomes a chunk's runs, which growth's spare room would
// stay with.
ChunkRuns sliceRuns(const ChunkRuns &runs, Position chunkLength, Position start, Position end) {
  ChunkRuns out;
  const std::size_t first = runAt(runs, chunkLength, start).first;
  const std::size_t last = runAt(runs, chunkLength, end).first;
  out.reserve(std::min(last + 1, runs.size()) - std::min(first, runs.size()));
  appendSlice(out, runs, chunkLength, start, end);
  return out;
}

// Joins neighbours of one style and drops empty runs among runs[from, to), with the run before
// and the one after, so that the runs stay as appendRun leaves them.
void mergeAround(ChunkRuns &runs, std::size_t from, std::size_t to) {
  std::size_t first = from > 0 ? from - 1 : 0;
  std::size_t last = std::min(to + 1, runs.size());
  std::size_t kept = first;
  for (std::size_t i = first; i < last; ++i) {
    if (runs[i].length == 0)
      continue;
    if (kept > first && runs[kept - 1].style == runs[i].style)
      runs[kept - 1].length += runs[i].length;
    else
      runs[kept++] = runs[i];
  }
  runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(kept),
             runs.begin() + static_cast<std::ptrdiff_t>(last));
}

// Edits a chunk's runs where the edit falls instead of rebuilding them all: a chunk of a report
// holds a run or two per paragraph, and every value written would walk them.
void insertRuns(ChunkRuns &runs, Position chunkLength, Position offset,
                const std::vector<StyledRun> &more) {
  auto [i, at] = runAt(runs, chunkLength, offset);
  if (i < runs.size() && at < offset) {
    // Inside a run: it is cut in two around the new ones.
    const ChunkRun tail{static_cast<std::uint32_t>(runs[i].length - (offset - at)), runs[i].style};
    runs[i].length = static_cast<std::uint32_t>(offset - at);
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(++i), tail);
  }
  runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i), more.size(), ChunkRun{});
  for (std::size_t k = 0; k < more.size(); ++k)
    runs[i + k] = {static_cast<std::uint32_t>(std::max<Position>(more[k].length, 0)),
                   more[k].style};
  mergeAround(runs, i, i + more.size());
}

void eraseRuns(ChunkRuns &runs, Position chunkLength, Position start, Position end) {
  auto [i, at] = runAt(runs, chunkLength, start);
  const std::size_t first = i;
  for (; i < runs.size() && at < end; ++i) {
    const Position runEnd = at + runs[i].length;
    runs[i].length -= static_cast<std::uint32_t>(std::min(end, runEnd) - std::max(start, at));
    at = runEnd;
  }
  mergeAround(runs, first, i);
}

// Every classed character lies below this, so most characters are passed over at once.
constexpr char16_t kClassedBelow = 32;

// A classed character of a chunk: its offset there (a chunk is short) and its classes.
struct Classed {
  std::uint16_t offset;
  std::uint16_t classes;
};
using ClassedList = std::vector<Classed>;
static_assert(kChunkMax <= 0xFFFF && kCharClassCount <= 16);

// Appends the classed characters of `text`.
void appendClassed(ClassedList &into, const ChunkText &text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] < kClassedBelow)
      if (const std::uint32_t classes = charClasses(text[i]); classes != 0)
        into.push_back({static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(classes)});
}

// Adds (sign 1) or takes away (-1) the classes of the entries to the counts.
void addCounts(Counts &into, ClassedList::const_iterator first, ClassedList::const_iterator last,
               int sign) {
  for (; first != last; ++first)
    for (std::uint32_t bits = first->classes, k = 0; bits; ++k, bits >>= 1)
      if (bits & 1u)
        into[k] += sign;
}

// The first entry at or after `offset`.
ClassedList::iterator classedFrom(ClassedList &list, Position offset) {
  return std::lower_bound(list.begin(), list.end(), offset,
                          [](const Classed &c, Position at) { return c.offset < at; });
}

} // namespace

struct TextRope::Node {
  ChunkText text;
  ChunkRuns runs;
  Counts own{};
  // The chunk's classed characters in order: ranks and counts inside a chunk walk these few
  // instead of its every character.
  ClassedList classed;
  Node *left = nullptr;
  Node *right = nullptr;
  std::uint64_t priority = 0;
  Position length = 0; // characters in this subtree
  Counts counts{};     // characters of each class in this subtree
};

namespace {

using Node = TextRope::Node;

Position lengthOf(const Node *n) { return n ? n->length : 0; }
Position leafLength(const Node *n) { return static_cast<Position>(n->text.size()); }
std::uint32_t countOf(const Node *n, CharClass k) { return n ? n->counts[static_cast<int>(k)] : 0; }

void pull(Node *n) {
  n->length = leafLength(n) + lengthOf(n->left) + lengthOf(n->right);
  n->counts = n->own;
  for (const Node *child : {n->left, n->right})
    if (child)
      for (int k = 0; k < kCharClassCount; ++k)
        n->counts[k] += child->counts[k];
}

void recount(Node *n) {
  n->classed.clear();
  appendClassed(n->classed, n->text);
  n->own = {};
  addCounts(n->own, n->classed.begin(), n->classed.end(), 1);
}

Node *merge(Node *a, Node *b) { return treap::merge(a, b, pull); }

Node *leftmost(Node *n) { return treap::leftmost(n); }

Node *rightmost(Node *n) { return treap::rightmost(n); }

void pullRightSpine(Node *n) {
  if (!n)
    return;
  pullRightSpine(n->right);
  pull(n);
}

void destroy(Node *n) { treap::destroy(n); }

// The change an in-place edit made to its chunk, added to the sums of the nodes above it
// instead of recomputing them from their children.
struct ChunkDelta {
  Position length = 0;
  Counts counts{};
  bool classed = false; // whether any count changed
};

void addDelta(Node *n, const ChunkDelta &delta) {
  n->length += delta.length;
  if (delta.classed)
    for (int k = 0; k < kCharClassCount; ++k)
      n->counts[k] += delta.counts[k];
}

bool insertInPlace(Node *n, Position position, std::u16string_view text,
                   const std::vector<StyledRun> &runs, ChunkDelta &delta) {
  if (!n)
    return false;
  Position ll = lengthOf(n->left);
  bool done;
  if (position < ll) {
    done = insertInPlace(n->left, position, text, runs, delta);
  } else if (position <= ll + leafLength(n)) {
    if (leafLength(n) + static_cast<Position>(text.size()) > kChunkMax)
      return false;
    Position offset = position - ll;
    insertRuns(n->runs, leafLength(n), offset, runs);
    n->text.insert(static_cast<std::size_t>(offset), text);
    auto after = classedFrom(n->classed, offset);
    for (auto it = after; it != n->classed.end(); ++it)
      it->offset = static_cast<std::uint16_t>(it->offset + text.size());
    // The new classed characters go straight into the chunk's list, counted on the way.
    std::size_t added = 0;
    for (char16_t c : text)
      added += c < kClassedBelow && charClasses(c) != 0;
    if (added > 0) {
      auto at = n->classed.insert(after, added, Classed{});
      for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] < kClassedBelow)
          if (const std::uint32_t classes = charClasses(text[i]); classes != 0)
            *at++ = {static_cast<std::uint16_t>(offset + static_cast<Position>(i)),
                     static_cast<std::uint16_t>(classes)};
      auto first = at - static_cast<std::ptrdiff_t>(added);
      addCounts(delta.counts, first, at, 1);
      for (int k = 0; k < kCharClassCount; ++k)
        n->own[k] += delta.counts[k];
      delta.classed = true;
    }
    delta.length = static_cast<Position>(text.size());
    done = true;
  } else {
    done = insertInPlace(n->right, position - ll - leafLength(n), text, runs, delta);
  }
  if (done)
    addDelta(n, delta);
  return done;
}

bool eraseInPlace(Node *n, Position start, Position end, ChunkDelta &delta) {
  if (!n)
    return false;
  Position ll = lengthOf(n->left);
  bool done;
  if (end <= ll) {
    done = eraseInPlace(n->left, start, end, delta);
  } else if (start >= ll + leafLength(n)) {
    Position shift = ll + leafLength(n);
    done = eraseInPlace(n->right, start - shift, end - shift, delta);
  } else {
    Position s = start - ll;
    Position e = end - ll;
    if (s < 0 || e > leafLength(n) || e - s == leafLength(n))
      return false;
    eraseRuns(n->runs, leafLength(n), s, e);
    n->text.erase(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
    auto first = classedFrom(n->classed, s);
    auto last = classedFrom(n->classed, e);
    if (first != last) {
      addCounts(delta.counts, first, last, -1);
      for (int k = 0; k < kCharClassCount; ++k)
        n->own[k] += delta.counts[k];
      delta.classed = true;
    }
    for (auto it = last; it != n->classed.end(); ++it)
      it->offset = static_cast<std::uint16_t>(it->offset - (e - s));
    n->classed.erase(first, last);
    delta.length = -(e - s);
    done = true;
  }
  if (done)
    addDelta(n, delta);
  return done;
}

void restyleIn(Node *n, Position base, Position start, Position end,
               const std::function<RunStyle(RunStyle)> &change) {
  if (!n || end <= base || start >= base + n->length)
    return;
  restyleIn(n->left, base, start, end, change);
  Position leafStart = base + lengthOf(n->left);
  Position s = std::max(start, leafStart) - leafStart;
  Position e = std::min(end, leafStart + leafLength(n)) - leafStart;
  if (s < e) {
    ChunkRuns merged = sliceRuns(n->runs, leafLength(n), 0, s);
    for (const ChunkRun &r : sliceRuns(n->runs, leafLength(n), s, e))
      appendRun(merged, r.length, change(r.style));
    appendRuns(merged, sliceRuns(n->runs, leafLength(n), e, leafLength(n)));
    n->runs = std::move(merged);
  }
  restyleIn(n->right, leafStart + leafLength(n), start, end, change);
}

// Calls `visit(chunk, s, e)` for the part [s, e) of each chunk that [start, end) covers, in order.
template <class Visit>
void visitIn(const Node *n, Position base, Position start, Position end, const Visit &visit) {
  if (!n || end <= base || start >= base + n->length)
    return;
  visitIn(n->left, base, start, end, visit);
  Position leafStart = base + lengthOf(n->left);
  Position s = std::max(start, leafStart) - leafStart;
  Position e = std::min(end, leafStart + leafLength(n)) - leafStart;
  if (s < e)
    visit(*n, s, e);
  visitIn(n->right, leafStart + leafLength(n), start, end, visit);
}

} // namespace

TextRope::~TextRope() { destroy(root_); }

std::uint64_t TextRope::nextPriority() { return treap::nextPriority(seed_); }

// Splits off the first `position` characters, cutting a chunk when needed.
static std::pair<Node *, Node *> splitAt(Node *n, Position position,
                                         const std::function<std::uint64_t()> &priority) {
  if (!n)
    return {nullptr, nullptr};
  Position ll = lengthOf(n->left);
  if (position <= ll) {
    auto [a, b] = splitAt(n->left, position, priority);
    n->left = b;
    pull(n);
    return {a, n};
  }
  if (position >= ll + leafLength(n)) {
    auto [a, b] = splitAt(n->right, position - ll - leafLength(n), priority);
    n->right = a;
    pull(n);
    return {n, b};
  }
  Position offset = position - ll;
  Node *tail = new Node;
  tail->priority = priority();
  tail->text = n->text.slice(static_cast<std::size_t>(offset), n->text.size());
  tail->runs = sliceRuns(n->runs, leafLength(n), offset, leafLength(n));
  // The classed characters from the cut on go to the tail, with their counts.
  auto cut = classedFrom(n->classed, offset);
  for (auto it = cut; it != n->classed.end(); ++it)
    tail->classed.push_back({static_cast<std::uint16_t>(it->offset - offset), it->classes});
  addCounts(tail->own, tail->classed.begin(), tail->classed.end(), 1);
  addCounts(n->own, tail->classed.begin(), tail->classed.end(), -1);
  n->classed.erase(cut, n->classed.end());
  pull(tail);
  n->runs = sliceRuns(n->runs, leafLength(n), 0, offset);
  n->text.erase(static_cast<std::size_t>(offset),
                n->text.size() - static_cast<std::size_t>(offset));
  Node *right = n->right;
  n->right = nullptr;
  pull(n);
  return {n, merge(tail, right)};
}

Node *TextRope::build(std::u16string_view text, const std::vector<StyledRun> &runs) {
  Node *out = nullptr;
  constexpr Position chunk = kChunkMax * 3 / 4;
  // One cursor through the runs serves every chunk: a long text has many of both.
  std::size_t run = 0;
  Position usedOfRun = 0;
  for (Position at = 0; at < static_cast<Position>(text.size()); at += chunk) {
    Position end = std::min<Position>(at + chunk, static_cast<Position>(text.size()));
    Node *n = new Node;
    n->priority = nextPriority();
    n->text = ChunkText(text.substr(at, end - at));
    for (Position left = end - at; left > 0 && run < runs.size();) {
      const Position taken = std::min(left, std::max<Position>(runs[run].length - usedOfRun, 0));
      appendRun(n->runs, taken, runs[run].style);
      left -= taken;
      usedOfRun += taken;
      if (usedOfRun >= runs[run].length) {
        ++run;
        usedOfRun = 0;
      }
    }
    // A built chunk keeps its runs for long: the growth's spare room would stay with them.
    n->runs.shrink_to_fit();
    recount(n);
    pull(n);
    out = merge(out, n);
  }
  return out;
}

Node *TextRope::join(Node *left, Node *right) {
  if (!left || !right)
    return left ? left : right;
  Node *last = rightmost(left);
  Node *first = leftmost(right);
  Position together = leafLength(last) + leafLength(first);
  if (together <= kChunkMax &&
      (leafLength(last) < kChunkSmall || leafLength(first) < kChunkSmall)) {
    auto [head, rest] = splitAt(right, leafLength(first), [this] { return nextPriority(); });
    for (const Classed &c : head->classed)
      last->classed.push_back({static_cast<std::uint16_t>(c.offset + leafLength(last)), c.classes});
    last->text.append(head->text);
    appendRuns(last->runs, head->runs);
    for (int k = 0; k < kCharClassCount; ++k)
      last->own[k] += head->own[k];
    pullRightSpine(left);
    destroy(head);
    right = rest;
  }
  return merge(left, right);
}

Position TextRope::length() const { return lengthOf(root_); }

char16_t TextRope::at(Position position) const {
  const Place *place = placeAt(position);
  if (!place)
    throw std::out_of_range("story position out of range");
  return place->chunk->text[static_cast<std::size_t>(position - place->base)];
}

RunStyle TextRope::styleAt(Position position) const {
  const Place *place = placeAt(position);
  if (!place)
    throw std::out_of_range("story position out of range");
  const Node *n = place->chunk;
  const auto [i, at] = runAt(n->runs, leafLength(n), position - place->base);
  return i < n->runs.size() ? n->runs[i].style : RunStyle{};
}

void TextRope::insert(Position position, std::u16string_view text,
                      const std::vector<StyledRun> &runs) {
  if (text.empty())
    return;
  ++edits_;
  if (ChunkDelta delta; insertInPlace(root_, position, text, runs, delta))
    return;
  auto [a, b] = splitAt(root_, position, [this] { return nextPriority(); });
  root_ = join(join(a, build(text, runs)), b);
}

void TextRope::insert(Position position, std::u16string_view text, RunStyle style) {
  insert(position, text, {{static_cast<Position>(text.size()), style}});
}

void TextRope::erase(Position start, Position end) {
  if (start >= end)
    return;
  ++edits_;
  if (ChunkDelta delta; eraseInPlace(root_, start, end, delta))
    return;
  auto priority = [this] { return nextPriority(); };
  auto [a, rest] = splitAt(root_, start, priority);
  auto [m, b] = splitAt(rest, end - start, priority);
  destroy(m);
  root_ = join(a, b);
}

void TextRope::restyle(Position start, Position end,
                       const std::function<RunStyle(RunStyle)> &change) {
  ++edits_;
  restyleIn(root_, 0, start, end, change);
}

TextRope::Place *TextRope::placeAt(Position position) const {
  if (place_.edits == edits_ && position >= place_.base &&
      position < place_.base + leafLength(place_.chunk))
    return &place_;
  Place found;
  found.edits = edits_;
  auto add = [&](const Counts &more) {
    for (int k = 0; k < kCharClassCount; ++k)
      found.before[k] += more[k];
  };
  const Node *n = root_;
  while (n && position >= 0) {
    Position ll = lengthOf(n->left);
    if (position < ll) {
      n = n->left;
      continue;
    }
    if (n->left)
      add(n->left->counts);
    position -= ll;
    found.base += ll;
    if (position < leafLength(n)) {
      found.chunk = n;
      place_ = found;
      return &place_;
    }
    add(n->own);
    position -= leafLength(n);
    found.base += leafLength(n);
    n = n->right;
  }
  return nullptr;
}

const TextRope::Place *TextRope::placeHolding(Position start, Position end) const {
  const Place *place = placeAt(start);
  return place && end <= place->base + leafLength(place->chunk) ? place : nullptr;
}

std::u16string TextRope::text(Position start, Position end) const {
  std::u16string out;
  if (start >= end)
    return out;
  out.reserve(static_cast<std::size_t>(end - start));
  if (const Place *place = placeHolding(start, end)) {
    place->chunk->text.appendTo(out, static_cast<std::size_t>(start - place->base),
                                static_cast<std::size_t>(end - place->base));
    return out;
  }
  visitIn(root_, 0, start, end, [&](const Node &n, Position s, Position e) {
    n.text.appendTo(out, static_cast<std::size_t>(s), static_cast<std::size_t>(e));
  });
  return out;
}

std::vector<StyledRun> TextRope::runs(Position start, Position end) const {
  std::vector<StyledRun> out;
  if (start >= end)
    return out;
  if (const Place *place = placeHolding(start, end)) {
    const Node &n = *place->chunk;
    appendSlice(out, n.runs, leafLength(&n), start - place->base, end - place->base);
    return out;
  }
  visitIn(root_, 0, start, end, [&](const Node &n, Position s, Position e) {
    appendSlice(out, n.runs, leafLength(&n), s, e);
  });
  return out;
}

std::size_t TextRope::count(CharClass k) const { return countOf(root_, k); }

TextRope::Finger *TextRope::fingerFor(CharClass k) const {
  Finger &finger = fingers_[static_cast<int>(k)];
  return finger.edits == edits_ ? &finger : nullptr;
}

// A new finger stands at the end of its chunk the question is nearer to.
TextRope::Finger &TextRope::keepFinger(CharClass k, const Node *chunk, Position base,
                                       std::size_t before, bool fromEnd) const {
  Finger &finger = fingers_[static_cast<int>(k)];
  finger = {chunk, base, before, 0, 0, edits_};
  if (fromEnd) {
    finger.index = chunk->classed.size();
    finger.inChunk = chunk->own[static_cast<int>(k)];
  }
  return finger;
}

// The class's characters before the chunk's `offset`, the finger moved there.
std::size_t TextRope::countTo(Finger &finger, Position offset, int bit) {
  const ClassedList &list = finger.chunk->classed;
  while (finger.index < list.size() && list[finger.index].offset < offset)
    finger.inChunk += (list[finger.index++].classes >> bit) & 1u;
  while (finger.index > 0 && list[finger.index - 1].offset >= offset)
    finger.inChunk -= (list[--finger.index].classes >> bit) & 1u;
  return finger.before + finger.inChunk;
}

// The offset of the chunk's class character of 0-based `rank` among its own, which it holds; the
// finger moved to it.
Position TextRope::offsetOfRank(Finger &finger, std::size_t rank, int bit) {
  const ClassedList &list = finger.chunk->classed;
  while (finger.inChunk > rank)
    finger.inChunk -= (list[--finger.index].classes >> bit) & 1u;
  for (;; ++finger.index) {
    const std::size_t ofClass = (list[finger.index].classes >> bit) & 1u;
    if (ofClass != 0 && finger.inChunk == rank)
      return list[finger.index].offset;
    finger.inChunk += ofClass;
  }
}

std::size_t TextRope::countBefore(CharClass k, Position position) const {
  const int bit = static_cast<int>(k);
  if (Finger *finger = fingerFor(k);
      finger && position >= finger->base && position <= finger->base + leafLength(finger->chunk))
    return countTo(*finger, position - finger->base, bit);
  std::size_t count = 0;
  Position base = 0;
  const Node *n = root_;
  while (n) {
    Position ll = lengthOf(n->left);
    if (position <= ll) {
      n = n->left;
      continue;
    }
    count += countOf(n->left, k);
    position -= ll;
    base += ll;
    if (position <= leafLength(n))
      return countTo(keepFinger(k, n, base, count, position > leafLength(n) / 2), position, bit);
    count += n->own[bit];
    position -= leafLength(n);
    base += leafLength(n);
    n = n->right;
  }
  return count;
}

TextRope::ClassCounts TextRope::countsBefore(Position position) const {
  ClassCounts counts{};
  if (position <= 0 || !root_)
    return counts;
  Place *place = placeAt(position);
  if (!place) {
    for (int k = 0; k < kCharClassCount; ++k)
      counts[k] = root_->counts[k];
    return counts;
  }
  const Node *n = place->chunk;
  const ClassedList &list = n->classed;
  const Position offset = position - place->base;
  // The walk through the chunk's classed characters goes on from where the last one stopped; a
  // new place's first walk starts at the chunk's nearer end.
  if (place->index == 0 && offset > leafLength(n) / 2) {
    place->index = list.size();
    std::copy(n->own.begin(), n->own.end(), place->inChunk.begin());
  }
  auto walk = [&](const Classed &c, bool forward) {
    for (std::uint32_t bits = c.classes, k = 0; bits; ++k, bits >>= 1)
      if (bits & 1u)
        forward ? ++place->inChunk[k] : --place->inChunk[k];
  };
  while (place->index < list.size() && list[place->index].offset < offset)
    walk(list[place->index++], true);
  while (place->index > 0 && list[place->index - 1].offset >= offset)
    walk(list[--place->index], false);
  for (int k = 0; k < kCharClassCount; ++k)
    counts[k] = place->before[k] + place->inChunk[k];
  return counts;
}

Position TextRope::positionOf(CharClass k, std::size_t rank) const {
  const int bit = static_cast<int>(k);
  if (Finger *finger = fingerFor(k);
      finger && rank >= finger->before && rank - finger->before < finger->chunk->own[bit])
    return finger->base + offsetOfRank(*finger, rank - finger->before, bit);
  Position base = 0;
  std::size_t before = 0;
  const Node *n = root_;
  while (n) {
    std::size_t inLeft = countOf(n->left, k);
    if (rank < before + inLeft) {
      n = n->left;
      continue;
    }
    before += inLeft;
    base += lengthOf(n->left);
    if (const std::size_t inChunk = rank - before; inChunk < n->own[bit]) {
      Finger &finger = keepFinger(k, n, base, before, inChunk >= n->own[bit] / 2);
      return base + offsetOfRank(finger, inChunk, bit);
    }
    before += n->own[bit];
    base += leafLength(n);
    n = n->right;
  }
  return -1;
}

Position TextRope::nextOf(CharClass k, Position position) const {
  return positionOf(k, countBefore(k, position));
}

Position TextRope::previousOf(CharClass k, Position position) const {
  std::size_t rank = countBefore(k, position);
  return rank == 0 ? -1 : positionOf(k, rank - 1);
}

} // namespace host::word
