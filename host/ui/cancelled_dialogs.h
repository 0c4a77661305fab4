// The record of the dialogs whose modal loop ended with IDCANCEL: what a command that stopped
// without a word was stopped by.
#pragma once

#include <string>
#include <vector>

namespace host::ui {

// Their captions, in order.
[[nodiscard]] std::vector<std::string> CancelledModalDialogs();
// Adds the dialog's caption to the record; the modal loop calls it.
void NoteCancelledModalDialog(const std::string &caption);

} // namespace host::ui
