// Puts the process into a language and code page for one test, through win.ini in the test's
// Windows folder and initLocale, and back to the single-byte "C" locale and UTF-8 afterwards.
#pragma once

#include "kivo/foundation/charset/locale.h"

#include "host/win32/code_page.h"
#include "host/win32/profile.h"

#include <gtest/gtest.h>

namespace kivo_test {

// Writes [Intl] sLanguage (null removes the value but keeps the section) and makes the locale.
inline void chooseLanguage(const char *language) {
  ASSERT_TRUE(host::win32::WriteProfileString("Intl", "sCountry", "Test"));
  ASSERT_TRUE(host::win32::WriteProfileString("Intl", "sLanguage", language));
  ASSERT_EQ(initLocale(), 1);
}

class LocaleScope {
public:
  LocaleScope(const char *language, host::win32::UINT codePage) {
    host::win32::SetProcessCodePage(codePage);
    chooseLanguage(language);
  }
  ~LocaleScope() {
    host::win32::SetProcessCodePage(host::win32::CP_UTF8);
    chooseLanguage("ENU");
  }
  LocaleScope(const LocaleScope &) = delete;
  LocaleScope &operator=(const LocaleScope &) = delete;
};

// The Japanese double-byte locale over code page 932.
struct Japanese : LocaleScope {
  Japanese() : LocaleScope("JPN", 932) {}
};

// The single-byte "C" locale over UTF-8.
struct SingleByte : LocaleScope {
  SingleByte() : LocaleScope("ENU", host::win32::CP_UTF8) {}
};

} // namespace kivo_test
