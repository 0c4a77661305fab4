#include "kivo/word/services/language_font.h"

#include "host/win32/user_language.h"
#include "kivo/foundation/charset/locale.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/word/automation/fonts_facade.h"

namespace {

// Looking a font up probes every font Word lists, so the answer is kept for the process.
KivoString &languageFont() {
  static KivoString font;
  return font;
}

} // namespace

bool isFontFromLanguageOn() {
  return toUpper(lookupSetting("SetFontFromLanguageId")) == KivoString("TRUE");
}

void setFontFromLanguage(bool switchedOn) {
  if (!switchedOn || currentCodeSet() <= 1) {
    return;
  }
  KivoString &font = languageFont();
  if (font.isEmpty()) {
    font = findFontForLanguage(host::win32::GetUserDefaultLangID());
  }
  if (!font.isEmpty()) {
    setSelectionFontName(font);
  }
}
