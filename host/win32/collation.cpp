/*
 * Compares two null-terminated texts byte by byte, first by weights that ignore ASCII case and
 * then, in lstrcmpA alone, by case. A null pointer counts as an empty text.
 */
#include "host/win32/collation.h"

namespace host::win32 {
namespace {

bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Primary weight of a byte: ASCII non-alphanumerics, digits, letters (case-folded), high bytes.
int primaryWeight(unsigned char c) {
  // The bases keep the classes apart: '9' weighs 0x109, 'Z' and 'z' both 0x219, and the byte 0x80
  // weighs 0x380.
  if (isUpper(c))
    c = static_cast<unsigned char>(c - 'A' + 'a');
  if (isLower(c))
    return 0x200 + (c - 'a');
  if (isDigit(c))
    return 0x100 + (c - '0');
  if (c >= 0x80)
    return 0x300 + c;
  return c;
}

int comparePrimary(const unsigned char *left, const unsigned char *right) {
  for (;; ++left, ++right) {
    // "ab" against "abc" ends here with 0 - 1 = -1; two ends together give 0.
    if (*left == 0 || *right == 0)
      return (*left != 0) - (*right != 0);
    const int difference = primaryWeight(*left) - primaryWeight(*right);
    if (difference != 0)
      return difference < 0 ? -1 : 1;
  }
}

const unsigned char *bytes(const char *text) {
  return reinterpret_cast<const unsigned char *>(text ? text : "");
}

} // namespace

int lstrcmpiA(const char *left, const char *right) {
  return comparePrimary(bytes(left), bytes(right));
}

int lstrcmpA(const char *left, const char *right) {
  const int primary = lstrcmpiA(left, right);
  if (primary != 0)
    return primary;
  // Equal weights mean equal lengths and a difference in letter case at most, so testing the left
  // end is enough.
  for (const unsigned char *l = bytes(left), *r = bytes(right); *l != 0; ++l, ++r)
    if (*l != *r)
      return isLower(*l) ? -1 : 1;
  return 0;
}

} // namespace host::win32
