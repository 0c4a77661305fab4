/*
 * Edits a text by byte position and searches it, keeping the bytes in the single std::string that
 * KivoString wraps. Positions and counts pass through the clamping helpers before they reach
 * std::string, so an index outside the text is moved to its nearest end and does not make
 * std::string throw. Pointer overloads turn their argument into a view with viewOf and hand it to
 * the string_view overload, where the work is done. The plain search respects double-byte
 * characters of the active code page, while the wildcard search copies the text into a matcher and
 * compares single bytes.
 */
#include "kivo/foundation/kivo_string.h"

#include "host/win32/code_page.h"
#include "kivo/foundation/qx/qx_dynamic.h"
#include "kivo/foundation/qx/qx_pattern_match.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// A position argument as an index into a text of `size` bytes: negative counts as 0, and
// anything past the end as the end.
std::size_t clampIndex(long long index, std::size_t size) {
  // The sign must be tested before the cast: as a std::size_t, -1 would be a huge number and
  // std::min would turn it into the end, not the start.
  if (index < 0)
    return 0;
  return std::min(static_cast<std::size_t>(index), size);
}

// A negative count becomes 0; cast directly, -1 would mean "up to the end" to std::string. There
// is no upper limit here, since erase, substr and replace cut the bytes they take at the end of
// the text.
std::size_t clampCount(long long count) { return count < 0 ? 0 : static_cast<std::size_t>(count); }

// The count of bytes from `from` to `to`, both included; 0 when `to` lies before `from`.
long long rangeCount(int from, int to) {
  // Only the part of the range inside the text counts: from -3 to 2 gives first 0 and the count 3.
  // The sum is done in long long because the range 0 to INT_MAX holds one more byte than an int
  // can express.
  long long first = std::max(from, 0);
  return to < first ? 0 : static_cast<long long>(to) - first + 1;
}

// The position behind an index, without overflowing at the largest index.
int nextIndex(int index) { return index == INT_MAX ? index : index + 1; }

// The comparison findPattern gives its matcher. It looks at one byte from each side, unfolded,
// which is why letter case matters.
int bytesAreEqual(const char *left, const char *right) { return *left == *right; }

// A std::string_view must not be built from a null pointer, so null becomes the empty text here.
// The view owns nothing and ends at the first zero byte.
std::string_view viewOf(const char *text) { return text == nullptr ? "" : text; }

} // namespace

KivoString::KivoString(const char *text) : text_(viewOf(text)) {}

KivoString::KivoString(int, const char *text) : text_(viewOf(text)) {}

KivoString &KivoString::operator=(const char *text) {
  text_ = viewOf(text);
  return *this;
}

void KivoString::copyTo(char *buffer) const {
  // The length comes from size(), so zero bytes inside the text are copied too; the extra byte is
  // the terminator that c_str() guarantees.
  std::memcpy(buffer, text_.c_str(), text_.size() + 1);
}

void KivoString::prepend(char character) { insertAt(character, 0); }
void KivoString::prepend(const char *text) { insertAt(viewOf(text), 0); }
void KivoString::prepend(std::string_view text) { insertAt(text, 0); }

void KivoString::insertAt(char character, int index) {
  text_.insert(clampIndex(index, text_.size()), 1, character);
}
// The view selects the string_view overload below. Passing the pointer on unchanged would call
// this overload again without end.
void KivoString::insertAt(const char *text, int index) { insertAt(viewOf(text), index); }
void KivoString::insertAt(std::string_view text, int index) {
  // The text may be a view of this value's own bytes.
  std::string piece(text);
  text_.insert(clampIndex(index, text_.size()), piece);
}

// Index 1 in "abc" inserts before the "c". Index -1 becomes 0 and so inserts at the front.
void KivoString::insertAfter(char character, int index) { insertAt(character, nextIndex(index)); }
void KivoString::insertAfter(const char *text, int index) { insertAfter(viewOf(text), index); }
void KivoString::insertAfter(std::string_view text, int index) { insertAt(text, nextIndex(index)); }

KivoString &KivoString::operator+=(char character) {
  text_ += character;
  return *this;
}
KivoString &KivoString::operator+=(const char *text) { return *this += viewOf(text); }
KivoString &KivoString::operator+=(std::string_view text) {
  // Copied first, because the text may view this value's own bytes, which appending can move.
  std::string piece(text);
  text_ += piece;
  return *this;
}

// A negative index counts as 0, so -1 deletes the first byte; an index at or past the end deletes
// nothing.
void KivoString::deleteAt(int index) { deleteCount(index, 1); }

void KivoString::deleteFrom(int index) { text_.erase(clampIndex(index, text_.size())); }

// A negative index moves the start without shortening the count: index -2 with count 3 deletes the
// first three bytes, whereas deleteRange from -2 to 0 deletes only one.
void KivoString::deleteCount(int index, int count) {
  text_.erase(clampIndex(index, text_.size()), clampCount(count));
}

void KivoString::deleteRange(int from, int to) {
  text_.erase(clampIndex(from, text_.size()), clampCount(rangeCount(from, to)));
}

void KivoString::deleteFirst(int count) { deleteCount(0, count); }

