// The repository login dialog as the facade reaches it: a service that the dialogs layer
// replaces. The headless default answers from scripted logins, one per showing, in order, and
// cancels when none is left.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <functional>
#include <vector>

inline constexpr int kLoginAccepted = 1;  // OK: the user name and password hold what was typed
inline constexpr int kLoginCancelled = 2; // Cancel

// Shows the dialog with the caption; the texts come in as typed last time and go out as typed
// now. Answers 1 (OK), 2 (Cancel) or another value when the dialog cannot be shown.
using KivoLoginPrompt =
    std::function<int(const KivoString &caption, KivoString &userName, KivoString &password)>;

// Empty puts the headless default back.
void installLoginPrompt(KivoLoginPrompt prompt);
int runLoginPrompt(const KivoString &caption, KivoString &userName, KivoString &password);

// The headless default's answers.
void scriptLogin(const KivoString &userName, const KivoString &password);
void scriptLoginCancel();
// Forgets the scripted answers and the captions shown.
void resetLoginScript();
// The captions of the logins asked of the headless default, in order.
[[nodiscard]] std::vector<KivoString> shownLoginCaptions();
