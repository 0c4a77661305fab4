// Number texts the system shares: decimal images of integers and floats, the QX number parsers
// on a KivoString, and the strict decimal parser of value images.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <cstdint>

// Decimal, no plus sign: -5 gives "-5".
KivoString shortToString(std::int16_t value);
KivoString intToString(std::int32_t value);
// Three decimals: 2.5 gives "2.500".
KivoString floatToString(float value);
// Through single precision, so values above 2^24 lose their lowest digits.
KivoString intToDecimalString(std::int32_t value);

// The QX number parsers in base 10; they detect no errors. Texts of any length are read.
int stringToInt(const KivoString &text);
float stringToFloat(const KivoString &text);

// A plain decimal number: an optional sign first, digits and at most one point. ok tells
// whether the text was one; a failure gives 0.
float parseDecimal(const KivoString &text, bool &ok);
