/*
 * Turns C++ failures into COM errors and converts the strings and VARIANT arguments that object
 * model members take and return. Members run under runMember, which hands whatever they throw to
 * raiseAsWordError; failures of the model, the editing engine or a file leave it as a ComError
 * through failUtf8 and fail. The optional readers share one test, given, for an omitted argument.
 */
#include "host/word/automation/word_object.h"

#include "host/word/docx/docx_error.h"
#include "host/word/editing/editing_error.h"
#include "host/word/model/document.h"

namespace host::word::automation {

void fail(HRESULT code, std::u16string_view description) {
  throw ComError(code, IID_NULL, std::u16string(description), u"Kivo Word");
}

void failUtf8(HRESULT code, std::string_view description) {
  fail(code, utf16FromUtf8(description));
}

void raiseAsWordError() {
  // The bare throw needs an exception being handled; outside a handler it ends the process. Types
  // not caught below pass through unchanged.
  try {
    throw;
  } catch (const ModelError &error) {
    failUtf8(error.code == ModelErrorCode::NotFound ? kObjectDeleted : kCommandFailed,
             error.what());
  } catch (const EditingError &error) {
    failUtf8(error.code == EditingErrorCode::BadArgument ? kBadParameter : kCommandFailed,
             error.what());
  } catch (const docx::DocxError &error) {
    failUtf8(kFileError, error.what());
  }
}

void putText(BSTR *out, std::u16string_view text) {
  BSTR &target = slot(out);
  // The length is passed along, so a null character inside the text does not cut it short.
  target = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (target == nullptr) {
    raiseComError(E_OUTOFMEMORY);
  }
}

static const VARIANT *given(const VARIANT *value) {
  if (value == nullptr || isMissingArgument(*value) || value->vt == VT_EMPTY) {
    return nullptr;
  }
  return value;
}

std::optional<LONG> optionalLong(const VARIANT *value) {
  if (given(value) == nullptr) {
    return std::nullopt;
  }
  return Variant(*value).as(VT_I4).lVal;
}

std::optional<bool> optionalBool(const VARIANT *value) {
  if (given(value) == nullptr) {
    return std::nullopt;
  }
  return Variant(*value).as(VT_BOOL).boolVal != VARIANT_FALSE;
}

std::optional<std::u16string> optionalText(const VARIANT *value) {
  if (given(value) == nullptr) {
    return std::nullopt;
  }
  return std::u16string(bstrView(Variant(*value).as(VT_BSTR).bstrVal));
}

// Only an omitted argument gives the fallback; an explicit 0 stays 0.
LONG longOr(const VARIANT *value, LONG fallback) { return optionalLong(value).value_or(fallback); }

std::u16string textOf(BSTR text) { return std::u16string(bstrView(text)); }

} // namespace host::word::automation
