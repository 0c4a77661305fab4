/*
 * Keeps one code page for the whole process and tells from fixed ranges which bytes open a
 * two-byte character. The page is read from the environment when first asked for, and the
 * lead-byte test without a page asks anew on each call, so a page set later takes effect at once.
 */
#include "host/win32/code_page.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace host::win32 {
namespace {

// 0 until the page has been read from the environment or set.
std::atomic<UINT> processCodePage{0};

bool inRange(BYTE value, BYTE low, BYTE high) { return value >= low && value <= high; }

} // namespace

UINT CodePageFromEnvironment() {
  const char *value = std::getenv("KIVO_CODEPAGE");
  if (value == nullptr)
    return CP_UTF8;
  UINT codePage = 0;
  const char *end = value + std::strlen(value);
  auto [stop, error] = std::from_chars(value, end, codePage);
  // The whole value must be a number: "932" is taken, while "932x", an empty value and one too
  // large for UINT give UTF-8. Zero is refused because it marks the page as unread.
  if (error != std::errc() || stop != end || codePage == 0)
    return CP_UTF8;
  return codePage;
}

UINT GetACP() {
  UINT codePage = processCodePage.load();
  if (codePage == 0) {
    codePage = CodePageFromEnvironment();
    processCodePage.store(codePage);
  }
  return codePage;
}

// Setting 0 makes the next GetACP read the environment again.
void SetProcessCodePage(UINT codePage) { processCodePage.store(codePage); }

bool IsDoubleByteCodePage(UINT codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
         codePage == 1361;
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
  switch (codePage) {
  case 932:
    return inRange(testChar, 0x81, 0x9F) || inRange(testChar, 0xE0, 0xFC);
  case 936:
  case 949:
  case 950:
    return inRange(testChar, 0x81, 0xFE);
  case 1361:
    return inRange(testChar, 0x81, 0xD3) || inRange(testChar, 0xD8, 0xDE) ||
           inRange(testChar, 0xE0, 0xF9);
  default:
    // Every other page, UTF-8 included, is handled one byte per character.
    return false;
  }
}

BOOL IsDBCSLeadByte(BYTE testChar) { return IsDBCSLeadByteEx(GetACP(), testChar); }

} // namespace host::win32
