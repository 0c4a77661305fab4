// The Section Wizard's window (a frame beside the document) and the document's history, on each
// road a person works it from (the studio's page, a kivo menu session): what the person does in
// the window, with what it posts and the prompts it asks, is one step of the active document,
// named after the window's command; work in the document takes the activation from the window,
// which reads the document again when it is activated; Undo and Redo make it do so at once.
#pragma once

#include "host/ui/window_system.h"
#include "host/word/automation/word_engine.h"

#include <functional>

namespace host::app {

// Runs `act`, the person's action on the shown frame, as one step of the engine's active
// document: the frame is activated first, as a person's click into it does.
void actOnFrameAsStep(host::word::automation::WordEngine &engine, host::ui::HWND frame,
                      const std::function<void()> &act);

// Takes the activation and the keyboard focus from a shown frame, as a click into the document
// does: a dialog a command then shows gives them back to the document when it closes. Given back
// to the frame, they would make it read the document and select its command there while the
// person's command runs (Generate... would then run over that command alone).
void leaveFrames();

// After Undo or Redo of the document: each shown frame reads it again, as when the person goes
// back into it, and leaves the activation to the document, whose selection stays where Undo or
// Redo put it (the frame shows its command there, which typing would replace); then each frame
// selects the command that selection is in.
void rereadFrames(host::word::automation::OpenDocument &document);

} // namespace host::app
