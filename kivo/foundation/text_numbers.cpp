/*
 * Converts between numbers and decimal texts, mostly through the QX image and value functions;
 * parseDecimal alone scans the characters itself and reports through ok whether they formed a
 * number.
 */
#include "kivo/foundation/text_numbers.h"

#include "kivo/foundation/qx/qx_functions.h"

KivoString shortToString(std::int16_t value) { return QX_Image(int{value}, 10, 0); }

KivoString intToString(std::int32_t value) { return QX_Image(int{value}, 10, 0); }

KivoString floatToString(float value) { return QX_Image(value, 10, 3, 0); }

KivoString intToDecimalString(std::int32_t value) {
  // A float holds 24 significant bits, so 16777217 becomes 16777216 here. The image has three
  // decimals: 7 gives "7.000".
  return floatToString(static_cast<float>(value));
}

// The text's own zero-terminated form is read directly, so no length limit applies.
int stringToInt(const KivoString &text) { return QX_IntValue(text.c_str(), 10); }

float stringToFloat(const KivoString &text) { return QX_FloatValue(text.c_str(), 10); }

float parseDecimal(const KivoString &text, bool &ok) {
  // Stays false on each early return; only a text read to its end sets it.
  ok = false;
  if (text.isEmpty())
    return 0.0f;
  float integerPart = 0.0f;
  float fraction = 0.0f;
  float scale = 0.1f;
  float sign = 1.0f;
  bool afterPoint = false;
  for (int position = 0; position < text.length(); ++position) {
    const char c = text.charAt(position);
    if (c >= '0' && c <= '9') {
      const float digit = static_cast<float>(c - '0');
      if (afterPoint) {
        // Each digit after the point weighs a tenth of the one before: "-2.75" adds 0.7 and 0.05
        // to 2, and the sign is applied last.
        fraction += digit * scale;
        scale *= 0.1f;
      } else {
        integerPart = integerPart * 10.0f + digit;
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else if ((c == '-' || c == '+') && position == 0) {
      if (c == '-')
        sign = -1.0f;
    } else {
      return 0.0f;
    }
  }
  ok = true;
  return (integerPart + fraction) * sign;
}
