// Helpers on Word's application object that the document layer and its callers share: names,
// caption, the selection object, the special pane, showing Word, repainting, updating fields.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

#include <string>

[[nodiscard]] KivoString wordApplicationName();
[[nodiscard]] KivoString wordApplicationVersion();
[[nodiscard]] std::string getWordCaption();
// Word's Selection object, owned by the caller.
[[nodiscard]] host::com::ComPtr<host::word::automation::Selection> getSelection();
// Closes the comments or other special pane of the active window when one is open.
void closeSpecialPane();
// Makes a hidden Word visible and active; a visible Word is left alone.
void showWord();
// Hides Word's application window, so a run's many switches between documents are not shown.
void hideWord();
void refreshScreen();
// wholeStory 0: every field of the document but pictures (sequence numbers only where shown);
// otherwise the whole story is selected and the selection's fields updated.
void refreshFields(KivoStatus &status, int wholeStory);
