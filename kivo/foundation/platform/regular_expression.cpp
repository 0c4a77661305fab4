#include "kivo/foundation/platform/regular_expression.h"

#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/platform/regex_elements.h"
#include "kivo/foundation/platform/regex_search.h"

#include <cstring>
#include <string>

namespace {

constexpr int kMaxGroups = 9;
// Backtracking over back-references can take exponential time; past this many steps (calls and
// characters examined) the match is given up and reported as such.
constexpr long kBacktrackingSteps = 10'000'000;

// The engine keeps its buffers and match positions between calls; each pattern is compiled
// afresh, so no command's program is ever used for another's.
struct RegexState {
  char patternBuffer[kRegexBufferSize] = {};
  std::uint8_t program[kRegexBufferSize] = {};
  bool anchored = false;
  int groupCount = 0;
  const char *groupStarts[kMaxGroups] = {};
  const char *groupEnds[kMaxGroups] = {};
  const char *textStart = nullptr;
  const char *matchStart = nullptr;
  const char *matchEnd = nullptr;
  int minimumCount = 0;
  int furtherCount = 0;
  long stepsLeft = 0;
};

RegexState &state() {
  static RegexState instance;
  return instance;
}

void setBit(std::uint8_t *bitmap, unsigned char c) { bitmap[c >> 3] |= 1u << (c & 7); }

// Where compilation stopped and why; the offset is made relative to the pattern at the end.
struct CompileFault {
  KivoPatternFault fault = KivoPatternFault::None;
  const char *at = nullptr;
};

// Records the first fault only: an outer caller's null return must not overwrite the reason.
std::nullptr_t failAt(CompileFault &fault, KivoPatternFault why, const char *at) {
  if (fault.fault == KivoPatternFault::None)
    fault = {why, at};
  return nullptr;
}

// Compiles a bracket class; `p` is after "[". Returns the position after "]" or null.
const char *compileClass(const char *p, std::uint8_t *&ep, const std::uint8_t *programEnd,
                         int endCharacter, CompileFault &fault) {
  const char *opening = p - 1;
  if (programEnd - ep < 1 + kRegexClassBytes)
    return failAt(fault, KivoPatternFault::TooLong, opening);
  std::uint8_t *element = ep;
  *ep++ = RE_CLASS;
  std::memset(ep, 0, kRegexClassBytes);
  ep += kRegexClassBytes;
  bool negated = false;
  if (*p == '^') {
    negated = true;
    ++p;
  }
  const auto addMember = [&](unsigned char c) {
    if (c >= 128 && *element == RE_CLASS) {
      if (programEnd - ep < kRegexWideClassBytes - kRegexClassBytes)
        return false;
      *element = RE_WIDE_CLASS;
      std::memset(ep, 0, kRegexWideClassBytes - kRegexClassBytes);
      ep += kRegexWideClassBytes - kRegexClassBytes;
    }
    setBit(element + 1, c);
    return true;
  };
  int previous = -1;
  bool first = true;
  for (;;) {
    const unsigned char c = static_cast<unsigned char>(*p++);
    if (c == 0 || c == '\n' || c == static_cast<unsigned char>(endCharacter))
      return failAt(fault, KivoPatternFault::ClassNotClosed, opening);
    if (c == ']' && !first)
      break;
    if (c == '-' && previous >= 0) {
      const unsigned char last = static_cast<unsigned char>(*p);
      if (last == ']') {
        if (!addMember('-'))
          return failAt(fault, KivoPatternFault::TooLong, opening);
        ++p;
        break;
      }
      if (last == 0 || last == '\n' || last == static_cast<unsigned char>(endCharacter))
        return failAt(fault, KivoPatternFault::ClassNotClosed, opening);
      ++p;
      // A reversed range adds only its end.
      for (int m = last >= previous ? previous : last; m <= last; ++m)
        if (!addMember(static_cast<unsigned char>(m)))
          return failAt(fault, KivoPatternFault::TooLong, opening);
      previous = -1;
    } else {
      if (!addMember(c))
        return failAt(fault, KivoPatternFault::TooLong, opening);
      previous = c;
    }
    first = false;
  }
  if (negated) {
    if (*element == RE_WIDE_CLASS) {
      for (int i = 0; i < kRegexWideClassBytes; ++i)
        element[1 + i] = static_cast<std::uint8_t>(~element[1 + i]);
      element[1] &= static_cast<std::uint8_t>(~1u);
    } else {
      *element = RE_NOT_CLASS;
      setBit(element + 1, 0);
    }
  }
  return p;
}

// Reads a decimal count of at most 255 up to a backslash or ","; null on a malformed count.
const char *readCount(const char *p, int &count) {
  count = 0;
  int digits = 0;
  while (*p != '\\' && *p != ',') {
    if (*p < '0' || *p > '9')
      return nullptr;
    count = count * 10 + (*p - '0');
    if (count > 255)
      return nullptr;
    ++p;
    ++digits;
  }
  return digits > 0 ? p : nullptr;
}

// Compiles "\{m\}", "\{m,\}" or "\{m,n\}"; `p` is after "\{". Appends the two count bytes.
const char *compileBounds(const char *p, std::uint8_t *&ep, const std::uint8_t *programEnd,
                          CompileFault &fault) {
  const char *opening = p - 2;
  const auto malformed = [&] { return failAt(fault, KivoPatternFault::MalformedCount, opening); };
  int minimum = 0;
  p = readCount(p, minimum);
  if (p == nullptr)
    return malformed();
  int maximum = minimum;
  if (*p == ',') {
    ++p;
    if (*p == ',')
      return malformed();
    if (*p == '\\') {
      maximum = kRegexNoMaximum;
    } else {
      p = readCount(p, maximum);
      if (p == nullptr || *p == ',' || maximum < minimum)
        return malformed();
    }
  }
  if (p[0] != '\\' || p[1] != '}')
    return malformed();
  if (programEnd - ep < 2)
    return failAt(fault, KivoPatternFault::TooLong, opening);
  *ep++ = static_cast<std::uint8_t>(minimum);
  *ep++ = static_cast<std::uint8_t>(maximum);
  return p + 2;
}

std::uint8_t *compileBody(const char *p, std::uint8_t *program, const std::uint8_t *programEnd,
                          int endCharacter, CompileFault &fault) {
  RegexState &s = state();
  std::uint8_t *ep = program;
  std::uint8_t *lastElement = nullptr;
  int openGroups[kMaxGroups];
  const char *openedAt[kMaxGroups];
  int openCount = 0;
  int closedGroups = 0;
  const auto atEnd = [&](char c) {
    return c == 0 || c == '\n' || static_cast<unsigned char>(c) == endCharacter;
  };
  const auto fail = [&](KivoPatternFault why, const char *at) {
    return static_cast<std::uint8_t *>(failAt(fault, why, at));
  };
  for (;;) {
    if (ep >= programEnd)
      return fail(KivoPatternFault::TooLong, p);
    const char *here = p;
    const char c = *p++;
    if (c != '*' && !(c == '\\' && *p == '{'))
      lastElement = ep;
    if (atEnd(c)) {
      *ep++ = RE_END_OF_PROGRAM;
      if (openCount > 0)
        return fail(KivoPatternFault::GroupNotClosed, openedAt[openCount - 1]);
      return ep;
    }
    switch (c) {
    case '.':
      *ep++ = RE_ANY;
      continue;
    case '*': {
      // A star that starts the pattern is a file-name wildcard typed by habit, which would
      // match only a star; inside a group or after an anchor it is the star itself.
      if (lastElement == nullptr)
        return fail(KivoPatternFault::StarWithoutCharacter, here);
      const std::uint8_t op = *lastElement;
      if (op == RE_GROUP_START || op == RE_GROUP_END || op == RE_WORD_START || op == RE_WORD_END)
        break;
      *lastElement |= RE_REPEAT;
      continue;
    }
    case '$':
      if (!atEnd(*p))
        break;
      *ep++ = RE_END_ANCHOR;
      continue;
    case '[':
      p = compileClass(p, ep, programEnd, endCharacter, fault);
      if (p == nullptr)
        return nullptr;
      continue;
    case '\\': {
      const char next = *p++;
      if (next == '(') {
        if (s.groupCount >= kMaxGroups)
          return fail(KivoPatternFault::TooManyGroups, here);
        if (programEnd - ep < 2)
          return fail(KivoPatternFault::TooLong, here);
        openedAt[openCount] = here;
        openGroups[openCount++] = s.groupCount;
        *ep++ = RE_GROUP_START;
        *ep++ = static_cast<std::uint8_t>(s.groupCount++);
        continue;
      }
      if (next == ')') {
        if (openCount == 0)
          return fail(KivoPatternFault::GroupNotOpen, here);
        if (programEnd - ep < 2)
          return fail(KivoPatternFault::TooLong, here);
        *ep++ = RE_GROUP_END;
        *ep++ = static_cast<std::uint8_t>(openGroups[--openCount]);
        ++closedGroups;
        continue;
      }
      if (next == '<') {
        *ep++ = RE_WORD_START;
        continue;
      }
      if (next == '>') {
        *ep++ = RE_WORD_END;
        continue;
      }
      if (next == '{') {
        // At the start there is nothing to count, so it is the brace itself, which a star
        // or a count after it repeats like any other character.
        if (lastElement == nullptr) {
          if (programEnd - ep < 2)
            return fail(KivoPatternFault::TooLong, here);
          lastElement = ep;
          *ep++ = RE_CHAR;
          *ep++ = '{';
          continue;
        }
        // Only single-character elements have a bounded form, and only one pair of counts.
        const std::uint8_t op = *lastElement;
        if ((regexOperandSize(regexBaseOpcode(op)) == 0 && regexBaseOpcode(op) != RE_ANY) ||
            (op & RE_BOUNDED) == RE_BOUNDED)
          return fail(KivoPatternFault::CountWithoutCharacter, here);
        *lastElement |= RE_BOUNDED;
        p = compileBounds(p, ep, programEnd, fault);
        if (p == nullptr)
          return nullptr;
        continue;
      }
      if (next == '\n' || next == 0)
        return fail(KivoPatternFault::LoneBackslash, here);
      if (next >= '1' && next <= '9') {
        const int group = next - '1';
        if (group >= closedGroups)
          return fail(KivoPatternFault::BackReferenceAhead, here);
        if (programEnd - ep < 2)
          return fail(KivoPatternFault::TooLong, here);
        *ep++ = RE_BACK_REFERENCE;
        *ep++ = static_cast<std::uint8_t>(group);
        continue;
      }
      if (programEnd - ep < 2)
        return fail(KivoPatternFault::TooLong, here);
      *ep++ = RE_CHAR;
      *ep++ = static_cast<std::uint8_t>(next);
      continue;
    }
    default:
      break;
    }
    if (programEnd - ep < 2)
      return fail(KivoPatternFault::TooLong, here);
    *ep++ = RE_CHAR;
    *ep++ = static_cast<std::uint8_t>(c);
  }
}

// Tries the rest of the program after each repetition count from `most` down to `least`;
// `stride` is the length of one repetition.
bool backOff(const char *from, long least, long most, long stride, const std::uint8_t *rest) {
  RegexState &s = state();
  const char *needed = nullptr;
  char neededChar = 0;
  if (*rest == RE_CHAR) {
    neededChar = static_cast<char>(rest[1]);
    needed = &neededChar;
  } else if (*rest == RE_BACK_REFERENCE) {
    const int group = rest[1];
    if (s.groupStarts[group] && s.groupEnds[group] > s.groupStarts[group]) {
      neededChar = *s.groupStarts[group];
      needed = &neededChar;
    }
  }
  for (long k = most; k >= least && --s.stepsLeft >= 0; --k) {
    const char *at = from + k * stride;
    if (needed && *at != *needed)
      continue;
    if (matchAt(at, rest))
      return true;
  }
  return false;
}

// Tries each start position in turn, as the classic matcher does.
int tryEachStart(const char *text, const std::uint8_t *program) {
  RegexState &s = state();
  if (s.anchored)
    return matchAt(text, program);
  if (program[0] == RE_CHAR) {
    const char first = static_cast<char>(program[1]);
    for (const char *p = text; *p != 0 && s.stepsLeft >= 0; ++p)
      if (*p == first && matchAt(p, program)) {
        s.matchStart = p;
        return 1;
      }
    return 0;
  }
  for (const char *p = text; s.stepsLeft >= 0; ++p) {
    if (matchAt(p, program)) {
      s.matchStart = p;
      return 1;
    }
    if (*p == 0)
      return 0;
  }
  return 0;
}

} // namespace

