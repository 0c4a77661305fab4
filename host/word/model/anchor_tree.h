// An ordered sequence of anchors in a balanced tree (a treap with parent links), used by the
// document model in two ways: as a list of objects ranked like the characters that stand for
// them, and as a set of positions that move with text edits.
#pragma once

#include "host/word/model/word_chars.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::word {

// Every operation is logarithmic in the number of anchors (expected), except where noted.
// An anchor stores its distance from its predecessor, so an edit moves every anchor behind it
// by changing one number on one path of the tree.
class AnchorTree {
public:
  struct Node;
  using Handle = Node *;

  AnchorTree() = default;
  ~AnchorTree();
  AnchorTree(const AnchorTree &) = delete;
  AnchorTree &operator=(const AnchorTree &) = delete;

  std::size_t size() const;
  bool empty() const { return size() == 0; }

  // Ranked use: the anchor becomes the one at `rank` (0-based); its position is meaningless.
  Handle insertAtRank(std::size_t rank, void *payload);
  // Ranked use: the anchors become those from `rank` on, in order, on one descent however many
  // they are (a table row's marks, say); returns their handles in order.
  std::vector<Handle> insertRunAtRank(std::size_t rank, const std::vector<void *> &payloads);
  // Positioned use: the anchor goes after every anchor at or before `position`.
  Handle insertAt(Position position, void *payload);
  void erase(Handle anchor);
  // Moves a positioned anchor to `position`. Within its neighbours it keeps its place in the
  // order and only two gaps change; otherwise it is taken out and put back (the handle then
  // changes). Anchors at one position keep no meaningful order among themselves.
  Handle move(Handle anchor, Position position);
  // Removes the anchors of ranks [first, last) and returns their payloads in order.
  std::vector<void *> eraseRanks(std::size_t first, std::size_t last);

  std::size_t rankOf(Handle anchor) const;
  Handle at(std::size_t rank) const;
  Position positionOf(Handle anchor) const;
  static void *payload(Handle anchor);
  Handle next(Handle anchor) const;
  Handle previous(Handle anchor) const;

  // Number of anchors at or before `position`, and before it.
  std::size_t countAtOrBefore(Position position) const;
  std::size_t countBefore(Position position) const;

  // Text edits of the story the anchors live in. Insertion at an anchor's own position leaves
  // the anchor before the new text unless `moveAnchorsAtPosition`; deletion moves anchors
  // inside the range to its start.
  void textInserted(Position position, Position length, bool moveAnchorsAtPosition = false);
  void textDeleted(Position start, Position end); // linear in the anchors inside the range

private:
  // The last anchor found by rank or asked its rank, with that rank, as of the edit count it
  // was found at. Readers ask about one stretch of an unchanged list many times (a row's cell
  // marks, the comments in turn); an anchor a few steps from the last one is reached by walking
  // to it instead of the tree's depth. Every change to the tree makes it stale.
  struct Finger {
    Node *node = nullptr;
    std::size_t rank = 0;
    std::uint64_t edits = 0;
  };
  static constexpr std::size_t kFingerReach = 4;
  const Finger *finger() const { return finger_.edits == edits_ ? &finger_ : nullptr; }
  void keepFinger(Node *node, std::size_t rank) const { finger_ = {node, rank, edits_}; }
  std::size_t rankNearFinger(const Finger &finger, Handle anchor) const;

  Node *root_ = nullptr;
  std::uint64_t seed_ = 0x9E3779B97F4A7C15ull;
  std::uint64_t edits_ = 1;
  mutable Finger finger_{};
};

} // namespace host::word
