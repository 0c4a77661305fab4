// UTF-8 checks the resource texts need: validity, and where a text may be cut to fit a buffer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host::win32 {

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence, or npos.
[[nodiscard]] std::size_t invalidUtf8Offset(std::string_view text);

// Whether the text is well-formed UTF-8 throughout.
[[nodiscard]] inline bool isUtf8(std::string_view text) {
  return invalidUtf8Offset(text) == std::string_view::npos;
}

// The text as it can be shown: each byte that belongs to no well-formed sequence becomes U+FFFD.
[[nodiscard]] std::string shownAsUtf8(std::string_view text);

// The longest prefix of at most `maxBytes` bytes that ends on a character boundary.
[[nodiscard]] std::size_t utf8CutLength(std::string_view text, std::size_t maxBytes);

} // namespace host::win32