void readRepeatBounds(const std::uint8_t *countBytes) {
  RegexState &s = state();
  s.minimumCount = countBytes[0];
  s.furtherCount = regexFurtherCount(countBytes);
}

std::uint8_t *compilePattern(const char *pattern, std::uint8_t *program,
                             const std::uint8_t *programEnd, int endCharacter,
                             KivoPatternProblem *problem) {
  RegexState &s = state();
  s.anchored = false;
  s.groupCount = 0;
  const char *p = pattern;
  if (*p == '^') {
    s.anchored = true;
    ++p;
  }
  // An empty pattern compiles to the program that matches at once: any text.
  CompileFault fault;
  std::uint8_t *end = compileBody(p, program, programEnd, endCharacter, fault);
  if (end == nullptr && problem != nullptr)
    *problem = {fault.fault, static_cast<int>(fault.at - pattern)};
  return end;
}

int matchAt(const char *lp, const std::uint8_t *ep) {
  RegexState &s = state();
  if (--s.stepsLeft < 0)
    return 0;
  for (;;) {
    const std::uint8_t opcode = *ep++;
    switch (opcode) {
    case RE_END_OF_PROGRAM:
      s.matchEnd = lp;
      return 1;
    case RE_GROUP_START:
      s.groupStarts[*ep++] = lp;
      continue;
    case RE_GROUP_END:
      s.groupEnds[*ep++] = lp;
      continue;
    case RE_END_ANCHOR:
      if (*lp != 0)
        return 0;
      continue;
    case RE_WORD_START:
      if (lp != s.textStart && !(isRegexWordCharacter(*lp) && !isRegexWordCharacter(lp[-1])))
        return 0;
      continue;
    case RE_WORD_END:
      if (isRegexWordCharacter(*lp))
        return 0;
      continue;
    case RE_BACK_REFERENCE:
    case RE_BACK_REFERENCE | RE_REPEAT: {
      const int group = *ep++;
      const char *start = s.groupStarts[group];
      const long length = start && s.groupEnds[group] > start ? s.groupEnds[group] - start : 0;
      if (opcode == RE_BACK_REFERENCE) {
        if (std::strncmp(start ? start : "", lp, length) != 0)
          return 0;
        lp += length;
        continue;
      }
      // An empty group repeats zero times: taking copies of nothing would never end.
      long copies = 0;
      if (length > 0)
        while (std::strncmp(start, lp + copies * length, length) == 0)
          ++copies;
      s.stepsLeft -= copies;
      return backOff(lp, 0, copies, length, ep) ? 1 : 0;
    }
    default:
      break;
    }
    const std::uint8_t base = regexBaseOpcode(opcode);
    const std::uint8_t *operands = ep;
    ep += regexOperandSize(base);
    const std::uint8_t modifier = opcode & RE_BOUNDED;
    if (modifier == 0) {
      if (!regexMatchesOne(base, operands, *lp))
        return 0;
      ++lp;
      continue;
    }
    long least = 0;
    long further = -1;
    if (modifier == RE_BOUNDED) {
      readRepeatBounds(ep);
      ep += 2;
      least = s.minimumCount;
      further = s.furtherCount;
      for (long i = 0; i < least; ++i)
        if (!regexMatchesOne(base, operands, lp[i]))
          return 0;
    }
    long count = least;
    while ((further < 0 || count - least < further) && regexMatchesOne(base, operands, lp[count]))
      ++count;
    s.stepsLeft -= count;
    return backOff(lp, least, count, 1, ep) ? 1 : 0;
  }
}

