/*
 * Reads a display modifier from its stored form, holds it in an envelope and writes it back. The
 * GeneralModifier constructor picks a concrete modifier by the first letter, lets it consume its
 * own part of the text, then reads the link options that follow. Afterwards the envelope forwards
 * its calls to the modifier it owns, so flags and text live in that modifier and not in the
 * envelope's own base fields. Encoding runs the other way: concrete form first, then the option
 * suffix.
 */
#include "kivo/command/modifier.h"

#include "kivo/command/display_modifiers.h"
#include "kivo/command/stored_form.h"

#include "host/win32/hex_digit.h"

#include <cctype>
#include <cstdio>

Modifier::~Modifier() = default;

// The base answers 0 for properties a concrete kind does not have, so callers may ask any modifier
// without checking its kind.
int Modifier::getCase() const { return 0; }
int Modifier::getNumberFormat() const { return 0; }
int Modifier::getPunctuation() const { return 0; }
int Modifier::getSpacing() const { return 0; }
int Modifier::getGraphicMode() const { return 0; }
int Modifier::getLinkKind() const { return 0; }
GeneralModifier Modifier::getInnerModifier() const { return GeneralModifier(*this); }
int Modifier::getFlags() const { return flags; }
KivoString Modifier::getText() const { return text; }
void Modifier::setText(const KivoString &value) { text = value; }
// Setting a property that the concrete kind does not override is silently ignored.
void Modifier::setCase(int) {}
void Modifier::setNumberFormat(int) {}
void Modifier::setPunctuation(int) {}
void Modifier::setSpacing(int) {}
void Modifier::setGraphicMode(int) {}
void Modifier::setLinkKind(int) {}
void Modifier::setInnerModifier(const Modifier &) {}
void Modifier::setFlags(int value) { flags = value; }

namespace {

// The value of up to two leading hexadecimal digits; none gives 0.
int leadingHexValue(const KivoString &digits) {
  int value = 0;
  // The cast to unsigned char is needed because isxdigit is undefined for negative char values.
  // For "1f" the loop gives 1, then 1 * 16 + 15 = 31.
  for (int i = 0;
       i < 2 && i < digits.length() && std::isxdigit(static_cast<unsigned char>(digits.charAt(i)));
       ++i)
    value = value * 16 + host::win32::hexDigitValue(digits.charAt(i));
  return value;
}

KivoString flagSuffix(int flags, const KivoString &text) {
  char digits[16];
  // The width 02 is a minimum, so flags must stay within 0 to 255 to match the two digits that
  // leadingHexValue reads. Flags 2 with text "abc" give "02abc"; flags 1 give "01" without the
  // text.
  std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(flags));
  KivoString suffix(digits);
  if (flagsCarryText(flags))
    suffix += std::string_view(text);
  return suffix;
}

bool endsWith(const KivoString &text, const KivoString &suffix) {
  const std::string &whole = text.str();
  // The size test must come first, since the subtraction would wrap around for a suffix longer
  // than the text.
  return whole.size() >= suffix.str().size() &&
         whole.compare(whole.size() - suffix.str().size(), std::string::npos, suffix.str()) == 0;
}

} // namespace

GeneralModifier::GeneralModifier(KivoStatus &status, KivoString &text, int valueType) {
  bool graphic = false;
  // Empty text maps to '\0' and so ends in the default branch instead of reading a character that
  // is not there.
  switch (text.isEmpty() ? '\0' : text.charAt(0)) {
  case 'B':
    modifier = std::make_unique<BooleanModifier>(status, text);
    break;
  case 'N':
    modifier = std::make_unique<NumberModifier>(status, text);
    break;
  case 'L':
    modifier = std::make_unique<LinkModifier>(status, text, valueType);
    break;
  case 'G':
    modifier = std::make_unique<GraphicModifier>(status, text);
    graphic = true;
    break;
  case 'S':
    // The string form is decoded even when its result is replaced below, because decoding is what
    // moves the text past it to the options.
    modifier = std::make_unique<StringModifier>(status, text);
    // An 'S' stored for a non-text attribute stands for that type's plain modifier.
    if (valueType == BOOLEAN) {
      modifier = std::make_unique<BooleanModifier>(CASE_UNCHANGED);
    } else if (valueType == NUMBER) {
      modifier = std::make_unique<NumberModifier>(NUMBER_INTEGER, CASE_UNCHANGED);
    } else if (valueType == GRAPHIC) {
      modifier = std::make_unique<GraphicModifier>(0, CASE_UNCHANGED);
      graphic = true;
    } else if (valueType != STRING) {
      fail(status, kMalformedFormCode, FormTag::GeneralModifier);
    }
    break;
  default:
    fail(status, kMalformedFormCode, FormTag::GeneralModifier);
    // Returns with the modifier still null, the state every forwarding method below has to allow
    // for.
    return;
  }
  modifier->setText(KivoString());
  // Only a link is asked for its inner modifier; for the other kinds an empty envelope stands in,
  // whose flags are 0.
  const bool link = modifier->typeId() == LinkModifier::classTypeId();
  const GeneralModifier inner = link ? modifier->getInnerModifier() : GeneralModifier();
  // What follows a link whose inner modifier took a text is that text, not further options.
  if (graphic || (link && flagsCarryText(inner.getFlags())))
    modifier->setFlags(0);
  else
    readFlagsAndText(text);
}

