/*
 * Calls members of a dispatch object by id and turns failures into DispatchException. InvokeHelper
 * and SetProperty both go through invoke, which builds the argument block, calls the object and
 * converts the result to the wanted type. The driver holds one pointer and a flag telling whether
 * it owns the reference; attaching, detaching and releasing change the two together.
 */
#include "host/com/dispatch_driver.h"

#include "host/com/dispatch_exception.h"

#include <algorithm>
#include <string>
#include <vector>

namespace host::com {
namespace {

// For DISP_E_EXCEPTION the texts come from the object's record, and scode is passed on only when
// wCode is 0. Other failures get the text of their HRESULT. Either way the record is cleared
// before the throw, after its texts have been copied.
[[noreturn]] void raiseFailure(HRESULT result, EXCEPINFO &exception) {
  if (result == DISP_E_EXCEPTION) {
    if (exception.pfnDeferredFillIn != nullptr) {
      exception.pfnDeferredFillIn(&exception);
    }
    DispatchException error(
        std::u16string(bstrView(exception.bstrDescription)), exception.wCode,
        exception.wCode == 0 ? exception.scode : 0, std::u16string(bstrView(exception.bstrSource)),
        std::u16string(bstrView(exception.bstrHelpFile)), exception.dwHelpContext);
    clearExcepInfo(exception);
    throw error;
  }
  clearExcepInfo(exception);
  throw DispatchException(utf16FromUtf8(hresultText(result)), 0, result);
}

Variant invoke(IDispatch *object, DISPID id, WORD flags, VARTYPE resultType,
               std::vector<VARIANT> &reversed, bool put) {
  if (object == nullptr) {
    throw DispatchException(utf16FromUtf8(hresultText(E_POINTER)), 0, E_POINTER);
  }
  // A property put passes its new value as an argument named DISPID_PROPERTYPUT. params points at
  // putId, which must therefore live until Invoke returns.
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), put ? &putId : nullptr,
                    static_cast<UINT>(reversed.size()), put ? 1u : 0u};
  Variant result;
  EXCEPINFO exception{};
  UINT argumentError = 0;
  HRESULT hr =
      object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                     resultType == VT_EMPTY ? nullptr : result.put(), &exception, &argumentError);
  if (FAILED(hr)) {
    raiseFailure(hr, exception);
  }
  // VT_VARIANT accepts the result as it came. Otherwise a differing type is converted in place,
  // such as VT_I2 to a wanted VT_I4.
  if (resultType != VT_EMPTY && resultType != VT_VARIANT && result.vt != resultType) {
    HRESULT converted = VariantChangeType(&result, &result, 0, resultType);
    if (FAILED(converted)) {
      throw DispatchException(utf16FromUtf8(hresultText(converted)), 0, converted);
    }
  }
  return result;
}

} // namespace

void DispatchDriver::AttachDispatch(IDispatch *object, bool autoRelease) {
  // The old object is let go while autoRelease_ still tells whether its reference is owned.
  ReleaseDispatch();
  object_ = object;
  autoRelease_ = autoRelease;
}

IDispatch *DispatchDriver::DetachDispatch() {
  IDispatch *object = object_;
  object_ = nullptr;
  autoRelease_ = false;
  return object;
}

void DispatchDriver::ReleaseDispatch() {
  if (object_ != nullptr && autoRelease_) {
    object_->Release();
  }
  object_ = nullptr;
  autoRelease_ = false;
}

DISPID DispatchDriver::idOfName(std::u16string_view name) const {
  // An empty driver answers DISPID_UNKNOWN here, whereas InvokeHelper raises E_POINTER for it.
  if (object_ == nullptr) {
    return DISPID_UNKNOWN;
  }
  std::u16string text(name);
  LPOLESTR names[] = {text.data()};
  DISPID id = DISPID_UNKNOWN;
  object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  return id;
}

Variant DispatchDriver::InvokeHelper(DISPID id, WORD flags, VARTYPE resultType,
                                     std::initializer_list<Variant> arguments) {
  // The arguments are only read by the callee; they stay owned by the caller's Variants.
  std::vector<VARIANT> reversed(arguments.begin(), arguments.end());
  std::reverse(reversed.begin(), reversed.end());
  return invoke(object_, id, flags, resultType, reversed, false);
}

void DispatchDriver::SetProperty(DISPID id, const Variant &value) {
  std::vector<VARIANT> arguments{value};
  // VT_EMPTY makes invoke pass no result slot, as a put has no result.
  invoke(object_, id, DISPATCH_PROPERTYPUT, VT_EMPTY, arguments, true);
}

} // namespace host::com
