/*
 * Converts GUIDs to and from their braced text and makes random ones. Both character widths are
 * read by the one parseGuid template. Writing starts in guidToText, which StringFromGUID2 widens
 * into a caller's buffer and allocText into task memory. The CLSID and IID functions share these
 * helpers, so a change to one helper affects both kinds.
 */
#include "host/com/guid.h"

#include "host/com/task_memory.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace host::com {
namespace {

// Accepts exactly 38 characters: two braces, four dashes and 32 hexadecimal digits, which fill the
// 16 bytes.
template <class Char> std::optional<GUID> parseGuid(std::basic_string_view<Char> text) {
  if (text.size() != 38 || text[0] != '{' || text[37] != '}') {
    return std::nullopt;
  }
  auto digit = [](Char c) -> int {
    if (c >= '0' && c <= '9') {
      return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
      return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
      return c - 'A' + 10;
    }
    return -1;
  };
  BYTE bytes[16];
  int count = 0;
  for (std::size_t i = 1; i < 37; ++i) {
    // The dashes follow groups of 8, 4, 4 and 4 digits: the first group takes positions 1 to 8, so
    // its dash is at 9, and the next is at 9 + 4 + 1 = 14.
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (text[i] != '-') {
        return std::nullopt;
      }
      continue;
    }
    // Each group has an even number of digits, so a pair never spans a dash in valid text. The
    // last pair starts at 35, which keeps i + 1 inside the text.
    int high = digit(text[i]);
    int low = digit(text[i + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    bytes[count++] = static_cast<BYTE>(high * 16 + low);
    // Steps over the low digit; the loop's own increment then moves to the next pair.
    ++i;
  }
  GUID guid{};
  // The text shows the first three fields with the highest byte first, so they are built by
  // shifts, whatever the machine's byte order: 00 11 22 33 gives 0x00112233. Data4 is plain bytes
  // in text order.
  guid.Data1 =
      (DWORD{bytes[0]} << 24) | (DWORD{bytes[1]} << 16) | (DWORD{bytes[2]} << 8) | bytes[3];
  guid.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
  guid.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
  std::memcpy(guid.Data4, bytes + 8, 8);
  return guid;
}

HRESULT allocText(REFGUID guid, LPOLESTR *text) {
  if (text == nullptr) {
    return E_INVALIDARG;
  }
  *text = static_cast<LPOLESTR>(CoTaskMemAlloc(39 * sizeof(OLECHAR)));
  if (*text == nullptr) {
    return E_OUTOFMEMORY;
  }
  StringFromGUID2(guid, *text, 39);
  return S_OK;
}

// Null text succeeds with the null GUID, while malformed text fails and leaves the caller's GUID
// unchanged.
HRESULT parseInto(LPCOLESTR text, GUID *guid) {
  if (guid == nullptr) {
    return E_INVALIDARG;
  }
  if (text == nullptr) {
    *guid = GUID_NULL;
    return S_OK;
  }
  std::optional<GUID> parsed = guidFromText(std::u16string_view(text));
  if (!parsed) {
    return CO_E_CLASSSTRING;
  }
  *guid = *parsed;
  return S_OK;
}

} // namespace

std::string guidToText(REFGUID guid) {
  // Holds 38 characters and the terminator; the zero-padded widths make the length the same for
  // every GUID.
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}

std::optional<GUID> guidFromText(std::string_view text) { return parseGuid(text); }
std::optional<GUID> guidFromText(std::u16string_view text) { return parseGuid(text); }

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity) {
  if (buffer == nullptr || capacity < 39) {
    return 0;
  }
  std::string text = guidToText(guid);
  for (int i = 0; i < 38; ++i) {
    buffer[i] = static_cast<OLECHAR>(text[i]);
  }
  buffer[38] = 0;
  return 39;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR *text) { return allocText(clsid, text); }
HRESULT StringFromIID(REFIID iid, LPOLESTR *text) { return allocText(iid, text); }
HRESULT CLSIDFromString(LPCOLESTR text, CLSID *clsid) { return parseInto(text, clsid); }
HRESULT IIDFromString(LPCOLESTR text, IID *iid) { return parseInto(text, iid); }

HRESULT CoCreateGuid(GUID *guid) {
  if (guid == nullptr) {
    return E_INVALIDARG;
  }
  // Each thread seeds its own engine on first use, so no lock is needed.
  static thread_local std::mt19937_64 engine{std::random_device{}()};
  std::uint64_t high = engine();
  std::uint64_t low = engine();
  guid->Data1 = static_cast<DWORD>(high >> 32);
  guid->Data2 = static_cast<WORD>(high >> 16);
  // Puts the version digit 4 at the top of Data3: 0xABCD becomes 0x0BCD, then 0x4BCD.
  guid->Data3 = static_cast<WORD>((high & 0x0FFF) | 0x4000);
  // Sets the top two bits to the variant 10, so Data4[0] falls between 0x80 and 0xBF: 0xFF becomes
  // 0xBF.
  low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  for (int i = 0; i < 8; ++i) {
    // Takes the highest byte first, with shifts from 56 down to 0, so the variant bits land in
    // Data4[0].
    guid->Data4[i] = static_cast<BYTE>(low >> (56 - 8 * i));
  }
  return S_OK;
}

} // namespace host::com
