/*
 * Applies partial changes to character and paragraph formats and computes the hashes by which
 * FormatTable finds a format it already holds. A change overwrites only its set members, in place,
 * and the result can then be interned. The hashes work together with the defaulted equality, so
 * both must agree on what makes two formats the same.
 */
#include "host/word/model/formats.h"

#include <functional>

namespace host::word {

namespace {

void mix(std::size_t &seed, std::size_t value) {
  seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
}

// A set value counts even when it is false, zero or empty: bold set to false turns bold off.
template <class T> void setIf(const std::optional<T> &change, T &target) {
  if (change)
    target = *change;
}

} // namespace

void CharFormatChange::applyTo(CharFormat &format) const {
  setIf(fontName, format.fontName);
  setIf(size, format.size);
  setIf(bold, format.bold);
  setIf(italic, format.italic);
  setIf(underline, format.underline);
  setIf(color, format.color);
  setIf(hidden, format.hidden);
  setIf(shading, format.shading);
  setIf(languageId, format.languageId);
  setIf(style, format.style);
  setIf(keptXml, format.keptXml);
}

// Kept XML is replaced whole, not merged.
void ParagraphFormatChange::applyTo(ParagraphFormat &format) const {
  setIf(style, format.style);
  setIf(listLevel, format.listLevel);
  setIf(numbering, format.numbering);
  setIf(keptXml, format.keptXml);
  setIf(sectionXml, format.sectionXml);
  setIf(elementXml, format.elementXml);
}

// Equal formats must hash alike; a member left out here would only cost collisions.
std::size_t hashOf(const CharFormat &f) {
  std::size_t seed = std::hash<std::u16string>{}(f.fontName);
  mix(seed, std::hash<double>{}(f.size));
  mix(seed, (f.bold ? 1u : 0u) | (f.italic ? 2u : 0u) | (f.hidden ? 4u : 0u));
  mix(seed, static_cast<std::size_t>(f.underline));
  // Going through 32 unsigned bits keeps a negative colour such as kAutomaticColor from being
  // sign-extended.
  mix(seed, static_cast<std::uint32_t>(f.color));
  mix(seed, static_cast<std::uint32_t>(f.shading));
  mix(seed, static_cast<std::size_t>(f.languageId));
  mix(seed, std::hash<std::u16string>{}(f.style));
  mix(seed, std::hash<std::string>{}(f.keptXml));
  return seed;
}

std::size_t hashOf(const ParagraphFormat &f) {
  std::size_t seed = std::hash<std::u16string>{}(f.style);
  mix(seed, static_cast<std::size_t>(f.listLevel));
  mix(seed, static_cast<std::size_t>(f.numbering));
  mix(seed, std::hash<std::string>{}(f.keptXml));
  mix(seed, std::hash<std::string>{}(f.sectionXml));
  mix(seed, std::hash<std::string>{}(f.elementXml));
  return seed;
}

} // namespace host::word
