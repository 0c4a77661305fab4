// The font of the user's language for text the generator writes, on double-byte systems where
// the document's own font may not show it. Switched on by the setting "SetFontFromLanguageId".
#pragma once

// True when the setting switches the language's font on; a run reads it once.
[[nodiscard]] bool isFontFromLanguageOn();
// Applies the language's font to the selection when switched on; the font is looked up in Word
// once per process.
void setFontFromLanguage(bool switchedOn);
