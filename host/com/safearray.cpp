/*
 * Builds, copies, reads and frees multidimensional arrays whose elements may own texts, references
 * or variants. An array is two heap blocks, one for the hidden element type with the descriptor
 * and one for the data. The hidden type decides, through copyElement and releaseElement, how a
 * slot is duplicated or given up. Bounds arrive leftmost first but are stored reversed, so code
 * that takes a dimension number or a bounds list turns the order around. The lock count holds back
 * SafeArrayDestroy alone; element reads and writes ignore it.
 */
#include "host/com/safearray.h"

#include "host/com/dispatch.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace host::com {
namespace {

// The element type is kept in a header before the descriptor, where callers never look.
struct ArrayBlock {
  // The feature flags tell only four element types apart, so copying and destroying depend on this
  // field.
  VARTYPE vt;
  // Aligned for the SAFEARRAY that is placed here; allocate reserves the real length, which is
  // more than the one byte declared.
  alignas(std::max_align_t) unsigned char descriptor[1];
};

constexpr std::size_t descriptorOffset = offsetof(ArrayBlock, descriptor);

SAFEARRAYBOUND *boundsOf(SAFEARRAY *array) { return array->rgsabound; }

// Valid only for descriptors made by allocate: a SAFEARRAY built any other way has no header in
// front of it.
ArrayBlock *blockOf(SAFEARRAY *array) {
  return reinterpret_cast<ArrayBlock *>(reinterpret_cast<unsigned char *>(array) -
                                        descriptorOffset);
}

USHORT featuresOf(VARTYPE vt) {
  switch (vt) {
  case VT_BSTR:
    return FADF_BSTR;
  case VT_UNKNOWN:
    return FADF_UNKNOWN;
  case VT_DISPATCH:
    return FADF_DISPATCH;
  case VT_VARIANT:
    return FADF_VARIANT;
  default:
    return 0;
  }
}

// One empty dimension makes the product 0, and loops over the elements then do nothing.
std::size_t elementCount(SAFEARRAY *array) {
  std::size_t count = 1;
  for (USHORT d = 0; d < array->cDims; ++d) {
    count *= boundsOf(array)[d].cElements;
  }
  return count;
}

SAFEARRAY *allocate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND *leftmostFirst) {
  ULONG size = valueSize(vt);
  if (size == 0 || cDims == 0 || cDims > 0xFFFF || leftmostFirst == nullptr) {
    return nullptr;
  }
  std::size_t count = 1;
  for (UINT d = 0; d < cDims; ++d) {
    std::size_t elements = leftmostFirst[d].cElements;
    // Dividing instead of multiplying keeps the test itself from wrapping: with size 8 and count
    // 1000, elements may be at most max / 8 / 1000. Zero elements are allowed and must skip the
    // division.
    if (elements != 0 && count > std::numeric_limits<std::size_t>::max() / size / elements) {
      return nullptr;
    }
    count *= elements;
  }
  // SAFEARRAY already contains one bound, so three dimensions add room for two.
  std::size_t descriptorSize = sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
  auto *block = static_cast<ArrayBlock *>(std::calloc(1, descriptorOffset + descriptorSize));
  // Zeroed slots are valid empty values (null text, null interface, VT_EMPTY variant), so
  // releaseElement can run over slots never written. An array without elements still gets room for
  // one, so that null here can only mean failure.
  void *data = std::calloc(count == 0 ? 1 : count, size);
  if (block == nullptr || data == nullptr) {
    std::free(block);
    std::free(data);
    return nullptr;
  }
  block->vt = vt;
  auto *array = reinterpret_cast<SAFEARRAY *>(block->descriptor);
  array->cDims = static_cast<USHORT>(cDims);
  array->fFeatures = static_cast<USHORT>(FADF_HAVEVARTYPE | featuresOf(vt));
  array->cbElements = size;
  array->pvData = data;
  for (UINT d = 0; d < cDims; ++d) {
    // For 2 rows by 3 columns, given as {2, 3}, the columns land in slot 0 and the rows in slot 1.
    boundsOf(array)[cDims - 1 - d] = leftmostFirst[d];
  }
  return array;
}

void releaseElement(VARTYPE vt, void *element) {
  switch (vt) {
  case VT_BSTR:
    SysFreeString(*static_cast<BSTR *>(element));
    *static_cast<BSTR *>(element) = nullptr;
    break;
  case VT_UNKNOWN:
  case VT_DISPATCH:
    if (auto *object = *static_cast<IUnknown **>(element)) {
      object->Release();
    }
    *static_cast<IUnknown **>(element) = nullptr;
    break;
  case VT_VARIANT:
    VariantClear(static_cast<VARIANT *>(element));
    break;
  default:
    break;
  }
}

