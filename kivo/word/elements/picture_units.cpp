/*
 * Maps Word's unit words to a points factor and a units code, and turns width and height texts
 * into a graphic size in that unit. Both lookups go through one table, so the factor and the code
 * of a unit cannot drift apart.
 */
#include "kivo/word/elements/picture_units.h"

#include "kivo/foundation/text_utilities.h"

namespace {

struct MeasurementUnit {
  const char *word;
  float points;
  int unitsCode;
};

constexpr MeasurementUnit kUnits[] = {
    {"cm", 28.346457f, 1}, {"mm", 2.8346457f, 2}, {"pt", 1.0f, 3}, {"pi", 12.0f, 4}};
// Kept out of the table because it is the fallback: an unknown or empty unit word counts as inches
// instead of failing.
constexpr MeasurementUnit kInches = {"\"", 72.0f, 0};

const MeasurementUnit &unitOf(const KivoString &unitWord) {
  for (const MeasurementUnit &unit : kUnits) {
    if (unitWord.str() == unit.word) {
      return unit;
    }
  }
  return kInches;
}

// Not 0, so that a picture given an unreadable size stays visible.
constexpr float kUnreadableSize = 1.1f;

float sizeInUnit(KivoString text, const KivoString &unitWord) {
  bool labelled = false;
  if (!unitWord.isEmpty()) {
    int at = text.find(unitWord.str());
    if (at >= 0) {
      // Cuts the unit word and all that follows it: "5 cm" becomes "5 ", and the trailing blank is
      // stripped before parsing.
      text.deleteFrom(at);
      labelled = true;
    }
  }
  bool ok = false;
  float value = parseDecimal(stripTrailing(text, ' '), ok);
  if (!ok) {
    return kUnreadableSize;
  }
  // With inches, a bare "144" is 144 / 72 = 2, while a labelled number is returned as it stands.
  return labelled ? value : value / unitOf(unitWord).points;
}

} // namespace

float pointsPerMeasurementUnit(const KivoString &unitWord) { return unitOf(unitWord).points; }

int unitsCodeOfMeasurementUnit(const KivoString &unitWord) { return unitOf(unitWord).unitsCode; }

KivoGraphicSize pictureSizeFromTexts(const KivoString &widthText, const KivoString &heightText,
                                     const KivoString &unitWord) {
  return KivoGraphicSize(sizeInUnit(widthText, unitWord), sizeInUnit(heightText, unitWord),
                         unitsCodeOfMeasurementUnit(unitWord));
}

KivoGraphicSize proposedPictureSize(const KivoString &unitWord) {
  return KivoGraphicSize(6.0f, 4.0f, unitsCodeOfMeasurementUnit(unitWord));
}

KivoGraphicSize sizeInMeasurementUnit(const KivoGraphicSize &size, const KivoString &unitWord) {
  return size.convertTo(unitsCodeOfMeasurementUnit(unitWord));
}
