/*
 * Finds where words, lines and paragraphs begin and end from the characters alone. Word steps put
 * each character in a class and skip a run of one class, together with the blanks after it. Line
 * and paragraph bounds come from the model for the main story and from a character scan for
 * another story; both lookups accept the story's length as a position and give the last unit.
 */
#include "host/word/editing/text_units.h"

#include <algorithm>

namespace host::word {

namespace {

enum class WordClass { Blank, LetterOrDigit, Other, Special, Break };

WordClass classOf(char16_t c) {
  // Tested first because a tab is also a control character and would otherwise end up as Special
  // below.
  if (c == u' ' || c == wch::Tab || c == 0xA0)
    return WordClass::Blank;
  if (inClass(c, CharClass::LineEnd))
    return WordClass::Break;
  if (isObjectChar(c))
    return WordClass::Special;
  if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
    return WordClass::LetterOrDigit;
  // Letters of other scripts; general punctuation and symbols stay "other".
  if (c >= 0xC0 && !(c >= 0x2000 && c <= 0x2BFF) && c != 0xD7 && c != 0xF7)
    return WordClass::LetterOrDigit;
  if (c < 0x20)
    return WordClass::Special;
  return WordClass::Other;
}

// Scans the characters of a story for a delimiter class; the comments story is short per
// comment, the main story uses the model's counted classes instead.
TextRange scanBounds(const Document &document, StoryKind story, Position position,
                     CharClass delimiter) {
  Position length = storyLength(document, story);
  // Needs a story of at least one character; otherwise the upper bound would fall below the lower
  // one.
  position = std::clamp<Position>(position, 0, length - 1);
  Position start = position;
  // Looks at the character before start, so a position on a delimiter belongs to the unit it ends:
  // in "ab¶cd¶", position 2 gives 0..3.
  while (start > 0 && !inClass(document.charAt(start - 1, story), delimiter))
    --start;
  Position end = position;
  while (end < length && !inClass(document.charAt(end, story), delimiter))
    ++end;
  return {start, std::min(end + 1, length)};
}

} // namespace

Position storyLength(const Document &document, StoryKind story) { return document.length(story); }

Position lastInsertionPoint(const Document &document, StoryKind story) {
  return std::max<Position>(storyLength(document, story) - 1, 0);
}

Position nextWordStart(const Document &document, StoryKind story, Position position) {
  Position length = storyLength(document, story);
  if (position >= length)
    return length;
  WordClass core = classOf(document.charAt(position, story));
  Position p = position + 1;
  if (core == WordClass::LetterOrDigit || core == WordClass::Other)
    while (p < length && classOf(document.charAt(p, story)) == core)
      ++p;
  // Blanks belong to the word before them, except after a break: in "ab  cd" position 0 leads to
  // 4, but in "¶ x" it leads to 1.
  if (core != WordClass::Break)
    while (p < length && classOf(document.charAt(p, story)) == WordClass::Blank)
      ++p;
  return p;
}

Position previousWordStart(const Document &document, StoryKind story, Position position) {
  Position p = std::min(position, storyLength(document, story));
  if (p <= 0)
    return 0;
  Position blanksStart = p;
  while (blanksStart > 0 && classOf(document.charAt(blanksStart - 1, story)) == WordClass::Blank)
    --blanksStart;
  // Blanks at the start of the story or after a break are a word of their own: in "ab¶  cd"
  // position 5 leads to 3.
  if (blanksStart < p &&
      (blanksStart == 0 || classOf(document.charAt(blanksStart - 1, story)) == WordClass::Break))
    return blanksStart;
  // blanksStart is above 0 here, since the case of 0 has returned, so p cannot become negative. In
  // "ab  cd" position 4 gives blanksStart 2, then p goes from 1 to 0.
  p = blanksStart - 1;
  WordClass core = classOf(document.charAt(p, story));
  if (core == WordClass::LetterOrDigit || core == WordClass::Other)
    while (p > 0 && classOf(document.charAt(p - 1, story)) == core)
      --p;
  return p;
}

TextRange lineAt(const Document &document, StoryKind story, Position position) {
  if (story == StoryKind::Main)
    return document.lineBounds(std::min(position, document.length() - 1));
  return scanBounds(document, story, position, CharClass::LineEnd);
}

TextRange paragraphAt(const Document &document, StoryKind story, Position position) {
  if (story == StoryKind::Main)
    return document.paragraphBounds(std::min(position, document.length() - 1));
  return scanBounds(document, story, position, CharClass::ParagraphEnd);
}

} // namespace host::word
