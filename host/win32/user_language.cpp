/*
 * Turns the session's POSIX locale name into a Windows language number. The first variable with a
 * value supplies the name, the table is searched from the top, and the first matching row decides.
 * "de_AT.UTF-8" reaches the "de" row and gives 0x0407.
 */
#include "host/win32/user_language.h"

#include <cstdlib>
#include <string_view>

namespace host::win32 {

namespace {

constexpr LANGID kEnglishUnitedStates = 0x0409;

struct LocaleLanguage {
  std::string_view locale; // language, or language and territory
  LANGID id;
};

// Territories first, so that "zh_TW" wins over the plain language.
constexpr LocaleLanguage kLanguages[] = {
    {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh_CN", 0x0804}, {"zh", 0x0804},
    {"ja", 0x0411},    {"ko", 0x0412},    {"en_GB", 0x0809}, {"en", 0x0409},    {"de", 0x0407},
    {"fr", 0x040C},    {"it", 0x0410},    {"es", 0x0C0A},    {"nl", 0x0413},    {"sv", 0x041D},
    {"da", 0x0406},    {"fi", 0x040B},    {"nb", 0x0414},    {"pt_BR", 0x0416}, {"pt", 0x0816},
    {"pl", 0x0415},    {"cs", 0x0405},    {"ru", 0x0419},
};

std::string_view userLocale() {
  for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = std::getenv(name);
    // An empty variable counts as unset, so the search moves on to the next name.
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return {};
}

// The prefix test comes first: it ensures that `locale` is at least as long as `known`, so once
// equal lengths are ruled out the index `known.size()` is within the text.
bool matches(std::string_view locale, std::string_view known) {
  if (!locale.starts_with(known)) {
    return false;
  }
  // "ja" matches "ja", "ja_JP" and "ja.UTF-8", not "jam".
  return locale.size() == known.size() || locale[known.size()] == '_' ||
         locale[known.size()] == '.' || locale[known.size()] == '@';
}

} // namespace

LANGID GetUserDefaultLangID() {
  std::string_view locale = userLocale();
  for (const LocaleLanguage &language : kLanguages) {
    if (matches(locale, language.locale)) {
      return language.id;
    }
  }
  return kEnglishUnitedStates;
}

} // namespace host::win32
