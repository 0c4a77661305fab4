/*
 * Holds the non-template helpers of the server objects: the live object count, raising errors, and
 * text conversion between COM and UTF-8.
 */
#include "host/talq/server_object.h"

namespace host::talq {

std::atomic<long> &liveObjects() {
  static std::atomic<long> count{0};
  return count;
}

void failWith(HRESULT code, std::string_view description) {
  throw ComError(code, IID_NULL, utf16FromUtf8(description));
}

void putText(BSTR *out, std::string_view utf8) { slot(out) = Bstr::fromUtf8(utf8).detach(); }

std::string textOf(BSTR text) { return utf8FromUtf16(bstrView(text)); }

std::string variantText(const VARIANT &value) {
  switch (value.vt) {
  case VT_EMPTY:
  case VT_NULL:
    return {};
  // Handled apart from the general conversion because VARIANT_TRUE is stored as -1, while the text
  // must be "1".
  case VT_BOOL:
    return value.boolVal != VARIANT_FALSE ? "1" : "0";
  case VT_BSTR:
    return textOf(value.bstrVal);
  default:
    return textOf(Variant(value).as(VT_BSTR).bstrVal);
  }
}

} // namespace host::talq
