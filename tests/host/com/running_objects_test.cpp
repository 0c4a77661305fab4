/*
 * Checks the table of running objects, where an object is registered under a class id and others
 * find it by that id. The reference counts show who holds what: a strong registration adds a
 * reference, a weak one does not, and each successful lookup gives the caller one of its own. The
 * table is shared by the tests, so each revokes what it registers.
 */
#include "host/com/running_objects.h"

#include "host/com/com_ptr.h"
#include "host/com/initialize.h"
#include "test_objects.h"

#include <gtest/gtest.h>

namespace host::com {
namespace {

using test::referenceCount;

constexpr CLSID wordApplicationClass = makeGuid("{000209FF-0000-0000-C000-000000000046}");

TEST(RunningObjects, ActiveObjectIsFoundOnlyWhileRegistered) {
  // Paired with OleUninitialize at the end of the test.
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  ComPtr<IUnknown> found;
  EXPECT_EQ(GetActiveObject(wordApplicationClass, nullptr, found.put()), MK_E_UNAVAILABLE);
  EXPECT_FALSE(found);

  auto application = makeComObject<test::Sample>();
  IDispatch *object = application.get();
  DWORD registration = 0;
  ASSERT_EQ(RegisterActiveObject(object, wordApplicationClass, ACTIVEOBJECT_STRONG, &registration),
            S_OK);
  EXPECT_EQ(referenceCount(object), 2u);

  ASSERT_EQ(GetActiveObject(wordApplicationClass, nullptr, found.put()), S_OK);
  EXPECT_EQ(found.get(), application->unknown());
  // One reference is the test's, one the strong registration's and one belongs to found.
  EXPECT_EQ(referenceCount(object), 3u);
  found.reset();

  // Another class is not running.
  EXPECT_EQ(GetActiveObject(test::ISample::iid, nullptr, found.put()), MK_E_UNAVAILABLE);

  ASSERT_EQ(RevokeActiveObject(registration, nullptr), S_OK);
  EXPECT_EQ(referenceCount(object), 1u);
  EXPECT_EQ(GetActiveObject(wordApplicationClass, nullptr, found.put()), MK_E_UNAVAILABLE);
  // The registration number is used up by the first revoke.
  EXPECT_EQ(RevokeActiveObject(registration, nullptr), E_INVALIDARG);
  OleUninitialize();
}

TEST(RunningObjects, WeakRegistrationHoldsNoReferenceAndTheFirstRegisteredAnswers) {
  auto first = makeComObject<test::Sample>();
  auto second = makeComObject<test::Sample>();
  DWORD firstRegistration = 0;
  DWORD secondRegistration = 0;
  // A weak registration does not keep the object alive, so first must live until it is revoked
  // below.
  ASSERT_EQ(RegisterActiveObject(first->unknown(), wordApplicationClass, ACTIVEOBJECT_WEAK,
                                 &firstRegistration),
            S_OK);
  ASSERT_EQ(RegisterActiveObject(second->unknown(), wordApplicationClass, ACTIVEOBJECT_STRONG,
                                 &secondRegistration),
            S_OK);
  EXPECT_NE(firstRegistration, secondRegistration);
  EXPECT_EQ(referenceCount(first->unknown()), 1u);

  ComPtr<IUnknown> found;
  ASSERT_EQ(GetActiveObject(wordApplicationClass, nullptr, found.put()), S_OK);
  // The earlier registration wins although it is weak and the later one is strong.
  EXPECT_EQ(found.get(), first->unknown());
  RevokeActiveObject(firstRegistration, nullptr);
  ASSERT_EQ(GetActiveObject(wordApplicationClass, nullptr, found.put()), S_OK);
  // With the first registration revoked, the lookup moves on to the next object of the same class.
  EXPECT_EQ(found.get(), second->unknown());
  // Releases the lookup's reference, which would otherwise make the final count 2.
  found.reset();
  RevokeActiveObject(secondRegistration, nullptr);
  EXPECT_EQ(referenceCount(second->unknown()), 1u);
  EXPECT_EQ(RegisterActiveObject(nullptr, wordApplicationClass, 0, &firstRegistration),
            E_INVALIDARG);
}

} // namespace
} // namespace host::com
