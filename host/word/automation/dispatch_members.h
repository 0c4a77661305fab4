// Late binding for the object model's dual interfaces: a table of a class's published member
// names, built from its interface methods, so that a call by name runs the very method an
// early-bound caller runs, with the arguments converted from and the result to VARIANTs.
#pragma once

#include "host/com/dispatch_object.h"

#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace host::word::automation {

using namespace host::com;

namespace dispatch_detail {

// An argument held for the duration of the call, and the form the method takes.
template <class T> struct InArg;

template <> struct InArg<LONG> {
  LONG held;
  InArg(const VARIANT &value) : held(Variant(value).as(VT_I4).lVal) {}
  LONG pass() { return held; }
};
template <> struct InArg<ULONG> { // a locale: 0 when omitted
  ULONG held;
  InArg(const VARIANT &value)
      : held(isMissingArgument(value) ? 0 : static_cast<ULONG>(Variant(value).as(VT_I4).lVal)) {}
  ULONG pass() { return held; }
};
template <> struct InArg<FLOAT> {
  FLOAT held;
  InArg(const VARIANT &value) : held(Variant(value).as(VT_R4).fltVal) {}
  FLOAT pass() { return held; }
};
template <> struct InArg<VARIANT_BOOL> {
  VARIANT_BOOL held;
  InArg(const VARIANT &value) : held(Variant(value).as(VT_BOOL).boolVal) {}
  VARIANT_BOOL pass() { return held; }
};
template <> struct InArg<BSTR> {
  Variant held;
  InArg(const VARIANT &value) : held(Variant(value).as(VT_BSTR)) {}
  BSTR pass() { return held.bstrVal; }
};
template <> struct InArg<VARIANT *> {
  Variant held;
  InArg(const VARIANT &value) : held(value) {}
  VARIANT *pass() { return held.get(); }
};
template <> struct InArg<VARIANT> {
  Variant held;
  InArg(const VARIANT &value) : held(value) {}
  VARIANT pass() { return held; }
};
template <class J> struct InArg<J *> {
  ComPtr<J> held;
  InArg(const VARIANT &value) {
    Variant object = Variant(value).as(VT_DISPATCH);
    if (object.pdispVal == nullptr) {
      return;
    }
    if (FAILED(object.pdispVal->QueryInterface(J::iid, held.putVoid()))) {
      raiseComError(DISP_E_TYPEMISMATCH);
    }
  }
  J *pass() { return held.get(); }
};

// A result slot and its conversion to the call's result.
template <class T> struct OutArg {
  T value{};
  T *slot() { return &value; }
  Variant result() { return Variant(value); }
};
template <> struct OutArg<VARIANT_BOOL> {
  VARIANT_BOOL value = VARIANT_FALSE;
  VARIANT_BOOL *slot() { return &value; }
  Variant result() { return Variant(value != VARIANT_FALSE); }
};
template <> struct OutArg<BSTR> {
  BSTR value = nullptr;
  ~OutArg() { SysFreeString(value); }
  BSTR *slot() { return &value; }
  Variant result() { return Variant(bstrView(value)); }
};
template <> struct OutArg<VARIANT> {
  Variant value;
  VARIANT *slot() { return value.put(); }
  Variant result() { return std::move(value); }
};
template <class J> struct OutArg<J *> {
  J *value = nullptr;
  ~OutArg() {
    if (value != nullptr) {
      value->Release();
    }
  }
  J **slot() { return &value; }
  Variant result() { return Variant(static_cast<IDispatch *>(value)); }
};

template <class M> struct MethodOf;
template <class I, class... A> struct MethodOf<HRESULT (I::*)(A...)> {
  using Interface = I;
  using Args = std::tuple<A...>;
  static constexpr std::size_t arity = sizeof...(A);
};

// The argument converted for the parameter; a failed conversion names the argument.
template <class T> InArg<T> argument(const DispatchArguments &arguments, UINT index) {
  try {
    if (arguments.isMissing(index)) {
      if constexpr (!std::is_same_v<T, VARIANT *> && !std::is_same_v<T, VARIANT> &&
                    !std::is_same_v<T, ULONG>) {
        throw DispatchArgumentError{DISP_E_PARAMNOTOPTIONAL, index};
      }
      return InArg<T>(Variant::missing());
    }
    return InArg<T>(arguments.at(index));
  } catch (const ComError &error) {
    throw DispatchArgumentError{error.Error(), index};
  }
}

template <class I> void check(HRESULT code, I *object) {
  if (FAILED(code)) {
    raiseComError(code, object, I::iid);
  }
}

// Runs Method with the first N parameters taken from the positional arguments, the parameter
// after them (when PutValue) from the property value, and the last one (when Returning) as the
// result.
template <auto Method, bool Returning, bool PutValue>
void run(typename MethodOf<decltype(Method)>::Interface *object, const DispatchArguments &arguments,
         Variant &result) {
  using Info = MethodOf<decltype(Method)>;
  using Args = typename Info::Args;
  constexpr std::size_t inCount = Info::arity - (Returning ? 1 : 0) - (PutValue ? 1 : 0);
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    std::tuple<InArg<std::tuple_element_t<K, Args>>...> in{
        argument<std::tuple_element_t<K, Args>>(arguments, static_cast<UINT>(K))...};
    if constexpr (PutValue) {
      InArg<std::tuple_element_t<inCount, Args>> value(arguments.propertyValue());
      check((object->*Method)(std::get<K>(in).pass()..., value.pass()), object);
    } else if constexpr (Returning) {
      OutArg<std::remove_pointer_t<std::tuple_element_t<inCount, Args>>> out;
      check((object->*Method)(std::get<K>(in).pass()..., out.slot()), object);
      result = out.result();
    } else {
      check((object->*Method)(std::get<K>(in).pass()...), object);
    }
  }
  (std::make_index_sequence<inCount>{});
}

} // namespace dispatch_detail

