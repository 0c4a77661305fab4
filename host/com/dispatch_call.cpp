/*
 * Calls a member of a dispatch object by name: the name is resolved to a dispatch id, the
 * arguments are reversed and Invoke runs, with failures raised as ComError. For DISP_E_EXCEPTION
 * the error's details come from the exception record; other failures go through checkResult, which
 * looks for error info.
 */
#include "host/com/dispatch_call.h"

#include "host/com/bstr.h"
#include "host/com/com_error.h"

#include <algorithm>
#include <string>
#include <vector>

namespace host::com {

Variant dispatchPropertyGet(IDispatch *object, std::u16string_view member,
                            std::initializer_list<Variant> arguments) {
  if (object == nullptr)
    raiseComError(E_POINTER);
  // GetIDsOfNames takes a writable, null-terminated name, which a string_view does not promise.
  std::u16string name(member);
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  checkResult(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), object,
              IID_IDispatch);
  // DISPPARAMS keeps the arguments last first; they stay owned by the caller's Variants.
  std::vector<VARIANT> reversed(arguments.begin(), arguments.end());
  std::reverse(reversed.begin(), reversed.end());
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                    static_cast<UINT>(reversed.size()), 0};
  Variant result;
  EXCEPINFO exception{};
  UINT argumentError = 0;
  const HRESULT hr =
      object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET | DISPATCH_METHOD,
                     &params, result.put(), &exception, &argumentError);
  if (hr == DISP_E_EXCEPTION) {
    // An object may put off filling in its texts, so this must run before they are read.
    if (exception.pfnDeferredFillIn != nullptr)
      exception.pfnDeferredFillIn(&exception);
    // The error copies the texts before clearExcepInfo frees them.
    ComError error(exception.scode != 0 ? exception.scode : hr, IID_IDispatch,
                   std::u16string(bstrView(exception.bstrDescription)),
                   std::u16string(bstrView(exception.bstrSource)),
                   std::u16string(bstrView(exception.bstrHelpFile)), exception.dwHelpContext);
    clearExcepInfo(exception);
    throw error;
  }
  checkResult(hr, object, IID_IDispatch);
  return result;
}

} // namespace host::com
