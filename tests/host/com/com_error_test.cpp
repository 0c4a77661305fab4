/*
 * Checks how a failure travels between the three forms it takes here: an HRESULT, the error info
 * object kept for the thread, and a C++ exception. checkResult and raiseComError turn a code into
 * a ComError, guardMember turns exceptions back into a code plus error info, and DispatchDriver
 * reports late-bound failures as DispatchException. The error info slot is shared by all calls on
 * the thread and is emptied by reading it, so tests that may leave something in it clear it.
 */
#include "host/com/com_error.h"

#include "host/com/com_ptr.h"
#include "host/com/dispatch_driver.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace host::com {
namespace {

TEST(ErrorInfo, SetThenGetHandsTheObjectOverOnce) {
  ComPtr<ICreateErrorInfo> created;
  ASSERT_EQ(CreateErrorInfo(created.put()), S_OK);
  // A named, writable string is used because SetDescription takes a pointer to non-const
  // characters.
  std::u16string description = u"Word could not do it.";
  created->SetDescription(description.data());
  created->SetGUID(test::ISample::iid);
  ComPtr<IErrorInfo> info = created.as<IErrorInfo>();
  ASSERT_TRUE(info);
  ASSERT_EQ(SetErrorInfo(0, info.get()), S_OK);

  ComPtr<IErrorInfo> taken;
  ASSERT_EQ(GetErrorInfo(0, taken.put()), S_OK);
  // The same object comes back, not a copy of its texts.
  EXPECT_EQ(taken.get(), info.get());
  Bstr text;
  taken->GetDescription(text.put());
  EXPECT_EQ(text, std::u16string_view(u"Word could not do it."));
  GUID guid;
  taken->GetGUID(&guid);
  EXPECT_EQ(guid, test::ISample::iid);

  // The first GetErrorInfo emptied the slot, so the second has nothing to give and also clears the
  // pointer it is handed.
  EXPECT_EQ(GetErrorInfo(0, taken.put()), S_FALSE);
  EXPECT_FALSE(taken);
  // The first parameter is reserved and has to be 0.
  EXPECT_EQ(SetErrorInfo(1, nullptr), E_INVALIDARG);
}

TEST(ComError, FailedCallCarriesCodeInterfaceAndTheObjectsDescription) {
  ComPtr<test::ISample> sample = makeComObject<test::Sample>();
  try {
    // The object and interface id are passed along with the code so that the object can be asked
    // whether it supports error info for that interface before the description is taken.
    checkResult(sample->Fail(E_ACCESSDENIED), sample.get(), test::ISample::iid);
    FAIL() << "a failed call must raise";
  } catch (const ComError &error) {
    EXPECT_EQ(error.Error(), E_ACCESSDENIED);
    EXPECT_EQ(error.InterfaceId(), test::ISample::iid);
    EXPECT_EQ(error.Description(), u"The sample failed.");
    EXPECT_EQ(error.Source(), u"Sample.Application");
    // ErrorMessage is the general text for the code, while what() prefers the description the
    // object supplied.
    EXPECT_EQ(error.ErrorMessage(), "Access is denied.");
    EXPECT_STREQ(error.what(), "The sample failed.");
  }
  // Taking the description consumed the thread's error info.
  IErrorInfo *left = nullptr;
  EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE);
}

TEST(ComError, DescriptionIsOnlyTakenWhereTheObjectSupportsErrorInfo) {
  ComPtr<test::ISample> sample = makeComObject<test::Sample>();
  sample->Fail(E_FAIL);
  // The object does not vouch for IDispatch: the error info left behind is not its.
  try {
    raiseComError(E_FAIL, sample.get(), IID_IDispatch);
  } catch (const ComError &error) {
    EXPECT_EQ(error.InterfaceId(), IID_IDispatch);
    EXPECT_TRUE(error.Description().empty());
    // Without a description what() falls back to the text for the code.
    EXPECT_STREQ(error.what(), "Unspecified error");
  }
  // Clears whatever error info Fail left on the thread, so that the next test starts with an empty
  // slot.
  SetErrorInfo(0, nullptr);
}

