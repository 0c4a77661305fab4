// Random wildcard patterns and texts through the QX matcher, against a plain backtracking
// matcher written from the pattern rules: both must find the same first position.
#include "kivo/foundation/qx/qx_pattern_match.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using kivo_fuzz::rounds;

// Compares QX_TREPatternMatch with a simple matcher on random patterns, texts and start positions,
// and expects the same first position or -1 from both. On the simple side, compile turns the
// pattern into a list of elements closed by an End, walk tries that list at one position, and
// reference moves the position forward until walk succeeds.
struct Element {
  enum Kind { Any, Literal, Class, End } kind;
  std::string characters;
  bool negated = false;
  bool repeated = false;

  // Literal and Class share the set test, and the comparison with negated flips its result. An
  // empty class thus matches no character, and a negated empty class matches every one.
  bool matches(char c) const {
    switch (kind) {
    case Any:
      return true;
    case End:
      return false;
    default:
      return (characters.find(c) != std::string::npos) != negated;
    }
  }
};

std::vector<Element> compile(const std::string &pattern) {
  std::vector<Element> elements;
  enum { Plain, Escape, InClass, ClassEscape } state = Plain;
  bool negate = false;
  const auto literal = [&](char c) {
    elements.push_back({Element::Literal, std::string(1, c), negate});
    negate = false;
  };
  for (char c : pattern) {
    switch (state) {
    case Plain:
      if (c == '?') {
        elements.push_back({Element::Any, ""});
      } else if (c == '\\') {
        state = Escape;
      } else if (c == '~') {
        // The negation waits for the next literal or class. Since '?' does not use it up, "~?a"
        // gives any character followed by anything but a.
        negate = true;
      } else if (c == '*') {
        // A star with nothing before it stands for itself, so "**" is a repeated literal star.
        if (elements.empty())
          literal(c);
        else
          elements.back().repeated = true;
      } else if (c == '{') {
        elements.push_back({Element::Class, "", negate});
        negate = false;
        state = InClass;
      } else if (c != '}') {
        literal(c);
      }
      break;
    case Escape:
      literal(c);
      state = Plain;
      break;
    case InClass:
      // Special characters inside a class are dropped unless escaped: "{a?b}" holds a and b,
      // "{a\?b}" holds the question mark too.
      if (c == '\\')
        state = ClassEscape;
      else if (c == '}')
        state = Plain;
      else if (c != '?' && c != '~' && c != '*' && c != '{')
        elements.back().characters += c;
      break;
    case ClassEscape:
      elements.back().characters += c;
      state = InClass;
      break;
    }
  }
  // An unfinished escape adds nothing, while an unclosed class stays in the list because it was
  // added at its opening brace.
  elements.push_back({Element::End, ""});
  return elements;
}

// The rules as written: a repeated element takes its longest run that lets the rest match from a
// position inside the text, else none.
bool walk(const std::vector<Element> &elements, const std::string &text, std::size_t at,
          std::size_t index) {
  for (; index < elements.size(); ++index) {
    const Element &element = elements[index];
    if (element.kind == Element::End)
      return true;
    if (!element.repeated) {
      if (at >= text.size() || !element.matches(text[at]))
        return false;
      ++at;
      continue;
    }
    std::size_t run = 0;
    while (at + run < text.size() && element.matches(text[at + run]))
      ++run;
    // Tries the longest run first and shortens it until the rest matches. For "?*a" on "aba" the
    // run is 3, but end 3 lies outside the text; end 2 leaves the last a to match. If no end
    // works, at stays put and the element takes nothing.
    for (std::size_t end = at + run; end > at; --end) {
      if (end < text.size() && walk(elements, text, end, index + 1)) {
        at = end;
        break;
      }
    }
  }
  // Not reached for lists from compile, whose End element returns first.
  return false;
}

int reference(const std::string &pattern, const std::string &text, std::size_t start) {
  // Without this check an empty pattern would compile to a lone End and match at any start inside
  // the text.
  if (pattern.empty())
    return -1;
  const std::vector<Element> elements = compile(pattern);
  for (std::size_t at = start; at < text.size(); ++at)
    if (walk(elements, text, at, 0))
      return int(at);
  return -1;
}

int plainEqual(const char *a, const char *b) { return *a == *b; }

TEST(QxPatternMatchFuzz, AgreesWithBacktracking) {
  std::mt19937 random(kivo_fuzz::seed(20261212));
  QX_TREPatternMatch matcher(plainEqual, "?", "\\", "~", "*", "{", "}");
  for (int round = 0, count = rounds(20000); round < count; ++round) {
    const std::string pattern = kivo_fuzz::randomText(random, "ab?*~{}\\", 9);
    const std::string text = kivo_fuzz::randomText(random, "abb?*}", 12);
    // The start can be up to one past the text's length; the loop in reference then does not run,
    // and -1 is expected.
    const std::uint32_t start = random() % (text.size() + 2);
    ASSERT_EQ(
        matcher.Match(QX_TVariableString(text.c_str()), QX_TVariableString(pattern.c_str()), start),
        reference(pattern, text, start))
        << "pattern \"" << pattern << "\" text \"" << text << "\" start " << start;
  }
}

} // namespace
