// SAFEARRAY: the self-describing array of OLE Automation (bounds per dimension, element size,
// lock count), as the add-in connection hands over its custom arguments.
#pragma once

#include "host/com/variant.h"

namespace host::com {

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

// rgsabound holds cDims entries, the rightmost dimension first.
struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void *pvData;
  SAFEARRAYBOUND rgsabound[1];
};

inline constexpr USHORT FADF_AUTO = 0x0001;
inline constexpr USHORT FADF_STATIC = 0x0002;
inline constexpr USHORT FADF_EMBEDDED = 0x0004;
inline constexpr USHORT FADF_FIXEDSIZE = 0x0010;
inline constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
inline constexpr USHORT FADF_BSTR = 0x0100;
inline constexpr USHORT FADF_UNKNOWN = 0x0200;
inline constexpr USHORT FADF_DISPATCH = 0x0400;
inline constexpr USHORT FADF_VARIANT = 0x0800;

// Bounds are given leftmost dimension first. Null for an element type an array cannot hold.
SAFEARRAY *SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND *bounds);
SAFEARRAY *SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
// Frees the elements (texts, references, variants) and the array; DISP_E_ARRAYISLOCKED while
// the array is locked.
HRESULT SafeArrayDestroy(SAFEARRAY *array);
HRESULT SafeArrayCopy(SAFEARRAY *array, SAFEARRAY **copy);

UINT SafeArrayGetDim(SAFEARRAY *array);
UINT SafeArrayGetElemsize(SAFEARRAY *array);
HRESULT SafeArrayGetVartype(SAFEARRAY *array, VARTYPE *vt);
// Dimensions count from 1, the leftmost first; DISP_E_BADINDEX for any other.
HRESULT SafeArrayGetLBound(SAFEARRAY *array, UINT dimension, LONG *bound);
HRESULT SafeArrayGetUBound(SAFEARRAY *array, UINT dimension, LONG *bound);

HRESULT SafeArrayLock(SAFEARRAY *array);
HRESULT SafeArrayUnlock(SAFEARRAY *array);
HRESULT SafeArrayAccessData(SAFEARRAY *array, void **data);
HRESULT SafeArrayUnaccessData(SAFEARRAY *array);

// Indices are given rightmost dimension first, as the bounds are kept.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY *array, const LONG *indices, void **element);
// A copy of the element: a new BSTR, a new reference, a copied VARIANT.
HRESULT SafeArrayGetElement(SAFEARRAY *array, const LONG *indices, void *value);
// Stores a copy of the value, freeing what the element held. Texts and interfaces are passed
// as the BSTR or interface pointer itself, everything else by its address.
HRESULT SafeArrayPutElement(SAFEARRAY *array, const LONG *indices, void *value);

} // namespace host::com