// Copies an element value from its storage form; source and target are both storage slots.
HRESULT copyElement(VARTYPE vt, const void *source, void *target, ULONG size) {
  switch (vt) {
  case VT_BSTR: {
    BSTR text = *static_cast<const BSTR *>(source);
    BSTR copied = nullptr;
    if (text != nullptr) {
      // Copying by byte length keeps embedded nulls and odd byte counts. A null text stays null.
      copied = SysAllocStringByteLen(reinterpret_cast<const char *>(text), SysStringByteLen(text));
      if (copied == nullptr) {
        return E_OUTOFMEMORY;
      }
    }
    *static_cast<BSTR *>(target) = copied;
    return S_OK;
  }
  case VT_UNKNOWN:
  case VT_DISPATCH: {
    IUnknown *object = *static_cast<IUnknown *const *>(source);
    if (object != nullptr) {
      object->AddRef();
    }
    *static_cast<IUnknown **>(target) = object;
    return S_OK;
  }
  case VT_VARIANT:
    // VariantCopy clears its target first, so raw memory, such as the buffer in
    // SafeArrayPutElement, must become a valid variant before the call.
    VariantInit(static_cast<VARIANT *>(target));
    return VariantCopy(static_cast<VARIANT *>(target), static_cast<const VARIANT *>(source));
  default:
    std::memcpy(target, source, size);
    return S_OK;
  }
}

} // namespace

SAFEARRAY *SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND *bounds) {
  return allocate(vt, cDims, bounds);
}

SAFEARRAY *SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
  SAFEARRAYBOUND bound{count, lowerBound};
  return allocate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY *array) {
  if (array == nullptr) {
    return S_OK;
  }
  if (array->cLocks > 0) {
    return DISP_E_ARRAYISLOCKED;
  }
  VARTYPE vt = blockOf(array)->vt;
  std::size_t count = elementCount(array);
  auto *data = static_cast<unsigned char *>(array->pvData);
  // The slots hold the array's own claims on texts and objects, so they are released before the
  // data block goes.
  for (std::size_t i = 0; i < count; ++i) {
    releaseElement(vt, data + i * array->cbElements);
  }
  std::free(array->pvData);
  std::free(blockOf(array));
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY *array, SAFEARRAY **copy) {
  if (copy == nullptr) {
    return E_INVALIDARG;
  }
  *copy = nullptr;
  if (array == nullptr) {
    return S_OK;
  }
  VARTYPE vt = blockOf(array)->vt;
  std::vector<SAFEARRAYBOUND> leftmostFirst(array->cDims);
  for (USHORT d = 0; d < array->cDims; ++d) {
    // allocate reverses the bounds it is given, so the stored order is turned back here; passed on
    // unchanged, the copy's dimensions would be swapped.
    leftmostFirst[d] = boundsOf(array)[array->cDims - 1 - d];
  }
  SAFEARRAY *copied = allocate(vt, array->cDims, leftmostFirst.data());
  if (copied == nullptr) {
    return E_OUTOFMEMORY;
  }
  std::size_t count = elementCount(array);
  auto *from = static_cast<unsigned char *>(array->pvData);
  auto *to = static_cast<unsigned char *>(copied->pvData);
  for (std::size_t i = 0; i < count; ++i) {
    HRESULT result = copyElement(vt, from + i * array->cbElements, to + i * array->cbElements,
                                 array->cbElements);
    if (FAILED(result)) {
      // The failed slot and those after it are still empty, so destroying the partial copy frees
      // just what was copied.
      SafeArrayDestroy(copied);
      return result;
    }
  }
  *copy = copied;
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY *array) { return array == nullptr ? 0 : array->cDims; }

UINT SafeArrayGetElemsize(SAFEARRAY *array) { return array == nullptr ? 0 : array->cbElements; }

