/*
 * Translates attribute text to the numbers of the object model and back. Underlines, line styles
 * and languages are looked up in tables that serve both directions, while colours, integers and
 * switches are parsed directly. Input that is not recognized gives a default instead of an error,
 * so a caller cannot tell it from a real value equal to that default.
 */
#include "host/word/docx/wml_values.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace host::word::docx {

namespace {

// A colour proper fills only the low three bytes, so a set top byte marks the automatic one.
constexpr std::int32_t kAutomatic = static_cast<std::int32_t>(0xFF000000u);

// Searches run from the top and stop at the first match, so order matters where two entries share
// a code.
struct Named {
  const char *wml;
  int code;
};

// Word's underline codes as its object model numbers them.
constexpr Named kUnderlines[] = {
    {"none", 0},          {"single", 1},           {"words", 2},
    {"double", 3},        {"dotted", 4},           {"thick", 6},
    {"dash", 7},          {"dotDash", 9},          {"dotDotDash", 10},
    {"wave", 11},         {"dottedHeavy", 20},     {"dashedHeavy", 23},
    {"dashDotHeavy", 25}, {"dashDotDotHeavy", 26}, {"wavyHeavy", 27},
    {"dashLong", 39},     {"wavyDouble", 43},      {"dashLongHeavy", 55},
};

// Word's line styles for borders.
constexpr Named kLineStyles[] = {
    {"nil", 0},
    {"none", 0},
    {"single", 1},
    {"dotted", 2},
    {"dashSmallGap", 3},
    {"dashed", 4},
    {"dotDash", 5},
    {"dotDotDash", 6},
    {"double", 7},
    {"triple", 8},
    {"thinThickSmallGap", 9},
    {"thickThinSmallGap", 10},
    {"thinThickThinSmallGap", 11},
    {"thinThickMediumGap", 12},
    {"thickThinMediumGap", 13},
    {"thinThickThinMediumGap", 14},
    {"thinThickLargeGap", 15},
    {"thickThinLargeGap", 16},
    {"thinThickThinLargeGap", 17},
    {"wave", 18},
    {"doubleWave", 19},
    {"dashDotStroked", 20},
    {"threeDEmboss", 21},
    {"threeDEngrave", 22},
    {"outset", 23},
    {"inset", 24},
};

constexpr Named kLanguages[] = {
    {"ar-SA", 1025}, {"zh-TW", 1028}, {"cs-CZ", 1029}, {"da-DK", 1030}, {"de-DE", 1031},
    {"el-GR", 1032}, {"en-US", 1033}, {"fi-FI", 1035}, {"fr-FR", 1036}, {"he-IL", 1037},
    {"hu-HU", 1038}, {"it-IT", 1040}, {"ja-JP", 1041}, {"ko-KR", 1042}, {"nl-NL", 1043},
    {"nb-NO", 1044}, {"pl-PL", 1045}, {"pt-BR", 1046}, {"ru-RU", 1049}, {"sv-SE", 1053},
    {"th-TH", 1054}, {"tr-TR", 1055}, {"zh-CN", 2052}, {"de-CH", 2055}, {"en-GB", 2057},
    {"es-MX", 2058}, {"fr-BE", 2060}, {"nl-BE", 2067}, {"pt-PT", 2070}, {"de-AT", 3079},
    {"en-AU", 3081}, {"es-ES", 3082}, {"fr-CA", 3084}, {"en-CA", 4105}, {"fr-CH", 4108},
    {"x-none", 0},
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  // The casts matter: std::tolower is undefined for negative char values.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

} // namespace

std::int32_t colorFromHex(std::string_view hex) {
  if (hex.size() != 6)
    return kAutomatic;
  unsigned value = 0;
  // The whole text must be digits: "12 456" stops at the blank and gives automatic.
  auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  if (error != std::errc() || end != hex.data() + hex.size())
    return kAutomatic;
  // The byte order is reversed: "FF8000" has red FF, green 80 and blue 00, and becomes 0x0080FF.
  const unsigned red = value >> 16, green = (value >> 8) & 0xFF, blue = value & 0xFF;
  return static_cast<std::int32_t>(red | (green << 8) | (blue << 16));
}

std::string hexFromColor(std::int32_t color) {
  const auto value = static_cast<std::uint32_t>(color);
  // Any value with a bit set in the top byte is written as automatic, not just kAutomatic itself.
  if (value & 0xFF000000u)
    return "auto";
  // Six digits and the terminating zero.
  char text[7];
  std::snprintf(text, sizeof text, "%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF,
                (value >> 16) & 0xFF);
  return text;
}

int underlineFromWml(std::string_view value) {
  if (value.empty())
    return 1;
  for (const Named &named : kUnderlines)
    if (value == named.wml)
      return named.code;
  // An unknown style still underlines, as a single line.
  return 1;
}

std::string wmlFromUnderline(int underline) {
  for (const Named &named : kUnderlines)
    if (named.code == underline)
      return named.wml;
  // Codes outside the table, such as 5, are written as single.
  return "single";
}

int lineStyleFromWml(std::string_view value) {
  for (const Named &named : kLineStyles)
    if (value == named.wml)
      return named.code;
  return 1;
}

std::string wmlFromLineStyle(int lineStyle) {
  // Code 0 stands for both "nil" and "none"; skipping "nil" makes "none" the one written.
  for (const Named &named : kLineStyles)
    if (named.code == lineStyle && std::strcmp(named.wml, "nil") != 0)
      return named.wml;
  return "single";
}

int languageIdFromTag(std::string_view tag) {
  // The whole tag has to match apart from case: "EN-us" gives 1033, "en" alone gives 0.
  for (const Named &named : kLanguages)
    if (sameIgnoringCase(tag, named.wml))
      return named.code;
  return 0;
}

std::string tagFromLanguageId(int languageId) {
  // Without the test for 0, an unknown language would be written as "x-none".
  for (const Named &named : kLanguages)
    if (named.code == languageId && languageId != 0)
      return named.wml;
  return {};
}

long long parseInteger(std::string_view text, long long fallback) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text must be a number to its last character: "12pt", "+12", " 12", empty text and values too
  // large for long long all give `fallback`.
  return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// Null and empty text count as on, so a caller has to check for a missing element itself. The
// comparison is case-sensitive: "False" reads as on.
bool parseOnOff(const char *value) {
  return !value || !*value ||
         !(std::strcmp(value, "0") == 0 || std::strcmp(value, "false") == 0 ||
           std::strcmp(value, "off") == 0);
}

} // namespace host::word::docx
