/*
 * Tests a text against a suffix pattern and joins a script with its quoted arguments.
 */
#include "kivo/domain/ext/constructor_script.h"

#include "kivo/foundation/platform/shell_quote.h"

bool criteriaAdmits(const KivoString &criteria, const KivoString &text) {
  std::string_view pattern = criteria.str();
  // Only one star is taken off: "*.c" admits "main.c", while "**.c" needs a text that ends in
  // "*.c".
  if (pattern.starts_with('*'))
    pattern.remove_prefix(1);
  return text.str().ends_with(pattern);
}

KivoString constructorScriptCommand(const KivoString &scriptName,
                                    const std::vector<KivoString> &values) {
  KivoString command = scriptName;
  for (const KivoString &value : values) {
    command += ' ';
    command += quoteShellArgument(value);
  }
  return command;
}
