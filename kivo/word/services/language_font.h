// The font of the user's language for text the generator writes, on double-byte systems where
// the document's own font may not show it. Switched on by the setting "SetFontFromLanguageId".
#pragma once

// Applies the language's font to the selection; the font is looked up in Word once per process.
void setFontFromLanguage();
