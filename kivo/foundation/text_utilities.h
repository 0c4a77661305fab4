// The text functions the whole system shares over KivoString: searching and cutting at a
// character, white-space and line-end normalising, case changes, tokens and the text hash. With
// the double-byte code set they walk characters instead of bytes; numbers and escaping come
// with this header.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/foundation/text_escaping.h"
#include "kivo/foundation/text_numbers.h"

#include <cstdint>

// The byte position of the first occurrence, or -1. Character-wise only first bytes count, so
// a trail byte never matches.
int findChar(const KivoString &text, char character);
// As findChar; character-wise a position n > 0 comes back as n / 2 rounded up.
int findCharColumn(const KivoString &text, char character);

// Splits at the first (last) occurrence of the character, which is dropped: head gets what is
// before it, text keeps what is after it. Not found: head gets the whole text and text becomes
// empty. True when found.
bool cutAtFirst(KivoString &text, KivoString &head, char character);
bool cutAtLast(KivoString &text, KivoString &head, char character);

// Each run of white space becomes one blank, or one line feed when the run holds two line feeds
// in a row; both ends trimmed.
KivoString collapseWhiteSpace(const KivoString &text);
// Every line feed that directly follows a carriage return removed.
KivoString crLfToCr(const KivoString &text);
// Words capitalised: "hello world-wide" gives "Hello World-Wide", "DON'T" gives "Don'T". In a
// UTF-8 text every Unicode letter counts, with its full mapping ("émile" gives "Émile").
KivoString toTitleCase(const KivoString &text);
// ASCII letters (and double-byte characters) changed, every other byte kept: the forms that
// comparisons, sort keys and names use.
KivoString toUpper(const KivoString &text);
KivoString toLower(const KivoString &text);
// Every letter changed, over all of Unicode for UTF-8 text, with the full mappings ("straße"
// gives "STRASSE"): the forms people read. ASCII texts change as toUpper and toLower change them.
KivoString toUpperLetters(const KivoString &text);
KivoString toLowerLetters(const KivoString &text);
// toUpper(first) == toUpper(second), without making the two texts.
bool equalsIgnoringCase(const KivoString &first, const KivoString &second);
// Byte-wise the ten characters ! $ ( ) , . : ; ? _ become blanks; character-wise every
// punctuation character does.
KivoString punctuationToBlanks(const KivoString &text);
KivoString stripLeading(const KivoString &text, char character);
KivoString stripTrailing(const KivoString &text, char character);
// The text between double quotes when white space starts or ends it, which a sentence would hide
// (a file name, a comment's initials); as it is otherwise.
KivoString quotedWhereBlankAtEnds(const KivoString &text);

// The pieces between separators: "a,,b" gives a, "" and b; a trailing separator adds nothing.
QX_TUnboundedSequence<KivoString> tokenize(const KivoString &text, char separator);
// The pieces in byte order joined again, repeats dropped on request.
KivoString sortTokens(const KivoString &text, bool dropRepeats, char separator);

// The ELF hash of the bytes; the hash function of the text-keyed QX tables.
std::uint32_t hashString(const KivoString &text);