TEST(ComError, GuardedMemberTurnsWhatItRaisesIntoCodeAndErrorInfo) {
  struct Case {
    std::function<HRESULT()> body;
    HRESULT expected;
    bool leavesErrorInfo;
    std::u16string description;
  };
  // The cases cover a success code passed through unchanged, a ComError with its own code, a
  // standard exception whose text becomes the description, running out of memory, which leaves no
  // error info, and a thrown int, which leaves error info with an empty description.
  const Case cases[] = {
      {[] { return S_FALSE; }, S_FALSE, false, u""},
      {[]() -> HRESULT { throw ComError(E_INVALIDARG, IID_NULL, u"Bad count."); }, E_INVALIDARG,
       true, u"Bad count."},
      {[]() -> HRESULT { throw std::runtime_error("broken"); }, E_FAIL, true, u"broken"},
      {[]() -> HRESULT { throw std::bad_alloc(); }, E_OUTOFMEMORY, false, u""},
      {[]() -> HRESULT { throw 5; }, E_UNEXPECTED, true, u""},
  };
  for (const Case &c : cases) {
    // Starting from an empty slot ensures that any error info found afterwards was set by this
    // case.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(guardMember(test::ISample::iid, c.body), c.expected);
    ComPtr<IErrorInfo> info;
    GetErrorInfo(0, info.put());
    EXPECT_EQ(static_cast<bool>(info), c.leavesErrorInfo);
    if (info) {
      Bstr description;
      info->GetDescription(description.put());
      EXPECT_EQ(description.view(), c.description);
      GUID guid;
      info->GetGUID(&guid);
      EXPECT_EQ(guid, test::ISample::iid);
    }
  }
  // A body that returns nothing counts as success.
  EXPECT_EQ(guardMember(IID_NULL, [] {}), S_OK);
}

TEST(ComError, MissingObjectRaisesInvalidPointer) {
  ComPtr<test::ISample> none;
  try {
    // The exception comes from the arrow of the empty ComPtr, before Fail is entered; its S_OK
    // argument could not cause a failure.
    none->Fail(S_OK);
    FAIL() << "reaching through an empty pointer must raise";
  } catch (const ComError &error) {
    EXPECT_EQ(error.Error(), E_POINTER);
    EXPECT_EQ(static_cast<unsigned>(error.Error()), 0x80004003u);
    EXPECT_EQ(error.InterfaceId(), IID_NULL);
    EXPECT_EQ(error.ErrorMessage(), "Invalid pointer");
  }
  EXPECT_EQ(ComError(E_OUTOFMEMORY).ErrorMessage(),
            "Not enough memory is available to complete this operation.");
  // A code with no known text is shown in hexadecimal.
  EXPECT_EQ(ComError(hresultOf(0x80041234)).ErrorMessage(), "Unknown error 0x80041234");
  // S_FALSE is a success code, so checking it must not raise.
  EXPECT_NO_THROW(checkResult(S_FALSE));
}

TEST(DispatchException, LateBoundFailuresCarryTheSixteenBitCode) {
  ComPtr<test::Sample> sample = makeComObject<test::Sample>();
  DispatchDriver driver(sample.get(), false);
  try {
    // This failure is described by the 16-bit wCode, and scError stays 0. The next one is the
    // reverse: wCode is 0 and scError holds the HRESULT.
    driver.InvokeHelper(test::styleId, DISPATCH_METHOD, VT_EMPTY, {Variant(u"No Such Style")});
    FAIL() << "a failed WordBasic call must raise";
  } catch (const DispatchException &error) {
    EXPECT_EQ(error.wCode(), 1177);
    EXPECT_EQ(error.scError(), 0);
    EXPECT_EQ(error.description(), u"The style does not exist.");
  }
  // A member failing with a COM error still reaches a late-bound caller as the dispatch
  // exception, its HRESULT in scError.
  try {
    // The sample's member fails with the very code it is given, here E_PENDING passed as a LONG.
    driver.InvokeHelper(test::failId, DISPATCH_METHOD, VT_EMPTY, {Variant(LONG{E_PENDING})});
    FAIL() << "a failed call must raise";
  } catch (const DispatchException &error) {
    EXPECT_EQ(error.wCode(), 0);
    EXPECT_EQ(error.scError(), E_PENDING);
  }
  // A driver without an object reports the call as the same exception type, so callers need only
  // one handler.
  DispatchDriver empty;
  EXPECT_THROW(empty.InvokeHelper(test::failId, DISPATCH_METHOD, VT_EMPTY), DispatchException);
}

} // namespace
} // namespace host::com
