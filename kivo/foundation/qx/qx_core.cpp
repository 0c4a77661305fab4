/*
 * Stores the message table and builds, prints and aborts on an exception whose three texts are
 * copied into its own arrays.
 */
#include "kivo/foundation/qx/qx_core.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The order must match QX_ErrorNumber: QX_OutOfRange, 5, picks "index is out of range".
const char *const QX_ErrorMessage[16] = {
    "objects are members of different structures",
    "object already exists",
    "object is empty",
    "object is full",
    "illegal pattern",
    "index is out of range",
    "string does not denote a valid number",
    "object does not exist",
    "object is not empty",
    "object is not at root of structure",
    "object is null",
    "free storage exhausted",
    "object is referenced and cannot be destroyed",
    "possible race condition",
    "object is too large",
    "object is too small",
};

namespace {

// A null text is stored as an empty one.
void copyText(char (&to)[QX_Exception::TextSize], const char *from) {
  std::snprintf(to, sizeof to, "%s", from ? from : "");
}

} // namespace

QX_Exception::QX_Exception(const char *name, const char *who, const char *what) {
  copyText(this->name, name);
  copyText(this->who, who);
  copyText(this->what, what);
}

void QX_Exception::Report() const {
  std::fprintf(stderr, "%s (who: %s, what: %s)", name, who, what);
  // Flushed because abort need not write out buffered streams.
  std::fflush(stderr);
}

void QX_Exception::Abort() const {
  std::fputs("EXCEPTION: ", stderr);
  Report();
  std::abort();
}