HRESULT SafeArrayGetVartype(SAFEARRAY *array, VARTYPE *vt) {
  if (array == nullptr || vt == nullptr) {
    return E_INVALIDARG;
  }
  *vt = blockOf(array)->vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY *array, UINT dimension, LONG *bound) {
  if (array == nullptr || bound == nullptr) {
    return E_INVALIDARG;
  }
  // Dimension 1 is stored last: of three dimensions, 1 reads slot 2 and 3 reads slot 0.
  if (dimension < 1 || dimension > array->cDims) {
    return DISP_E_BADINDEX;
  }
  *bound = boundsOf(array)[array->cDims - dimension].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY *array, UINT dimension, LONG *bound) {
  if (array == nullptr || bound == nullptr) {
    return E_INVALIDARG;
  }
  if (dimension < 1 || dimension > array->cDims) {
    return DISP_E_BADINDEX;
  }
  // The sum is made in 64 bits because cElements is unsigned. Lower bound 1 with 5 elements gives
  // 5; with none it gives 0, one below the lower bound.
  const SAFEARRAYBOUND &kept = boundsOf(array)[array->cDims - dimension];
  *bound = static_cast<LONG>(static_cast<LONGLONG>(kept.lLbound) + kept.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY *array) {
  if (array == nullptr) {
    return E_INVALIDARG;
  }
  // The count stops at 65535 although the field is wider; a refused lock leaves it unchanged.
  if (array->cLocks == 0xFFFF) {
    return E_UNEXPECTED;
  }
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY *array) {
  if (array == nullptr) {
    return E_INVALIDARG;
  }
  // Going below zero would wrap to a huge count and block SafeArrayDestroy.
  if (array->cLocks == 0) {
    return E_UNEXPECTED;
  }
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY *array, void **data) {
  if (array == nullptr || data == nullptr) {
    return E_INVALIDARG;
  }
  // Each success must be matched by SafeArrayUnaccessData, or the array cannot be destroyed.
  HRESULT result = SafeArrayLock(array);
  *data = SUCCEEDED(result) ? array->pvData : nullptr;
  return result;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY *array) { return SafeArrayUnlock(array); }

HRESULT SafeArrayPtrOfIndex(SAFEARRAY *array, const LONG *indices, void **element) {
  if (array == nullptr || indices == nullptr || element == nullptr) {
    return E_INVALIDARG;
  }
  // The first index moves fastest. With stored bounds of 3 and 2 elements, both from 0, indices
  // {2, 1} give 2 * 1 + 1 * 3 = 5, the last of six slots.
  std::size_t offset = 0;
  std::size_t stride = 1;
  for (USHORT d = 0; d < array->cDims; ++d) {
    const SAFEARRAYBOUND &bound = boundsOf(array)[d];
    // Widened before subtracting, since an index and a lower bound at opposite ends of LONG would
    // overflow it.
    LONGLONG position = static_cast<LONGLONG>(indices[d]) - bound.lLbound;
    if (position < 0 || position >= static_cast<LONGLONG>(bound.cElements)) {
      return DISP_E_BADINDEX;
    }
    offset += static_cast<std::size_t>(position) * stride;
    stride *= bound.cElements;
  }
  *element = static_cast<unsigned char *>(array->pvData) + offset * array->cbElements;
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY *array, const LONG *indices, void *value) {
  void *element = nullptr;
  HRESULT result = SafeArrayPtrOfIndex(array, indices, &element);
  if (FAILED(result)) {
    return result;
  }
  if (value == nullptr) {
    return E_INVALIDARG;
  }
  // What value held before is overwritten without being released; the caller owns the copy.
  return copyElement(blockOf(array)->vt, element, value, array->cbElements);
}

HRESULT SafeArrayPutElement(SAFEARRAY *array, const LONG *indices, void *value) {
  void *element = nullptr;
  HRESULT result = SafeArrayPtrOfIndex(array, indices, &element);
  if (FAILED(result)) {
    return result;
  }
  VARTYPE vt = blockOf(array)->vt;
  // For these types the pointer argument is the value, so null can be stored, and its own address
  // is what matches a slot's layout.
  bool passedItself = vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH;
  if (value == nullptr && !passedItself) {
    return E_INVALIDARG;
  }
  // Copy first, so that a failed copy leaves the element as it was.
  alignas(VARIANT) unsigned char copied[sizeof(VARIANT)];
  result = copyElement(vt, passedItself ? static_cast<const void *>(&value) : value, copied,
                       array->cbElements);
  if (FAILED(result)) {
    return result;
  }
  // With the copy already made, storing an element's own text or interface back into it works: the
  // copy has its own memory or reference.
  releaseElement(vt, element);
  // The bytes move ownership into the slot, so the buffer must not be released afterwards.
  std::memcpy(element, copied, array->cbElements);
  return S_OK;
}

} // namespace host::com
