// Command names are stored inside the comments' stored forms, where a blank ends the name and
// ':', '.', '=', '|' and ',' separate fields. A name holding one of them would corrupt the stored
// form, so every name an editor or wizard accepts or proposes goes through this rule.
#pragma once

#include <string>
#include <string_view>

// True when the name holds a blank or a separator; the editors refuse such a name with their
// blank-name message.
[[nodiscard]] bool holdsRefusedNameCharacter(std::string_view name);

// A name proposed from a label (a class or attribute alias): blanks and separators become "_".
[[nodiscard]] std::string proposedCommandName(std::string_view label);
