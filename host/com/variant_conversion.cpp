// VariantChangeType: conversions between VARIANT types with the results Windows gives for
// English (United States), whatever the locale asked for.
#include "host/com/variant.h"

#include "host/com/dispatch.h"
#include "host/com/variant_date.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace host::com {
namespace {

// A number read from any numeric source, kept in the widest form that holds it exactly.
struct Number {
  // The kind tells which member counts: integer for Signed and Currency, natural for Unsigned,
  // real for Real. Currency counts ten-thousandths, so 1.5 is held as 15000.
  enum Kind { Signed, Unsigned, Real, Currency } kind = Signed;
  LONGLONG integer = 0;
  ULONGLONG natural = 0;
  double real = 0;

  // Integers beyond 2^53 can lose their low digits here, so the integer conversions read the
  // members directly instead.
  double asReal() const {
    switch (kind) {
    case Signed:
      return static_cast<double>(integer);
    case Unsigned:
      return static_cast<double>(natural);
    case Currency:
      return static_cast<double>(integer) / 10000.0;
    default:
      return real;
    }
  }
  bool isZero() const {
    return kind == Unsigned ? natural == 0 : kind == Real ? real == 0 : integer == 0;
  }
};

Number signedNumber(LONGLONG value) { return {Number::Signed, value, 0, 0}; }
Number unsignedNumber(ULONGLONG value) { return {Number::Unsigned, 0, value, 0}; }
Number realNumber(double value) { return {Number::Real, 0, 0, value}; }

bool isBlank(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Folds only the ASCII letters a to z, by subtracting 32; other characters must match exactly, and
// no locale is consulted.
bool equalsIgnoringCase(std::u16string_view text, std::u16string_view word) {
  if (text.size() != word.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t a = text[i] >= 'a' && text[i] <= 'z' ? text[i] - 32 : text[i];
    char16_t b = word[i] >= 'a' && word[i] <= 'z' ? word[i] - 32 : word[i];
    if (a != b) {
      return false;
    }
  }
  return true;
}

// Returns a view into the caller's text, valid only as long as that text is.
std::u16string_view trimmed(std::u16string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Reads a decimal number: sign, digits with optional thousands commas, fraction, exponent.
HRESULT numberFromText(std::u16string_view text, Number &number) {
  text = trimmed(text);
  // Collects just the characters the C parsers accept, with the commas dropped: "1,234.5" becomes
  // "1234.5".
  std::string plain;
  bool digits = false;
  bool real = false;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    plain += static_cast<char>(text[i++]);
  }
  // A comma is accepted anywhere after the first digit and group sizes are not checked, so "1,2,3"
  // reads as 123.
  for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (text[i] == ',' && digits));
       ++i) {
    if (text[i] != ',') {
      plain += static_cast<char>(text[i]);
      digits = true;
    }
  }
  if (i < text.size() && text[i] == '.') {
    real = true;
    plain += '.';
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      plain += static_cast<char>(text[i]);
      digits = true;
    }
  }
  if (digits && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    real = true;
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      plain += static_cast<char>(text[i++]);
    }
    bool exponentDigits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      plain += static_cast<char>(text[i]);
      exponentDigits = true;
    }
    // An exponent mark must be followed by digits: "1e" and "1e+" are refused.
    if (!exponentDigits) {
      return DISP_E_TYPEMISMATCH;
    }
  }
  // Refuses text without a digit, such as "", "-" or ".", and text with anything left over, such
  // as "12abc".
  if (!digits || i != text.size()) {
    return DISP_E_TYPEMISMATCH;
  }
  // Whole numbers take the first form that fits: signed, then unsigned, then real.
  // 9223372036854775808 is one too big for signed and becomes Unsigned; 99999999999999999999 fits
  // neither and ends up a double.
  if (!real) {
    errno = 0;
    char *end = nullptr;
    long long value = std::strtoll(plain.c_str(), &end, 10);
    if (errno == 0) {
      number = signedNumber(value);
      return S_OK;
    }
    errno = 0;
    unsigned long long natural = std::strtoull(plain.c_str(), &end, 10);
    // strtoull accepts a minus sign and wraps the value around, so a negative text too low for the
    // signed form must not be taken from it.
    if (errno == 0 && plain[0] != '-') {
      number = unsignedNumber(natural);
      return S_OK;
    }
  }
  double value = std::strtod(plain.c_str(), nullptr);
  // strtod answers infinity for a text such as "1e999".
  if (!std::isfinite(value)) {
    return DISP_E_OVERFLOW;
  }
  number = realNumber(value);
  return S_OK;
}

