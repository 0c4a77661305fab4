/*
 * Builds a status from a COM error, using the error's general message when its description is
 * empty.
 */
#include "kivo/word/elements/word_error_status.h"

#include "kivo/foundation/com_text.h"

KivoStatus wordErrorStatus(int code, const host::com::ComError &error) {
  if (error.Description().empty()) {
    return KivoStatus(code, KivoString(error.ErrorMessage()));
  }
  return KivoStatus(code, KivoString(codePageFromUtf16(error.Description())));
}
