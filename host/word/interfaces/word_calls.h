// Raising calls on the object model's interfaces: a property read or a method call that
// answers its result as a value and raises the COM error (HRESULT, the interface's id, the
// object's description) when the member fails. Texts come back as UTF-16 strings, objects as
// owning pointers; a null object raises E_POINTER.
#pragma once

#include "host/com/com_error.h"
#include "host/com/com_ptr.h"
#include "host/com/variant.h"

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace host::word::automation {

using namespace host::com;

namespace call_detail {

template <class T> struct Result {
  T value{};
  T *slot() { return &value; }
  T take() { return value; }
};
template <> struct Result<BSTR> {
  BSTR value = nullptr;
  ~Result() { SysFreeString(value); }
  BSTR *slot() { return &value; }
  std::u16string take() { return std::u16string(bstrView(value)); }
};
template <> struct Result<VARIANT> {
  Variant value;
  VARIANT *slot() { return value.put(); }
  Variant take() { return std::move(value); }
};
template <class J> struct Result<J *> {
  J *value = nullptr;
  J **slot() { return &value; }
  ComPtr<J> take() { return ComPtr<J>::attach(std::exchange(value, nullptr)); }
  ~Result() {
    if (value != nullptr) {
      value->Release();
    }
  }
};

template <class I> I *objectOf(I *object) { return object; }
template <class I> I *objectOf(const ComPtr<I> &object) { return object.get(); }

} // namespace call_detail

// The member's result: `wordGet(range, &Range::get_Start)`,
// `wordGet(comments, &Comments::Item, 1)`.
template <class P, class I, class... Params, class... Args>
auto wordGet(const P &pointer, HRESULT (I::*member)(Params...), Args &&...args) {
  I *object = call_detail::objectOf(pointer);
  if (object == nullptr) {
    raiseComError(E_POINTER);
  }
  using Last =
      std::remove_pointer_t<std::tuple_element_t<sizeof...(Params) - 1, std::tuple<Params...>>>;
  call_detail::Result<Last> result;
  HRESULT code = (object->*member)(std::forward<Args>(args)..., result.slot());
  checkResult(code, object, I::iid);
  return result.take();
}

// A member without a result: `wordCall(range, &Range::put_Start, 5)`.
template <class P, class I, class... Params, class... Args>
void wordCall(const P &pointer, HRESULT (I::*member)(Params...), Args &&...args) {
  I *object = call_detail::objectOf(pointer);
  if (object == nullptr) {
    raiseComError(E_POINTER);
  }
  checkResult((object->*member)(std::forward<Args>(args)...), object, I::iid);
}

} // namespace host::word::automation
