// IDispatch: late-bound calls by name and dispatch id, the road scripting clients and event
// sources use, with the argument block and the exception record of a call.
#pragma once

#include "host/com/unknown.h"
#include "host/com/variant.h"

namespace host::com {

// The description of an object's interface, from its type library (type_library.h).
struct ITypeInfo;

// Arguments in reverse order: rgvarg[0] is the last argument. Named arguments come first.
struct DISPPARAMS {
  VARIANTARG *rgvarg;
  DISPID *rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode; // a 16-bit error code of the object; 0 when scode says it
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void *pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO *);
  SCODE scode;
};

inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr DISPID DISPID_NEWENUM = -4;

struct IDispatch : IUnknown {
  static constexpr IID iid = makeGuid("{00020400-0000-0000-C000-000000000046}");
  virtual HRESULT GetTypeInfoCount(UINT *count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo **info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR *names, UINT count, LCID lcid,
                                DISPID *ids) = 0;
  virtual HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS *params,
                         VARIANT *result, EXCEPINFO *exception, UINT *argumentError) = 0;
};

inline constexpr IID IID_IDispatch = IDispatch::iid;

// Frees the texts of an exception record and zeroes it.
void clearExcepInfo(EXCEPINFO &exception);

} // namespace host::com
