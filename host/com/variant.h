// VARIANT: the tagged value of OLE Automation that dispatch calls pass and return, with its
// type codes and the functions that initialise, clear, copy and convert it.
#pragma once

#include "host/com/bstr.h"
#include "host/com/com_types.h"
#include "host/com/hresult.h"

namespace host::com {

struct IUnknown;
struct IDispatch;
struct SAFEARRAY;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_VECTOR = 0x1000,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    CY cyVal;
    DATE date;
    BSTR bstrVal;
    IUnknown *punkVal;
    IDispatch *pdispVal;
    SAFEARRAY *parray;
    BYTE *pbVal;
    SHORT *piVal;
    LONG *plVal;
    LONGLONG *pllVal;
    FLOAT *pfltVal;
    DOUBLE *pdblVal;
    VARIANT_BOOL *pboolVal;
    SCODE *pscode;
    CY *pcyVal;
    DATE *pdate;
    BSTR *pbstrVal;
    IUnknown **ppunkVal;
    IDispatch **ppdispVal;
    SAFEARRAY **pparray;
    VARIANT *pvarVal;
    void *byref;
    CHAR cVal;
    USHORT uiVal;
    ULONG ulVal;
    ULONGLONG ullVal;
    INT intVal;
    UINT uintVal;
    CHAR *pcVal;
    USHORT *puiVal;
    ULONG *pulVal;
    ULONGLONG *pullVal;
    INT *pintVal;
    UINT *puintVal;
    struct {
      void *pvRecord;
      void *pRecInfo;
    };
  };
};

using VARIANTARG = VARIANT;

// Flags of VariantChangeType.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;
inline constexpr USHORT VARIANT_NOUSEROVERRIDE = 0x04;
inline constexpr USHORT VARIANT_LOCALBOOL = 0x10;

// The bytes a value of the type takes where it is stored on its own (an array element, the
// target of a reference); 0 for a type that has no such value.
ULONG valueSize(VARTYPE vt);

void VariantInit(VARIANTARG *value);
// Frees what the value owns (text, array, interface reference) and leaves it VT_EMPTY;
// DISP_E_BADVARTYPE for a type it does not know, leaving the value as it was.
HRESULT VariantClear(VARIANTARG *value);
// Deep copy into a cleared destination; a by-reference value copies the reference.
HRESULT VariantCopy(VARIANTARG *destination, const VARIANTARG *source);
// As VariantCopy, but a by-reference value copies what it refers to.
HRESULT VariantCopyInd(VARIANT *destination, const VARIANTARG *source);
// Converts to the type vt (destination may be the source). Text conversions follow the
// English (United States) conventions whatever the locale: "3.5", "5/31/2001 2:05:00 PM".
// DISP_E_TYPEMISMATCH when no conversion exists, DISP_E_OVERFLOW when the value does not fit.
HRESULT VariantChangeType(VARIANTARG *destination, const VARIANTARG *source, USHORT flags,
                          VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG *destination, const VARIANTARG *source, LCID lcid,
                            USHORT flags, VARTYPE vt);

// The value an omitted optional argument is passed as: VT_ERROR holding DISP_E_PARAMNOTFOUND.
bool isMissingArgument(const VARIANT &value);

// An owned VARIANT, passed wherever a VARIANT is expected. Conversions raise the COM error.
class Variant : public VARIANT {
public:
  Variant() { VariantInit(this); }
  Variant(const VARIANT &other);
  Variant(const Variant &other) : Variant(static_cast<const VARIANT &>(other)) {}
  Variant(Variant &&other) noexcept;
  Variant &operator=(const Variant &other);
  Variant &operator=(Variant &&other) noexcept;
  ~Variant() { VariantClear(this); }

  Variant(SHORT value);
  Variant(LONG value);
  Variant(FLOAT value);
  Variant(DOUBLE value);
  Variant(bool value);
  Variant(BYTE value);
  Variant(std::u16string_view text);
  Variant(const char16_t *text) : Variant(std::u16string_view(text == nullptr ? u"" : text)) {}
  Variant(const Bstr &text) : Variant(text.view()) {}
  // Narrow text has no one meaning here (UTF-8 or the process code page): say which.
  Variant(const char *text) = delete;
  // Holds a reference of its own to the object (none when null).
  Variant(IDispatch *object);
  Variant(IUnknown *object);

  static Variant fromUtf8(std::string_view text);
  static Variant fromDate(DATE value);
  static Variant fromCurrency(CY value);
  static Variant fromError(SCODE code);
  static Variant null();
  static Variant missing() { return fromError(DISP_E_PARAMNOTFOUND); }
  // Takes over a VARIANT whose contents the caller owned; the source becomes VT_EMPTY.
  static Variant attach(VARIANT &source);

  VARIANT *get() { return this; }
  const VARIANT *get() const { return this; }
  // Clears the value and hands it out for a call that fills a VARIANT out-parameter.
  VARIANT *put();
  void clear();
  // Hands the contents to the caller, who must clear them; this value becomes VT_EMPTY.
  VARIANT detach();
  // Converts in place; raises the COM error when the conversion fails.
  void changeType(VARTYPE vt, USHORT flags = 0);
  // A converted copy; raises the COM error when the conversion fails.
  Variant as(VARTYPE vt, USHORT flags = 0) const;
  bool isMissing() const { return isMissingArgument(*this); }
};

} // namespace host::com
