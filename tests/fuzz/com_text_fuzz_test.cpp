// Bounded fuzzing of the COM runtime's readers of outside text: UTF-8 decoding, GUID texts and
// the conversions from text to numbers, currency and dates that document values go through.
#include "fuzz_rounds.h"
#include "host/com/guid.h"
#include "host/com/variant.h"
#include "host/com/variant_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace host::com {
namespace {

// Texts close to the accepted forms, so that mutations reach deep into the readers.
std::u16string mutatedText(std::mt19937 &random) {
  static const char16_t *seeds[] = {u"5/31/2001 2:05:00 PM",
                                    u"2001-05-31",
                                    u"12:30 AM",
                                    u"-1,234.5e+3",
                                    u"922337203685477.5807",
                                    u"{000209FF-0000-0000-C000-000000000046}",
                                    u"True",
                                    u"0.00005"};
  static const char16_t alphabet[] = u"0123456789/-:.,+eE AMPamp{}TrueFalse\t\xFFFD\xD800";
  std::u16string text = seeds[random() % std::size(seeds)];
  int edits = static_cast<int>(random() % 6);
  for (int i = 0; i < edits; ++i) {
    std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    char16_t c = alphabet[random() % (std::size(alphabet) - 1)];
    switch (random() % 3) {
    case 0:
      text.insert(text.begin() + static_cast<long>(at), c);
      break;
    case 1:
      if (at < text.size()) {
        text.erase(at, 1);
      }
      break;
    default:
      if (at < text.size()) {
        text[at] = c;
      }
    }
  }
  return text;
}

// Reals are written with 15 (or 7) significant digits and dates to the second.
bool sameValue(const VARIANT &a, const VARIANT &b) {
  switch (a.vt) {
  case VT_I2:
  case VT_BOOL:
    return a.iVal == b.iVal;
  case VT_I4:
    return a.lVal == b.lVal;
  case VT_UI1:
    return a.bVal == b.bVal;
  case VT_CY:
    return a.cyVal.int64 == b.cyVal.int64;
  case VT_R4:
    return std::fabs(a.fltVal - b.fltVal) <= 1e-6 * std::fabs(b.fltVal);
  case VT_R8:
    return std::fabs(a.dblVal - b.dblVal) <= 1e-14 * std::fabs(b.dblVal);
  case VT_DATE:
    // -0.25 and 0.25 are the same time of 30 December 1899.
    return dateToText(a.date) == dateToText(b.date);
  default:
    return false;
  }
}

TEST(ComTextFuzz, TextConversionsNeverFailBadlyAndRoundTrip) {
  std::mt19937 random(kivo_fuzz::seed(20261212));
  const VARTYPE targets[] = {VT_I2, VT_I4, VT_UI1, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BOOL};
  for (int round = 0, count = kivo_fuzz::rounds(20000); round < count; ++round) {
    std::u16string text = mutatedText(random);
    Variant source{std::u16string_view(text)};
    for (VARTYPE vt : targets) {
      Variant converted;
      HRESULT hr = VariantChangeType(&converted, &source, 0, vt);
      ASSERT_TRUE(hr == S_OK || hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW)
          << utf8FromUtf16(text) << " " << hr;
      if (hr != S_OK) {
        ASSERT_EQ(converted.vt, VT_EMPTY);
        continue;
      }
      ASSERT_EQ(converted.vt, vt);
      // What was read writes back as a text that reads as the same value.
      Variant written;
      ASSERT_EQ(VariantChangeType(&written, &converted, 0, VT_BSTR), S_OK);
      Variant reread;
      ASSERT_EQ(VariantChangeType(&reread, &written, 0, vt), S_OK)
          << utf8FromUtf16(bstrView(written.bstrVal));
      ASSERT_TRUE(sameValue(reread, converted)) << utf8FromUtf16(text);
    }
    if (std::optional<DATE> date = dateFromText(text)) {
      ASSERT_EQ(dateFromText(dateToText(*date)), date) << utf8FromUtf16(text);
    }
    if (std::optional<GUID> guid = guidFromText(text)) {
      ASSERT_EQ(guidFromText(guidToText(*guid)), guid);
    }
  }
}

TEST(ComTextFuzz, Utf8DecodingOfRandomBytesIsStable) {
  std::mt19937 random(kivo_fuzz::seed(5));
  for (int round = 0, count = kivo_fuzz::rounds(20000); round < count; ++round) {
    std::string bytes(random() % 24, '\0');
    for (char &byte : bytes) {
      // Mostly high bytes, where the decoder's cases are.
      byte = static_cast<char>(random() % 4 == 0 ? random() % 128 : 128 + random() % 128);
    }
    std::u16string decoded = utf16FromUtf8(bytes);
    ASSERT_LE(decoded.size(), bytes.size());
    std::string encoded = utf8FromUtf16(decoded);
    ASSERT_EQ(utf16FromUtf8(encoded), decoded);
    ASSERT_EQ(utf8FromUtf16(utf16FromUtf8(encoded)), encoded);
  }
}

} // namespace
} // namespace host::com
