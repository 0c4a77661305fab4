/*
 * Holds the one shared set of editor hooks and makes sure none of them is empty. Both the first
 * use and each installation pass through withDefaults, so callers can run a hook without testing
 * it.
 */
#include "kivo/edit/command_editors.h"

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void notBuilt(const char *editor) {
  throw std::logic_error(std::string("the ") + editor + " editor is not available");
}

// Fills only the empty hooks, so a set with just editOpen keeps that one and the others throw when
// called.
KivoCommandEditors withDefaults(KivoCommandEditors editors) {
  if (!editors.editOpen)
    editors.editOpen = [](int, host::ui::CWnd *) -> bool { notBuilt("OPEN"); };
  if (!editors.editDisplay)
    editors.editDisplay = [](host::ui::CWnd *) -> bool { notBuilt("DISPLAY"); };
  if (!editors.editRepeat)
    editors.editRepeat = [](host::ui::CWnd *) -> bool { notBuilt("REPEAT"); };
  if (!editors.editLimit)
    editors.editLimit = [](host::ui::CWnd *) -> bool { notBuilt("LIMIT"); };
  if (!editors.insertAlternative)
    editors.insertAlternative = [](int) -> bool { notBuilt("LIMIT"); };
  return editors;
}

} // namespace

KivoCommandEditors &commandEditors() {
  static KivoCommandEditors editors = withDefaults(KivoCommandEditors());
  return editors;
}

void installCommandEditors(KivoCommandEditors editors) {
  commandEditors() = withDefaults(std::move(editors));
}
