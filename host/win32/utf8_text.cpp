/*
 * Checks, repairs and cuts UTF-8 text without decoding it to code points. The validity check and
 * the repair both step through the text by the sequence length found at each offset, while the cut
 * looks only at continuation bytes and so expects well-formed text.
 */
#include "host/win32/utf8_text.h"

namespace host::win32 {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence at `at`, or 0 when it is not one (overlong forms,
// surrogates and values past U+10FFFF included).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80)
    return 1;
  // Leads 0x80 to 0xC1 give 0: they are continuation bytes, or could only start an overlong form.
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size())
    return 0;
  for (std::size_t i = 1; i < length; ++i)
    if (!isContinuation(byte(i)))
      return 0;
  unsigned char second = byte(1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

} // namespace

std::size_t invalidUtf8Offset(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = sequenceLength(text, at);
    if (length == 0)
      return at;
    at += length;
  }
  return std::string_view::npos;
}

std::string shownAsUtf8(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = sequenceLength(text, at);
    if (length == 0) {
      shown += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a valid sequence right after a bad byte is still found.
      ++at;
    } else {
      shown.append(text.substr(at, length));
      at += length;
    }
  }
  return shown;
}

std::size_t utf8CutLength(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes)
    return text.size();
  std::size_t cut = maxBytes;
  // `text[cut]` is the first byte left out; while it is a continuation byte, the cut splits a
  // character. For bytes 61 E2 82 AC and a limit of 3, the cut moves from 3 to 1.
  while (cut > 0 && isContinuation(static_cast<unsigned char>(text[cut])))
    --cut;
  return cut;
}

} // namespace host::win32
