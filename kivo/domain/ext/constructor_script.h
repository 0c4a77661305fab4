// What a class made by an extension-file class block does around each new object: the
// criteria its constructor arguments must meet, and the command line of its constructor script.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <vector>

// The criteria without its leading "*" must end the text exactly, letter case included; an
// empty criteria, or "*" alone, admits every text.
[[nodiscard]] bool criteriaAdmits(const KivoString &criteria, const KivoString &text);

// The configured script, then each value as one quoted argument: values are data, and no value
// can change what the command does.
[[nodiscard]] KivoString constructorScriptCommand(const KivoString &scriptName,
                                                  const std::vector<KivoString> &values);
