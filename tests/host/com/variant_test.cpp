/*
 * Checks how a Variant converts, copies and releases its contents, through both the C calls and
 * the wrapper class. The conversion rules sit in one table whose rows are run in a loop and
 * compared as text made by describe, so a wrong type fails as clearly as a wrong value. The other
 * tests follow ownership: reference counts for objects, and differing pointers for texts and
 * arrays. The C calls report failure by code, while changeType on the class throws a ComError.
 */
#include "host/com/variant.h"

#include "host/com/com_error.h"
#include "host/com/safearray.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace host::com {
namespace {

using test::referenceCount;

// One line that names a value's type and contents, for comparing results of conversions.
std::string describe(const VARIANT &value) {
  // The buffer only receives short numeric forms; a text can have any length, so that branch
  // builds its own string and returns early.
  char text[96];
  switch (value.vt) {
  case VT_EMPTY:
    return "EMPTY";
  case VT_NULL:
    return "NULL";
  case VT_I2:
    std::snprintf(text, sizeof text, "I2 %d", value.iVal);
    break;
  case VT_I4:
    std::snprintf(text, sizeof text, "I4 %d", value.lVal);
    break;
  case VT_UI1:
    std::snprintf(text, sizeof text, "UI1 %u", value.bVal);
    break;
  case VT_R4:
    std::snprintf(text, sizeof text, "R4 %.7g", value.fltVal);
    break;
  case VT_R8:
    // Fifteen digits are what a double holds reliably, so binary noise in the last bits does not
    // reach the comparison.
    std::snprintf(text, sizeof text, "R8 %.15g", value.dblVal);
    break;
  case VT_DATE:
    std::snprintf(text, sizeof text, "DATE %.10g", value.date);
    break;
  case VT_CY:
    // This prints the stored integer, not the amount: 12.5 appears as 125000.
    std::snprintf(text, sizeof text, "CY %lld", static_cast<long long>(value.cyVal.int64));
    break;
  case VT_BOOL:
    std::snprintf(text, sizeof text, "BOOL %d", value.boolVal);
    break;
  case VT_ERROR:
    std::snprintf(text, sizeof text, "ERROR 0x%08X", static_cast<unsigned>(value.scode));
    break;
  case VT_BSTR:
    return "BSTR " + utf8FromUtf16(bstrView(value.bstrVal));
  // Only null or not null is told, since an address would differ from run to run.
  case VT_DISPATCH:
    return value.pdispVal == nullptr ? "DISPATCH null" : "DISPATCH";
  case VT_UNKNOWN:
    return value.punkVal == nullptr ? "UNKNOWN null" : "UNKNOWN";
  default:
    // By-reference types and the wider integers end up here, so the trace of a VT_I4 reference
    // reads "vt 16387", which is 0x4000 + 3.
    std::snprintf(text, sizeof text, "vt %u", value.vt);
  }
  return text;
}

// The argument counts ten-thousandths, so 125000 is 12.5 and -5 is -0.0005.
Variant currency(LONGLONG scaled) {
  CY value;
  value.int64 = scaled;
  return Variant::fromCurrency(value);
}

// Writes the type and the raw bits directly, with no check that they fit together. The table uses
// it for plain integers and for by-reference types, where the bits are an address whose target the
// value does not own. With an owning type such as VT_BSTR the bits would be freed as a text when
// the value is destroyed.
Variant ofType(VARTYPE vt, LONGLONG bits) {
  Variant value;
  value.vt = vt;
  value.llVal = bits;
  return value;
}

// One row of the table. The source is a function, so the value is built only when its row runs.
// For a row that expects failure, result is not looked at.
struct ConversionCase {
  std::function<Variant()> source;
  VARTYPE target;
  USHORT flags;
  HRESULT expected;
  const char *result; // the converted value when the conversion succeeds
};

TEST(Variant, ChangeTypeTable) {
  // Static variables can be named in the table's lambdas without a capture, and their addresses
  // stay valid for as long as the rows are used.
  static LONG referencedLong = 17;
  static VARIANT referencedVariant{};
  referencedVariant.vt = VT_R8;
  referencedVariant.dblVal = 0.25;

  // Halves go to the even neighbour wherever digits are lost: 2.5 gives 2 and 3.5 gives 4.
  // Currency does the same at its fourth decimal: 1.00005 is 10000.5 ten-thousandths and becomes
  // 10000, while 1.00015 is 10001.5 and becomes 10002. Past the half the value rounds away, so
  // -1.000051 becomes -10001. The largest currency is the largest 64-bit integer divided by 10000.
  // A value out of range gives DISP_E_OVERFLOW, text that cannot be read gives
  // DISP_E_TYPEMISMATCH, and an unusable target type gives DISP_E_BADVARTYPE.
  const std::vector<ConversionCase> cases = {
      // Integers: widening, range checks, rounding half to even.
      {[] { return Variant(SHORT{5}); }, VT_I4, 0, S_OK, "I4 5"},
      {[] { return Variant(LONG{70000}); }, VT_I2, 0, DISP_E_OVERFLOW, ""},
      {[] { return Variant(LONG{-32768}); }, VT_I2, 0, S_OK, "I2 -32768"},
      {[] { return Variant(LONG{256}); }, VT_UI1, 0, DISP_E_OVERFLOW, ""},
      {[] { return Variant(LONG{-1}); }, VT_UI1, 0, DISP_E_OVERFLOW, ""},
      {[] { return Variant(2.5); }, VT_I4, 0, S_OK, "I4 2"},
      {[] { return Variant(3.5); }, VT_I4, 0, S_OK, "I4 4"},
      {[] { return Variant(-2.5); }, VT_I2, 0, S_OK, "I2 -2"},
      {[] { return Variant(1e10); }, VT_I4, 0, DISP_E_OVERFLOW, ""},
      {[] { return ofType(VT_I8, 1LL << 40); }, VT_I4, 0, DISP_E_OVERFLOW, ""},
      {[] { return ofType(VT_UI4, 4000000000LL); }, VT_BSTR, 0, S_OK, "BSTR 4000000000"},
      {[] { return Variant(1e39); }, VT_R4, 0, DISP_E_OVERFLOW, ""},
      // Numbers to text, as Windows writes them.
      {[] { return Variant(3.5); }, VT_BSTR, 0, S_OK, "BSTR 3.5"},
      {[] { return Variant(0.1); }, VT_BSTR, 0, S_OK, "BSTR 0.1"},
      {[] { return Variant(1e20); }, VT_BSTR, 0, S_OK, "BSTR 1E+20"},
      {[] { return Variant(1.5e-7); }, VT_BSTR, 0, S_OK, "BSTR 1.5E-07"},
      {[] { return Variant(123456789012345.0); }, VT_BSTR, 0, S_OK, "BSTR 123456789012345"},
      {[] { return Variant(-0.0); }, VT_BSTR, 0, S_OK, "BSTR 0"},
      {[] { return Variant(FLOAT{0.1f}); }, VT_BSTR, 0, S_OK, "BSTR 0.1"},
      {[] { return Variant(LONG{-7}); }, VT_BSTR, 0, S_OK, "BSTR -7"},
      {[] { return Variant(BYTE{255}); }, VT_BSTR, 0, S_OK, "BSTR 255"},
      // Booleans: -1 is true; text only with the alphabetic flag.
      {[] { return Variant(true); }, VT_BSTR, 0, S_OK, "BSTR -1"},
      {[] { return Variant(true); }, VT_BSTR, VARIANT_ALPHABOOL, S_OK, "BSTR True"},
      {[] { return Variant(false); }, VT_BSTR, VARIANT_ALPHABOOL, S_OK, "BSTR False"},
      {[] { return Variant(true); }, VT_I4, 0, S_OK, "I4 -1"},
      {[] { return Variant(LONG{2}); }, VT_BOOL, 0, S_OK, "BOOL -1"},
      {[] { return Variant(0.0); }, VT_BOOL, 0, S_OK, "BOOL 0"},
      // Text to numbers and booleans.
      {[] { return Variant(u" 42 "); }, VT_I4, 0, S_OK, "I4 42"},
      {[] { return Variant(u"1,234"); }, VT_I4, 0, S_OK, "I4 1234"},
      {[] { return Variant(u"-3.75e1"); }, VT_R8, 0, S_OK, "R8 -37.5"},
      {[] { return Variant(u"2.5"); }, VT_I4, 0, S_OK, "I4 2"},
      {[] { return Variant(u"99999999999"); }, VT_I4, 0, DISP_E_OVERFLOW, ""},
      {[] { return Variant(u"1e400"); }, VT_R8, 0, DISP_E_OVERFLOW, ""},
      {[] { return Variant(u"abc"); }, VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {[] { return Variant(u""); }, VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {[] { return Variant(u"1e"); }, VT_R8, 0, DISP_E_TYPEMISMATCH, ""},
      {[] { return Variant(u"12abc"); }, VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {[] { return Variant(u"true"); }, VT_BOOL, 0, S_OK, "BOOL -1"},
      {[] { return Variant(u" False"); }, VT_BOOL, 0, S_OK, "BOOL 0"},
      {[] { return Variant(u"0"); }, VT_BOOL, 0, S_OK, "BOOL 0"},
      {[] { return Variant(u"yes"); }, VT_BOOL, 0, DISP_E_TYPEMISMATCH, ""},
      // Currency: four decimals, rounded half to even to integers.
      {[] { return Variant(12.5); }, VT_CY, 0, S_OK, "CY 125000"},
      {[] { return Variant(u"1.00005"); }, VT_CY, 0, S_OK, "CY 10000"},
      {[] { return Variant(u"1.00015"); }, VT_CY, 0, S_OK, "CY 10002"},
      {[] { return Variant(u"-1.000051"); }, VT_CY, 0, S_OK, "CY -10001"},
      {[] { return Variant(u"922337203685477.5807"); }, VT_CY, 0, S_OK, "CY 9223372036854775807"},
      {[] { return Variant(u"922337203685478"); }, VT_CY, 0, DISP_E_OVERFLOW, ""},
      {[] { return Variant(u"1.5e2"); }, VT_CY, 0, S_OK, "CY 1500000"},
      {[] { return currency(125000); }, VT_BSTR, 0, S_OK, "BSTR 12.5"},
      {[] { return currency(10000); }, VT_BSTR, 0, S_OK, "BSTR 1"},
      {[] { return currency(-5); }, VT_BSTR, 0, S_OK, "BSTR -0.0005"},
      {[] { return currency(25000); }, VT_I4, 0, S_OK, "I4 2"},
      {[] { return currency(35000); }, VT_I4, 0, S_OK, "I4 4"},
      {[] { return currency(-35000); }, VT_I4, 0, S_OK, "I4 -4"},
      // Dates to text and back.
      {[] { return Variant::fromDate(37042 + 0.5868055555555556); }, VT_BSTR, 0, S_OK,
       "BSTR 5/31/2001 2:05:00 PM"},
      {[] { return Variant::fromDate(37042); }, VT_BSTR, 0, S_OK, "BSTR 5/31/2001"},
      {[] { return Variant::fromDate(0); }, VT_BSTR, 0, S_OK, "BSTR 12:00:00 AM"},
      {[] { return Variant::fromDate(0.5); }, VT_BSTR, 0, S_OK, "BSTR 12:00:00 PM"},
      {[] { return Variant::fromDate(-1.25); }, VT_BSTR, 0, S_OK, "BSTR 12/29/1899 6:00:00 AM"},
      {[] { return Variant::fromDate(2); }, VT_BSTR, 0, S_OK, "BSTR 1/1/1900"},
      {[] { return Variant::fromDate(1e7); }, VT_BSTR, 0, DISP_E_OVERFLOW, ""},
      {[] { return Variant(u"5/31/2001 2:05 PM"); }, VT_DATE, 0, S_OK, "DATE 37042.58681"},
      {[] { return Variant(u"2001-05-31"); }, VT_DATE, 0, S_OK, "DATE 37042"},
      {[] { return Variant(u"2/29/2000"); }, VT_DATE, 0, S_OK, "DATE 36585"},
      {[] { return Variant(u"2/29/2001"); }, VT_DATE, 0, DISP_E_TYPEMISMATCH, ""},
      {[] { return Variant(u"13/1/2001"); }, VT_DATE, 0, DISP_E_TYPEMISMATCH, ""},
      {[] { return Variant(u"12:30 AM"); }, VT_DATE, 0, S_OK, "DATE 0.02083333333"},
      {[] { return Variant(LONG{37042}); }, VT_DATE, 0, S_OK, "DATE 37042"},
      {[] { return Variant::fromDate(37042.75); }, VT_I4, 0, S_OK, "I4 37043"},
      {[] { return Variant(LONG{3000000}); }, VT_DATE, 0, DISP_E_OVERFLOW, ""},
      // Empty, null, errors and types that do not convert.
      {[] { return Variant(); }, VT_I4, 0, S_OK, "I4 0"},
      {[] { return Variant(); }, VT_BSTR, 0, S_OK, "BSTR "},
      {[] { return Variant(); }, VT_BOOL, 0, S_OK, "BOOL 0"},
      {[] { return Variant::null(); }, VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {[] { return Variant::null(); }, VT_NULL, 0, S_OK, "NULL"},
      {[] { return Variant(LONG{1}); }, VT_NULL, 0, DISP_E_TYPEMISMATCH, ""},
      {[] { return Variant::missing(); }, VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {[] { return Variant::missing(); }, VT_ERROR, 0, S_OK, "ERROR 0x80020004"},
      {[] { return Variant(LONG{5}); }, VT_VARIANT, 0, DISP_E_BADVARTYPE, ""},
      {[] { return Variant(LONG{5}); }, 0x0777, 0, DISP_E_BADVARTYPE, ""},
      {[] { return Variant(LONG{5}); }, VT_I4 | VT_BYREF, 0, DISP_E_BADVARTYPE, ""},
      // References are followed.
      {[] { return ofType(VT_I4 | VT_BYREF, reinterpret_cast<LONGLONG>(&referencedLong)); },
       VT_BSTR, 0, S_OK, "BSTR 17"},
      {[] { return ofType(VT_VARIANT | VT_BYREF, reinterpret_cast<LONGLONG>(&referencedVariant)); },
       VT_BSTR, 0, S_OK, "BSTR 0.25"},
  };
  for (const ConversionCase &c : cases) {
    Variant source = c.source();
    SCOPED_TRACE(describe(source) + " to vt " + std::to_string(c.target));
    Variant result;
    HRESULT hr = VariantChangeType(&result, &source, c.flags, c.target);
    EXPECT_EQ(hr, c.expected);
    if (SUCCEEDED(c.expected)) {
      EXPECT_EQ(describe(result), c.result);
    } else {
      // The result started out empty, so this shows that a failed conversion wrote nothing to it.
      EXPECT_EQ(result.vt, VT_EMPTY);
    }
  }
}

TEST(Variant, ChangeTypeInPlaceReplacesTheTextItOwned) {
  Variant value(u"12");
  // Source and destination are the same value here, so the text must be read before it is
  // replaced.
  value.changeType(VT_I4);
  EXPECT_EQ(describe(value), "I4 12");
  try {
    Variant(u"twelve").changeType(VT_I4);
    // This line is reached only when the conversion above did not throw.
    FAIL() << "a text that is no number must raise";
  } catch (const ComError &error) {
    EXPECT_EQ(error.Error(), DISP_E_TYPEMISMATCH);
  }
  // A failed conversion leaves the destination as it was.
  Variant kept(LONG{9});
  Variant text(u"x");
  // The destination already holds a value of another type, so clearing it before the conversion is
  // known to succeed would lose the 9.
  EXPECT_EQ(VariantChangeType(&kept, &text, 0, VT_R8), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(describe(kept), "I4 9");
}

TEST(Variant, ObjectsConvertThroughTheirDefaultValue) {
  auto sample = makeComObject<test::Sample>();
  // Sample answers a read of DISPID_VALUE with this field, so the object stands for 2.75 in the
  // conversions below, and for 3 once rounded to an integer.
  sample->value = Variant(2.75);
  Variant object(static_cast<IDispatch *>(sample.get()));
  EXPECT_EQ(describe(object.as(VT_BSTR)), "BSTR 2.75");
  EXPECT_EQ(describe(object.as(VT_I4)), "I4 3");
  Variant result;
  // The flag forbids asking the object for its default value, and the object itself has no text
  // form.
  EXPECT_EQ(VariantChangeType(&result, &object, VARIANT_NOVALUEPROP, VT_BSTR), DISP_E_TYPEMISMATCH);
  // Between the two interface types the object itself is kept; its default value is not fetched.
  // Going back to VT_DISPATCH must find IDispatch on it again.
  Variant unknown = object.as(VT_UNKNOWN);
  EXPECT_EQ(describe(unknown), "UNKNOWN");
  EXPECT_EQ(describe(unknown.as(VT_DISPATCH)), "DISPATCH");
}

TEST(Variant, ClearAndCopyOwnTheirContents) {
  auto sample = makeComObject<test::Sample>();
  IDispatch *object = sample.get();
  EXPECT_EQ(referenceCount(object), 1u);
  {
    Variant held(object);
    EXPECT_EQ(referenceCount(object), 2u);
    Variant copy = held;
    EXPECT_EQ(referenceCount(object), 3u);
    copy.clear();
    EXPECT_EQ(copy.vt, VT_EMPTY);
    EXPECT_EQ(referenceCount(object), 2u);
  }
  // The cleared copy is empty, so its destructor releases nothing and only held gives up a
  // reference. A second release by copy would have dropped the count below sample's own.
  EXPECT_EQ(referenceCount(object), 1u);

  Variant text(u"owned");
  Variant copy(text);
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(bstrView(copy.bstrVal), u"owned");

  // A by-reference value copies the reference with VariantCopy, the value with VariantCopyInd.
  BSTR referenced = SysAllocString(u"target");
  // A plain VARIANT has no constructor or destructor: it needs VariantInit before use, and nothing
  // frees its contents at the end of the scope.
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BSTR | VT_BYREF;
  reference.pbstrVal = &referenced;
  Variant shallow;
  ASSERT_EQ(VariantCopy(&shallow, &reference), S_OK);
  // The copy carries the address of the variable referenced, not a new text, so it is usable only
  // while that variable lives.
  EXPECT_EQ(shallow.pbstrVal, &referenced);
  Variant deep;
  ASSERT_EQ(VariantCopyInd(&deep, &reference), S_OK);
  EXPECT_EQ(deep.vt, VT_BSTR);
  EXPECT_NE(deep.bstrVal, referenced);
  EXPECT_EQ(bstrView(deep.bstrVal), u"target");
  shallow.detach();
  // The test allocated this text and frees it itself; deep has its own copy and is unaffected.
  SysFreeString(referenced);

  VARIANT bad;
  VariantInit(&bad);
  bad.vt = 0x0777;
  // With an unknown type there is no telling what the contents own, so the call refuses and leaves
  // the type as it was.
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  EXPECT_EQ(bad.vt, 0x0777);
}

TEST(Variant, ArraysAreCopiedAndDestroyedWithTheValue) {
  SAFEARRAY *array = SafeArrayCreateVector(VT_BSTR, 0, 2);
  LONG index = 1;
  Bstr second(u"second");
  // The element receives a copy, so second still owns its text and frees it at the end of the
  // test.
  ASSERT_EQ(SafeArrayPutElement(array, &index, second.get()), S_OK);
  Variant value;
  value.vt = VT_ARRAY | VT_BSTR;
  // Setting the type and pointer by hand passes the array to value, whose destructor destroys it.
  // That is why the test makes no SafeArrayDestroy call; adding one would free the array twice.
  value.parray = array;
  Variant copy = value;
  EXPECT_NE(copy.parray, array);
  BSTR element = nullptr;
  // Element 0 was never set and stays null, so the copy had to cope with an empty text beside the
  // filled one.
  ASSERT_EQ(SafeArrayGetElement(copy.parray, &index, &element), S_OK);
  EXPECT_EQ(bstrView(element), u"second");
  SysFreeString(element);
}

TEST(Variant, MissingArgumentIsTheParamNotFoundError) {
  Variant missing = Variant::missing();
  EXPECT_EQ(missing.vt, VT_ERROR);
  EXPECT_EQ(missing.scode, DISP_E_PARAMNOTFOUND);
  EXPECT_TRUE(missing.isMissing());
  // An error value alone does not mean a missing argument; only the code DISP_E_PARAMNOTFOUND
  // does, and an empty value does not count either.
  EXPECT_FALSE(Variant::fromError(E_FAIL).isMissing());
  EXPECT_FALSE(Variant().isMissing());
  // The type and three reserved words take 8 bytes, and the largest union member is two pointers,
  // which makes 8 + 16 = 24 bytes with 64-bit pointers. Callers and callees built separately rely
  // on this layout.
  EXPECT_EQ(sizeof(VARIANT), 8 + 2 * sizeof(void *));
}

} // namespace
} // namespace host::com
