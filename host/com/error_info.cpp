/*
 * Carries the details of a failure from the member that failed to its caller through one slot per
 * thread. reportError fills an ErrorObject and stores it with SetErrorInfo; GetErrorInfo then
 * takes it out, which empties the slot. An error nobody collected is replaced by the next one
 * stored. The same object is written through ICreateErrorInfo and read through IErrorInfo.
 */
#include "host/com/error_info.h"

#include "host/com/com_object.h"

namespace host::com {
namespace {

// Keeps its own copies of the texts, so a setter's buffer may go away after the call; each text
// getter allocates a new BSTR that the caller frees.
class ErrorObject : public ComObject<IErrorInfo, ICreateErrorInfo> {
public:
  HRESULT GetGUID(GUID *guid) override {
    if (guid == nullptr) {
      return E_INVALIDARG;
    }
    *guid = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR *text) override { return hand(source_, text); }
  HRESULT GetDescription(BSTR *text) override { return hand(description_, text); }
  HRESULT GetHelpFile(BSTR *text) override { return hand(helpFile_, text); }
  HRESULT GetHelpContext(DWORD *context) override {
    if (context == nullptr) {
      return E_INVALIDARG;
    }
    *context = helpContext_;
    return S_OK;
  }

  HRESULT SetGUID(REFGUID guid) override {
    guid_ = guid;
    return S_OK;
  }
  HRESULT SetSource(LPOLESTR text) override { return keep(source_, text); }
  HRESULT SetDescription(LPOLESTR text) override { return keep(description_, text); }
  HRESULT SetHelpFile(LPOLESTR text) override { return keep(helpFile_, text); }
  HRESULT SetHelpContext(DWORD context) override {
    helpContext_ = context;
    return S_OK;
  }

private:
  // Empty text is allocated too, so a null result is taken as lack of memory and not as "no text".
  static HRESULT hand(const std::u16string &kept, BSTR *text) {
    if (text == nullptr) {
      return E_INVALIDARG;
    }
    *text = SysAllocStringLen(kept.data(), static_cast<UINT>(kept.size()));
    return *text == nullptr ? E_OUTOFMEMORY : S_OK;
  }
  // Null clears the text; otherwise copying stops at the first zero character.
  static HRESULT keep(std::u16string &kept, LPOLESTR text) {
    kept = text == nullptr ? std::u16string() : std::u16string(text);
    return S_OK;
  }

  GUID guid_ = GUID_NULL;
  std::u16string source_;
  std::u16string description_;
  std::u16string helpFile_;
  DWORD helpContext_ = 0;
};

// Each thread keeps its own, as each Windows thread does: an error belongs to the call that
// just failed on that thread.
thread_local ComPtr<IErrorInfo> threadErrorInfo;

} // namespace

// The new object's reference passes to the caller, who must release it.
HRESULT CreateErrorInfo(ICreateErrorInfo **created) {
  if (created == nullptr) {
    return E_INVALIDARG;
  }
  *created = makeComObject<ErrorObject>().detach();
  return S_OK;
}

HRESULT SetErrorInfo(DWORD reserved, IErrorInfo *info) {
  if (reserved != 0) {
    return E_INVALIDARG;
  }
  threadErrorInfo = ComPtr<IErrorInfo>(info);
  return S_OK;
}

// The slot's reference moves to the caller, so a second call in a row answers S_FALSE. Bad
// arguments are refused before the slot is touched, and the pending error survives.
HRESULT GetErrorInfo(DWORD reserved, IErrorInfo **info) {
  if (reserved != 0 || info == nullptr) {
    return E_INVALIDARG;
  }
  *info = threadErrorInfo.detach();
  return *info == nullptr ? S_FALSE : S_OK;
}

HRESULT reportError(REFIID iid, std::u16string_view description, HRESULT code,
                    std::u16string_view source) noexcept {
  try {
    ComPtr<ErrorObject> error = makeComObject<ErrorObject>();
    // A string_view need not end in a zero, but the setters read up to one, so both texts are
    // first copied into strings.
    std::u16string descriptionText(description);
    std::u16string sourceText(source);
    error->SetGUID(iid);
    error->SetDescription(descriptionText.data());
    error->SetSource(sourceText.data());
    SetErrorInfo(0, static_cast<IErrorInfo *>(error.get()));
    return code;
  } catch (const std::bad_alloc &) {
    // Empties the slot so that the caller does not read an older error as the description of this
    // failure.
    SetErrorInfo(0, nullptr);
    return E_OUTOFMEMORY;
  }
}

} // namespace host::com
