/*
 * Manages the lifetime of tagged values: the type code decides what a value owns, and clearing and
 * copying act on that code. The free functions report failure as an HRESULT, which the Variant
 * members mostly pass to checkResult. Copying builds the duplicate before the destination is
 * cleared. Moves, attach and detach carry the raw bytes over and reset the source to VT_EMPTY, so
 * that one holder at a time releases the contents.
 */
#include "host/com/variant.h"

#include "host/com/com_error.h"
#include "host/com/dispatch.h"
#include "host/com/safearray.h"

#include <cstring>
#include <utility>

namespace host::com {
namespace {

// Refuses any flag other than VT_ARRAY and VT_BYREF. VT_EMPTY and VT_NULL pass only bare,
// VT_VARIANT only with a flag: 0x200C (array of VARIANT) is known, 12 alone is not.
bool knownType(VARTYPE vt) {
  VARTYPE base = vt & VT_TYPEMASK;
  if ((vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) != 0) {
    return false;
  }
  switch (base) {
  case VT_EMPTY:
  case VT_NULL:
    return (vt & (VT_ARRAY | VT_BYREF)) == 0;
  case VT_I2:
  case VT_I4:
  case VT_R4:
  case VT_R8:
  case VT_CY:
  case VT_DATE:
  case VT_BSTR:
  case VT_DISPATCH:
  case VT_ERROR:
  case VT_BOOL:
  case VT_UNKNOWN:
  case VT_I1:
  case VT_UI1:
  case VT_UI2:
  case VT_UI4:
  case VT_I8:
  case VT_UI8:
  case VT_INT:
  case VT_UINT:
    return true;
  case VT_VARIANT:
    return (vt & (VT_ARRAY | VT_BYREF)) != 0;
  default:
    return false;
  }
}

} // namespace

// The switch compares the whole code, flags included, so VT_I4 gives 4 but VT_ARRAY | VT_I4 gives
// 0.
ULONG valueSize(VARTYPE vt) {
  switch (vt) {
  case VT_I1:
  case VT_UI1:
    return 1;
  case VT_I2:
  case VT_UI2:
  case VT_BOOL:
    return 2;
  case VT_I4:
  case VT_UI4:
  case VT_INT:
  case VT_UINT:
  case VT_R4:
  case VT_ERROR:
    return 4;
  case VT_I8:
  case VT_UI8:
  case VT_R8:
  case VT_CY:
  case VT_DATE:
    return 8;
  case VT_BSTR:
  case VT_DISPATCH:
  case VT_UNKNOWN:
    return sizeof(void *);
  case VT_VARIANT:
    return sizeof(VARIANT);
  default:
    return 0;
  }
}

void VariantInit(VARIANTARG *value) {
  if (value != nullptr) {
    // Zeroing the union as well as the tag leaves its pointers null for a caller that goes on to
    // set only vt.
    std::memset(value, 0, sizeof *value);
    value->vt = VT_EMPTY;
  }
}

HRESULT VariantClear(VARIANTARG *value) {
  if (value == nullptr) {
    return E_INVALIDARG;
  }
  if (!knownType(value->vt)) {
    return DISP_E_BADVARTYPE;
  }
  // A by-reference value does not own its target, so only the tag and the pointer are wiped.
  if ((value->vt & VT_BYREF) == 0) {
    if ((value->vt & VT_ARRAY) != 0) {
      HRESULT result = SafeArrayDestroy(value->parray);
      if (FAILED(result)) {
        // Returning before the reset keeps the tag and the array pointer, so the array is not
        // lost.
        return result;
      }
    } else if (value->vt == VT_BSTR) {
      SysFreeString(value->bstrVal);
    } else if ((value->vt == VT_DISPATCH || value->vt == VT_UNKNOWN) && value->punkVal) {
      // Both interface types are released through punkVal, which shares its storage with pdispVal.
      value->punkVal->Release();
    }
  }
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG *destination, const VARIANTARG *source) {
  if (destination == nullptr || source == nullptr) {
    return E_INVALIDARG;
  }
  if (!knownType(source->vt)) {
    return DISP_E_BADVARTYPE;
  }
  if (destination == source) {
    return S_OK;
  }
  // A plain VARIANT, not a Variant: until the duplicate is made it holds the source's own
  // pointers, and a destructor would release them on the early returns below.
  VARIANT copied;
  std::memcpy(&copied, source, sizeof copied);
  if ((source->vt & VT_BYREF) == 0) {
    if ((source->vt & VT_ARRAY) != 0) {
      HRESULT result = SafeArrayCopy(source->parray, &copied.parray);
      if (FAILED(result)) {
        return result;
      }
    } else if (source->vt == VT_BSTR && source->bstrVal != nullptr) {
      // Copying by byte length keeps embedded nulls and an odd trailing byte.
      copied.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char *>(source->bstrVal),
                                             SysStringByteLen(source->bstrVal));
      if (copied.bstrVal == nullptr) {
        return E_OUTOFMEMORY;
      }
    } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) {
      source->punkVal->AddRef();
    }
  }
  // Cleared only now because the source may live inside what the destination owns, such as an
  // element of its array.
  HRESULT cleared = VariantClear(destination);
  if (FAILED(cleared)) {
    // Nobody else knows of the duplicate, so it has to be freed here.
    VariantClear(&copied);
    return cleared;
  }
  std::memcpy(destination, &copied, sizeof copied);
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT *destination, const VARIANTARG *source) {
  if (destination == nullptr || source == nullptr) {
    return E_INVALIDARG;
  }
  if ((source->vt & VT_BYREF) == 0) {
    return VariantCopy(destination, source);
  }
  if (!knownType(source->vt) || source->byref == nullptr) {
    // A null reference gives E_INVALIDARG even when the type is unknown too.
    return source->byref == nullptr ? E_INVALIDARG : DISP_E_BADVARTYPE;
  }
  VARTYPE target = source->vt & ~VT_BYREF;
  if (target == VT_VARIANT) {
    // A reference to a VARIANT that is itself a reference is not followed again.
    if ((source->pvarVal->vt & VT_BYREF) != 0) {
      return E_INVALIDARG;
    }
    Variant copied(*source->pvarVal);
    VariantClear(destination);
    *destination = copied.detach();
    return S_OK;
  }
  VARIANT direct;
  VariantInit(&direct);
  direct.vt = target;
  if ((target & VT_ARRAY) != 0) {
    direct.parray = *source->pparray;
  } else {
    // All union members start at the same address, so this fills whichever one the type names: for
    // VT_I2 two bytes are copied and the rest stay zero.
    std::memcpy(&direct.llVal, source->byref, valueSize(target));
  }
  // Copy from a view over the referenced value, which stays owned by its holder.
  return VariantCopy(destination, &direct);
}

