// The maker's version-information component as its clients see it: a class registered as
// "Corvane.VersionInfo" with one method, which answers the version text of an installed product
// of the maker, or "<Unknown>" for a product it does not know.
#pragma once

#include "host/com/dispatch.h"

namespace host::components {

using namespace host::com;

inline constexpr char kVersionInfoProgId[] = "Corvane.VersionInfo";
inline constexpr CLSID CLSID_VersionInfo = makeGuid("{8E3B6C21-5F4A-4D97-A1C2-7B9E0D3F6A58}");
inline constexpr char kUnknownVersion[] = "<Unknown>";

struct IVersionInfo : IDispatch {
  static constexpr IID iid = makeGuid("{2C7A9D4E-1B3F-4A68-9E5D-0F8C6B2A4E71}");
  // The product word ("kivo") in; its version text out, a new BSTR the caller frees.
  virtual HRESULT GetVersion(BSTR product, BSTR *version) = 0;
};

} // namespace host::components