std::u16string currencyText(LONGLONG scaled) {
  bool negative = scaled < 0;
  // Negating in unsigned arithmetic also works for the lowest LONGLONG, whose magnitude has no
  // signed form.
  ULONGLONG magnitude =
      negative ? ULONGLONG(0) - static_cast<ULONGLONG>(scaled) : static_cast<ULONGLONG>(scaled);
  char text[48];
  int length = std::snprintf(text, sizeof text, "%s%llu", negative ? "-" : "",
                             static_cast<unsigned long long>(magnitude / 10000));
  unsigned fraction = static_cast<unsigned>(magnitude % 10000);
  // The fraction is padded to four digits before its trailing zeros are cut. For 10500 the
  // remainder 500 prints as "0500", is cut to "05" and gives "1.05"; without the padding it would
  // read "1.5".
  if (fraction != 0) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04u", fraction);
    std::size_t kept = std::strlen(digits);
    while (kept > 0 && digits[kept - 1] == '0') {
      --kept;
    }
    digits[kept] = 0;
    std::snprintf(text + length, sizeof text - length, ".%s", digits);
  }
  return utf16FromUtf8(text);
}

std::u16string realText(double value, int significantDigits) {
  // Handled apart because negative zero compares equal to 0 but would print as "-0".
  if (value == 0) {
    return u"0";
  }
  char text[64];
  // The G format drops trailing zeros and changes to an exponent when the decimal exponent is
  // below -4 or reaches the digit count: with 15 digits, 1e15 prints as "1E+15".
  std::snprintf(text, sizeof text, "%.*G", significantDigits, value);
  return utf16FromUtf8(text);
}

HRESULT numberToText(const Number &number, VARTYPE from, std::u16string &text) {
  // The longest 64-bit integer takes 20 characters with its sign, which leaves room for the
  // terminator.
  char buffer[32];
  switch (number.kind) {
  case Number::Signed:
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(number.integer));
    text = utf16FromUtf8(buffer);
    return S_OK;
  case Number::Unsigned:
    std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(number.natural));
    text = utf16FromUtf8(buffer);
    return S_OK;
  case Number::Currency:
    text = currencyText(number.integer);
    return S_OK;
  default:
    // A FLOAT carries about seven reliable digits. With 15, the float nearest to 0.1 would print
    // as 0.100000001490116.
    text = realText(number.real, from == VT_R4 ? 7 : 15);
    return S_OK;
  }
}

// Rounds half to even, as automation rounds every real to an integer.
HRESULT realToInteger(double value, double lowest, double highest, LONGLONG &result) {
  // nearbyint follows the current rounding mode, so half to even depends on the default mode being
  // in force: 2.5 gives 2 and 3.5 gives 4.
  double rounded = std::nearbyint(value);
  // Written as a negated range test so that NaN, which fails every comparison, is reported as
  // overflow and never reaches the cast.
  if (!(rounded >= lowest && rounded <= highest)) {
    return DISP_E_OVERFLOW;
  }
  result = static_cast<LONGLONG>(rounded);
  return S_OK;
}

// Converts a number to a signed integer type within [lowest, highest].
HRESULT toSigned(const Number &number, LONGLONG lowest, LONGLONG highest, LONGLONG &result) {
  switch (number.kind) {
  case Number::Signed:
    result = number.integer;
    break;
  case Number::Unsigned:
    // Checked before the cast, which would turn a larger value negative.
    if (number.natural > static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max())) {
      return DISP_E_OVERFLOW;
    }
    result = static_cast<LONGLONG>(number.natural);
    break;
  case Number::Currency: {
    // Division truncates toward zero, so the rest carries the sign and halves go to the even
    // neighbour: 25000 (2.5) stays 2, 35000 gives 4, and -15000 gives whole -1 with rest -5000 and
    // ends at -2.
    LONGLONG whole = number.integer / 10000;
    LONGLONG rest = number.integer % 10000;
    if (rest > 5000 || (rest == 5000 && whole % 2 != 0)) {
      ++whole;
    } else if (rest < -5000 || (rest == -5000 && whole % 2 != 0)) {
      --whole;
    }
    result = whole;
    break;
  }
  default:
    // The upper bound is the largest double below 2^63. The LONGLONG maximum itself would round up
    // to 2^63 as a double, and casting that is undefined.
    if (HRESULT hr =
            realToInteger(number.real, -9223372036854775808.0, 9223372036854774784.0, result);
        FAILED(hr)) {
      return hr;
    }
  }
  // The result is already written when the range check fails, so it means something only on
  // success.
  return result < lowest || result > highest ? DISP_E_OVERFLOW : S_OK;
}

