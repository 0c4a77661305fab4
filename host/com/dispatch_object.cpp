/*
 * Turns raw IDispatch calls into calls on a C++ member and turns the outcome back into COM terms.
 * invokeDispatchMember wraps the caller's DISPPARAMS in a DispatchArguments and runs the member
 * with it. It then hands over the result, or translates what was raised into an HRESULT with an
 * exception record or argument position. dispatchIdsOfNames is the separate lookup step that gives
 * callers the ids to invoke. DispatchArguments keeps a reference and a pointer into the caller's
 * parameters, so it must not outlive the call.
 */
#include "host/com/dispatch_object.h"

#include "host/com/dispatch_exception.h"

#include <new>

namespace host::com {
namespace {

// The view a is counted while b ends at a zero, so b is tested for its end before each comparison.
// The last test rejects a longer b: "Item" against "Items" matches four characters and then finds
// 's' instead of the end.
bool sameNameIgnoringCase(std::u16string_view a, LPCOLESTR b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == 0) {
      return false;
    }
    char16_t x = a[i] >= 'a' && a[i] <= 'z' ? a[i] - 32 : a[i];
    char16_t y = b[i] >= 'a' && b[i] <= 'z' ? b[i] - 32 : b[i];
    if (x != y) {
      return false;
    }
  }
  return b[i] == 0;
}

// Empty text becomes a null BSTR, which COM reads as an empty string.
BSTR allocCopy(std::u16string_view text) {
  return text.empty() ? nullptr : SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Answers DISP_E_EXCEPTION even when the caller passed no record to fill. The strings placed in
// the record belong to the caller from then on.
HRESULT fillException(EXCEPINFO *exception, WORD code, SCODE error, std::u16string_view description,
                      std::u16string_view source, std::u16string_view helpFile, DWORD helpContext) {
  if (exception == nullptr) {
    return DISP_E_EXCEPTION;
  }
  *exception = EXCEPINFO{};
  exception->wCode = code;
  // Only one of wCode and scode may carry the error, so a nonzero code leaves scode at 0.
  exception->scode = code == 0 ? error : 0;
  exception->bstrDescription = allocCopy(description);
  exception->bstrSource = allocCopy(source);
  exception->bstrHelpFile = allocCopy(helpFile);
  exception->dwHelpContext = helpContext;
  return DISP_E_EXCEPTION;
}

} // namespace

// Needs cNamedArgs to be at most cArgs, or the unsigned subtraction wraps; invokeDispatchMember
// checks this first. With cArgs 3 and one named argument, count_ is 2.
DispatchArguments::DispatchArguments(const DISPPARAMS &params)
    : params_(params), count_(params.cArgs - params.cNamedArgs) {
  // Named arguments fill the front of rgvarg, in step with their ids, so one index serves both
  // arrays.
  for (UINT i = 0; i < params.cNamedArgs && i < params.cArgs; ++i) {
    if (params.rgdispidNamedArgs != nullptr && params.rgdispidNamedArgs[i] == DISPID_PROPERTYPUT) {
      putValue_ = &params.rgvarg[i];
    }
  }
}

const VARIANT &DispatchArguments::at(UINT index) const {
  if (index >= count_) {
    throw DispatchArgumentError{DISP_E_PARAMNOTOPTIONAL, index};
  }
  // With cArgs 3 and one named argument, index 0 reads rgvarg[2] and index 1 reads rgvarg[1];
  // rgvarg[0] is the named one and stays out of reach.
  const VARIANT &argument = params_.rgvarg[params_.cArgs - 1 - index];
  if (argument.vt == (VT_BYREF | VT_VARIANT) && argument.pvarVal != nullptr) {
    return *argument.pvarVal;
  }
  return argument;
}

bool DispatchArguments::isMissing(UINT index) const {
  // The range test must come first, because at() throws for an index past the end.
  return index >= count_ || isMissingArgument(at(index));
}

Variant DispatchArguments::value(UINT index, VARTYPE vt) const {
  if (isMissing(index)) {
    throw DispatchArgumentError{DISP_E_PARAMNOTOPTIONAL, index};
  }
  Variant converted;
  // Converts into a fresh Variant, so the caller's argument keeps its type and value.
  HRESULT result = VariantChangeType(&converted, &at(index), 0, vt);
  if (FAILED(result)) {
    throw DispatchArgumentError{result, index};
  }
  return converted;
}

const VARIANT &DispatchArguments::propertyValue() const {
  if (putValue_ == nullptr) {
    throw DispatchArgumentError{DISP_E_PARAMNOTOPTIONAL, 0};
  }
  return putValue_->vt == (VT_BYREF | VT_VARIANT) && putValue_->pvarVal != nullptr
             ? *putValue_->pvarVal
             : *putValue_;
}

HRESULT dispatchIdsOfNames(std::span<const DispatchName> table, LPOLESTR *names, UINT count,
                           DISPID *ids) {
  if (names == nullptr || ids == nullptr) {
    return E_INVALIDARG;
  }
  HRESULT result = S_OK;
  // Presetting the whole array leaves a defined id in every slot that the lookup does not resolve.
  for (UINT i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
  }
  // Only the member name is looked up; names of arguments are not supported.
  if (count > 0) {
    for (const DispatchName &entry : table) {
      if (names[0] != nullptr && sameNameIgnoringCase(entry.name, names[0])) {
        ids[0] = entry.id;
        break;
      }
    }
    // More than one name is an error even if the first was found: for "Item" with an argument
    // name, ids[0] holds the member's id and ids[1] stays DISPID_UNKNOWN.
    if (ids[0] == DISPID_UNKNOWN || count > 1) {
      result = DISP_E_UNKNOWNNAME;
    }
  }
  return result;
}

HRESULT
invokeDispatchMember(const std::function<void(const DispatchArguments &, Variant &)> &member,
                     DISPPARAMS *params, VARIANT *result, EXCEPINFO *exception,
                     UINT *argumentError) {
  // Stands in for null params as a call without arguments; it is declared out here because
  // DispatchArguments refers to it.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  const DISPPARAMS &given = params != nullptr ? *params : none;
  if (given.cNamedArgs > given.cArgs) {
    return E_INVALIDARG;
  }
  try {
    DispatchArguments arguments(given);
    Variant value;
    member(arguments, value);
    if (result != nullptr) {
      // The old content is released before it is overwritten, so the caller must pass an
      // initialised VARIANT. After a failure it is left untouched.
      VariantClear(result);
      *result = value.detach();
    }
    return S_OK;
  } catch (const DispatchArgumentError &error) {
    if (argumentError != nullptr) {
      *argumentError = given.cArgs - 1 - error.index;
    }
    return error.code;
  } catch (const ComError &error) {
    // An unknown id goes back as the plain code, which callers can test for; with a description it
    // is reported as an exception like other COM errors.
    if (error.Error() == DISP_E_MEMBERNOTFOUND && error.Description().empty()) {
      return DISP_E_MEMBERNOTFOUND;
    }
    std::u16string description =
        error.Description().empty() ? utf16FromUtf8(error.ErrorMessage()) : error.Description();
    return fillException(exception, 0, error.Error(), description, error.Source(), error.HelpFile(),
                         error.HelpContext());
  } catch (const DispatchException &error) {
    return fillException(exception, error.wCode(), error.scError(), error.description(),
                         error.source(), error.helpFile(), error.helpContext());
  } catch (const std::bad_alloc &) {
    return E_OUTOFMEMORY;
  } catch (const std::exception &error) {
    return fillException(exception, 0, E_FAIL, utf16FromUtf8(error.what()), {}, {}, 0);
  }
}

} // namespace host::com
