#include "kivo/command/stored_form.h"

bool fail(KivoStatus &status, int code, const char *tag) {
  status = KivoStatus(code, KivoString(tag));
  return false;
}
