// The escapes with which stored texts keep bytes that their form reserves or cannot hold: a byte
// becomes the form's mark, its hexadecimal lead and two upper-case hexadecimal digits ("%7C",
// "\x05"), or the mark and a letter of its own where the form gives it one ("\t").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host::win32 {

struct ByteEscapes {
  char mark = '%';
  // Written between the mark and the digits.
  std::string_view hexLead;
  // The bytes written as the mark and a letter, and those letters in the same order.
  std::string_view shortBytes;
  std::string_view shortLetters;
  // Printable bytes the form reserves. Control bytes, DEL and the mark are always escaped.
  std::string_view reserved;
};

[[nodiscard]] std::string escapeBytes(std::string_view text, const ByteEscapes &escapes);
// Nothing when a mark starts no escape of the form, the text's end cutting one short included.
[[nodiscard]] std::optional<std::string> unescapeBytes(std::string_view text,
                                                       const ByteEscapes &escapes);

} // namespace host::win32