HRESULT toUnsigned(const Number &number, ULONGLONG highest, ULONGLONG &result) {
  if (number.kind == Number::Unsigned) {
    result = number.natural;
  } else if (number.kind == Number::Real) {
    double rounded = std::nearbyint(number.real);
    // The upper bound is the largest double below 2^64. The test follows the rounding, so -0.5
    // becomes zero and is accepted, while -0.6 becomes -1 and overflows.
    if (!(rounded >= 0 && rounded <= 18446744073709549568.0)) {
      return DISP_E_OVERFLOW;
    }
    result = static_cast<ULONGLONG>(rounded);
  } else {
    LONGLONG value = 0;
    // Signed and Currency values share the signed path; its lower bound of 0 turns negative values
    // into an overflow.
    if (HRESULT hr = toSigned(number, 0, std::numeric_limits<LONGLONG>::max(), value); FAILED(hr)) {
      return hr;
    }
    result = static_cast<ULONGLONG>(value);
  }
  return result > highest ? DISP_E_OVERFLOW : S_OK;
}

HRESULT toCurrency(const Number &number, LONGLONG &scaled) {
  if (number.kind == Number::Currency) {
    scaled = number.integer;
    return S_OK;
  }
  // Dividing the limits by 10000 shows beforehand whether the product fits, so these integers
  // scale exactly, without passing through a double.
  if (number.kind == Number::Signed &&
      number.integer <= std::numeric_limits<LONGLONG>::max() / 10000 &&
      number.integer >= std::numeric_limits<LONGLONG>::min() / 10000) {
    scaled = number.integer * 10000;
    return S_OK;
  }
  // Reals, unsigned values and signed ones too large to scale go through a double: 1.23456 becomes
  // about 12345.6 and rounds to 12346. Values out of range fail in realToInteger.
  return realToInteger(number.asReal() * 10000.0, -9223372036854775808.0, 9223372036854774784.0,
                       scaled);
}

// Reads any numeric VARIANT (booleans, dates and currency included).
bool readNumber(const VARIANT &value, Number &number) {
  // Matches bare type codes only, as convert works on values that are no references. Text,
  // VT_NULL, VT_ERROR and interfaces are not numbers here and give false.
  switch (value.vt) {
  case VT_EMPTY:
    number = signedNumber(0);
    return true;
  case VT_I1:
    number = signedNumber(static_cast<signed char>(value.cVal));
    return true;
  case VT_I2:
    number = signedNumber(value.iVal);
    return true;
  case VT_BOOL:
    // VARIANT_TRUE is -1, so a true value reads as -1 and not as 1.
    number = signedNumber(value.boolVal);
    return true;
  case VT_I4:
  case VT_INT:
    number = signedNumber(value.lVal);
    return true;
  case VT_I8:
    number = signedNumber(value.llVal);
    return true;
  case VT_UI1:
    number = unsignedNumber(value.bVal);
    return true;
  case VT_UI2:
    number = unsignedNumber(value.uiVal);
    return true;
  case VT_UI4:
  case VT_UINT:
    number = unsignedNumber(value.ulVal);
    return true;
  case VT_UI8:
    number = unsignedNumber(value.ullVal);
    return true;
  case VT_R4:
    number = realNumber(value.fltVal);
    return true;
  case VT_R8:
  case VT_DATE:
    // A DATE is a double counting days, so it can be read through dblVal.
    number = realNumber(value.dblVal);
    return true;
  case VT_CY:
    // The currency integer is already scaled by 10000 and is kept that way.
    number = {Number::Currency, value.cyVal.int64, 0, 0};
    return true;
  default:
    return false;
  }
}

