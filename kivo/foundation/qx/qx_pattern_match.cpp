#include "kivo/foundation/qx/qx_pattern_match.h"

#include <algorithm>
#include <limits>
#include <utility>

QX_TREPatternMatch::QX_TREPatternMatch(QX_TCharIsEqual isEqual, const char *any, const char *escape,
                                       const char *not_, const char *closure,
                                       const char *classStart, const char *classStop)
    : QX_TPatternMatch(isEqual) {
  SetMetacharacters(any, escape, not_, closure, classStart, classStop);
}

void QX_TREPatternMatch::SetMetacharacters(const char *any, const char *escape, const char *not_,
                                           const char *closure, const char *classStart,
                                           const char *classStop) {
  this->any = *any;
  this->escape = *escape;
  this->not_ = *not_;
  this->closure = *closure;
  this->classStart = *classStart;
  this->classStop = *classStop;
}

int QX_TREPatternMatch::Match(const QX_TDynamic<char> &text, const QX_TDynamic<char> &pattern,
                              std::uint32_t start) {
  this->pattern = pattern;
  length = this->pattern.Length();
  BuildPattern();
  return Match(text, start);
}

void QX_TREPatternMatch::BuildPattern() {
  enum class State { Plain, Escape, Class, ClassEscape };
  items.clear();
  State state = State::Plain;
  bool negate = false;
  QX_TLiterals *openClass = nullptr;
  const auto is = [this](char character, char meta) { return isEqual(&character, &meta) != 0; };
  const auto add = [this](std::unique_ptr<QX_TPatternItem> item) {
    items.push_back(std::move(item));
    return items.back().get();
  };
  const auto addLiteral = [&](char character) {
    add(std::make_unique<QX_TPatternLiteral>(isEqual, character, negate));
    negate = false;
  };

  for (std::uint32_t index = 0; index < length; ++index) {
    const char character = pattern[index];
    switch (state) {
    case State::Plain:
      if (is(character, any)) {
        add(std::make_unique<QX_TPatternAny>(isEqual));
      } else if (is(character, escape)) {
        state = State::Escape;
      } else if (is(character, not_)) {
        negate = true;
      } else if (is(character, closure)) {
        // With nothing before it to repeat, the closure character stands for itself.
        if (items.empty())
          addLiteral(character);
        else
          items.back()->closure = 1;
      } else if (is(character, classStart)) {
        openClass = static_cast<QX_TLiterals *>(
            add(std::make_unique<QX_TLiterals>(isEqual, length, negate)));
        negate = false;
        state = State::Class;
      } else if (!is(character, classStop)) {
        addLiteral(character);
      }
      break;
    case State::Escape:
      addLiteral(character);
      state = State::Plain;
      break;
    case State::Class:
      if (character == any || character == not_ || character == closure ||
          character == classStart) {
        break;
      }
      if (is(character, escape))
        state = State::ClassEscape;
      else if (is(character, classStop))
        state = State::Plain;
      else
        openClass->Add(character);
      break;
    case State::ClassEscape:
      openClass->Add(character);
      state = State::Class;
      break;
    }
  }
  add(std::make_unique<QX_TPatternEnd>(isEqual));
}

// The items are run as one pass over the text that follows every way the closures can go at
// once (a closure takes any run from its longest down to none, and the pattern matches where
// some choice reaches the end item). Each item keeps the earliest start that reaches it, so the
// work grows with pattern length times text length and the stack stays flat, whatever the
// pattern; the result is the same smallest start a backtracking search would find.
int QX_TREPatternMatch::Match(const QX_TDynamic<char> &text, std::uint32_t start) {
  // An empty pattern would otherwise "match" everywhere; it asks for nothing, so it finds nothing.
  if (length == 0 || items.empty())
    return -1;
  constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
  const std::uint32_t n = text.Length();
  std::uint32_t best = none;
  std::vector<std::uint32_t> here(items.size(), none);
  std::vector<std::uint32_t> next(items.size(), none);

  // Enters item index with the start it came from, and passes on through closures, which may
  // repeat nothing.
  const auto enter = [&](std::vector<std::uint32_t> &at, std::size_t index, std::uint32_t from) {
    for (; at[index] > from; ++index) {
      at[index] = from;
      if (items[index]->IsEnd()) {
        best = std::min(best, from);
        return;
      }
      if (!items[index]->closure)
        return;
    }
  };

  for (std::uint32_t position = start; position < n; ++position) {
    if (best == none)
      enter(here, 0, position);
    std::fill(next.begin(), next.end(), none);
    bool alive = false;
    for (std::size_t index = 0; index < items.size(); ++index) {
      const std::uint32_t from = here[index];
      const QX_TPatternItem &item = *items[index];
      if (from >= best || item.IsEnd() || !item.IsMatch(&text[position]))
        continue;
      if (!item.closure)
        enter(next, index + 1, from);
      else
        enter(next, index, from);
      alive = true;
    }
    here.swap(next);
    if (best != none && !alive)
      break;
  }
  return best == none ? -1 : static_cast<int>(best);
}
