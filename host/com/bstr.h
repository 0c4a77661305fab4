// BSTR, the COM text: UTF-16 units with their byte length stored just before the first unit
// and a terminating zero after the last, so a text may hold zero units and still end cleanly.
// A null BSTR reads as the empty text everywhere.
#pragma once

#include "host/com/com_types.h"

#include <string>
#include <string_view>

namespace host::com {

using BSTR = OLECHAR *;

// Null when out of memory or for a length that cannot be stored.
BSTR SysAllocString(LPCOLESTR text);
BSTR SysAllocStringLen(const OLECHAR *units, UINT length);
// Bytes as they stand, for binary payloads; the length may be odd.
BSTR SysAllocStringByteLen(const char *bytes, UINT length);
// Replace *text with a new copy; FALSE (0) when out of memory, leaving *text as it was.
INT SysReAllocString(BSTR *text, LPCOLESTR units);
INT SysReAllocStringLen(BSTR *text, const OLECHAR *units, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

// UTF-8 <-> UTF-16 for host code, which keeps its text as UTF-8; a malformed sequence or a lone
// surrogate becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);
std::string utf8FromUtf16(std::u16string_view text);

// The units of a BSTR, embedded zeros included.
inline std::u16string_view bstrView(BSTR text) {
  return text == nullptr ? std::u16string_view() : std::u16string_view(text, SysStringLen(text));
}

// An owned BSTR. Construction from a text raises E_OUTOFMEMORY when the text cannot be
// allocated; the default value is the null BSTR.
class Bstr {
public:
  Bstr() = default;
  Bstr(std::u16string_view text);
  // A null text gives the null BSTR.
  Bstr(const char16_t *text) {
    if (text != nullptr) {
      *this = Bstr(std::u16string_view(text));
    }
  }
  Bstr(const char *text) = delete;
  static Bstr fromUtf8(std::string_view text);
  // Takes ownership of a BSTR allocated elsewhere.
  static Bstr attach(BSTR text);

  Bstr(const Bstr &other);
  Bstr(Bstr &&other) noexcept : text_(other.detach()) {}
  Bstr &operator=(Bstr other) noexcept {
    std::swap(text_, other.text_);
    return *this;
  }
  ~Bstr() { SysFreeString(text_); }

  BSTR get() const { return text_; }
  // Frees the text and hands out its slot, for a call that fills a BSTR out-parameter.
  BSTR *put();
  BSTR detach() {
    BSTR text = text_;
    text_ = nullptr;
    return text;
  }
  // A new BSTR with the same units, for the caller to free; raises E_OUTOFMEMORY.
  BSTR copy() const;

  bool isNull() const { return text_ == nullptr; }
  UINT length() const { return SysStringLen(text_); }
  std::u16string_view view() const { return bstrView(text_); }
  std::string utf8() const { return utf8FromUtf16(view()); }

  friend bool operator==(const Bstr &a, const Bstr &b) { return a.view() == b.view(); }
  friend bool operator==(const Bstr &a, std::u16string_view b) { return a.view() == b; }

private:
  BSTR text_ = nullptr;
};

} // namespace host::com
