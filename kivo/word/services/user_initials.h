// Word's user initials: the user's own are kept at start-up, marker comments are inserted under a
// command keyword in their place, and the user's come back when the outermost edit bracket
// closes.
#pragma once

#include "kivo/foundation/kivo_status.h"

// Keeps Application.UserInitials as the user's own.
void saveUserInitials();
// Writes the user's own initials back to Word.
void restoreUserInitials(KivoStatus &status);
// Sets Word's user initials; the status becomes code 63 with the WordAPI error text when the
// last WordAPI command failed.
void setUserInitials(KivoStatus &status, const KivoString &text);
// The initials kept by saveUserInitials.
[[nodiscard]] KivoString savedUserInitials();
