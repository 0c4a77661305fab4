/*
 * Checks how the locale variables become a Windows language id. The territory counts, as zh_TW and
 * zh_CN differ, while an encoding or modifier after it does not.
 */
#include "host/win32/user_language.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

namespace {

using host::win32::GetUserDefaultLangID;
using kivo_test::ScopedEnv;

TEST(UserLanguage, LocaleVariablesNameTheLanguage) {
  struct Case {
    const char *lang;
    host::win32::LANGID id;
  };
  // Both outrank LANG, so settings of the machine running the test would otherwise hide the rows.
  ScopedEnv all("LC_ALL", std::nullopt);
  ScopedEnv messages("LC_MESSAGES", std::nullopt);
  // "jam_JM" guards against matching a prefix: it begins with "ja" but must get the default
  // 0x0409, not Japanese.
  for (Case row :
       {Case{"ja_JP.UTF-8", 0x0411}, Case{"zh_TW.Big5", 0x0404}, Case{"zh_CN.GB2312", 0x0804},
        Case{"ko_KR", 0x0412}, Case{"de_DE@euro", 0x0407}, Case{"en_GB.UTF-8", 0x0809},
        Case{"C", 0x0409}, Case{"POSIX", 0x0409}, Case{"jam_JM", 0x0409}, Case{"", 0x0409}}) {
    ScopedEnv lang("LANG", row.lang);
    EXPECT_EQ(GetUserDefaultLangID(), row.id) << row.lang;
  }
}

TEST(UserLanguage, LcAllThenLcMessagesOverLang) {
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  ScopedEnv messages("LC_MESSAGES", "ja_JP.UTF-8");
  {
    ScopedEnv all("LC_ALL", "ko_KR.UTF-8");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0412);
  }
  ScopedEnv all("LC_ALL", "");
  EXPECT_EQ(GetUserDefaultLangID(), 0x0411) << "an empty LC_ALL does not count";
}

} // namespace
