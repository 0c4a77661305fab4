// Word's measurement unit as the picture operations of graphic elements use it: points per
// unit, the graphic size's units code, and the size of a picture read back from Word's texts.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/platform/graphic.h"

// Points per unit for Word's unit words "cm", "mm", "pt" and "pi"; any other word is inches.
[[nodiscard]] float pointsPerMeasurementUnit(const KivoString &unitWord);
// The units code of a graphic size: 1 "cm", 2 "mm", 3 "pt", 4 "pi", any other word 0 (inches).
[[nodiscard]] int unitsCodeOfMeasurementUnit(const KivoString &unitWord);

// A picture's width and height texts, labelled with the measurement unit. A bare number is in
// points, as Word reports a picture's size, and is converted into the unit; a number followed
// by the unit word is in that unit already. A text that is no number gives 1.1.
[[nodiscard]] KivoGraphicSize pictureSizeFromTexts(const KivoString &widthText,
                                                   const KivoString &heightText,
                                                   const KivoString &unitWord);

// The size proposed for a new picture: 6 by 4 of the measurement unit, whichever it is, labelled
// with the unit's code, so that every proposal of a picture size agrees.
[[nodiscard]] KivoGraphicSize proposedPictureSize(const KivoString &unitWord);
// The size in the measurement unit, converted from whatever unit it is labelled with.
[[nodiscard]] KivoGraphicSize sizeInMeasurementUnit(const KivoGraphicSize &size,
                                                    const KivoString &unitWord);
