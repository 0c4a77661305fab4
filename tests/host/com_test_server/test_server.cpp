// A small in-process server library for the tests of object creation through the registry:
// one class, "KivoTest.Counter", answering late-bound calls.
#include "host/com/class_factory.h"
#include "host/com/dispatch_object.h"

#include <mutex>

using namespace host::com;

namespace {

constexpr CLSID counterClass = makeGuid("{5B0C7A8E-3F1D-4C2B-9E6A-0D4F8B2C1A37}");

constexpr DISPID addId = 1;
constexpr DISPID totalId = 2;

class Counter : public DispatchObject<IDispatch> {
protected:
  std::span<const DispatchName> dispatchNames() const override {
    static constexpr DispatchName names[] = {{u"Add", addId}, {u"Total", totalId}};
    return names;
  }
  void invokeMember(DISPID id, WORD, const DispatchArguments &arguments, Variant &result) override {
    switch (id) {
    case addId:
      total_ += arguments.value(0, VT_I4).lVal;
      break;
    case totalId:
      result = Variant(total_);
      break;
    default:
      raiseComError(DISP_E_MEMBERNOTFOUND);
    }
  }

private:
  LONG total_ = 0;
};

ComModule &module() {
  static ComModule instance;
  return instance;
}

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void **object) {
  // The class map is filled by the first request, which is the library's start.
  static std::once_flag started;
  std::call_once(started, [] { module().addClass<Counter>(counterClass); });
  return module().getClassObject(clsid, riid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return module().canUnloadNow(); }