template <class I> struct MemberEntry {
  using Runner = void (*)(I *, const DispatchArguments &, Variant &);
  std::u16string_view name;
  Runner getOrCall = nullptr; // method call or property get
  Runner put = nullptr;
};

// A property with a getter and, when given, a setter.
template <auto Get, auto Put = nullptr> auto property(std::u16string_view name) {
  using I = typename dispatch_detail::MethodOf<decltype(Get)>::Interface;
  MemberEntry<I> entry{name, &dispatch_detail::run<Get, true, false>, nullptr};
  if constexpr (Put != nullptr) {
    entry.put = &dispatch_detail::run<Put, false, true>;
  }
  return entry;
}
// A method whose last parameter is its result.
template <auto Method> auto function(std::u16string_view name) {
  using I = typename dispatch_detail::MethodOf<decltype(Method)>::Interface;
  return MemberEntry<I>{name, &dispatch_detail::run<Method, true, false>, nullptr};
}
// A method without a result.
template <auto Method> auto statement(std::u16string_view name) {
  using I = typename dispatch_detail::MethodOf<decltype(Method)>::Interface;
  return MemberEntry<I>{name, &dispatch_detail::run<Method, false, false>, nullptr};
}

// The members of one interface by name. "Item" is the default member (DISPID_VALUE); the
// others are numbered in table order from 1.
template <class I> class MemberTable {
public:
  MemberTable(std::initializer_list<MemberEntry<I>> entries) : entries_(entries) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      DISPID id = entries_[i].name == u"Item" ? DISPID_VALUE : static_cast<DISPID>(i + 1);
      names_.push_back({entries_[i].name, id});
    }
  }
  std::span<const DispatchName> names() const { return names_; }
  void invoke(I *object, DISPID id, WORD flags, const DispatchArguments &arguments,
              Variant &result) const {
    const MemberEntry<I> *entry = find(id);
    if (entry == nullptr) {
      raiseComError(DISP_E_MEMBERNOTFOUND);
    }
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
      if (entry->put == nullptr) {
        raiseComError(DISP_E_MEMBERNOTFOUND);
      }
      entry->put(object, arguments, result);
      return;
    }
    entry->getOrCall(object, arguments, result);
  }

private:
  const MemberEntry<I> *find(DISPID id) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i].id == id) {
        return &entries_[i];
      }
    }
    return nullptr;
  }
  std::vector<MemberEntry<I>> entries_;
  std::vector<DispatchName> names_;
};

// Each implementation file defines the table of the interfaces it implements.
template <class I> const MemberTable<I> &memberTable();

} // namespace host::word::automation
