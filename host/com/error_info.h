// Error objects: a failing member describes its failure (interface id, source, description)
// in the calling thread's error info, and the caller's COM error picks it up.
#pragma once

#include "host/com/bstr.h"
#include "host/com/unknown.h"

#include <string_view>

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
// description, and answers the code to return.
HRESULT reportError(REFIID iid, std::u16string_view description, HRESULT code,
                    std::u16string_view source = {});

} // namespace host::com
