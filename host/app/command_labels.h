// The labels Show Commands writes after the command marks (COMMENTS fields whose result reads as
// the mark, "[OPEN1]") are a view of the commands, never the template's text: the insertion point
// stays out of them, text typed beside one takes the format of the text around it, and showing or
// hiding them is no step of the document's history.
#pragma once

#include "host/word/automation/word_engine.h"
#include "host/word/editing/selection.h"

#include <functional>
#include <optional>
#include <string>

namespace host::app {

// Which edge of a label a place inside it goes to: the one the person moved towards, or the
// nearer one of the text the label shows.
enum class LabelEdge { Start, End, Nearer };

// Moves an insertion point inside a label to the edge; of a selection, a start inside one goes
// to its start and an end to its end, so that a label is selected whole or not at all.
void keepOutOfLabels(host::word::Selection &selection, LabelEdge edge);

// The format to give text typed at `at` right after a label: that of the text before the label,
// shown, as typing there gets once the label is hidden; nothing elsewhere.
std::optional<host::word::CharFormatChange> formatAfterLabel(const host::word::Document &document,
                                                       host::word::Position at);

// Whether the selection holds a label or a piece of one.
[[nodiscard]] bool holdsLabel(const host::word::Selection &selection);

// The selection's text as a reader sees it with the labels hidden: what a copy gives.
[[nodiscard]] std::u16string textWithoutLabels(const host::word::Selection &selection);

// Pastes the engine's clipboard at the selection, without any label it may hold: a label is the
// display's, whatever copy brought it.
void pasteWithoutLabels(host::word::Selection &selection);

// Runs `change`, which shows or hides the labels of the document, as no step of its history:
// the steps keep their places, Redo what it would bring.
void changeLabels(host::word::automation::OpenDocument &document,
                  const std::function<void()> &change);

} // namespace host::app
