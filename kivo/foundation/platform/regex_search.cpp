#include "kivo/foundation/platform/regex_search.h"

#include "kivo/foundation/platform/regex_elements.h"

#include <cstring>
#include <vector>

namespace {

enum class ElementKind { One, Star, Bounded, EndAnchor, WordStart, WordEnd, End };

struct Element {
  ElementKind kind = ElementKind::End;
  std::uint8_t base = 0;
  const std::uint8_t *operands = nullptr;
  long least = 0;
  long further = 0;
  // Row in the tried-state bitmap, or -1 for an element only one path can reach per position.
  int row = -1;
};

// The program as a list of elements; group marks are dropped, since only back-references read
// them. Null at a back-reference.
bool readElements(const std::uint8_t *ep, std::vector<Element> &elements) {
  for (;;) {
    const std::uint8_t opcode = *ep++;
    Element element;
    switch (opcode) {
    case RE_END_OF_PROGRAM:
      elements.push_back(element);
      return true;
    case RE_GROUP_START:
    case RE_GROUP_END:
      ++ep;
      continue;
    case RE_BACK_REFERENCE:
    case RE_BACK_REFERENCE | RE_REPEAT:
      return false;
    case RE_END_ANCHOR:
      element.kind = ElementKind::EndAnchor;
      elements.push_back(element);
      continue;
    case RE_WORD_START:
      element.kind = ElementKind::WordStart;
      elements.push_back(element);
      continue;
    case RE_WORD_END:
      element.kind = ElementKind::WordEnd;
      elements.push_back(element);
      continue;
    default:
      break;
    }
    element.base = regexBaseOpcode(opcode);
    element.operands = ep;
    ep += regexOperandSize(element.base);
    switch (opcode & RE_BOUNDED) {
    case 0:
      element.kind = ElementKind::One;
      break;
    case RE_REPEAT:
      element.kind = ElementKind::Star;
      break;
    default:
      element.kind = ElementKind::Bounded;
      element.least = ep[0];
      element.further = regexFurtherCount(ep);
      ep += 2;
    }
    elements.push_back(element);
  }
}

// A depth-first walk over the states (element, text position) in the order backtracking tries
// them. Backtracking's result at a state depends on nothing else, and the states form no cycle,
// so a state tried once has failed whenever it is reached again and is not tried twice.
class Search {
public:
  Search(const char *text, std::vector<Element> &&elements)
      : text_(text), length_(static_cast<long>(std::strlen(text))), elements_(std::move(elements)),
        knownFailed_(elements_.size()), runs_(elements_.size()) {
    // Only a repetition, and the element after one, can be reached by several paths.
    int rows = 0;
    for (std::size_t e = 0; e < elements_.size(); ++e) {
      const bool afterRepetition = e > 0 && (elements_[e - 1].kind == ElementKind::Star ||
                                             elements_[e - 1].kind == ElementKind::Bounded);
      if (elements_[e].kind == ElementKind::Star || afterRepetition)
        elements_[e].row = rows++;
    }
    tried_.assign(
        (static_cast<std::size_t>(rows) * static_cast<std::size_t>(length_ + 1) + 63) / 64, 0);
  }

  long length() const { return length_; }

  // Whether a match starts at `start`; its end is kept.
  bool matchFrom(long start) {
    pending_.clear();
    if (follow(0, start))
      return true;
    while (!pending_.empty()) {
      Alternative &next = pending_.back();
      if (next.position < next.low) {
        remember(next);
        pending_.pop_back();
        continue;
      }
      long position = next.position;
      const Interval &failed = knownFailed_[static_cast<std::size_t>(next.element)];
      if (position >= failed.low && position <= failed.high)
        position = failed.low - 1;
      next.position = position - 1;
      if (position >= next.low && follow(next.element, position))
        return true;
    }
    return false;
  }

  const char *matchEnd() const { return matchEnd_; }

private:
  // Empty by default, and touching no position.
  struct Interval {
    long low = -1;
    long high = -2;
  };
  // Positions from `position` down to `low`, each to be tried at `element`.
  struct Alternative {
    int element;
    long position;
    long low;
    long high;
    bool range;
  };

