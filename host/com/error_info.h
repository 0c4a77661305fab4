// Error objects: a failing member describes its failure (interface id, source, description)
// in the calling thread's error info, and the caller's COM error picks it up.
#pragma once

#include "host/com/bstr.h"
#include "host/com/com_error.h"
#include "host/com/unknown.h"

#include <new>
#include <string_view>
#include <type_traits>

namespace host::com {

struct IErrorInfo : IUnknown {
  static constexpr IID iid = makeGuid("{1CF2B120-547D-101B-8E65-08002B2BD119}");
  virtual HRESULT GetGUID(GUID *guid) = 0;
  virtual HRESULT GetSource(BSTR *source) = 0;
  virtual HRESULT GetDescription(BSTR *description) = 0;
  virtual HRESULT GetHelpFile(BSTR *helpFile) = 0;
  virtual HRESULT GetHelpContext(DWORD *helpContext) = 0;
};

struct ICreateErrorInfo : IUnknown {
  static constexpr IID iid = makeGuid("{22F03340-547D-101B-8E65-08002B2BD119}");
  virtual HRESULT SetGUID(REFGUID guid) = 0;
  virtual HRESULT SetSource(LPOLESTR source) = 0;
  virtual HRESULT SetDescription(LPOLESTR description) = 0;
  virtual HRESULT SetHelpFile(LPOLESTR helpFile) = 0;
  virtual HRESULT SetHelpContext(DWORD helpContext) = 0;
};

// An object answers S_OK for the interfaces whose failures leave error info behind.
struct ISupportErrorInfo : IUnknown {
  static constexpr IID iid = makeGuid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;
};

inline constexpr IID IID_IErrorInfo = IErrorInfo::iid;
inline constexpr IID IID_ICreateErrorInfo = ICreateErrorInfo::iid;
inline constexpr IID IID_ISupportErrorInfo = ISupportErrorInfo::iid;

// A new, empty error object (it answers IErrorInfo too).
HRESULT CreateErrorInfo(ICreateErrorInfo **created);
// Replaces the thread's error info; null clears it. The reserved word must be 0.
HRESULT SetErrorInfo(DWORD reserved, IErrorInfo *info);
// Hands over the thread's error info and clears it; S_FALSE and null when there is none.
HRESULT GetErrorInfo(DWORD reserved, IErrorInfo **info);

// For implementers of failing members: sets the thread's error info for the interface with the
// description, and answers the code to return (E_OUTOFMEMORY when the error info cannot be
// made).
HRESULT reportError(REFIID iid, std::u16string_view description, HRESULT code,
                    std::u16string_view source = {}) noexcept;

// Runs the body of an interface method and answers its HRESULT: no exception may leave a COM
// call, so a raised COM error becomes the method's code with its description left in error info
// for the interface iid. A body returning an HRESULT answers it; one returning nothing answers
// S_OK.
template <class Body> HRESULT guardMember(REFIID iid, Body &&body) noexcept {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
      body();
      return S_OK;
    } else {
      return body();
    }
  } catch (const ComError &error) {
    return reportError(iid, error.Description(), error.Error(), error.Source());
  } catch (const std::bad_alloc &) {
    SetErrorInfo(0, nullptr);
    return E_OUTOFMEMORY;
  } catch (const std::exception &error) {
    return reportError(iid, utf16FromUtf8(error.what()), E_FAIL);
  } catch (...) {
    return reportError(iid, {}, E_UNEXPECTED);
  }
}

} // namespace host::com
