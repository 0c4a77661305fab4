// The COM error: the exception that a failed call on a COM interface raises, carrying the
// HRESULT, the id of the interface called and the description its object left in error info.
#pragma once

#include "host/com/guid.h"
#include "host/com/hresult.h"

#include <exception>
#include <string>

namespace host::com {

struct IUnknown;

class ComError : public std::exception {
public:
  explicit ComError(HRESULT code, REFIID iid = IID_NULL, std::u16string description = {},
                    std::u16string source = {}, std::u16string helpFile = {},
                    DWORD helpContext = 0);

  HRESULT Error() const { return code_; }
  const IID &InterfaceId() const { return iid_; }
  // The object's own description; empty when it gave none.
  const std::u16string &Description() const { return description_; }
  const std::u16string &Source() const { return source_; }
  const std::u16string &HelpFile() const { return helpFile_; }
  DWORD HelpContext() const { return helpContext_; }
  // The text of the code itself ("Invalid pointer" for E_POINTER).
  std::string ErrorMessage() const { return hresultText(code_); }
  // The description as UTF-8 when there is one, else the text of the code.
  const char *what() const noexcept override { return what_.c_str(); }

private:
  HRESULT code_;
  IID iid_;
  std::u16string description_;
  std::u16string source_;
  std::u16string helpFile_;
  DWORD helpContext_;
  std::string what_;
};

// Raises the COM error for a code alone (a missing object, a text that cannot be allocated).
[[noreturn]] void raiseComError(HRESULT code);
// Raises the COM error for a failed call of the interface iid on the object: when the object
// supports error info for that interface, the thread's error info supplies the description.
[[noreturn]] void raiseComError(HRESULT code, IUnknown *object, REFIID iid);

// Raises the COM error when the code is a failure; answers it otherwise.
inline HRESULT checkResult(HRESULT code, IUnknown *object, REFIID iid) {
  if (FAILED(code)) {
    raiseComError(code, object, iid);
  }
  return code;
}
inline HRESULT checkResult(HRESULT code) {
  if (FAILED(code)) {
    raiseComError(code);
  }
  return code;
}

} // namespace host::com
