// The class library's dispatch exception: what a failed late-bound call through the dispatch
// driver raises, with the object's 16-bit error code instead of an HRESULT.
#pragma once

#include "host/com/com_types.h"

#include <exception>
#include <string>

namespace host::com {

class DispatchException : public std::exception {
public:
  DispatchException(std::u16string description, WORD code, SCODE error = 0,
                    std::u16string source = {}, std::u16string helpFile = {},
                    DWORD helpContext = 0);

  // The object's own 16-bit code; 0 when the failure is told by scError alone.
  WORD wCode() const { return code_; }
  SCODE scError() const { return error_; }
  const std::u16string &description() const { return description_; }
  const std::u16string &source() const { return source_; }
  const std::u16string &helpFile() const { return helpFile_; }
  DWORD helpContext() const { return helpContext_; }
  const char *what() const noexcept override { return what_.c_str(); }

private:
  std::u16string description_;
  WORD code_;
  SCODE error_;
  std::u16string source_;
  std::u16string helpFile_;
  DWORD helpContext_;
  std::string what_;
};

} // namespace host::com