// Keeping 3 bytes from position 2 turns "abcdef" into "cde". A start at or past the end, or a
// count of 0 or less, leaves the empty text.
void KivoString::keepCount(int first, int count) {
  text_ = text_.substr(clampIndex(first, text_.size()), clampCount(count));
}

void KivoString::keepRange(int from, int to) {
  text_ = text_.substr(clampIndex(from, text_.size()), clampCount(rangeCount(from, to)));
}

void KivoString::keepAt(int index) { keepCount(index, 1); }

// Overwrites existing bytes only, so the length stays the same, unlike in fillCount and fillRange.
void KivoString::fillFrom(char character, int index) {
  std::fill(text_.begin() + clampIndex(index, text_.size()), text_.end(), character);
}

void KivoString::fillCount(char character, int index, int count) {
  std::size_t at = clampIndex(index, text_.size());
  // The bytes removed stop at the end of the text, but the full count is written, so the text can
  // grow: "abc" filled with "*" from 1 for 4 becomes "a****".
  text_.replace(at, clampCount(count), clampCount(count), character);
}

void KivoString::fillRange(char character, int from, int to) {
  std::size_t at = clampIndex(from, text_.size());
  std::size_t count = clampCount(rangeCount(from, to));
  text_.replace(at, count, count, character);
}

void KivoString::overwriteAt(int index, const char *text) { overwriteAt(index, viewOf(text)); }
void KivoString::overwriteAt(int index, std::string_view text) {
  std::string piece(text);
  // Replaces as many bytes as the piece has and extends the text where the piece runs over the
  // end: "xyz" at 1 turns "ab" into "axyz".
  text_.replace(clampIndex(index, text_.size()), piece.size(), piece);
}

void KivoString::assignFrom(const char *text, int index) { assignFrom(viewOf(text), index); }
void KivoString::assignFrom(std::string_view text, int index) {
  // The new string is complete before the assignment begins, so the source may be a view of this
  // value's own text.
  text_ = std::string(text.substr(clampIndex(index, text.size())));
}

void KivoString::assignCount(const char *text, int first, int count) {
  assignCount(viewOf(text), first, count);
}
void KivoString::assignCount(std::string_view text, int first, int count) {
  text_ = std::string(text.substr(clampIndex(first, text.size()), clampCount(count)));
}

void KivoString::assignRange(const char *text, int from, int to) {
  assignRange(viewOf(text), from, to);
}
void KivoString::assignRange(std::string_view text, int from, int to) {
  text_ = std::string(text.substr(clampIndex(from, text.size()), clampCount(rangeCount(from, to))));
}

int KivoString::find(char character, int start) const {
  return find(std::string_view(&character, 1), start);
}

int KivoString::find(const char *text, int start) const { return find(viewOf(text), start); }

int KivoString::find(std::string_view text, int start) const {
  std::size_t from = clampIndex(start, text_.size());
  // A start past the end finds nothing, not even the empty text. At exactly the end, the empty
  // text is still found but any other is not.
  if (start > length() || (!text.empty() && from == text_.size()))
    return -1;
  using namespace host::win32;
  UINT codePage = GetACP();
  if (!IsDoubleByteCodePage(codePage)) {
    std::size_t found = text_.find(text, from);
    return found == std::string::npos ? -1 : static_cast<int>(found);
  }
  // Step character by character, so that no match starts on a trail byte.
  std::string_view whole = text_;
  // The start is taken to be the first byte of a character; nothing here moves it off a second
  // byte. Under code page 932 the bytes 0x95 0x5C are one character, so a search for a backslash
  // (0x5C) from 0 steps over both and gives -1.
  for (std::size_t at = from; at < whole.size();) {
    if (whole.substr(at).starts_with(text))
      return static_cast<int>(at);
    // A lead byte as the last byte takes the position one past the size, which the loop's "less
    // than" test allows for.
    at += IsDBCSLeadByteEx(codePage, static_cast<BYTE>(whole[at])) ? 2 : 1;
  }
  // The empty text matches at once inside the loop, so it gets here only when the search starts at
  // the end.
  return text.empty() ? static_cast<int>(from) : -1;
}

int KivoString::findPattern(const char *pattern, int start) const {
  return findPattern(viewOf(pattern), start);
}

int KivoString::findPattern(std::string_view pattern, int start) const {
  std::uint32_t from = static_cast<std::uint32_t>(clampIndex(start, text_.size()));
  if (start > length())
    return -1;
  QX_TDynamic<char> text(32);
  // Room for the whole text at once, so that appending never moves it.
  text.Resize(0, static_cast<std::uint32_t>(text_.size()), 0);
  for (char byte : text_)
    text.Append(byte);
  // A view need not end in a zero byte, so the pattern is copied to get a terminated one. A zero
  // byte inside the pattern therefore ends it.
  QX_TVariableString wildcards(std::string(pattern).c_str());
  QX_TREPatternMatch matcher(bytesAreEqual, "?", "\\", "~", "*", "{", "}");
  // Unlike find, this consults no code page, so a match may begin on the second byte of a
  // double-byte character.
  return matcher.Match(text, wildcards, from);
}