HRESULT numberToVariant(const Number &number, VARTYPE vt, VARIANT &result) {
  LONGLONG integer = 0;
  ULONGLONG natural = 0;
  HRESULT hr = S_OK;
  // The tag is set even when the conversion then fails. The numeric types own nothing, so the
  // VariantClear in VariantChangeTypeEx merely resets the value.
  result.vt = vt;
  switch (vt) {
  case VT_I1:
    hr = toSigned(number, -128, 127, integer);
    result.cVal = static_cast<CHAR>(integer);
    return hr;
  case VT_I2:
    hr = toSigned(number, -32768, 32767, integer);
    result.iVal = static_cast<SHORT>(integer);
    return hr;
  case VT_I4:
  case VT_INT:
    hr = toSigned(number, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(),
                  integer);
    result.lVal = static_cast<LONG>(integer);
    return hr;
  case VT_I8:
    hr = toSigned(number, std::numeric_limits<LONGLONG>::min(),
                  std::numeric_limits<LONGLONG>::max(), integer);
    result.llVal = integer;
    return hr;
  case VT_UI1:
    hr = toUnsigned(number, 255, natural);
    result.bVal = static_cast<BYTE>(natural);
    return hr;
  case VT_UI2:
    hr = toUnsigned(number, 65535, natural);
    result.uiVal = static_cast<USHORT>(natural);
    return hr;
  case VT_UI4:
  case VT_UINT:
    hr = toUnsigned(number, std::numeric_limits<ULONG>::max(), natural);
    result.ulVal = static_cast<ULONG>(natural);
    return hr;
  case VT_UI8:
    hr = toUnsigned(number, std::numeric_limits<ULONGLONG>::max(), natural);
    result.ullVal = natural;
    return hr;
  case VT_R4: {
    double real = number.asReal();
    // Tested before narrowing, since a double beyond the float range cannot be cast meaningfully:
    // 1e39 overflows, while mere loss of precision is accepted.
    if (std::fabs(real) > FLT_MAX) {
      return DISP_E_OVERFLOW;
    }
    result.fltVal = static_cast<FLOAT>(real);
    return S_OK;
  }
  case VT_R8:
    result.dblVal = number.asReal();
    return S_OK;
  case VT_DATE: {
    double real = number.asReal();
    // The negated test also sends NaN to the overflow result.
    if (!(real >= minimumDate && real <= maximumDate)) {
      return DISP_E_OVERFLOW;
    }
    result.date = real;
    return S_OK;
  }
  case VT_CY:
    return toCurrency(number, result.cyVal.int64);
  case VT_BOOL:
    // Anything other than exact zero is true, 0.1 included.
    result.boolVal = number.isZero() ? VARIANT_FALSE : VARIANT_TRUE;
    return S_OK;
  default:
    return DISP_E_TYPEMISMATCH;
  }
}

// Text to currency without a detour through binary reals, so that "1.00005" rounds as the
// decimal it is. Nothing for texts with an exponent, which take the general road.
std::optional<HRESULT> exactCurrencyFromText(std::u16string_view text, LONGLONG &scaled) {
  text = trimmed(text);
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    text.remove_prefix(1);
  }
  // The digits are split by position: whole takes those before the point, fraction the first four
  // after it, roundingDigit the fifth (-1 when there is none), and sticky notes whether any later
  // digit is not zero.
  ULONGLONG whole = 0;
  ULONGLONG fraction = 0;
  int fractionDigits = 0;
  int roundingDigit = -1;
  bool sticky = false;
  bool digits = false;
  bool inFraction = false;
  for (char16_t c : text) {
    if (c == '.' && !inFraction) {
      inFraction = true;
    } else if (c == ',' && !inFraction && digits) {
      continue;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      unsigned digit = c - '0';
      if (!inFraction) {
        // Tests whether whole * 10 + digit would wrap before computing it.
        if (whole > (std::numeric_limits<ULONGLONG>::max() - digit) / 10) {
          return DISP_E_OVERFLOW;
        }
        whole = whole * 10 + digit;
      } else if (fractionDigits < 4) {
        fraction = fraction * 10 + digit;
        ++fractionDigits;
      } else if (roundingDigit < 0) {
        roundingDigit = static_cast<int>(digit);
      } else {
        sticky = sticky || digit != 0;
      }
    } else {
      // A second point, a comma in the fraction, an inner blank or a letter gives the text back
      // for the general parser to judge.
      return std::nullopt;
    }
  }
  if (!digits) {
    return std::nullopt;
  }
  // Pads to ten-thousandths: "1.5" has read a fraction of 5, which becomes 5000.
  while (fractionDigits < 4) {
    fraction *= 10;
    ++fractionDigits;
  }
  // Bounding the whole part first keeps the multiplication below from wrapping; the exact limit is
  // tested after rounding.
  if (whole > static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max()) / 10000) {
    return DISP_E_OVERFLOW;
  }
  ULONGLONG magnitude = whole * 10000 + fraction;
  // Rounds half to even on the decimal digits. "1.00005" gives 10000 with a 5 left over and stays,
  // as 10000 is even; "1.00015" goes from 10001 to 10002; "1.000051" has a digit after the 5 and
  // goes up to 10001.
  if (roundingDigit > 5 || (roundingDigit == 5 && (sticky || magnitude % 2 != 0))) {
    ++magnitude;
  }
  if (magnitude > static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max())) {
    return DISP_E_OVERFLOW;
  }
  scaled = negative ? -static_cast<LONGLONG>(magnitude) : static_cast<LONGLONG>(magnitude);
  return S_OK;
}

