// GUIDs: the 128-bit identifiers of classes and interfaces, and their registry text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include "host/com/com_types.h"
#include "host/com/hresult.h"

#include <optional>
#include <string>
#include <string_view>

namespace host::com {

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];

  friend constexpr bool operator==(const GUID &a, const GUID &b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
      return false;
    }
    for (int i = 0; i < 8; ++i) {
      if (a.Data4[i] != b.Data4[i]) {
        return false;
      }
    }
    return true;
  }
};

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID &;
using REFIID = const IID &;
using REFCLSID = const CLSID &;

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr CLSID CLSID_NULL = GUID_NULL;

constexpr bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
constexpr bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

// The braced text form in upper case, 38 characters.
std::string guidToText(REFGUID guid);
// Reads the braced text form (either case); anything else gives nothing.
std::optional<GUID> guidFromText(std::string_view text);
std::optional<GUID> guidFromText(std::u16string_view text);

// Writes the braced form with its terminator; answers the characters written (39), or 0 when
// the buffer is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity);
// The braced form in memory from CoTaskMemAlloc, for the caller to free with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR *text);
HRESULT StringFromIID(REFIID iid, LPOLESTR *text);
// CO_E_CLASSSTRING for a text that is no braced GUID; a null text gives CLSID_NULL.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID *clsid);
HRESULT IIDFromString(LPCOLESTR text, IID *iid);

// A fresh random GUID (version 4).
HRESULT CoCreateGuid(GUID *guid);

// Parses a braced GUID at compile time, for the constants of interface and class ids.
consteval GUID makeGuid(const char (&text)[39]) {
  auto hex = [&](int at, int digits) {
    unsigned long long value = 0;
    for (int i = 0; i < digits; ++i) {
      char c = text[at + i];
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : throw "not a hexadecimal digit";
      value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
  };
  if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' ||
      text[37] != '}') {
    throw "not a braced GUID";
  }
  GUID guid{static_cast<DWORD>(hex(1, 8)),
            static_cast<WORD>(hex(10, 4)),
            static_cast<WORD>(hex(15, 4)),
            {}};
  guid.Data4[0] = static_cast<BYTE>(hex(20, 2));
  guid.Data4[1] = static_cast<BYTE>(hex(22, 2));
  for (int i = 0; i < 6; ++i) {
    guid.Data4[2 + i] = static_cast<BYTE>(hex(25 + 2 * i, 2));
  }
  return guid;
}

} // namespace host::com
