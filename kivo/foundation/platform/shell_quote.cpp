/*
 * Wraps a value in single quotes for the shell: it's becomes 'it'\''s', and empty becomes ''.
 */
#include "kivo/foundation/platform/shell_quote.h"

KivoString quoteShellArgument(const KivoString &value) {
  std::string quoted = "'";
  for (char character : value.str()) {
    if (character == '\'')
      quoted += "'\\''";
    else
      quoted += character;
  }
  quoted += '\'';
  return KivoString(std::move(quoted));
}
