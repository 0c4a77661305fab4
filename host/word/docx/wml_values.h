// Conversions between WordprocessingML attribute values and the values Word's object model
// uses: colours (RRGGBB text and BGR integers), underline and border line styles, language tags
// and language ids, and the units of the file (half-points, twips, EMUs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host::word::docx {

// "FF0000" -> 0x0000FF (BGR); "auto", "" or text that is not a colour -> automatic.
std::int32_t colorFromHex(std::string_view hex);
// BGR -> "RRGGBB"; automatic -> "auto".
std::string hexFromColor(std::int32_t color);

// w:u values <-> Word's underline codes (0 none, 1 single, 3 double, ...).
int underlineFromWml(std::string_view value);
std::string wmlFromUnderline(int underline);

// Border w:val values <-> Word's line styles (0 none, 1 single, 2 dot, ...).
int lineStyleFromWml(std::string_view value);
std::string wmlFromLineStyle(int lineStyle);

// "en-US" <-> 1033; unknown tags give 0, unknown ids "".
int languageIdFromTag(std::string_view tag);
std::string tagFromLanguageId(int languageId);

inline constexpr double kEmuPerPoint = 12700.0;
inline constexpr double kTwipsPerPoint = 20.0;

// A whole number from attribute text; `fallback` when it is not one.
long long parseInteger(std::string_view text, long long fallback = 0);
// "on"-style booleans: absent value, "1", "true", "on" are true; "0", "false", "off" false.
bool parseOnOff(const char *value);

} // namespace host::word::docx
