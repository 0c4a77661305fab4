/*
 * Checks late-bound access to an object through IDispatch, both by raw GetIDsOfNames and Invoke
 * calls and through DispatchDriver. The raw calls show the details the driver hides: arguments
 * stored in reverse, the index of a bad argument, and the exception record with strings the caller
 * must free. The driver takes arguments in call order, converts results to the requested type and
 * raises DispatchException on failure. The last two tests cover reference ownership and
 * QueryInterface. The objects under test come from test::Sample.
 */
#include "host/com/dispatch_driver.h"

#include "host/com/dispatch_exception.h"
#include "test_objects.h"

#include <gtest/gtest.h>

namespace host::com {
namespace {

using test::referenceCount;

// Looks up one name and returns whatever id was written. The name is taken by value because the
// call needs writable characters, and the id starts at 12345 so that a DISPID_UNKNOWN result must
// have been stored by the lookup.
DISPID idOf(IDispatch *object, std::u16string name, HRESULT expected = S_OK) {
  LPOLESTR names[] = {name.data()};
  DISPID id = 12345;
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), expected);
  return id;
}

TEST(Dispatch, NamesAreFoundIgnoringCase) {
  auto sample = makeComObject<test::Sample>();
  EXPECT_EQ(idOf(sample.get(), u"Concat"), test::concatId);
  EXPECT_EQ(idOf(sample.get(), u"CONCAT"), test::concatId);
  EXPECT_EQ(idOf(sample.get(), u"value"), DISPID_VALUE);
  // Neither a shortened nor a lengthened name may match; the comparison covers the whole name.
  EXPECT_EQ(idOf(sample.get(), u"Conca", DISP_E_UNKNOWNNAME), DISPID_UNKNOWN);
  EXPECT_EQ(idOf(sample.get(), u"ConcatX", DISP_E_UNKNOWNNAME), DISPID_UNKNOWN);
  std::u16string name = u"Concat";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  // The interface id parameter is reserved and must be IID_NULL. Both calls refuse another value,
  // even though the member name and id are valid.
  EXPECT_EQ(sample->GetIDsOfNames(IID_IDispatch, names, 1, 0, &id), DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(sample->Invoke(test::concatId, IID_IDispatch, 0, DISPATCH_METHOD, nullptr, nullptr,
                           nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
  DispatchDriver driver(sample.get(), false);
  EXPECT_EQ(driver.idOfName(u"style"), test::styleId);
  EXPECT_EQ(driver.idOfName(u"Nothing"), DISPID_UNKNOWN);
}

TEST(Dispatch, MethodsTakeArgumentsInCallOrderAndOptionalOnesMayBeMissing) {
  auto sample = makeComObject<test::Sample>();
  DispatchDriver driver(sample.get(), false);
  Variant joined = driver.InvokeHelper(test::concatId, DISPATCH_METHOD, VT_BSTR,
                                       {Variant(u"a"), Variant(LONG{2}), Variant(true)});
  // The boolean shows up as -1 because VARIANT_TRUE is -1 when turned into text.
  EXPECT_EQ(bstrView(joined.bstrVal), u"a+2+-1");
  joined = driver.InvokeHelper(test::concatId, DISPATCH_METHOD, VT_BSTR,
                               {Variant(u"a"), Variant(u"b"), Variant::missing()});
  // A trailing argument marked as missing gives the same result as one left out altogether, as in
  // the next call.
  EXPECT_EQ(bstrView(joined.bstrVal), u"a+b");
  joined =
      driver.InvokeHelper(test::concatId, DISPATCH_METHOD, VT_BSTR, {Variant(u"a"), Variant(u"b")});
  EXPECT_EQ(bstrView(joined.bstrVal), u"a+b");
}

TEST(Dispatch, PropertiesAreReadConvertedAndWritten) {
  auto sample = makeComObject<test::Sample>();
  DispatchDriver driver(sample.get(), false);
  EXPECT_EQ(driver.GetProperty(DISPID_VALUE, VT_I4).lVal, 42);
  // The stored 42 is returned as text when VT_BSTR is asked for.
  EXPECT_EQ(bstrView(driver.GetProperty(DISPID_VALUE, VT_BSTR).bstrVal), u"42");
  driver.SetProperty(DISPID_VALUE, Variant(u"set by name"));
  // VT_VARIANT asks for the value as it is, without conversion, so the text just stored comes back
  // as text.
  EXPECT_EQ(bstrView(driver.GetProperty(DISPID_VALUE, VT_VARIANT).bstrVal), u"set by name");
  // The property now holds text that cannot become a number, and the failed conversion surfaces as
  // an exception.
  EXPECT_THROW(driver.GetProperty(DISPID_VALUE, VT_I4), DispatchException);
}

TEST(Dispatch, ArgumentErrorsNameTheArgument) {
  auto sample = makeComObject<test::Sample>();
  // Element 0 is the last argument of the call, so the missing one is the second parameter, which
  // Concat requires.
  Variant arguments[] = {Variant::missing(), Variant(u"first")}; // reversed: Concat("first")
  DISPPARAMS params{arguments, nullptr, 2, 0};
  // Starts at 99, a value no index here can have, so the 0 below must have been written by Invoke.
  UINT argumentError = 99;
  Variant result;
  EXCEPINFO exception{};
  EXPECT_EQ(sample->Invoke(test::concatId, IID_NULL, 0, DISPATCH_METHOD, &params, result.put(),
                           &exception, &argumentError),
            DISP_E_PARAMNOTOPTIONAL);
  EXPECT_EQ(argumentError, 0u); // the second argument, last in the block

  Variant failing[] = {Variant(u"not a number")};
  // With a single argument the reversed and the call order agree, and its index is 0 either way.
  DISPPARAMS failingParams{failing, nullptr, 1, 0};
  EXPECT_EQ(sample->Invoke(test::failId, IID_NULL, 0, DISPATCH_METHOD, &failingParams, result.put(),
                           &exception, &argumentError),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argumentError, 0u);

  // No member has the id 77. That is reported even though there is no parameter block.
  EXPECT_EQ(sample->Invoke(77, IID_NULL, 0, DISPATCH_METHOD, nullptr, result.put(), &exception,
                           &argumentError),
            DISP_E_MEMBERNOTFOUND);
}

TEST(Dispatch, ExceptionRecordCarriesWhatTheMemberRaised) {
  auto sample = makeComObject<test::Sample>();
  Variant code(LONG{E_ACCESSDENIED});
  DISPPARAMS params{&code, nullptr, 1, 0};
  EXCEPINFO exception{};
  ASSERT_EQ(sample->Invoke(test::failId, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &exception,
                           nullptr),
            DISP_E_EXCEPTION);
  // The member failed with an HRESULT, so it is in scode and wCode stays 0. The description is the
  // general text for that code.
  EXPECT_EQ(exception.wCode, 0);
  EXPECT_EQ(exception.scode, E_ACCESSDENIED);
  EXPECT_EQ(bstrView(exception.bstrDescription), u"Access is denied.");
  // The record owns its strings. They are freed here before the same record is filled by the next
  // call.
  clearExcepInfo(exception);

  // Called without an argument, the style member fails with its own 16-bit code, so this time
  // wCode is set and scode is 0.
  ASSERT_EQ(sample->Invoke(test::styleId, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr,
                           &exception, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_EQ(exception.wCode, 1177);
  EXPECT_EQ(exception.scode, 0);
  clearExcepInfo(exception);
}

TEST(Dispatch, DriverReleasesWhatItOwnsOnly) {
  auto sample = makeComObject<test::Sample>();
  IDispatch *object = sample.get();
  {
    object->AddRef();
    // By default the driver takes over a reference the caller already has, which is why AddRef
    // comes first. The count is 2, not 3, and drops to 1 when the driver goes.
    DispatchDriver owning(object);
    EXPECT_EQ(referenceCount(object), 2u);
  }
  EXPECT_EQ(referenceCount(object), 1u);
  { DispatchDriver borrowing(object, false); }
  EXPECT_EQ(referenceCount(object), 1u);
  object->AddRef();
  DispatchDriver detached(object);
  // Detaching hands the reference back to the caller, who must release it; the driver's destructor
  // then has nothing to release.
  EXPECT_EQ(detached.DetachDispatch(), object);
  object->Release();
  EXPECT_EQ(referenceCount(object), 1u);
}

TEST(Dispatch, ObjectsAnswerTheirInterfacesOnly) {
  auto sample = makeComObject<test::Sample>();
  ComPtr<IUnknown> unknown = sample.as<IUnknown>();
  ComPtr<IDispatch> dispatch = sample.as<IDispatch>();
  ComPtr<test::ISample> early = sample.as<test::ISample>();
  ComPtr<ISupportErrorInfo> support = sample.as<ISupportErrorInfo>();
  ASSERT_TRUE(unknown && dispatch && early && support);
  // One identity whatever interface it is reached through.
  EXPECT_EQ(support.as<IUnknown>().get(), unknown.get());
  // The early-bound interface derives from IDispatch, so both routes lead to the same address.
  EXPECT_EQ(static_cast<IDispatch *>(early.get()), dispatch.get());
  EXPECT_FALSE(sample.as<IErrorInfo>());
  // A non-null start value shows that a refused query overwrites the pointer with null.
  void *none = reinterpret_cast<void *>(1);
  EXPECT_EQ(sample->QueryInterface(IID_IErrorInfo, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(sample->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

} // namespace
} // namespace host::com
