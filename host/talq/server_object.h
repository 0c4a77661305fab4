// What every object of the session server shares: error info for its interfaces, failures
// raised as COM errors with a description, and the conversions of texts and out-parameters.
// Late binding finds no names: the add-in calls these interfaces early-bound only.
#pragma once

#include "host/com/dispatch_object.h"
#include "host/com/error_info.h"
#include "host/talq/interfaces/talq_interfaces.h"

#include <atomic>
#include <span>
#include <string>
#include <string_view>

namespace host::talq {

// The objects of the server alive now; the library may be unloaded only when there are none.
std::atomic<long> &liveObjects();

// Raises the COM error with a description, as every failing member does.
[[noreturn]] void failWith(HRESULT code, std::string_view description);

template <class I, class... More>
class TalqObject : public DispatchObject<I, ISupportErrorInfo, More...> {
public:
  TalqObject() { ++liveObjects(); }
  ~TalqObject() override { --liveObjects(); }

  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
    return riid == I::iid ? S_OK : S_FALSE;
  }

protected:
  std::span<const DispatchName> dispatchNames() const override { return {}; }
  void invokeMember(DISPID, WORD, const DispatchArguments &, Variant &) override {
    raiseComError(DISP_E_MEMBERNOTFOUND);
  }
  // Runs a member's body: failures (store errors included) end as the HRESULT with error info.
  template <class Body> HRESULT member(Body &&body) noexcept {
    return guardMember(I::iid, std::forward<Body>(body));
  }
};

template <class T> T &slot(T *out) {
  if (out == nullptr)
    raiseComError(E_POINTER);
  return *out;
}
void putText(BSTR *out, std::string_view utf8);
template <class J, class K> void putObject(J **out, ComPtr<K> object) {
  slot(out) = object.detach();
}
// The UTF-8 text of a COM text.
std::string textOf(BSTR text);
// The text of a VARIANT as locators and filters keep it: empty for VT_EMPTY and VT_NULL, "1" or
// "0" for booleans, the value converted to text otherwise.
std::string variantText(const VARIANT &value);
// A name an interface reports.
template <class J> std::string nameOf(J *object) {
  if (object == nullptr)
    raiseComError(E_POINTER);
  Bstr name;
  checkResult(object->get_Name(name.put()), object, J::iid);
  return name.utf8();
}

} // namespace host::talq
