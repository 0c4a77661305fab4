/*
 * Checks the path from a program id to a live COM object: program id to class id, class id to a
 * library path, library to class factory, factory to instance. The lookups read their keys through
 * a replaceable reader, which the fixture points at an in-memory table before each test and takes
 * away afterwards. COM_TEST_SERVER is the library behind the one class that can really be created;
 * the other entries stop the path at a chosen step. The last test skips the table and registers a
 * factory inside the process.
 */
#include "host/com/class_registry.h"
#include "support/test_paths.h"

#include "host/com/dispatch_driver.h"
#include "host/com/task_memory.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>

namespace host::com {
namespace {

// Each id reaches a different depth: counterClass has a loadable library, sampleClass has no entry
// in the table SetUp builds, and missingLibraryClass has an entry whose path does not exist.
constexpr CLSID counterClass = makeGuid("{5B0C7A8E-3F1D-4C2B-9E6A-0D4F8B2C1A37}");
constexpr CLSID sampleClass = makeGuid("{0F6E2A51-9C3B-4D7E-8A10-5B2C6D9E4F73}");
constexpr CLSID missingLibraryClass = makeGuid("{3A7C1E90-2B4D-4F68-9E05-7D1C3B5A9F28}");

// The classes root as a plain table, standing in for the registry in these tests.
std::map<std::string, std::string> &classesRoot() {
  // A function-local static lives for the whole program, so the contents carry over from test to
  // test until SetUp assigns a new table.
  static std::map<std::string, std::string> keys;
  return keys;
}

// An absent key gives nullopt, which differs from a key that is present with an empty value. The
// match is exact, case and backslashes included.
std::optional<std::string> readTable(std::string_view keyPath) {
  auto found = classesRoot().find(std::string(keyPath));
  if (found == classesRoot().end()) {
    return std::nullopt;
  }
  return found->second;
}

class ClassRegistry : public ::testing::Test {
protected:
  void SetUp() override {
    // Assigning the whole map, instead of inserting into it, drops keys an earlier test added,
    // such as the sampleClass library entry of CreationFailsClearlyForEachMissingPiece.
    classesRoot() = {
        {"KivoTest.Counter\\CurVer", "KivoTest.Counter.1"},
        {"KivoTest.Counter.1\\CLSID", guidToText(counterClass)},
        {"CLSID\\" + guidToText(counterClass) + "\\InprocServer32", COM_TEST_SERVER},
        {"CLSID\\" + guidToText(counterClass) + "\\ProgID", "KivoTest.Counter.1"},
        {"KivoTest.Broken\\CLSID", "{not a class id}"},
        {"KivoTest.Missing\\CLSID", guidToText(missingLibraryClass)},
        {"CLSID\\" + guidToText(missingLibraryClass) + "\\InprocServer32",
         "/nonexistent/missing_server.so"},
    };
    setClassesRootReader(readTable);
  }
  // The reader is shared by everything that looks up a class, so it must not stay pointed at this
  // table once the test is over.
  void TearDown() override { setClassesRootReader(nullptr); }
};

TEST_F(ClassRegistry, ProgIdLeadsToTheClassThroughItsCurrentVersion) {
  CLSID clsid{};
  // This name has no CLSID key of its own, only CurVer. The lookup must follow CurVer to
  // KivoTest.Counter.1 and read the CLSID key there; the versioned name below gets there directly.
  ASSERT_EQ(CLSIDFromProgID(u"KivoTest.Counter", &clsid), S_OK);
  EXPECT_EQ(clsid, counterClass);
  ASSERT_EQ(CLSIDFromProgID(u"KivoTest.Counter.1", &clsid), S_OK);
  EXPECT_EQ(clsid, counterClass);
  EXPECT_EQ(CLSIDFromProgID(u"KivoTest.Nothing", &clsid), CO_E_CLASSSTRING);
  // Here the CLSID key exists but its text does not parse as a class id, and the caller sees the
  // same code as for an unknown name.
  EXPECT_EQ(CLSIDFromProgID(u"KivoTest.Broken", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(u"", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(nullptr, &clsid), E_INVALIDARG);

  LPOLESTR progId = nullptr;
  // The text is allocated for the caller, who frees it with CoTaskMemFree once it has been
  // compared.
  ASSERT_EQ(ProgIDFromCLSID(counterClass, &progId), S_OK);
  EXPECT_EQ(std::u16string_view(progId), u"KivoTest.Counter.1");
  CoTaskMemFree(progId);
  EXPECT_EQ(ProgIDFromCLSID(sampleClass, &progId), REGDB_E_CLASSNOTREG);
}

TEST_F(ClassRegistry, RegisteredLibraryIsLoadedAndMakesInstances) {
  ComPtr<IDispatch> counter;
  ASSERT_EQ(createInstance(u"KivoTest.Counter", counter), S_OK);
  // With false the driver only borrows the pointer, and the ComPtr keeps the one reference that is
  // released at the end.
  DispatchDriver driver(counter.get(), false);
  DISPID add = driver.idOfName(u"Add");
  driver.InvokeHelper(add, DISPATCH_METHOD, VT_EMPTY, {Variant(LONG{5})});
  // The argument is text on purpose: the member has to convert it to a number, giving 5 + 37 = 42
  // as the total read below.
  driver.InvokeHelper(add, DISPATCH_METHOD, VT_EMPTY, {Variant(u"37")});
  EXPECT_EQ(driver.GetProperty(driver.idOfName(u"Total"), VT_I4).lVal, 42);

  // Each instance is its own object; the library is loaded once.
  ComPtr<IDispatch> another;
  ASSERT_EQ(CoCreateInstance(counterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             another.putVoid()),
            S_OK);
  EXPECT_NE(another.get(), counter.get());
  DispatchDriver second(another.get(), false);
  // The first counter stands at 42 by now, so a total of 0 shows that the count belongs to the
  // object and not to the library.
  EXPECT_EQ(second.GetProperty(second.idOfName(u"Total"), VT_I4).lVal, 0);

  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(counterClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             factory.putVoid()),
            S_OK);
  ComPtr<IUnknown> aggregated;
  // The first argument is an outer object for aggregation; the factory refuses a non-null one.
  EXPECT_EQ(factory->CreateInstance(counter.get(), IID_IUnknown, aggregated.putVoid()),
            CLASS_E_NOAGGREGATION);
  ComPtr<IErrorInfo> wrongInterface;
  EXPECT_EQ(
      CoCreateInstance(counterClass, nullptr, CLSCTX_ALL, IID_IErrorInfo, wrongInterface.putVoid()),
      E_NOINTERFACE);
}

TEST_F(ClassRegistry, ServerLibraryStaysLockedWhileItsObjectsLive) {
  // The library's own answer, asked the way a host asks before unloading it.
  void *library = dlopen(COM_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD);
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(counterClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             factory.putVoid()),
            S_OK);
  if (library == nullptr) {
    library = dlopen(COM_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD);
  }
  ASSERT_NE(library, nullptr);
  auto canUnloadNow = reinterpret_cast<HRESULT (*)()>(dlsym(library, "DllCanUnloadNow"));
  ASSERT_NE(canUnloadNow, nullptr);
  // The factory is held at this point and the answer is still S_OK: a live factory reference alone
  // does not keep the library locked.
  EXPECT_EQ(canUnloadNow(), S_OK);
  auto getClassObject =
      reinterpret_cast<DllGetClassObjectFunction>(dlsym(library, "DllGetClassObject"));
  ComPtr<IClassFactory> other;
  EXPECT_EQ(getClassObject(sampleClass, IID_IClassFactory, other.putVoid()),
            CLASS_E_CLASSNOTAVAILABLE);

  ComPtr<IDispatch> first;
  ComPtr<IDispatch> second;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, first.putVoid()), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, second.putVoid()), S_OK);
  // Two objects are alive. Releasing one still leaves S_FALSE, and only the release of the second
  // brings S_OK back.
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  first.reset();
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  second.reset();
  EXPECT_EQ(canUnloadNow(), S_OK);
  // LockServer holds the library without any object, and the matching call with 0 must follow or
  // it would stay locked for later tests.
  factory->LockServer(1);
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  factory->LockServer(0);
  EXPECT_EQ(canUnloadNow(), S_OK);
  // Gives back the handle this test took with dlopen.
  dlclose(library);
}