HRESULT textToVariant(std::u16string_view text, VARTYPE vt, VARIANT &result) {
  if (vt == VT_CY) {
    LONGLONG scaled = 0;
    // An overflow found here is final; only an empty optional goes on to numberFromText.
    if (std::optional<HRESULT> exact = exactCurrencyFromText(text, scaled)) {
      if (SUCCEEDED(*exact)) {
        result.vt = VT_CY;
        result.cyVal.int64 = scaled;
      }
      return *exact;
    }
  }
  if (vt == VT_BOOL) {
    // Other texts are read as numbers further down, so "0" becomes false and "2" true.
    if (equalsIgnoringCase(trimmed(text), u"True")) {
      result.vt = VT_BOOL;
      result.boolVal = VARIANT_TRUE;
      return S_OK;
    }
    if (equalsIgnoringCase(trimmed(text), u"False")) {
      result.vt = VT_BOOL;
      result.boolVal = VARIANT_FALSE;
      return S_OK;
    }
  }
  if (vt == VT_DATE) {
    // Text that is not recognised as a date is still tried as a plain day number below.
    if (std::optional<DATE> date = dateFromText(text)) {
      result.vt = VT_DATE;
      result.date = *date;
      return S_OK;
    }
  }
  Number number;
  if (HRESULT hr = numberFromText(text, number); FAILED(hr)) {
    return hr;
  }
  return numberToVariant(number, vt, result);
}

HRESULT toText(const VARIANT &value, USHORT flags, VARIANT &result) {
  std::u16string text;
  if (value.vt == VT_DATE) {
    if (!(value.date >= minimumDate && value.date <= maximumDate)) {
      return DISP_E_OVERFLOW;
    }
    text = dateToText(value.date);
  } else if (value.vt == VT_BOOL) {
    // Without VARIANT_ALPHABOOL a boolean is written as its number, -1 or 0.
    text = (flags & VARIANT_ALPHABOOL) != 0 ? (value.boolVal ? u"True" : u"False")
                                            : (value.boolVal ? u"-1" : u"0");
  } else if (value.vt == VT_EMPTY) {
    // Has to come before readNumber, which would take VT_EMPTY as zero and produce "0".
    text.clear();
  } else {
    Number number;
    if (!readNumber(value, number)) {
      return DISP_E_TYPEMISMATCH;
    }
    numberToText(number, value.vt, text);
  }
  result.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (result.bstrVal == nullptr) {
    return E_OUTOFMEMORY;
  }
  // The tag is set only once the string exists, so a failed allocation leaves the result VT_EMPTY.
  result.vt = VT_BSTR;
  return S_OK;
}

HRESULT toInterface(const VARIANT &value, VARTYPE vt, VARIANT &result) {
  if (value.vt != VT_UNKNOWN && value.vt != VT_DISPATCH && value.vt != VT_EMPTY) {
    return DISP_E_TYPEMISMATCH;
  }
  result.vt = vt;
  result.punkVal = nullptr;
  // An empty value or a null pointer converts to a null interface of the requested type, and that
  // counts as success.
  if (value.vt == VT_EMPTY || value.punkVal == nullptr) {
    return S_OK;
  }
  void *found = nullptr;
  HRESULT hr =
      value.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &found);
  if (FAILED(hr)) {
    // The tag was set ahead of the query, so it is taken back to leave an empty result.
    result.vt = VT_EMPTY;
    return hr;
  }
  // QueryInterface has already added the reference, which the result now owns, so there is no
  // AddRef here.
  result.punkVal = static_cast<IUnknown *>(found);
  return S_OK;
}

// Lists VT_EMPTY, VT_NULL and VT_ERROR although convert has no conversion to them from another
// type. That way it reports DISP_E_TYPEMISMATCH for them and keeps DISP_E_BADVARTYPE for codes
// such as VT_DECIMAL.
bool supportedTarget(VARTYPE vt) {
  switch (vt) {
  case VT_EMPTY:
  case VT_NULL:
  case VT_I1:
  case VT_I2:
  case VT_I4:
  case VT_INT:
  case VT_I8:
  case VT_UI1:
  case VT_UI2:
  case VT_UI4:
  case VT_UINT:
  case VT_UI8:
  case VT_R4:
  case VT_R8:
  case VT_CY:
  case VT_DATE:
  case VT_BSTR:
  case VT_BOOL:
  case VT_ERROR:
  case VT_DISPATCH:
  case VT_UNKNOWN:
    return true;
  default:
    return false;
  }
}

