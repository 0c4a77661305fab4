// HRESULT codes: the results every COM call returns, with the values the add-in tests for.
#pragma once

#include "host/com/com_types.h"

#include <string>

namespace host::com {

// The top bit of an HRESULT marks failure, so the sign decides. S_FALSE also counts as success;
// compare with S_OK where the difference matters.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Severity goes to bit 31, the facility starts at bit 16 and the code fills the low 16 bits: (1,
// 7, 5) gives 0x80070005, which is E_ACCESSDENIED. Nothing is masked, so a code above 0xFFFF would
// run into the facility.
constexpr HRESULT MAKE_HRESULT(unsigned severity, unsigned facility, unsigned code) {
  return static_cast<HRESULT>((severity << 31) | (facility << 16) | code);
}
constexpr unsigned HRESULT_CODE(HRESULT hr) { return static_cast<unsigned>(hr) & 0xFFFF; }
// The mask drops the severity bit: 0x80020005 shifted is 0x8002, and masked it is 2,
// FACILITY_DISPATCH.
constexpr unsigned HRESULT_FACILITY(HRESULT hr) {
  return (static_cast<unsigned>(hr) >> 16) & 0x1FFF;
}

// These numbers show in the upper half of the codes below: 0x8002 is dispatch, 0x8004 is
// interface-specific and 0x8007 wraps a Win32 error.
inline constexpr unsigned FACILITY_DISPATCH = 2;
inline constexpr unsigned FACILITY_ITF = 4;
inline constexpr unsigned FACILITY_WIN32 = 7;

// A Win32 error code as the HRESULT that carries it (0 stays success).
constexpr HRESULT HRESULT_FROM_WIN32(unsigned long code) {
  // A value that is already a failing HRESULT is negative here and passes through, so converting
  // twice does no harm: 2 gives 0x80070002, and that gives itself.
  return static_cast<HRESULT>(code) <= 0
             ? static_cast<HRESULT>(code)
             : MAKE_HRESULT(1, FACILITY_WIN32, static_cast<unsigned>(code & 0xFFFF));
}

// The failure constants exceed the positive range of a signed 32-bit value, so they are written as
// unsigned bits and cast: 0x80004005 becomes -2147467259, which FAILED recognises.
constexpr HRESULT hresultOf(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;

inline constexpr HRESULT E_UNEXPECTED = hresultOf(0x8000FFFF);
inline constexpr HRESULT E_NOTIMPL = hresultOf(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = hresultOf(0x80004002);
inline constexpr HRESULT E_POINTER = hresultOf(0x80004003);
inline constexpr HRESULT E_ABORT = hresultOf(0x80004004);
inline constexpr HRESULT E_FAIL = hresultOf(0x80004005);
inline constexpr HRESULT E_PENDING = hresultOf(0x8000000A);
// From here the codes wrap Win32 errors, with the error number in the low word: 0x0E is 14 and
// 0x57 is 87.
inline constexpr HRESULT E_ACCESSDENIED = hresultOf(0x80070005);
inline constexpr HRESULT E_HANDLE = hresultOf(0x80070006);
inline constexpr HRESULT E_OUTOFMEMORY = hresultOf(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = hresultOf(0x80070057);

inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hresultOf(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresultOf(0x80020003);
// By COM convention this code also marks an omitted optional argument, passed as a VT_ERROR
// VARIANT that holds it.
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = hresultOf(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = hresultOf(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = hresultOf(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = hresultOf(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = hresultOf(0x80020008);
// Says only that the member raised an error; the real code and description are in the EXCEPINFO
// record.
inline constexpr HRESULT DISP_E_EXCEPTION = hresultOf(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = hresultOf(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = hresultOf(0x8002000B);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = hresultOf(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = hresultOf(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = hresultOf(0x8002000F);
inline constexpr HRESULT DISP_E_DIVBYZERO = hresultOf(0x80020012);

inline constexpr HRESULT CLASS_E_NOAGGREGATION = hresultOf(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresultOf(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = hresultOf(0x80040154);
// Codes of the interface facility have meaning only for the interface that returns them, so other
// interfaces may use the same number differently.
inline constexpr HRESULT CONNECT_E_NOCONNECTION = hresultOf(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = hresultOf(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = hresultOf(0x80040202);
inline constexpr HRESULT MK_E_UNAVAILABLE = hresultOf(0x800401E3);
inline constexpr HRESULT CO_E_CLASSSTRING = hresultOf(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = hresultOf(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = hresultOf(0x800401F9);
inline constexpr HRESULT CO_E_OBJNOTREG = hresultOf(0x800401FB);

// A short English text for a code, as a COM error shows it when the object gave no description;
// codes without a text read "Unknown error 0x8XXXXXXX".
std::string hresultText(HRESULT code);

} // namespace host::com
