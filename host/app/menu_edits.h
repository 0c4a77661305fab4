// What a command of the Kivo menu does to the document it runs on, for Undo: a command that
// writes, changes, moves or removes commands is a step of the document's history; showing the
// commands is a view and a generation writes its report, so neither is one. A generation that
// rewrote a document in place leaves nothing of that document for Undo to take back; a template
// it opened again from its file keeps its steps.
#pragma once

#include "host/word/automation/word_engine.h"

#include <functional>
#include <string>
#include <string_view>

namespace host::app {

enum class MenuWork { Edit, View, Generation, Other };

struct MenuCommand {
  MenuWork work = MenuWork::Other;
  std::u16string_view name; // as Undo names an edit's step
};

// By the control's tag, as the add-in numbers its menu.
[[nodiscard]] MenuCommand menuCommand(const std::string &tag);

// Runs `click`, the menu control of the tag, and what it posts, on the engine's active document:
// an edit is one step of that document's history; after a generation, each document it changed in place has an
// empty history, and each it closed and opened again has the history it had.
void runMenuCommand(host::word::automation::WordEngine &engine, const std::string &tag,
                    const std::function<void()> &click);

} // namespace host::app
