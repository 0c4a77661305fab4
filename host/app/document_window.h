// The document a person works in through the host program: the actions of the action language
// that place the insertion point and the selection, save, and click the "&Kivo" menu, with the
// view a person on a terminal reads (the paragraph around the insertion point, command markers
// shown by their keyword).
#pragma once

#include "host/app/word_host.h"
#include "host/ui/user.h"

namespace host::app {

class PersonDocument : public host::ui::DocumentWindow {
public:
  explicit PersonDocument(WordHost &host) : host_(host) {}
  [[nodiscard]] std::string describe() const override;
  [[nodiscard]] std::string apply(const host::ui::UserAction &action) override;

private:
  WordHost &host_;
};

// Serves the windows a command left open for the person (the Section Wizard's), one after the
// other until each is closed: each action on a window is a step of the engine's active document,
// and Undo and Redo's keys the window has no use for go to the document.
void serveOpenWindows(host::word::automation::WordEngine &engine);

// Clicks the "&Kivo" menu's control by its tag (or, with `byCaption`, its caption) and serves
// the windows the command leaves open; throws the reason when no control has it.
void clickKivoMenu(WordHost &host, const std::string &tag, bool byCaption = false);

} // namespace host::app
