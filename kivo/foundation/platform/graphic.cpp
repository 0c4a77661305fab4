/*
 * Converts picture sizes between units, reads a picture from a data source's reply and writes one
 * as a line of text. The reading constructor cuts one field after another off the front of the
 * text and stops at the first bad one, with the reason in the status; the fields it did not reach
 * keep their defaults. Neither direction carries the flag or the picture format.
 */
#include "kivo/foundation/platform/graphic.h"

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/text_utilities.h"

namespace {

constexpr int kUnitCount = 5;
constexpr int kTextError = 35;

// The factors are the rounded values the stored sizes were made with, not exact ratios.
constexpr float kConversionFactors[kUnitCount][kUnitCount] = {
    {1.0f, 2.53988f, 25.399f, 72.0f, 6.0f},     {0.39372f, 1.0f, 10.0f, 28.348f, 2.3623f},
    {0.03937f, 0.1f, 1.0f, 2.8348f, 0.2362f},   {0.01389f, 0.03528f, 0.3528f, 1.0f, 0.0833f},
    {0.16667f, 0.42331f, 4.2331f, 12.0f, 1.0f},
};

const char *const kUnitNames[kUnitCount] = {"inches", "centimeters", "millimeters", "points",
                                            "picas"};

struct FormatWord {
  int code;
  const char *word;
};
const FormatWord kFormatWords[] = {{0, "eps"}, {1, "mif"}, {2, "wmf"},
                                   {3, "bmp"}, {4, "png"}, {6, "undefined"}};

bool isKnownUnit(int code) { return code >= 0 && code < kUnitCount; }

} // namespace

KivoGraphicSize::KivoGraphicSize(float width, float height, int units)
    : width(width), height(height), units(units) {}

KivoGraphicSize::~KivoGraphicSize() {
  width = 0;
  height = 0;
}

bool KivoGraphicSize::operator==(const KivoGraphicSize &other) const {
  // The comparison is exact and does not convert: 1 inch and 72 points are different sizes.
  return width == other.width && height == other.height && units == other.units;
}

KivoString KivoGraphicSize::unitsName(int code) {
  return isKnownUnit(code) ? KivoString(kUnitNames[code]) : KivoString("unknown");
}

KivoGraphicSize KivoGraphicSize::convertTo(int targetUnits) const {
  if (!isKnownUnit(units) || !isKnownUnit(targetUnits))
    return *this;
  // The row is the present unit and the column the target: 2 inches to points takes row 0, column
  // 3, so 2 * 72 = 144. As the factors are rounded, a round trip drifts: 1 inch to millimeters and
  // back gives about 0.99996.
  const float factor = kConversionFactors[units][targetUnits];
  return KivoGraphicSize(width * factor, height * factor, targetUnits);
}

KivoGraphic::KivoGraphic(const KivoString &fileName, int format, const KivoGraphicSize &size)
    : fileName(fileName.isEmpty() ? KivoString("<UNDEFINED>") : fileName), format(format),
      size(size) {}

KivoGraphic::KivoGraphic(KivoStatus &status, const KivoString &specification) {
  status = okStatus();
  KivoString rest = specification;
  KivoString field;
  if (!cutAtFirst(rest, field, ' ')) {
    status = KivoStatus(kTextError, kMsgGraphicNoFileName);
    return;
  }
  // The name is cut at the first blank before it is unescaped, so a blank within the name has to
  // arrive escaped.
  fileName = unescape(field);
  if (!cutAtFirst(rest, field, ' ')) {
    status = KivoStatus(kTextError, kMsgGraphicBadFormat);
    return;
  }
  format = kUndefinedFormat;
  for (const FormatWord &known : kFormatWords)
    if (known.code != kUndefinedFormat && field == KivoString(known.word))
      format = known.code;
  if (format == kUndefinedFormat) {
    status = KivoStatus(kTextError, kMsgGraphicBadFormat);
    return;
  }
  KivoString widthText;
  KivoString heightText;
  if (!cutAtFirst(rest, widthText, ' ') || !cutAtFirst(rest, heightText, ' ')) {
    status = KivoStatus(kTextError, kMsgGraphicNoSize);
    return;
  }
  KivoString unitText;
  // Whether a ':' was found is not asked here; only an empty unit text is refused.
  cutAtFirst(rest, unitText, ':');
  if (unitText.isEmpty()) {
    status = KivoStatus(kTextError, kMsgGraphicNoUnits);
    return;
  }
  // The unit code is not checked against the table; convertTo returns a size with an unknown unit
  // unchanged.
  size =
      KivoGraphicSize(stringToFloat(widthText), stringToFloat(heightText), stringToInt(unitText));
}

KivoGraphic &KivoGraphic::operator=(const KivoGraphic &other) {
  if (this != &other) {
    fileName = other.fileName;
    format = other.format;
    flag = other.flag;
    size = other.size;
    pictureFormat = other.pictureFormat;
  }
  return *this;
}

KivoGraphic::~KivoGraphic() { fileName.clear(); }

bool KivoGraphic::operator==(const KivoGraphic &other) const {
  // pictureFormat is not compared, so pictures that differ only in it count as equal.
  return fileName == other.fileName && format == other.format && flag == other.flag &&
         size == other.size;
}

KivoString KivoGraphic::getSpecification(KivoStatus &status) const {
  status = okStatus();
  KivoString text(" ");
  text += escapeArgumentString(fileName);
  text += " ";
  for (const FormatWord &known : kFormatWords)
    if (known.code == format)
      text += known.word;
  text += " ";
  text += floatToString(size.getWidth());
  text += " ";
  text += floatToString(size.getHeight());
  text += " ";
  text += intToString(size.getUnits());
  return text;
}
