/*
 * Checks that a COM class written to the registry can be found by its ProgID, created and called,
 * and is gone once its key is deleted. The registry lookup is installed before the class is
 * registered, so the same query first fails and then succeeds without a second installation. The
 * keys under HKEY_CLASSES_ROOT and the installed reader are shared state that the steps of the
 * test build on in order.
 */
#include "host/win32/com_registration.h"
#include "support/test_paths.h"

#include "host/com/class_registry.h"
#include "host/com/dispatch_driver.h"
#include "host/win32/registry.h"

#include <gtest/gtest.h>

#include <string>

namespace host::win32 {
namespace {

namespace com = host::com;

constexpr com::CLSID counterClass = com::makeGuid("{5B0C7A8E-3F1D-4C2B-9E6A-0D4F8B2C1A37}");

void setDefault(const std::string &keyPath, const std::string &text) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, keyPath.c_str(), KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  // A null value name addresses the key's default value, and the size counts the terminating zero,
  // as REG_SZ data should.
  ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Registers the test server's class the way a server's DllRegisterServer writes it.
void registerCounter() {
  // The ProgID keys lead to this class key, whose InprocServer32 subkey names the server to load.
  std::string classKey = "CLSID\\" + com::guidToText(counterClass);
  setDefault("KivoTest.Counter\\CLSID", com::guidToText(counterClass));
  setDefault("KivoTest.Counter\\CurVer", "KivoTest.Counter.1");
  setDefault("KivoTest.Counter.1\\CLSID", com::guidToText(counterClass));
  setDefault(classKey, "KivoTest Counter Class");
  setDefault(classKey + "\\ProgID", "KivoTest.Counter.1");
  setDefault(classKey + "\\InprocServer32", COM_TEST_SERVER);
}

TEST(ComRegistration, ClassRegisteredInTheRegistryIsCreatedByProgId) {
  installComClassRegistry();
  com::CLSID clsid;
  EXPECT_EQ(com::CLSIDFromProgID(u"KivoTest.Counter", &clsid), com::CO_E_CLASSSTRING);

  registerCounter();
  ASSERT_EQ(com::CLSIDFromProgID(u"KivoTest.Counter", &clsid), com::S_OK);
  EXPECT_EQ(clsid, counterClass);

  com::ComPtr<com::IDispatch> counter;
  ASSERT_EQ(com::createInstance(u"KivoTest.Counter", counter), com::S_OK);
  com::DispatchDriver driver(counter.get(), false);
  // Both calls go to one object, so the total of 40 + 2 = 42 also shows that it keeps its state
  // between calls.
  driver.InvokeHelper(driver.idOfName(u"Add"), com::DISPATCH_METHOD, com::VT_EMPTY,
                      {com::Variant(com::LONG{40})});
  driver.InvokeHelper(driver.idOfName(u"Add"), com::DISPATCH_METHOD, com::VT_EMPTY,
                      {com::Variant(com::LONG{2})});
  EXPECT_EQ(driver.GetProperty(driver.idOfName(u"Total"), com::VT_I4).lVal, 42);

  // Unregistering the class takes it away again.
  ASSERT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, ("CLSID\\" + com::guidToText(counterClass)).c_str()),
            ERROR_SUCCESS);
  // Asks by CLSID because that is the key just deleted; the ProgID keys are still there.
  com::ComPtr<com::IUnknown> gone;
  EXPECT_EQ(com::createInstance(counterClass, gone), com::REGDB_E_CLASSNOTREG);
  com::setClassesRootReader(nullptr);
}

} // namespace
} // namespace host::win32
