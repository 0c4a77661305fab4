/*
 * Allocates, measures and frees length-prefixed UTF-16 text and converts between it and UTF-8.
 * Allocations all pass through allocBytes, which lays out header, text and terminator;
 * SysFreeString and SysStringByteLen step back from the text pointer by that same layout, so the
 * three must change together and must only be given pointers made here. Bstr adds ownership on top
 * and raises E_OUTOFMEMORY where an allocation gives null.
 */
#include "host/com/bstr.h"

#include "host/com/com_error.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace host::com {
namespace {

// The length word sits right before the text; the block starts 8 bytes earlier still so that
// the text itself is 8-byte aligned.
constexpr std::size_t headerSize = 8;

BSTR allocBytes(const void *bytes, std::size_t byteLength) {
  // Keeps the length within the UINT prefix and the sum passed to malloc from wrapping where
  // size_t is no wider than UINT.
  if (byteLength > std::numeric_limits<UINT>::max() - headerSize - sizeof(OLECHAR) * 2) {
    return nullptr;
  }
  // Two zero bytes end the text even when the byte length is odd.
  auto *block = static_cast<char *>(std::malloc(headerSize + byteLength + 2));
  if (block == nullptr) {
    return nullptr;
  }
  UINT stored = static_cast<UINT>(byteLength);
  std::memcpy(block + headerSize - sizeof(UINT), &stored, sizeof stored);
  char *text = block + headerSize;
  if (bytes != nullptr) {
    std::memcpy(text, bytes, byteLength);
  } else {
    // A null source gives zeroed text, so a caller can ask for a buffer of a known length and fill
    // it afterwards.
    std::memset(text, 0, byteLength);
  }
  text[byteLength] = 0;
  text[byteLength + 1] = 0;
  return reinterpret_cast<BSTR>(text);
}

std::size_t unitsOf(LPCOLESTR text) {
  std::size_t length = 0;
  while (text[length] != 0) {
    ++length;
  }
  return length;
}

void appendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr char16_t replacement = 0xFFFD;

} // namespace

BSTR SysAllocString(LPCOLESTR text) {
  if (text == nullptr) {
    return nullptr;
  }
  return allocBytes(text, unitsOf(text) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR *units, UINT length) {
  if (length > std::numeric_limits<UINT>::max() / sizeof(OLECHAR)) {
    return nullptr;
  }
  return allocBytes(units, std::size_t{length} * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char *bytes, UINT length) { return allocBytes(bytes, length); }

INT SysReAllocString(BSTR *text, LPCOLESTR units) {
  // Null units count as length 0, which leaves *text an empty but non-null BSTR.
  return SysReAllocStringLen(text, units, units == nullptr ? 0 : static_cast<UINT>(unitsOf(units)));
}

INT SysReAllocStringLen(BSTR *text, const OLECHAR *units, UINT length) {
  if (text == nullptr) {
    return 0;
  }
  // Copied before the old text is freed: units may point into *text, and a failure must leave
  // *text untouched.
  BSTR fresh = SysAllocStringLen(units, length);
  if (fresh == nullptr) {
    return 0;
  }
  SysFreeString(*text);
  *text = fresh;
  return 1;
}

void SysFreeString(BSTR text) {
  if (text != nullptr) {
    std::free(reinterpret_cast<char *>(text) - headerSize);
  }
}

UINT SysStringByteLen(BSTR text) {
  if (text == nullptr) {
    return 0;
  }
  UINT stored;
  std::memcpy(&stored, reinterpret_cast<const char *>(text) - sizeof(UINT), sizeof stored);
  return stored;
}

// An odd byte length rounds down: 5 bytes count as 2 units.
UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

std::u16string utf16FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a stray
    // continuation byte or a lead of 0xF8 and up.
    int extra = byte < 0x80             ? 0
                : (byte & 0xE0) == 0xC0 ? 1
                : (byte & 0xF0) == 0xE0 ? 2
                : (byte & 0xF8) == 0xF0 ? 3
                                        : -1;
    if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) {
      out += replacement;
      ++i;
      continue;
    }
    // The shift leaves only the lead byte's payload bits: masks 0x1F, 0x0F and 0x07 for 1, 2 and 3
    // extra bytes.
    char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms as well: C0 80 decodes to 0, below the 0x80 that a two-byte sequence
    // must reach.
    if (!valid || c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += replacement;
      // Only the lead byte is skipped, so the bytes after it are read afresh: E2 82 41 gives two
      // U+FFFD and then "A".
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 make the pair D83D
      // DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = replacement;
    }
    appendUtf8(out, c);
  }
  return out;
}

Bstr::Bstr(std::u16string_view text) {
  // A longer text would be cut by the cast to UINT; skipping the call leaves text_ null, which
  // raises below. An empty view still allocates, so null here means failure alone.
  if (text.size() <= std::numeric_limits<UINT>::max()) {
    text_ = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  if (text_ == nullptr) {
    raiseComError(E_OUTOFMEMORY);
  }
}

Bstr Bstr::fromUtf8(std::string_view text) {
  return Bstr(std::u16string_view(utf16FromUtf8(text)));
}

Bstr Bstr::attach(BSTR text) {
  Bstr owned;
  owned.text_ = text;
  return owned;
}

Bstr::Bstr(const Bstr &other) : text_(other.copy()) {}

BSTR *Bstr::put() {
  // The callee overwrites the slot without freeing it, so the old text must go first.
  SysFreeString(text_);
  text_ = nullptr;
  return &text_;
}

BSTR Bstr::copy() const {
  if (text_ == nullptr) {
    return nullptr;
  }
  // Copies by bytes rather than units, so an odd length from a binary payload survives.
  BSTR copied =
      SysAllocStringByteLen(reinterpret_cast<const char *>(text_), SysStringByteLen(text_));
  if (copied == nullptr) {
    raiseComError(E_OUTOFMEMORY);
  }
  return copied;
}

} // namespace host::com
