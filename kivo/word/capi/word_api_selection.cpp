/*
 * Reads, sets and moves Word's selection and reads text from the document, each through a
 * WordApiCall built for one command. Long ranges are fetched in pieces by wordGetRawText, on which
 * wordGetRangeText builds by filtering out the mark characters. Document positions count UTF-16
 * units while the text arrives as UTF-8, so the size calculations and the cuts here have to
 * translate between the two.
 */
#include "kivo/word/capi/word_api_selection.h"

#include "kivo/word/capi/word_api_call.h"

#include <algorithm>
#include <string>

namespace {

// The size field of an operand is 16 bits and a character takes up to three bytes of UTF-8,
// so long ranges are read in pieces of this many characters.
constexpr std::int32_t kRangePieceCharacters = 20000;
constexpr int kBytesPerCharacter = 3;
// The largest value 16 bits can hold; a full piece needs 20000 * 3 + 1 = 60001 bytes and stays
// below it.
constexpr int kMaxBufferSize = 0xFFFF;

// Shared by the line, paragraph and character moves: the count goes first, then the extend flag,
// and Word's short answer is passed back.
short moveBy(short command, short count, short extend) {
  WordApiCall call = WordApiCall::functionShort(command);
  call.shortParam(count).shortParam(extend).run();
  return call.shortResult();
}

bool isMarkCharacter(char character) {
  switch (character) {
  case 1:
  case 5:
  case 12:
  case 19:
  case 20:
  case 21:
    return true;
  default:
    return false;
  }
}

// In UTF-8 each byte after the first of a character has the form 10xxxxxx.
bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Whether the units before and at `edge` are the two halves of one character: a piece read up
// to there would end in half a surrogate pair, which comes back as a replacement character.
bool edgeSplitsPair(std::int32_t edge) {
  // Reads one unit on each side of the edge into 7 bytes: two characters of three bytes and the
  // terminator.
  WordApiCall call = WordApiCall::functionText(33138, 2 * kBytesPerCharacter + 1);
  if (call.longParam(edge - 1).longParam(edge + 1).run() != 0)
    return false;
  const std::string pair = call.textResult().str();
  // A surrogate pair becomes one UTF-8 character of four bytes whose first byte is 11110xxx; two
  // separate characters that total four bytes fail the second test.
  return pair.size() == 4 && (static_cast<unsigned char>(pair[0]) & 0xF8) == 0xF0;
}

} // namespace

std::int32_t wordGetSelectionStart() {
  WordApiCall call = WordApiCall::functionLong(33135);
  call.run();
  return call.longResult();
}

std::int32_t wordGetSelectionEnd() {
  WordApiCall call = WordApiCall::functionLong(33136);
  call.run();
  return call.longResult();
}

void wordSetSelectionRange(std::int32_t start, std::int32_t end) {
  WordApiCall::statement(33137).longParam(start).longParam(end).run();
}

short wordMoveToLineStart() {
  WordApiCall call = WordApiCall::functionShort(49164);
  call.run();
  return call.shortResult();
}

void wordMoveToLineEnd(short value) { WordApiCall::statement(49165).shortParam(value).run(); }

short wordMoveLinesDown(short count, short extend) { return moveBy(49161, count, extend); }
short wordMoveLinesUp(short count, short extend) { return moveBy(49160, count, extend); }
short wordMoveParagraphsUp(short count, short extend) { return moveBy(49158, count, extend); }
short wordMoveParagraphsDown(short count, short extend) { return moveBy(49159, count, extend); }
short wordMoveCharsLeft(short count, short extend) { return moveBy(49152, count, extend); }
short wordMoveCharsRight(short count, short extend) { return moveBy(49153, count, extend); }

KivoString wordGetRangeText(std::int32_t start, std::int32_t end) {
  std::string text = wordGetRawText(start, end).str();
  // The mark codes are all below 0x80, so removing single bytes cannot damage a longer UTF-8
  // character. After this, offsets in the text no longer match document positions.
  text.erase(std::remove_if(text.begin(), text.end(), isMarkCharacter), text.end());
  return KivoString(std::move(text));
}

KivoString wordGetRawText(std::int32_t start, std::int32_t end) {
  std::string text;
  // Each piece starts where the last one ended. For 0 to 45000 the pieces end at 20000, 40000 and
  // 45000; if 20000 splits a pair, the first ends at 19999 and the second starts there.
  for (std::int32_t from = start, to = start; from < end; from = to) {
    to = std::min(end, from + kRangePieceCharacters);
    if (to < end && edgeSplitsPair(to))
      --to;
    WordApiCall call = WordApiCall::functionText(33138, (to - from) * kBytesPerCharacter + 1);
    // A failed read ends the loop, and the caller gets the text gathered so far.
    if (call.longParam(from).longParam(to).run() != 0) {
      break;
    }
    text += call.textResult().str();
  }
  return KivoString(std::move(text));
}

// Asks for the whole range in one call, without pieces or filtering, so the caller's buffer has to
// suit the range.
short wordGetRawRangeText(std::int32_t start, std::int32_t end, char *buffer, int bufferSize) {
  return WordApiCall::functionTextInto(33138, buffer, bufferSize)
      .longParam(start)
      .longParam(end)
      .run();
}

void wordInsertText(const KivoString &text) { WordApiCall::statement(32786).textParam(text).run(); }

void wordClearSelection() { WordApiCall::statement(32897).run(); }

KivoString wordGetSelectionText(int length) {
  // Three bytes for each character plus 256 spare, so length 10 gives 286; the cap keeps the size
  // within the 16-bit field.
  int bufferSize = std::min(length * kBytesPerCharacter + 256, kMaxBufferSize);
  WordApiCall call = WordApiCall::functionText(32789, bufferSize);
  call.run();
  std::string text = call.textResult().str();
  // Cut after `length` characters, never inside one.
  std::size_t bytes = 0;
  // Only first bytes are counted, and the loop stops at the first byte of the character after the
  // last wanted one. With length 1, a two-byte character followed by "a" stops at byte 2 and keeps
  // both bytes.
  for (int counted = 0; bytes < text.size(); ++bytes) {
    if (!isContinuationByte(text[bytes]) && counted++ == length) {
      break;
    }
  }
  text.resize(bytes);
  return KivoString(std::move(text));
}

KivoString wordGetSelectedText() {
  std::int32_t start = wordGetSelectionStart();
  std::int32_t end = wordGetSelectionEnd();
  // An insertion point is answered here, without asking Word for any text.
  if (start == end) {
    return KivoString();
  }
  return wordGetSelectionText(end - start);
}
