// Whether the active document belongs to the system: attached to (or run beside) one of its
// templates, or a report the generator produced. The command editors, the Section Wizard and
// the generator ask before they work on a document.
#pragma once

#include "kivo/foundation/kivo_string.h"

// Empty when Word reports an error.
[[nodiscard]] KivoString attachedTemplateName();
// "kivo.dot" attached or loaded as an add-in, or a companion template.
[[nodiscard]] bool usesKivoTemplate();
// "zudera.dot" or "plexdeck.dot", attached or loaded as an add-in.
[[nodiscard]] bool usesCompanionTemplate();
// A document of the system's templates that carries the report property, or whose window
// caption's name part (up to its first '.') ends with the report suffix.
[[nodiscard]] bool isGeneratedReport();
