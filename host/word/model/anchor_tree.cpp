#include "host/word/model/anchor_tree.h"

#include "host/word/model/treap_ops.h"

#include <utility>

namespace host::word {

// A report holds a few of these per comment: 32-bit priorities and counts keep a node in the
// allocator's 56-byte class.
struct AnchorTree::Node {
  Node *left = nullptr;
  Node *right = nullptr;
  Node *parent = nullptr;
  std::uint32_t priority = 0;
  std::uint32_t count = 1; // anchors in this subtree
  Position gap = 0;        // distance from the previous anchor in order
  Position span = 0;       // sum of the gaps in this subtree
  void *payload = nullptr;
};

static_assert(sizeof(AnchorTree::Node) <= 56);

namespace {

using Node = AnchorTree::Node;

std::size_t countOf(const Node *n) { return n ? n->count : 0; }
Position spanOf(const Node *n) { return n ? n->span : 0; }

// The anchors at or before a position, and the position of the last of them (0 without one),
// found on one descent.
struct Reach {
  std::size_t count = 0;
  Position last = 0;
};

Reach reachAtOrBefore(const Node *root, Position position) {
  Reach reach;
  for (const Node *n = root; n;) {
    const Position here = reach.last + spanOf(n->left) + n->gap;
    if (here <= position) {
      reach.count += countOf(n->left) + 1;
      reach.last = here;
      n = n->right;
    } else {
      n = n->left;
    }
  }
  return reach;
}

void pull(Node *n) {
  n->count = static_cast<std::uint32_t>(1 + countOf(n->left) + countOf(n->right));
  n->span = n->gap + spanOf(n->left) + spanOf(n->right);
  if (n->left)
    n->left->parent = n;
  if (n->right)
    n->right->parent = n;
}

Node *merge(Node *a, Node *b) { return treap::merge(a, b, pull); }

// Splits off the first `k` anchors.
std::pair<Node *, Node *> split(Node *n, std::size_t k) {
  if (!n)
    return {nullptr, nullptr};
  if (countOf(n->left) >= k) {
    auto [a, b] = split(n->left, k);
    n->left = b;
    pull(n);
    if (a)
      a->parent = nullptr;
    return {a, n};
  }
  auto [a, b] = split(n->right, k - countOf(n->left) - 1);
  n->right = a;
  pull(n);
  if (b)
    b->parent = nullptr;
  return {n, b};
}

Node *leftmost(Node *n) { return treap::leftmost(n); }

// Puts the treap `run` (a single node, or a run of them) at `rank` in subtree `t` on one descent:
// where its root's priority belongs, the rest of that path is split and joined around it.
// Returns the subtree's root; the caller sets its parent.
Node *insertNode(Node *t, Node *run, std::size_t rank) {
  if (!t)
    return run;
  if (run->priority > t->priority) {
    auto [a, b] = split(t, rank);
    return merge(merge(a, run), b);
  }
  if (rank <= countOf(t->left))
    t->left = insertNode(t->left, run, rank);
  else
    t->right = insertNode(t->right, run, rank - countOf(t->left) - 1);
  pull(t);
  return t;
}

// Recomputes the sums of a subtree built without them, children first.
void pullAll(Node *n) {
  if (!n)
    return;
  pullAll(n->left);
  pullAll(n->right);
  pull(n);
}

void addGap(Node *n, Position delta) {
  n->gap += delta;
  for (; n; n = n->parent)
    n->span += delta;
}

void destroy(Node *n) { treap::destroy(n); }

void collect(Node *n, std::vector<void *> &out) {
  if (!n)
    return;
  collect(n->left, out);
  out.push_back(n->payload);
  collect(n->right, out);
}

// Rewrites the gaps of a detached subtree so that every anchor in it sits `first` after the
// anchor before the subtree; returns the subtree.
Node *flatten(Node *n, Position first, bool &isFirst) {
  if (!n)
    return n;
  flatten(n->left, first, isFirst);
  n->gap = isFirst ? first : 0;
  isFirst = false;
  flatten(n->right, first, isFirst);
  pull(n);
  return n;
}

void release(Node *n) {
  if (n)
    n->parent = nullptr;
}

} // namespace

AnchorTree::~AnchorTree() { destroy(root_); }

std::size_t AnchorTree::size() const { return countOf(root_); }

AnchorTree::Handle AnchorTree::insertAtRank(std::size_t rank, void *payload) {
  ++edits_;
  Node *n = new Node;
  n->priority = static_cast<std::uint32_t>(treap::nextPriority(seed_) >> 32);
  n->payload = payload;
  root_ = insertNode(root_, n, rank);
  release(root_);
  return n;
}

std::vector<AnchorTree::Handle> AnchorTree::insertRunAtRank(std::size_t rank,
                                                            const std::vector<void *> &payloads) {
  ++edits_;
  std::vector<Handle> made;
  made.reserve(payloads.size());
  // The run's own treap, built left to right on its right spine: each node takes as its left
  // child the spine's nodes of lower priority it passes.
  std::vector<Node *> spine;
  for (void *payload : payloads) {
    Node *n = new Node;
    n->priority = static_cast<std::uint32_t>(treap::nextPriority(seed_) >> 32);
    n->payload = payload;
    Node *passed = nullptr;
    while (!spine.empty() && spine.back()->priority < n->priority) {
      passed = spine.back();
      spine.pop_back();
    }
    n->left = passed;
    if (!spine.empty())
      spine.back()->right = n;
    spine.push_back(n);
    made.push_back(n);
  }
  if (spine.empty())
    return made;
  Node *run = spine.front();
  pullAll(run);
  run->parent = nullptr;
  root_ = insertNode(root_, run, rank);
  release(root_);
  return made;
}

AnchorTree::Handle AnchorTree::insertAt(Position position, void *payload) {
  ++edits_;
  const auto [rank, before] = reachAtOrBefore(root_, position);
  Node *n = new Node;
  n->priority = static_cast<std::uint32_t>(treap::nextPriority(seed_) >> 32);
  n->payload = payload;
  n->gap = position - before;
  pull(n);
  root_ = insertNode(root_, n, rank);
  release(root_);
  // The anchor after now counts its distance from the new one.
  if (Node *following = next(n))
    addGap(following, -n->gap);
  return n;
}

AnchorTree::Handle AnchorTree::move(Handle anchor, Position position) {
  ++edits_;
  const Position old = positionOf(anchor);
  if (position == old)
    return anchor;
  Node *before = previous(anchor);
  Node *after = next(anchor);
  if ((before && positionOf(before) > position) || (after && positionOf(after) < position)) {
    void *held = anchor->payload;
    erase(anchor);
    return insertAt(position, held);
  }
  addGap(anchor, position - old);
  if (after)
    addGap(after, old - position);
  return anchor;
}

void AnchorTree::erase(Handle anchor) {
  ++edits_;
  Node *following = next(anchor);
  // The anchor's children take its place; the sums above it are made again on the way up.
  Node *parent = anchor->parent;
  Node *children = merge(anchor->left, anchor->right);
  if (children)
    children->parent = parent;
  if (!parent)
    root_ = children;
  else if (parent->left == anchor)
    parent->left = children;
  else
    parent->right = children;
  for (Node *n = parent; n; n = n->parent)
    pull(n);
  if (following)
    addGap(following, anchor->gap);
  delete anchor;
}

std::vector<void *> AnchorTree::eraseRanks(std::size_t first, std::size_t last) {
  ++edits_;
  std::vector<void *> payloads;
  if (first >= last)
    return payloads;
  auto [a, rest] = split(root_, first);
  auto [m, b] = split(rest, last - first);
  collect(m, payloads);
  if (b)
    addGap(leftmost(b), spanOf(m));
  destroy(m);
  root_ = merge(a, b);
  release(root_);
  return payloads;
}

// The anchor's rank when it stands within reach of the finger on either side, or size() when
// it does not.
std::size_t AnchorTree::rankNearFinger(const Finger &finger, Handle anchor) const {
  if (finger.node == anchor)
    return finger.rank;
  Node *ahead = finger.node;
  Node *behind = finger.node;
  for (std::size_t step = 1; step <= kFingerReach && (ahead || behind); ++step) {
    if (ahead && (ahead = next(ahead)) == anchor)
      return finger.rank + step;
    if (behind && (behind = previous(behind)) == anchor)
      return finger.rank - step;
  }
  return size();
}

std::size_t AnchorTree::rankOf(Handle anchor) const {
  if (const Finger *near = finger()) {
    if (const std::size_t rank = rankNearFinger(*near, anchor); rank < size()) {
      keepFinger(anchor, rank);
      return rank;
    }
  }
  std::size_t rank = countOf(anchor->left);
  for (const Node *n = anchor; n->parent; n = n->parent)
    if (n->parent->right == n)
      rank += countOf(n->parent->left) + 1;
  keepFinger(anchor, rank);
  return rank;
}

AnchorTree::Handle AnchorTree::at(std::size_t rank) const {
  if (const Finger *near = finger(); near && rank < size() && rank + kFingerReach >= near->rank &&
                                     rank <= near->rank + kFingerReach) {
    Node *n = near->node;
    for (std::size_t r = near->rank; r < rank; ++r)
      n = next(n);
    for (std::size_t r = near->rank; r > rank; --r)
      n = previous(n);
    keepFinger(n, rank);
    return n;
  }
  const std::size_t asked = rank;
  Node *n = root_;
  while (n) {
    std::size_t leftCount = countOf(n->left);
    if (rank < leftCount) {
      n = n->left;
    } else if (rank == leftCount) {
      keepFinger(n, asked);
      return n;
    } else {
      rank -= leftCount + 1;
      n = n->right;
    }
  }
  return nullptr;
}

Position AnchorTree::positionOf(Handle anchor) const {
  Position position = spanOf(anchor->left) + anchor->gap;
  for (const Node *n = anchor; n->parent; n = n->parent)
    if (n->parent->right == n)
      position += spanOf(n->parent->left) + n->parent->gap;
  return position;
}

void *AnchorTree::payload(Handle anchor) { return anchor->payload; }

AnchorTree::Handle AnchorTree::next(Handle anchor) const {
  if (anchor->right)
    return leftmost(anchor->right);
  Node *n = anchor;
  while (n->parent && n->parent->right == n)
    n = n->parent;
  return n->parent;
}

AnchorTree::Handle AnchorTree::previous(Handle anchor) const {
  if (anchor->left) {
    Node *n = anchor->left;
    while (n->right)
      n = n->right;
    return n;
  }
  Node *n = anchor;
  while (n->parent && n->parent->left == n)
    n = n->parent;
  return n->parent;
}

std::size_t AnchorTree::countAtOrBefore(Position position) const {
  return reachAtOrBefore(root_, position).count;
}

std::size_t AnchorTree::countBefore(Position position) const {
  return countAtOrBefore(position - 1);
}

void AnchorTree::textInserted(Position position, Position length, bool moveAnchorsAtPosition) {
  ++edits_;
  std::size_t rank = moveAnchorsAtPosition ? countBefore(position) : countAtOrBefore(position);
  if (rank < size())
    addGap(at(rank), length);
}

void AnchorTree::textDeleted(Position start, Position end) {
  ++edits_;
  std::size_t first = countAtOrBefore(start);
  std::size_t last = countBefore(end);
  if (first >= size())
    return;
  auto [a, rest] = split(root_, first);
  auto [m, b] = split(rest, last > first ? last - first : 0);
  Position before = spanOf(a);
  Position oldEnd = before + spanOf(m); // position of the last anchor before the range's end
  if (m) {
    bool isFirst = true;
    m = flatten(m, start - before, isFirst);
  }
  if (b) {
    Node *firstAfter = leftmost(b);
    Position oldPosition = oldEnd + firstAfter->gap;
    Position newPrevious = m ? start : before;
    addGap(firstAfter, (oldPosition - (end - start) - newPrevious) - firstAfter->gap);
  }
  root_ = merge(merge(a, m), b);
  release(root_);
}

} // namespace host::word
