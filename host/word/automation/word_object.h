// What every object of the object model shares: late binding through its member table, error
// info for its interface, Word's error codes, and the conversions of its members' values.
#pragma once

#include "host/com/error_info.h"
#include "host/word/automation/dispatch_members.h"
#include "host/word/interfaces/word_object_model.h"

#include <optional>
#include <string>
#include <utility>

namespace host::word::automation {

// Raises the COM error with Word's description.
[[noreturn]] void fail(HRESULT code, std::u16string_view description);
[[noreturn]] void failUtf8(HRESULT code, std::string_view description);

// Called in a handler: raises the exception being handled again, as Word's error when it is a
// failure of the model, the editing engine or a file.
[[noreturn]] void raiseAsWordError();

// Runs a member's body as an interface method: model and file failures become Word's errors,
// everything ends as the HRESULT with error info for the interface. A template, as members are
// the engine's busiest road.
template <class Body> HRESULT runMember(REFIID iid, Body &&body) noexcept {
  return guardMember(iid, [&] {
    try {
      body();
    } catch (...) {
      raiseAsWordError();
    }
  });
}

template <class I, class... More>
class WordObject : public DispatchObject<I, ISupportErrorInfo, More...> {
public:
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
    return riid == I::iid ? S_OK : S_FALSE;
  }

protected:
  std::span<const DispatchName> dispatchNames() const override { return memberTable<I>().names(); }
  void invokeMember(DISPID id, WORD flags, const DispatchArguments &arguments,
                    Variant &result) override {
    memberTable<I>().invoke(static_cast<I *>(this), id, flags, arguments, result);
  }
  template <class Body> HRESULT member(Body &&body) noexcept {
    return runMember(I::iid, std::forward<Body>(body));
  }
};

// Out-parameters: a null slot is E_POINTER.
template <class T> T &slot(T *out) {
  if (out == nullptr) {
    raiseComError(E_POINTER);
  }
  return *out;
}
void putText(BSTR *out, std::u16string_view text);
template <class J> void putObject(J **out, ComPtr<J> object) { slot(out) = object.detach(); }
inline VARIANT_BOOL fromBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// Optional VARIANT arguments: nullopt when omitted.
std::optional<LONG> optionalLong(const VARIANT *value);
std::optional<bool> optionalBool(const VARIANT *value);
std::optional<std::u16string> optionalText(const VARIANT *value);
LONG longOr(const VARIANT *value, LONG fallback);
std::u16string textOf(BSTR text);

} // namespace host::word::automation