  // False when the state was tried before; marks it tried.
  bool firstTry(const Element &element, long position) {
    if (element.row < 0)
      return true;
    const std::size_t bit =
        static_cast<std::size_t>(element.row) * static_cast<std::size_t>(length_ + 1) +
        static_cast<std::size_t>(position);
    std::uint64_t &word = tried_[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if (word & mask)
      return false;
    word |= mask;
    return true;
  }

  // A whole range of positions failed at its element: later ranges skip it at once. Ranges of
  // neighbouring repetitions overlap, so one interval per element keeps most of them.
  void remember(const Alternative &done) {
    if (!done.range)
      return;
    Interval &failed = knownFailed_[static_cast<std::size_t>(done.element)];
    if (done.high + 1 >= failed.low && done.low <= failed.high + 1) {
      failed.low = std::min(failed.low, done.low);
      failed.high = std::max(failed.high, done.high);
    } else {
      failed = {done.low, done.high};
    }
  }

  bool matches(const Element &element, long position) const {
    return regexMatchesOne(element.base, element.operands, text_[position]);
  }

  // The end of the run of characters the element matches from `position`. The run found last
  // is kept and grown, since the positions asked for walk along a run in either direction: a
  // scan stops where the kept run begins.
  long runEnd(std::size_t e, long position) {
    Interval &run = runs_[e];
    if (position >= run.low && position <= run.high)
      return run.high;
    long end = position;
    while (matches(elements_[e], end)) {
      if (end == run.low) {
        run.low = position;
        return run.high;
      }
      ++end;
    }
    run = {position, end};
    return end;
  }

  // Walks one path from the state, leaving the other choices on the pending list; true at the
  // end of the program.
  bool follow(int e, long position) {
    for (;;) {
      const Element &element = elements_[static_cast<std::size_t>(e)];
      if (!firstTry(element, position))
        return false;
      switch (element.kind) {
      case ElementKind::End:
        matchEnd_ = text_ + position;
        return true;
      case ElementKind::EndAnchor:
        if (position != length_)
          return false;
        break;
      case ElementKind::WordStart:
        if (position != 0 &&
            !(isRegexWordCharacter(text_[position]) && !isRegexWordCharacter(text_[position - 1])))
          return false;
        break;
      case ElementKind::WordEnd:
        if (isRegexWordCharacter(text_[position]))
          return false;
        break;
      case ElementKind::One:
        if (!matches(element, position))
          return false;
        ++position;
        break;
      case ElementKind::Star:
        // One more repetition first; the rest of the program here is the choice left behind.
        if (matches(element, position)) {
          pending_.push_back({e + 1, position, position, position, false});
          ++position;
          continue;
        }
        break;
      case ElementKind::Bounded: {
        const long count = std::min(runEnd(static_cast<std::size_t>(e), position) - position,
                                    element.least + element.further);
        if (count < element.least)
          return false;
        // The most repetitions first, then one fewer at a time down to the lower bound.
        if (count > element.least)
          pending_.push_back(
              {e + 1, position + count - 1, position + element.least, position + count, true});
        position += count;
        break;
      }
      }
      ++e;
    }
  }

  const char *text_;
  long length_;
  std::vector<Element> elements_;
  std::vector<std::uint64_t> tried_;
  std::vector<Interval> knownFailed_;
  std::vector<Interval> runs_;
  std::vector<Alternative> pending_;
  const char *matchEnd_ = nullptr;
};

} // namespace

bool programHasBackReference(const std::uint8_t *program) {
  std::vector<Element> elements;
  return !readElements(program, elements);
}

int searchWithoutBacktracking(const char *text, const std::uint8_t *program, bool anchored,
                              const char *&matchStart, const char *&matchEnd) {
  std::vector<Element> elements;
  if (!readElements(program, elements))
    return 0;
  Search search(text, std::move(elements));
  const auto found = [&](long start) {
    if (!search.matchFrom(start))
      return false;
    matchStart = text + start;
    matchEnd = search.matchEnd();
    return true;
  };
  if (anchored)
    return found(0) ? 1 : 0;
  // A program that begins with a plain character can only match where that character is.
  const bool literalFirst = program[0] == RE_CHAR;
  for (long start = 0; start <= search.length(); ++start) {
    if (literalFirst && (start == search.length() || text[start] != static_cast<char>(program[1])))
      continue;
    if (found(start))
      return 1;
  }
  return 0;
}
