// What answers a box still open when the studio ends (its page closed by a signal or by Exit):
// nobody is left to choose, so the box gets the answer that does least, never its default
// button, which may be the one that saves or replaces a file.
#pragma once

#include "host/ui/user.h"

#include <optional>

namespace host::studio {

// For a message box, its Cancel, else its No, else its default button; nothing for any other
// prompt (a dialog, a picker or a menu is cancelled as it ends).
[[nodiscard]] std::optional<host::ui::UserAction> answerOnEnding(const host::ui::Prompt &prompt);

} // namespace host::studio
