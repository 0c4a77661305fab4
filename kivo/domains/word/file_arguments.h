// How the Word domain's objects write a file argument relative to the current document's folder
// and read it back: the current document itself is "*".
#pragma once

#include "kivo/domain/kivo_attribute_value.h"

// The argument with its text made relative (flag set) or absolute again, attribute and type kept.
[[nodiscard]] KivoAttributeValue adjustedFileArgument(const KivoAttributeValue &argument,
                                                      int relative);
