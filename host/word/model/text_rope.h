// The characters of a story with their formatting: a balanced tree (treap) of short chunks,
// each holding its text, its formatting runs and how many characters of each class it holds,
// so that positions, ranks of marks and paragraph and line ends are found on one tree path.
#pragma once

#include "host/word/model/word_chars.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host::word {

// Formatting of one character: an interned character format and, meaningful on paragraph
// ends only, an interned paragraph format.
struct RunStyle {
  std::uint32_t charFormat = 0;
  std::uint32_t paraFormat = 0;
  bool operator==(const RunStyle &) const = default;
};

struct StyledRun {
  Position length = 0;
  RunStyle style;
};

class TextRope {
public:
  TextRope() = default;
  ~TextRope();
  TextRope(const TextRope &) = delete;
  TextRope &operator=(const TextRope &) = delete;

  Position length() const;
  char16_t at(Position position) const;
  RunStyle styleAt(Position position) const;

  // `runs` covers `text` exactly.
  void insert(Position position, std::u16string_view text, const std::vector<StyledRun> &runs);
  void insert(Position position, std::u16string_view text, RunStyle style);
  void erase(Position start, Position end);
  // Rewrites the style of every character of [start, end) through `change`.
  void restyle(Position start, Position end, const std::function<RunStyle(RunStyle)> &change);

  std::u16string text(Position start, Position end) const;
  std::vector<StyledRun> runs(Position start, Position end) const;

  using ClassCounts = std::array<std::size_t, kCharClassCount>;
  std::size_t count(CharClass k) const;
  std::size_t countBefore(CharClass k, Position position) const;
  // Every class's countBefore on one tree path.
  ClassCounts countsBefore(Position position) const;
  // Position of the character of class `k` with 0-based `rank`; -1 when there is none.
  Position positionOf(CharClass k, std::size_t rank) const;
  // The first character of the class at or after `position`, the last one before it; -1 if none.
  Position nextOf(CharClass k, Position position) const;
  Position previousOf(CharClass k, Position position) const;

  struct Node;

private:
  // Where the last search for a class ended: its chunk, the chunk's first position, the class's
  // characters before it, and the place in the chunk's classed characters it stopped at, as of
  // the edit count it was found at. A reader asks about one stretch of a story many times
  // between edits; a search from the root costs the tree's depth, and one through a chunk its
  // every classed character. A story's first edit after the search makes it stale.
  struct Finger {
    const Node *chunk = nullptr;
    Position base = 0;
    std::size_t before = 0;
    std::size_t index = 0;   // an entry of the chunk's classed characters
    std::size_t inChunk = 0; // the class's characters among the entries before it
    std::uint64_t edits = 0;
  };
  // Where the last question about a position landed: the chunk holding it, the chunk's first
  // position and every class's count before it, and the place in the chunk's classed characters
  // the last count stopped at, as of the edit count it was found at. A copy or a reading goes
  // along a story a short stretch at a time, mostly in the chunk of the last one; any edit makes
  // it stale, as it does the fingers.
  struct Place {
    const Node *chunk = nullptr;
    Position base = 0;
    ClassCounts before{};
    std::size_t index = 0; // an entry of the chunk's classed characters
    ClassCounts inChunk{}; // every class's characters among the entries before it
    std::uint64_t edits = 0;
  };
  // The place of the chunk holding `position`; nullptr outside [0, length()).
  Place *placeAt(Position position) const;
  // The chunk holding all of [start, end), when one does.
  const Place *placeHolding(Position start, Position end) const;

  Finger *fingerFor(CharClass k) const;
  Finger &keepFinger(CharClass k, const Node *chunk, Position base, std::size_t before,
                     bool fromEnd) const;
  static std::size_t countTo(Finger &finger, Position offset, int bit);
  static Position offsetOfRank(Finger &finger, std::size_t rank, int bit);

  Node *root_ = nullptr;
  std::uint64_t seed_ = 0xD1B54A32D192ED03ull;
  std::uint64_t edits_ = 1;
  mutable std::array<Finger, kCharClassCount> fingers_{};
  mutable Place place_{};
  std::uint64_t nextPriority();
  Node *build(std::u16string_view text, const std::vector<StyledRun> &runs);
  Node *join(Node *left, Node *right);
};

} // namespace host::word