TEST_F(ClassRegistry, CreationFailsClearlyForEachMissingPiece) {
  ComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstance(sampleClass, nullptr, CLSCTX_ALL, IID_IUnknown, object.putVoid()),
            REGDB_E_CLASSNOTREG);
  // The program id resolves and a library path is found, so the failure comes from loading it, not
  // from the lookup.
  EXPECT_EQ(createInstance(u"KivoTest.Missing", object), CO_E_DLLNOTFOUND);
  EXPECT_EQ(createInstance(u"KivoTest.Nothing", object), CO_E_CLASSSTRING);
  // Only an in-process server could come from a library.
  EXPECT_EQ(
      CoCreateInstance(counterClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, object.putVoid()),
      REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(counterClass, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr), E_POINTER);

  // A library that exports no DllGetClassObject: this test program's own host library.
  classesRoot()["CLSID\\" + guidToText(sampleClass) + "\\InprocServer32"] = "libhost_com.so";
  EXPECT_EQ(CoCreateInstance(sampleClass, nullptr, CLSCTX_ALL, IID_IUnknown, object.putVoid()),
            CO_E_ERRORINDLL);

  // Without the registry nothing is registered.
  setClassesRootReader(nullptr);
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(u"KivoTest.Counter", &clsid), CO_E_CLASSSTRING);
}

TEST_F(ClassRegistry, ClassObjectsOfTheProcessAnswerBeforeTheRegistry) {
  auto factory = makeComObject<ClassFactory<test::Sample>>();
  DWORD registration = 0;
  // sampleClass has no table entry here, so only this registration can satisfy the creation below.
  // CLSCTX_SERVER includes the local server bit it was registered with.
  ASSERT_EQ(CoRegisterClassObject(sampleClass, factory.get(), CLSCTX_LOCAL_SERVER,
                                  REGCLS_MULTIPLEUSE, &registration),
            S_OK);
  ComPtr<test::ISample> sample;
  ASSERT_EQ(createInstance(sampleClass, sample, CLSCTX_SERVER), S_OK);
  EXPECT_EQ(sample->Fail(E_FAIL), E_FAIL);
  // Fail leaves error info on the thread; clearing it keeps it from reaching a later test.
  SetErrorInfo(0, nullptr);

  ASSERT_EQ(CoRevokeClassObject(registration), S_OK);
  EXPECT_EQ(CoRevokeClassObject(registration), CO_E_OBJNOTREG);
  EXPECT_EQ(createInstance(sampleClass, sample, CLSCTX_SERVER), REGDB_E_CLASSNOTREG);
  // Back to the test's own reference: neither the registration nor the creation has kept one on
  // the factory.
  EXPECT_EQ(test::referenceCount(factory.get()), 1u);
}

} // namespace
} // namespace host::com
