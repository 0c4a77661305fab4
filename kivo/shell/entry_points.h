// The commands the library exports for Word to run by name: start-up registers them as Word
// commands, and the host runs them as macros. Each runs inside the common handler: a status
// thrown shows its message and code, anything else the generic failure, and the entry answers 0.
// Decorated Windows names ("_CommandsVisible@0") are plain symbols listed in ExportNameTable.
#pragma once

#include "host/win32/library_modules.h"

extern "C" {
// Prepares the active document and generates its report.
short GenerateReport();
// The other commands of the "&Kivo" menu and of Word's command list. Those whose editors,
// wizards or dialogs the system does not have yet answer with the generic failure.
short GenerateBatch();
short GenerateDoc();
short GenerateSection();
short RefreshDomains();
short SectionWizard();
short AddKivoCommand();
short ModifyKivoCommand();
short DeleteKivoCommand();
short EditKivoLink();
short VisitSource();
short AdjustKivoLinks();
short SelElement();
short UpgradeDocument();
short ShowCommands();
short CommandsVisible();
short SetShowCommands(short show);
short KXEHelp(const char *topic);
short OnExtHelp();
short AboutKivo();
short KivoHelp();
short KivoOptions();
short GettingStarted();
short RemoteReportWizard(const char *locator);

extern const host::win32::ExportedName ExportNameTable[];
}
