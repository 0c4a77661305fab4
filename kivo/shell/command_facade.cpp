#include "kivo/shell/command_facade.h"

namespace {
[[noreturn]] void unavailable(const char *operation) { throw KivoCommandUnavailable(operation); }
} // namespace

void KivoCommandFacade::generateDocument() { unavailable("generateDocument"); }
int KivoCommandFacade::chooseSectionOption() { unavailable("chooseSectionOption"); }
void KivoCommandFacade::refreshDomains() { unavailable("refreshDomains"); }
void KivoCommandFacade::showSectionWizard() { unavailable("showSectionWizard"); }
void KivoCommandFacade::addCommand() { unavailable("addCommand"); }
int KivoCommandFacade::canEditCommands() { unavailable("canEditCommands"); }
void KivoCommandFacade::editOpenCommand() { unavailable("editOpenCommand"); }
void KivoCommandFacade::editDisplayCommand() { unavailable("editDisplayCommand"); }
void KivoCommandFacade::editRepeatCommand() { unavailable("editRepeatCommand"); }
void KivoCommandFacade::editLimitCommand() { unavailable("editLimitCommand"); }
int KivoCommandFacade::confirmDeleteOpen() { unavailable("confirmDeleteOpen"); }
int KivoCommandFacade::confirmDeleteDisplay() { unavailable("confirmDeleteDisplay"); }
int KivoCommandFacade::confirmDeleteRepeat() { unavailable("confirmDeleteRepeat"); }
int KivoCommandFacade::confirmDeleteLimit() { unavailable("confirmDeleteLimit"); }
void KivoCommandFacade::editLink() { unavailable("editLink"); }
void KivoCommandFacade::visitSource() { unavailable("visitSource"); }
void KivoCommandFacade::adjustLinks() { unavailable("adjustLinks"); }

KivoCommandFacade &commandFacade() {
  static KivoCommandFacade facade;
  return facade;
}
