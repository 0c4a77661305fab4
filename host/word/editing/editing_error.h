// Failures of the editing verbs. The object model turns them into the COM error Word raises
// for the member; the C API into its result code.
#pragma once

#include <stdexcept>
#include <string>

namespace host::word {

enum class EditingErrorCode {
  BadArgument,  // a negative position, an unknown unit or target kind
  NotAvailable, // the verb has nothing to act on here (no table, no comment, empty clipboard)
  NotFound,     // a go-to target that does not exist
};

class EditingError : public std::runtime_error {
public:
  EditingError(EditingErrorCode code, const std::string &what)
      : std::runtime_error(what), code(code) {}
  EditingErrorCode code;
};

} // namespace host::word
