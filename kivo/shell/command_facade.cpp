/*
 * Forwards each call to the launcher that getCommandLauncher returns at that moment, so the facade
 * keeps no state of its own. Where the launcher takes arguments, null or 0 is passed for them, and
 * callers here have no means of naming a particular element.
 */
#include "kivo/shell/command_facade.h"

#include "kivo/edit/command_launcher.h"

void KivoCommandFacade::generateDocument() { getCommandLauncher().generateDocument(); }
int KivoCommandFacade::chooseSectionOption() { return getCommandLauncher().chooseSectionOption(); }
void KivoCommandFacade::refreshDomains() { getCommandLauncher().refreshDomains(); }
void KivoCommandFacade::showSectionWizard() { getCommandLauncher().showSectionWizard(); }
void KivoCommandFacade::addCommand() { getCommandLauncher().addCommand(); }
int KivoCommandFacade::canEditCommands() { return getCommandLauncher().canEditCommands(); }
// The launcher's result is dropped, so a caller cannot tell from this call how the edit ended.
void KivoCommandFacade::editOpenCommand() { (void)getCommandLauncher().editOpenCommand(0, nullptr); }
void KivoCommandFacade::editDisplayCommand() {
  (void)getCommandLauncher().editDisplayCommand(nullptr);
}
void KivoCommandFacade::editRepeatCommand() {
  (void)getCommandLauncher().editRepeatCommand(nullptr);
}
void KivoCommandFacade::editLimitCommand() { (void)getCommandLauncher().editLimitCommand(nullptr); }
// The answer passes through unchanged; the delete command goes on only for 0 or 1.
int KivoCommandFacade::confirmDeleteOpen() { return getCommandLauncher().confirmDeleteOpen(nullptr); }
int KivoCommandFacade::confirmDeleteDisplay() {
  return getCommandLauncher().confirmDeleteDisplay(nullptr);
}
int KivoCommandFacade::confirmDeleteRepeat() {
  return getCommandLauncher().confirmDeleteRepeat(nullptr);
}
int KivoCommandFacade::confirmDeleteLimit() {
  return getCommandLauncher().confirmDeleteLimit(nullptr);
}
void KivoCommandFacade::editLink() { getCommandLauncher().editLink(); }
void KivoCommandFacade::visitSource() { getCommandLauncher().visitSource(); }
void KivoCommandFacade::adjustLinks() { getCommandLauncher().adjustLinks(); }

KivoCommandFacade &commandFacade() {
  // Built on the first call and shared by all callers afterwards.
  static KivoCommandFacade facade;
  return facade;
}
