/*
 * Converts text between the process code page and UTF-16, both through COM strings and directly.
 * The first test requires an exact round trip for several code pages; the second requires a
 * replacement character where a piece of text has no counterpart.
 */
#include "kivo/foundation/com_text.h"

#include "host/win32/code_page.h"

#include <gtest/gtest.h>

namespace {

// Sets the process code page for one scope and then goes back to UTF-8, whatever was set before.
struct CodePage {
  explicit CodePage(host::win32::UINT page) { host::win32::SetProcessCodePage(page); }
  ~CodePage() { host::win32::SetProcessCodePage(host::win32::CP_UTF8); }
};

TEST(ComText, ConvertsThroughTheProcessCodePage) {
  struct Case {
    host::win32::UINT codePage;
    std::string bytes;
    std::u16string units;
  };
  const Case cases[] = {
      {host::win32::CP_UTF8, "caf\xC3\xA9 \xE6\x97\xA5", u"caf\u00e9 \u65e5"},
      {932,
       "\x82\xA0"
       "A",
       u"\u3042A"},
      {936, "\xC4\xE3", u"\u4f60"},
      {949, "\xB0\xA1", u"\uac00"},
      {950, "\xA4\xA4", u"\u4e2d"},
      {1252, "\xE9\x80", u"\u00e9\u20ac"},
      // Plain ASCII text is not always itself: this page has a currency sign for the backslash.
      {1361, "a\\b", u"a\u20a9b"},
      {1252, "a\\b", u"a\\b"},
      {host::win32::CP_UTF8, std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {host::win32::CP_UTF8, "", u""},
  };
  for (const Case &c : cases) {
    CodePage page(c.codePage);
    SCOPED_TRACE(c.codePage);
    const host::com::Bstr text = kivoStringToBstr(c.bytes);
    EXPECT_EQ(text.view(), c.units);
    // The case with a zero in the middle passes only if the length comes from the COM string and
    // not from the first zero.
    EXPECT_EQ(bstrToKivoString(text.get()).str(), c.bytes);
  }
  EXPECT_EQ(bstrToKivoString(nullptr).str(), "");
}

TEST(ComText, TextWithoutAFormIsReplacedNotLost) {
  {
    CodePage page(932);
    EXPECT_EQ(utf16FromCodePage("a\x82"), u"a\ufffd") << "a lead byte at the end";
    EXPECT_EQ(utf16FromCodePage("\x41"), u"A") << "nothing carried over from a cut-off text";
    EXPECT_EQ(codePageFromUtf16(u"x\u00e9y"), "x?y");
  }
  // The block above has ended, so UTF-8 applies again, where 0xFF is never valid.
  EXPECT_EQ(utf16FromCodePage("a\xFF"
                              "b"),
            u"a\ufffdb");
  EXPECT_EQ(codePageFromUtf16(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b");
  // A long text must come back whole, not cut at some buffer size.
  const std::string big(5000, '\xE9');
  CodePage page(1252);
  EXPECT_EQ(codePageFromUtf16(utf16FromCodePage(big)), big);
}

} // namespace
