/*
 * Checks the SAFEARRAY calls through what callers can observe: bounds, returned codes, element
 * values and the reference counts of stored objects. Each test creates its own arrays, fills and
 * reads them through element calls or a locked data pointer, and destroys them at the end. Two
 * rules recur: an array owns copies of what is put into it, and a read hands out another copy that
 * the reader must free.
 */
#include "host/com/safearray.h"

#include "test_objects.h"

#include <gtest/gtest.h>

namespace host::com {
namespace {

using test::referenceCount;

TEST(SafeArray, VectorOfTextsAsTheAddInConnectionPassesIt) {
  SAFEARRAY *array = SafeArrayCreateVector(VT_VARIANT, 0, 3);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 1u);
  EXPECT_EQ(SafeArrayGetElemsize(array), sizeof(VARIANT));
  VARTYPE vt = VT_EMPTY;
  ASSERT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
  EXPECT_EQ(vt, VT_VARIANT);
  EXPECT_NE(array->fFeatures & FADF_VARIANT, 0);
  LONG lower = -1;
  LONG upper = -1;
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 2);
  // Dimensions are numbered from 1, so on a vector both 2 and 0 are out of range.
  EXPECT_EQ(SafeArrayGetLBound(array, 2, &lower), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetUBound(array, 0, &upper), DISP_E_BADINDEX);

  for (LONG i = 0; i < 3; ++i) {
    // Adding i to the character '0' gives a single digit, which works only for i from 0 to 9.
    Variant value(std::u16string(u"item ") + char16_t(u'0' + i));
    ASSERT_EQ(SafeArrayPutElement(array, &i, &value), S_OK);
  }
  LONG index = 2;
  Variant read;
  ASSERT_EQ(SafeArrayGetElement(array, &index, read.put()), S_OK);
  EXPECT_EQ(bstrView(read.bstrVal), u"item 2");
  index = 3;
  EXPECT_EQ(SafeArrayGetElement(array, &index, read.put()), DISP_E_BADINDEX);
  index = -1;
  EXPECT_EQ(SafeArrayPutElement(array, &index, &read), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, TwoDimensionsKeepTheirOwnBoundsAndElements) {
  // Rows 1..2, columns 10..12, given leftmost first.
  SAFEARRAYBOUND bounds[] = {{2, 1}, {3, 10}};
  // Each bound is a count and then a lower bound, so {3, 10} ends at 10 + 3 - 1 = 12.
  SAFEARRAY *array = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(array, nullptr);
  LONG lower = 0;
  LONG upper = 0;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 2);
  SafeArrayGetLBound(array, 2, &lower);
  SafeArrayGetUBound(array, 2, &upper);
  EXPECT_EQ(lower, 10);
  EXPECT_EQ(upper, 12);
  // Indices are given rightmost dimension first.
  for (LONG row = 1; row <= 2; ++row) {
    for (LONG column = 10; column <= 12; ++column) {
      LONG indices[] = {column, row};
      // The six values, 110 to 112 and 210 to 212, all differ, so two cells sharing storage would
      // show up when everything is read back afterwards.
      LONG value = row * 100 + column;
      ASSERT_EQ(SafeArrayPutElement(array, indices, &value), S_OK);
    }
  }
  for (LONG row = 1; row <= 2; ++row) {
    for (LONG column = 10; column <= 12; ++column) {
      LONG indices[] = {column, row};
      LONG value = 0;
      ASSERT_EQ(SafeArrayGetElement(array, indices, &value), S_OK);
      EXPECT_EQ(value, row * 100 + column);
    }
  }
  LONG outside[] = {13, 1};
  LONG value = 0;
  EXPECT_EQ(SafeArrayGetElement(array, outside, &value), DISP_E_BADINDEX);
  SafeArrayDestroy(array);
}

TEST(SafeArray, ElementsOwnTheirReferencesAndALockedArrayStays) {
  auto sample = makeComObject<test::Sample>();
  IDispatch *object = sample.get();
  SAFEARRAY *array = SafeArrayCreateVector(VT_DISPATCH, 1, 2);
  LONG index = 1;
  // For object and text elements the pointer itself is passed, not the address of a variable
  // holding it as for VT_I4.
  ASSERT_EQ(SafeArrayPutElement(array, &index, object), S_OK);
  index = 2;
  ASSERT_EQ(SafeArrayPutElement(array, &index, object), S_OK);
  // One reference belongs to sample and one to each of the two elements.
  EXPECT_EQ(referenceCount(object), 3u);
  // Replacing an element releases what it held.
  ASSERT_EQ(SafeArrayPutElement(array, &index, nullptr), S_OK);
  EXPECT_EQ(referenceCount(object), 2u);

  SAFEARRAY *copy = nullptr;
  // Element 2 is null by now, so the copy adds one reference, not two.
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  EXPECT_EQ(referenceCount(object), 3u);

  void *data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
  // The raw data starts at the lower bound: offset 0 is index 1.
  EXPECT_EQ(static_cast<IDispatch **>(data)[0], object);
  // The refused destroy must leave the array intact, because the calls below still use it.
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
  EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
  EXPECT_EQ(referenceCount(object), 1u);
}

TEST(SafeArray, TextElementsAreCopiedInAndOut) {
  SAFEARRAY *array = SafeArrayCreateVector(VT_BSTR, 0, 1);
  LONG index = 0;
  BSTR text = SysAllocStringLen(u"a\0b", 3);
  ASSERT_EQ(SafeArrayPutElement(array, &index, text), S_OK);
  // Freeing the source before reading proves that the element does not share its memory.
  SysFreeString(text);
  BSTR read = nullptr;
  ASSERT_EQ(SafeArrayGetElement(array, &index, &read), S_OK);
  EXPECT_EQ(bstrView(read), std::u16string_view(u"a\0b", 3));
  SysFreeString(read);
  SafeArrayDestroy(array);
}

TEST(SafeArray, TypesAnArrayCannotHoldAreRefused) {
  SAFEARRAYBOUND bound{1, 0};
  EXPECT_EQ(SafeArrayCreate(VT_EMPTY, 1, &bound), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_I4, 0, &bound), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_I4 | VT_BYREF, 1, &bound), nullptr);
  // Four dimensions of 2^16 make 2^64 elements, a product that wraps to 0 in 64 bits, so the size
  // has to be checked for overflow.
  SAFEARRAYBOUND huge[] = {{0x10000, 0}, {0x10000, 0}, {0x10000, 0}, {0x10000, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 4, huge), nullptr);
  // No elements is still a valid array; its upper bound is 0 + 0 - 1 = -1.
  SAFEARRAY *empty = SafeArrayCreateVector(VT_I4, 0, 0);
  ASSERT_NE(empty, nullptr);
  LONG upper = 0;
  SafeArrayGetUBound(empty, 1, &upper);
  EXPECT_EQ(upper, -1);
  SafeArrayDestroy(empty);
}

} // namespace
} // namespace host::com
