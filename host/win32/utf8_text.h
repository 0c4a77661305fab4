// UTF-8 checks the resource texts need: validity, and where a text may be cut to fit a buffer.
#pragma once

#include <cstddef>
#include <string_view>

namespace host::win32 {

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence, or npos.
[[nodiscard]] std::size_t invalidUtf8Offset(std::string_view text);

// The longest prefix of at most `maxBytes` bytes that ends on a character boundary.
[[nodiscard]] std::size_t utf8CutLength(std::string_view text, std::size_t maxBytes);

} // namespace host::win32