void GeneralModifier::readFlagsAndText(KivoString &text) {
  // A colon in either of the first two places, or fewer than two characters, means that no options
  // were written; the text is then left untouched. From "02abc" the flags become 2, the two digits
  // are removed, and "abc" is kept as the modifier's text.
  if (text.length() > 1 && text.charAt(0) != ':' && text.charAt(1) != ':') {
    modifier->setFlags(leadingHexValue(text));
    text.deleteCount(0, 2);
    // The text is left in place: in a DISPLAY the rest is only this modifier's field.
    if (text.length() > 1 && text.charAt(0) != ':' && flagsCarryText(modifier->getFlags()))
      modifier->setText(text);
  } else {
    modifier->setFlags(0);
  }
}

// Clones through the base reference, so the envelope never shares or takes over the caller's
// modifier.
GeneralModifier::GeneralModifier(const Modifier &other) : modifier(other.clone()) {}

GeneralModifier::GeneralModifier(const GeneralModifier &other)
    : Modifier(other), modifier(other.modifier ? other.modifier->clone() : nullptr) {}

GeneralModifier &GeneralModifier::operator=(const GeneralModifier &other) {
  if (this != &other) {
    Modifier::operator=(other);
    // The clone is made before reset releases the old modifier, so an exception while cloning
    // leaves the old one owned.
    modifier.reset(other.modifier ? other.modifier->clone() : nullptr);
  }
  return *this;
}

GeneralModifier::~GeneralModifier() = default;

Modifier *GeneralModifier::clone() const { return new GeneralModifier(*this); }

// Answers with the held modifier's type, which lets callers compare kinds without unwrapping the
// envelope.
KivoClassId GeneralModifier::typeId() const {
  return modifier ? modifier->typeId() : nullClassId();
}

int GeneralModifier::getCase() const { return modifier ? modifier->getCase() : 0; }
int GeneralModifier::getNumberFormat() const { return modifier ? modifier->getNumberFormat() : 0; }
int GeneralModifier::getPunctuation() const { return modifier ? modifier->getPunctuation() : 0; }
int GeneralModifier::getSpacing() const { return modifier ? modifier->getSpacing() : 0; }
int GeneralModifier::getGraphicMode() const { return modifier ? modifier->getGraphicMode() : 0; }
int GeneralModifier::getLinkKind() const { return modifier ? modifier->getLinkKind() : 0; }

GeneralModifier GeneralModifier::getInnerModifier() const {
  // An empty envelope returns a copy of itself, so the result is empty too.
  return modifier ? modifier->getInnerModifier() : *this;
}

int GeneralModifier::getFlags() const { return modifier ? modifier->getFlags() : 0; }
KivoString GeneralModifier::getText() const {
  return modifier ? modifier->getText() : KivoString();
}

void GeneralModifier::setText(const KivoString &value) {
  if (modifier)
    modifier->setText(value);
}
void GeneralModifier::setCase(int code) {
  if (modifier)
    modifier->setCase(code);
}
void GeneralModifier::setNumberFormat(int code) {
  if (modifier)
    modifier->setNumberFormat(code);
}
void GeneralModifier::setPunctuation(int code) {
  if (modifier)
    modifier->setPunctuation(code);
}
void GeneralModifier::setSpacing(int code) {
  if (modifier)
    modifier->setSpacing(code);
}
void GeneralModifier::setGraphicMode(int code) {
  if (modifier)
    modifier->setGraphicMode(code);
}
void GeneralModifier::setLinkKind(int code) {
  if (modifier)
    modifier->setLinkKind(code);
}
void GeneralModifier::setInnerModifier(const Modifier &inner) {
  if (modifier)
    modifier->setInnerModifier(inner);
}
void GeneralModifier::setFlags(int value) {
  if (modifier)
    modifier->setFlags(value);
}

KivoString GeneralModifier::encode(KivoStatus &status) const {
  if (!modifier) {
    fail(status, kInvalidNodeCode, FormTag::GeneralModifier);
    return KivoString();
  }
  KivoString encoded = modifier->encode(status);
  const int ownFlags = modifier->getFlags();
  // Zero flags write no suffix, which the constructor reads back as flags 0.
  if (ownFlags != 0) {
    // An inner modifier of a link that carries the same options has written them already.
    const KivoString suffix = flagSuffix(ownFlags, modifier->getText());
    // If a link's encoding already ends in "01" and its own flags are 1, a second "01" is not
    // added.
    if (!endsWith(encoded, suffix))
      encoded += std::string_view(suffix);
  }
  return encoded;
}

KivoValue GeneralModifier::apply(KivoStatus &status, const KivoValue &value) const {
  if (!modifier) {
    fail(status, kInvalidNodeCode, FormTag::GeneralModifier);
    // The value goes back unchanged, so the failure shows only in the status.
    return value;
  }
  return modifier->apply(status, value);
}
