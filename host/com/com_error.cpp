/*
 * Turns a failed HRESULT into a thrown ComError. When an object is given, it is first asked
 * through ISupportErrorInfo whether it sets error info for the interface; only then is the
 * thread's error info fetched and its texts copied into the exception. Otherwise the exception
 * carries just the code and the interface id.
 */
#include "host/com/com_error.h"

#include "host/com/error_info.h"

namespace host::com {
namespace {

// The getter hands over a BSTR that the caller must free, so the text is copied first. A failing
// getter gives an empty string.
std::u16string takeText(HRESULT (IErrorInfo::*getter)(BSTR *), IErrorInfo *info) {
  BSTR text = nullptr;
  if (FAILED((info->*getter)(&text))) {
    return {};
  }
  std::u16string copied(bstrView(text));
  SysFreeString(text);
  return copied;
}

} // namespace

ComError::ComError(HRESULT code, REFIID iid, std::u16string description, std::u16string source,
                   std::u16string helpFile, DWORD helpContext)
    : code_(code), iid_(iid), description_(std::move(description)), source_(std::move(source)),
      helpFile_(std::move(helpFile)), helpContext_(helpContext),
      what_(description_.empty() ? hresultText(code) : utf8FromUtf16(description_)) {}

void raiseComError(HRESULT code) { throw ComError(code); }

void raiseComError(HRESULT code, IUnknown *object, REFIID iid) {
  IErrorInfo *info = nullptr;
  ISupportErrorInfo *support = nullptr;
  if (object != nullptr && SUCCEEDED(object->QueryInterface(IID_ISupportErrorInfo,
                                                            reinterpret_cast<void **>(&support)))) {
    // GetErrorInfo answers S_FALSE, a success code, when the thread has no error info, so the test
    // is against S_OK.
    if (support->InterfaceSupportsErrorInfo(iid) == S_OK && GetErrorInfo(0, &info) != S_OK) {
      info = nullptr;
    }
    support->Release();
  }
  if (info == nullptr) {
    throw ComError(code, iid);
  }
  GUID guid = GUID_NULL;
  DWORD helpContext = 0;
  if (FAILED(info->GetGUID(&guid)) || guid == GUID_NULL) {
    guid = iid;
  }
  info->GetHelpContext(&helpContext);
  ComError error(code, guid, takeText(&IErrorInfo::GetDescription, info),
                 takeText(&IErrorInfo::GetSource, info), takeText(&IErrorInfo::GetHelpFile, info),
                 helpContext);
  info->Release();
  throw error;
}

} // namespace host::com