int findMatch(const char *text, const std::uint8_t *program) {
  RegexState &s = state();
  s.textStart = text;
  s.matchStart = text;
  if (programHasBackReference(program))
    return findMatchByBacktracking(text, program);
  return searchWithoutBacktracking(text, program, s.anchored, s.matchStart, s.matchEnd);
}

int findMatchByBacktracking(const char *text, const std::uint8_t *program) {
  RegexState &s = state();
  s.textStart = text;
  s.matchStart = text;
  s.stepsLeft = kBacktrackingSteps;
  const int found = tryEachStart(text, program);
  return s.stepsLeft < 0 ? kRegexStepsExhausted : found;
}

const char *lastMatchStart() { return state().matchStart; }
const char *lastMatchEnd() { return state().matchEnd; }

int matchesPatternText(const char *text, const char *pattern) {
  try {
    RegexState &s = state();
    const std::size_t length = std::strlen(pattern);
    if (length >= static_cast<std::size_t>(kRegexBufferSize))
      return kRegexPatternInvalid;
    std::memcpy(s.patternBuffer, pattern, length + 1);
    if (compilePattern(s.patternBuffer, s.program, s.program + kRegexBufferSize, 0) == nullptr)
      return kRegexPatternInvalid;
    const std::string subject(text);
    return findMatch(subject.c_str(), s.program);
  } catch (...) {
    return 0;
  }
}

int matchesPattern(const KivoString &text, const KivoString &pattern) {
  return matchesPatternText(text.c_str(), pattern.c_str());
}

KivoPatternProblem findPatternProblem(const KivoString &pattern) {
  KivoPatternProblem problem;
  const std::string &text = pattern.str();
  if (text.size() >= static_cast<std::size_t>(kRegexBufferSize)) {
    problem = {KivoPatternFault::TooLong, kRegexBufferSize - 1};
    return problem;
  }
  std::uint8_t program[kRegexBufferSize];
  (void)compilePattern(text.c_str(), program, program + kRegexBufferSize, 0, &problem);
  return problem;
}
