// The implementation side of IDispatch: an object lists its member names with their dispatch
// ids and runs a member by id; lookup, argument order and failures are handled here.
#pragma once

#include "host/com/com_object.h"
#include "host/com/dispatch.h"
#include "host/com/type_library.h"

#include <functional>
#include <span>

namespace host::com {

struct DispatchName {
  std::u16string_view name;
  DISPID id;
};

// The arguments of one call in the order the caller wrote them (DISPPARAMS keeps them
// reversed). A VARIANT passed by reference to a VARIANT is followed.
class DispatchArguments {
public:
  explicit DispatchArguments(const DISPPARAMS &params);

  // Positional arguments only; the value of a property put is apart.
  UINT count() const { return count_; }
  const VARIANT &at(UINT index) const;
  // True for an argument beyond the ones given or passed as the missing-argument value.
  bool isMissing(UINT index) const;
  // The argument converted to vt; raises DISP_E_PARAMNOTOPTIONAL when it is missing and
  // DISP_E_TYPEMISMATCH (or the conversion's failure) naming the argument.
  Variant value(UINT index, VARTYPE vt) const;
  // The value of a property put; raises DISP_E_PARAMNOTOPTIONAL when there is none.
  const VARIANT &propertyValue() const;

private:
  const DISPPARAMS &params_;
  UINT count_;
  const VARIANT *putValue_ = nullptr;
};

// Raised inside a member to fail the call with an error tied to one argument.
struct DispatchArgumentError {
  HRESULT code;
  UINT index; // in call order
};

// GetIDsOfNames over a name table, names compared ignoring ASCII case.
HRESULT dispatchIdsOfNames(std::span<const DispatchName> table, LPOLESTR *names, UINT count,
                           DISPID *ids);
// Runs a member and turns what it raises into Invoke's answer: a COM error or a dispatch
// exception fills the exception record and gives DISP_E_EXCEPTION.
HRESULT
invokeDispatchMember(const std::function<void(const DispatchArguments &, Variant &)> &member,
                     DISPPARAMS *params, VARIANT *result, EXCEPINFO *exception,
                     UINT *argumentError);

template <class... Interfaces> class DispatchObject : public ComObject<Interfaces...> {
public:
  HRESULT GetTypeInfoCount(UINT *count) override {
    if (count == nullptr) {
      return E_INVALIDARG;
    }
    *count = typeInfo() ? 1 : 0;
    return S_OK;
  }
  // E_NOTIMPL for an object whose interface has no type information.
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo **info) override {
    if (info == nullptr) {
      return E_POINTER;
    }
    *info = nullptr;
    ComPtr<ITypeInfo> type = typeInfo();
    if (!type) {
      return E_NOTIMPL;
    }
    if (index != 0) {
      return DISP_E_BADINDEX;
    }
    *info = type.detach();
    return S_OK;
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR *names, UINT count, LCID, DISPID *ids) override {
    if (riid != IID_NULL) {
      return DISP_E_UNKNOWNINTERFACE;
    }
    return dispatchIdsOfNames(dispatchNames(), names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS *params, VARIANT *result,
                 EXCEPINFO *exception, UINT *argumentError) override {
    if (riid != IID_NULL) {
      return DISP_E_UNKNOWNINTERFACE;
    }
    return invokeDispatchMember([&](const DispatchArguments &arguments,
                                    Variant &value) { invokeMember(id, flags, arguments, value); },
                                params, result, exception, argumentError);
  }

protected:
  // The type information of the object's interface, from its type library; none by default.
  virtual ComPtr<ITypeInfo> typeInfo() { return nullptr; }
  virtual std::span<const DispatchName> dispatchNames() const = 0;
  // Runs the member; raises the COM error (DISP_E_MEMBERNOTFOUND for an id it does not know),
  // the dispatch exception or DispatchArgumentError.
  virtual void invokeMember(DISPID id, WORD flags, const DispatchArguments &arguments,
                            Variant &result) = 0;
};

} // namespace host::com