// The conversion itself, from a value that is no reference; result starts VT_EMPTY.
HRESULT convert(const VARIANT &value, LCID lcid, USHORT flags, VARTYPE vt, VARIANT &result) {
  // Tested first so that types with no conversion, such as VT_NULL or an array, can still be
  // copied to their own type.
  if (value.vt == vt) {
    return VariantCopy(&result, &value);
  }
  if ((vt & VT_ARRAY) != 0 || (value.vt & VT_ARRAY) != 0) {
    // Arrays are never converted; only the error differs. Asking for VT_ARRAY | VT_I4 from another
    // type is a mismatch, while asking for VT_I4 from an array is a bad type.
    return (vt & ~VT_TYPEMASK) == VT_ARRAY ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
  }
  if (!supportedTarget(vt)) {
    return DISP_E_BADVARTYPE;
  }
  // VT_UNKNOWN is left out because it asks for another interface of the same object, which
  // toInterface answers without reading a default value.
  if (value.vt == VT_DISPATCH && vt != VT_UNKNOWN) {
    // An object converts through its default value, as scripting clients expect.
    if ((flags & VARIANT_NOVALUEPROP) != 0 || value.pdispVal == nullptr) {
      return DISP_E_TYPEMISMATCH;
    }
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // A Variant, so whatever the object returned is released on each way out of this block.
    Variant defaultValue;
    HRESULT hr = value.pdispVal->Invoke(DISPID_VALUE, IID_NULL, lcid, DISPATCH_PROPERTYGET, &none,
                                        defaultValue.put(), nullptr, nullptr);
    if (FAILED(hr)) {
      return hr;
    }
    // A default value that is itself an object is not followed. The flag added below also forbids
    // another lookup, so the recursion goes one level deep.
    if (defaultValue.vt == VT_DISPATCH) {
      return DISP_E_TYPEMISMATCH;
    }
    return convert(defaultValue, lcid, flags | VARIANT_NOVALUEPROP, vt, result);
  }
  // Must precede the next test, which refuses VT_UNKNOWN sources.
  if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
    return toInterface(value, vt, result);
  }
  if (vt == VT_EMPTY || vt == VT_NULL || vt == VT_ERROR || value.vt == VT_NULL ||
      value.vt == VT_ERROR || value.vt == VT_UNKNOWN) {
    return DISP_E_TYPEMISMATCH;
  }
  if (value.vt == VT_BSTR) {
    return textToVariant(bstrView(value.bstrVal), vt, result);
  }
  if (vt == VT_BSTR) {
    return toText(value, flags, result);
  }
  Number number;
  if (!readNumber(value, number)) {
    return DISP_E_BADVARTYPE;
  }
  return numberToVariant(number, vt, result);
}

} // namespace

// Converts in three steps: copy the source, convert the copy into a fresh result, then replace the
// destination. The destination must hold a valid value because it gets cleared, but that happens
// only after the conversion has succeeded, so a failed one leaves it as it was.
HRESULT VariantChangeTypeEx(VARIANTARG *destination, const VARIANTARG *source, LCID lcid,
                            USHORT flags, VARTYPE vt) {
  if (destination == nullptr || source == nullptr) {
    return E_INVALIDARG;
  }
  if ((vt & VT_BYREF) != 0) {
    return DISP_E_BADVARTYPE;
  }
  // Work on a dereferenced copy, so that the destination may be the source itself.
  VARIANT value;
  VariantInit(&value);
  HRESULT hr = VariantCopyInd(&value, source);
  if (FAILED(hr)) {
    return hr;
  }
  VARIANT result;
  VariantInit(&result);
  hr = convert(value, lcid, flags, vt, result);
  // The copy owns its text, array or reference, so it is released whether or not the conversion
  // worked.
  VariantClear(&value);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  if (HRESULT cleared = VariantClear(destination); FAILED(cleared)) {
    // The destination cannot take the result, so it is freed here.
    VariantClear(&result);
    return cleared;
  }
  *destination = result;
  // The result must not be cleared after the assignment: its contents now belong to the
  // destination.
  return S_OK;
}

} // namespace host::com
