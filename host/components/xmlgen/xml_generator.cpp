// The XML generator server: the product's registry values for the add-in, and a record in the
// log of each report it is asked to turn into XML. Passwords never reach the log.
#include "host/components/interfaces/xml_generator.h"
#include "host/com/class_factory.h"
#include "host/com/com_error.h"
#include "host/com/dispatch_object.h"
#include "host/win32/com_registration.h"
#include "host/win32/registry.h"

#include <iostream>
#include <mutex>
#include <regex>

using namespace host::com;
using host::components::CLSID_XmlGenerator;
using host::components::XMLGenerate;

namespace {

constexpr char kProgId[] = "XMLGen.XMLGenerate";

std::string utf8(BSTR text) { return text == nullptr ? std::string() : utf8FromUtf16(text); }

// Every password in the locator as "****": the values of "Password=" arguments and the
// ",Password" credential of a remote-report locator, to the end of the text.
std::string masked(const std::string &locator) {
  static const std::regex credential(",Password[^=]*=.*$", std::regex::icase);
  static const std::regex argument("(Password=)[^;|]*", std::regex::icase);
  const std::string cut = std::regex_replace(locator, credential, ",Password=****");
  return std::regex_replace(cut, argument, "$1****");
}

class XmlGenerator : public DispatchObject<XMLGenerate> {
public:
  HRESULT ReadRegistryText(BSTR rootName, BSTR keyPath, BSTR valueName, BSTR *text) override {
    if (text == nullptr)
      return E_POINTER;
    using namespace host::win32;
    const std::string root = utf8(rootName);
    const HKEY key = root == "HKCU"   ? HKEY_CURRENT_USER
                     : root == "HKCR" ? HKEY_CLASSES_ROOT
                                      : HKEY_LOCAL_MACHINE;
    const std::string name = utf8(valueName);
    const std::optional<std::string> value =
        readRegistryText(key, utf8(keyPath), name.empty() ? nullptr : name.c_str());
    *text = SysAllocString(utf16FromUtf8(value.value_or("")).c_str());
    return S_OK;
  }
  HRESULT CanGenerate(LONG *answer) override {
    if (answer == nullptr)
      return E_POINTER;
    *answer = 1;
    return S_OK;
  }
  HRESULT GenerateXmlReport(BSTR reportFile, BSTR domainName, BSTR locator) override {
    std::cerr << "XMLGen: XML report of " << utf8(reportFile) << " for the domain "
              << utf8(domainName) << " at " << masked(utf8(locator)) << std::endl;
    return S_OK;
  }

protected:
  std::span<const DispatchName> dispatchNames() const override { return {}; }
  void invokeMember(DISPID, WORD, const DispatchArguments &, Variant &) override {
    raiseComError(DISP_E_MEMBERNOTFOUND);
  }
};

ComModule &module() {
  static ComModule instance;
  return instance;
}

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT
DllGetClassObject(REFCLSID clsid, REFIID riid, void **object) {
  static std::once_flag started;
  std::call_once(started, [] { module().addClass<XmlGenerator>(CLSID_XmlGenerator); });
  return module().getClassObject(clsid, riid, object);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
  return module().canUnloadNow();
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
  // A function of this library alone: another library's DllGetClassObject could stand in for
  // this one's address.
  return host::win32::registerInprocServer(CLSID_XmlGenerator, kProgId, "XML Generator",
                                           reinterpret_cast<const void *>(&module));
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
  return host::win32::unregisterInprocServer(CLSID_XmlGenerator, kProgId);
}