bool isMissingArgument(const VARIANT &value) {
  return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

HRESULT VariantChangeType(VARIANTARG *destination, const VARIANTARG *source, USHORT flags,
                          VARTYPE vt) {
  return VariantChangeTypeEx(destination, source, LOCALE_USER_DEFAULT, flags, vt);
}

Variant::Variant(const VARIANT &other) {
  // VariantCopy clears its destination, so this object needs a valid type code first.
  VariantInit(this);
  checkResult(VariantCopy(this, &other));
}

Variant::Variant(Variant &&other) noexcept {
  std::memcpy(static_cast<VARIANT *>(this), static_cast<VARIANT *>(&other), sizeof(VARIANT));
  // Emptying the other value keeps its destructor from releasing what now belongs here.
  VariantInit(&other);
}

Variant &Variant::operator=(const Variant &other) {
  if (this != &other) {
    checkResult(VariantCopy(this, &other));
  }
  return *this;
}

Variant &Variant::operator=(Variant &&other) noexcept {
  // Without this test a self-move would free the contents before taking them over.
  if (this != &other) {
    VariantClear(this);
    std::memcpy(static_cast<VARIANT *>(this), static_cast<VARIANT *>(&other), sizeof(VARIANT));
    VariantInit(&other);
  }
  return *this;
}

Variant::Variant(SHORT value) : Variant() {
  vt = VT_I2;
  iVal = value;
}

Variant::Variant(LONG value) : Variant() {
  vt = VT_I4;
  lVal = value;
}

Variant::Variant(FLOAT value) : Variant() {
  vt = VT_R4;
  fltVal = value;
}

Variant::Variant(DOUBLE value) : Variant() {
  vt = VT_R8;
  dblVal = value;
}

Variant::Variant(bool value) : Variant() {
  vt = VT_BOOL;
  boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

Variant::Variant(BYTE value) : Variant() {
  vt = VT_UI1;
  bVal = value;
}

Variant::Variant(std::u16string_view text) : Variant() {
  // The text is built while the value is still VT_EMPTY. The delegated constructor has already
  // completed, so an exception here runs the destructor, which must find nothing to free.
  Bstr owned(text);
  vt = VT_BSTR;
  bstrVal = owned.detach();
}

Variant::Variant(IDispatch *object) : Variant() {
  vt = VT_DISPATCH;
  pdispVal = object;
  if (object != nullptr) {
    // Balanced by the Release in VariantClear.
    object->AddRef();
  }
}

Variant::Variant(IUnknown *object) : Variant() {
  vt = VT_UNKNOWN;
  punkVal = object;
  if (object != nullptr) {
    object->AddRef();
  }
}

Variant Variant::fromUtf8(std::string_view text) {
  return Variant(std::u16string_view(utf16FromUtf8(text)));
}

Variant Variant::fromDate(DATE value) {
  Variant made;
  made.vt = VT_DATE;
  made.date = value;
  return made;
}

Variant Variant::fromCurrency(CY value) {
  Variant made;
  made.vt = VT_CY;
  made.cyVal = value;
  return made;
}

Variant Variant::fromError(SCODE code) {
  Variant made;
  made.vt = VT_ERROR;
  made.scode = code;
  return made;
}

Variant Variant::null() {
  Variant made;
  made.vt = VT_NULL;
  return made;
}

Variant Variant::attach(VARIANT &source) {
  Variant owned;
  std::memcpy(static_cast<VARIANT *>(&owned), &source, sizeof(VARIANT));
  VariantInit(&source);
  return owned;
}

VARIANT *Variant::put() {
  // A callee overwrites an out-parameter without freeing it, so the old contents must go first.
  clear();
  return this;
}

void Variant::clear() { checkResult(VariantClear(this)); }

VARIANT Variant::detach() {
  VARIANT contents;
  std::memcpy(&contents, static_cast<VARIANT *>(this), sizeof(VARIANT));
  VariantInit(this);
  return contents;
}

void Variant::changeType(VARTYPE type, USHORT flags) {
  // Source and destination may be the same because VariantChangeTypeEx converts a copy; a failed
  // conversion leaves this value as it was.
  checkResult(VariantChangeType(this, this, flags, type));
}

Variant Variant::as(VARTYPE type, USHORT flags) const {
  Variant converted;
  checkResult(VariantChangeType(&converted, this, flags, type));
  return converted;
}

void clearExcepInfo(EXCEPINFO &exception) {
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  // Zeroing the pointers keeps a second call from freeing the same strings again.
  std::memset(&exception, 0, sizeof exception);
}

} // namespace host::com
