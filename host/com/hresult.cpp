/*
 * Gives a readable English text for an HRESULT. It compares the whole code with a fixed table and,
 * when no row matches, prints the number itself, so the answer is never empty.
 */
#include "host/com/hresult.h"

#include <cstdio>

namespace host::com {

// Returns a std::string, so the caller gets its own copy and not a pointer into the local buffer
// used for unknown codes.
std::string hresultText(HRESULT code) {
  // The text points to a string literal, so a row owns nothing and the table can be built at
  // compile time.
  struct Entry {
    HRESULT code;
    const char *text;
  };
  // Rows may stand in any order as long as their codes differ; where two are equal the upper one
  // answers. E_INVALIDARG and Win32 code 87 (0x57) are both 0x80070057 and carry the same text.
  static constexpr Entry entries[] = {
      {S_OK, "The operation completed successfully."},
      {S_FALSE, "The operation completed with a false result."},
      {E_UNEXPECTED, "Catastrophic failure"},
      {E_NOTIMPL, "Not implemented"},
      {E_NOINTERFACE, "No such interface supported"},
      {E_POINTER, "Invalid pointer"},
      {E_ABORT, "Operation aborted"},
      {E_FAIL, "Unspecified error"},
      {E_PENDING, "The data necessary to complete this operation is not yet available."},
      {E_ACCESSDENIED, "Access is denied."},
      {E_HANDLE, "The handle is invalid."},
      {E_OUTOFMEMORY, "Not enough memory is available to complete this operation."},
      {E_INVALIDARG, "The parameter is incorrect."},
      {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
      {DISP_E_MEMBERNOTFOUND, "Member not found."},
      {DISP_E_PARAMNOTFOUND, "Parameter not found."},
      {DISP_E_TYPEMISMATCH, "Type mismatch."},
      {DISP_E_UNKNOWNNAME, "Unknown name."},
      {DISP_E_NONAMEDARGS, "No named arguments."},
      {DISP_E_BADVARTYPE, "Bad variable type."},
      {DISP_E_EXCEPTION, "Exception occurred."},
      {DISP_E_OVERFLOW, "Out of present range."},
      {DISP_E_BADINDEX, "Invalid index."},
      {DISP_E_ARRAYISLOCKED, "Memory is locked."},
      {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
      {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional."},
      {DISP_E_DIVBYZERO, "Division by zero."},
      {CLASS_E_NOAGGREGATION, "Class does not support aggregation."},
      {CLASS_E_CLASSNOTAVAILABLE, "The class factory cannot supply the requested class."},
      {REGDB_E_CLASSNOTREG, "Class not registered."},
      {CONNECT_E_NOCONNECTION, "No connection for this cookie."},
      {CONNECT_E_ADVISELIMIT, "The connection limit has been reached."},
      {CONNECT_E_CANNOTCONNECT, "The sink does not support the event interface."},
      {MK_E_UNAVAILABLE, "Operation unavailable."},
      {CO_E_CLASSSTRING, "Invalid class string."},
      {CO_E_DLLNOTFOUND, "The server library could not be found."},
      {CO_E_ERRORINDLL, "The server library is not valid."},
      {CO_E_OBJNOTREG, "Object is not registered."},
      // The registry's failures, as a registration returns them.
      {HRESULT_FROM_WIN32(2), "The system cannot find the file specified."},
      {HRESULT_FROM_WIN32(87), "The parameter is incorrect."},
      {HRESULT_FROM_WIN32(1013), "The configuration registry key could not be written."},
      {HRESULT_FROM_WIN32(1018), "Illegal operation attempted on a registry key that has been "
                                 "marked for deletion."},
  };
  // The comparison covers severity and facility as well as the low word: Win32 code 2 matches only
  // as 0x80070002, not as a bare 2.
  for (const Entry &entry : entries) {
    if (entry.code == code) {
      return entry.text;
    }
  }
  // The longest result is 16 characters of prefix, 8 digits and the terminator, 25 in all.
  char text[40];
  // The cast gives %X the unsigned value it expects, so a negative code prints as its bit pattern,
  // and small codes are padded: 5 reads 0x00000005.
  std::snprintf(text, sizeof text, "Unknown error 0x%08X", static_cast<unsigned>(code));
  return text;
}

} // namespace host::com
