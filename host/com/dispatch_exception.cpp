/*
 * Stores the details of a failed dispatch call and converts the description to UTF-8 at
 * construction, so what() can return a pointer into the exception itself.
 */
#include "host/com/dispatch_exception.h"

#include "host/com/bstr.h"

namespace host::com {

DispatchException::DispatchException(std::u16string description, WORD code, SCODE error,
                                     std::u16string source, std::u16string helpFile,
                                     DWORD helpContext)
    : description_(std::move(description)), code_(code), error_(error), source_(std::move(source)),
      helpFile_(std::move(helpFile)), helpContext_(helpContext),
      what_(utf8FromUtf16(description_)) {}

} // namespace host::com
