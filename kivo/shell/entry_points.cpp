#include "kivo/shell/entry_points.h"

#include "kivo/domain/current_document.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/generator.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"

namespace {

// The common handler: nothing thrown reaches Word.
template <class Body> short runCommand(Body body) {
  try {
    return body();
  } catch (const KivoStatus &status) {
    const KivoStatus shown = status;
    shown.display();
  } catch (...) {
    showMessage(kMsgGenericFailure, 0, -1);
  }
  return 0;
}

short commandNotAvailable() {
  return runCommand([]() -> short { throw std::logic_error("command not available"); });
}

// Binds the active document and records its name as the current document's.
void prepareActiveDocument() {
  registerActiveDocument();
  KivoStatus status;
  const KivoGenDoc document = currentGenDoc(status);
  setCurrentDocumentName(document.getDocumentFilename(status));
}

} // namespace

extern "C" short GenerateReport() {
  return runCommand([]() -> short {
    prepareActiveDocument();
    registerActiveDocument();
    KivoStatus status;
    const KivoGenDoc document = currentGenDoc(status);
    KivoDocumentGenerator generator(document, 0, 0, 0, 0);
    // The run tells the user of its problems itself, in messages and its log.
    (void)generator.generate(1, KivoString(), 0, 0, 0);
    return 1;
  });
}

extern "C" short GenerateBatch() { return commandNotAvailable(); }
extern "C" short GenerateDoc() { return commandNotAvailable(); }
extern "C" short GenerateSection() { return commandNotAvailable(); }
extern "C" short RefreshDomains() { return commandNotAvailable(); }
extern "C" short SectionWizard() { return commandNotAvailable(); }
extern "C" short AddKivoCommand() { return commandNotAvailable(); }
extern "C" short ModifyKivoCommand() { return commandNotAvailable(); }
extern "C" short DeleteKivoCommand() { return commandNotAvailable(); }
extern "C" short EditKivoLink() { return commandNotAvailable(); }
extern "C" short VisitSource() { return commandNotAvailable(); }
extern "C" short AdjustKivoLinks() { return commandNotAvailable(); }
extern "C" short SelElement() { return commandNotAvailable(); }
extern "C" short UpgradeDocument() { return commandNotAvailable(); }
extern "C" short ShowCommands() { return commandNotAvailable(); }
extern "C" short CommandsVisible() { return commandNotAvailable(); }
extern "C" short SetShowCommands(short) { return commandNotAvailable(); }
extern "C" short KXEHelp(const char *) { return commandNotAvailable(); }
extern "C" short OnExtHelp() { return commandNotAvailable(); }
extern "C" short AboutKivo() { return commandNotAvailable(); }
extern "C" short KivoHelp() { return commandNotAvailable(); }
extern "C" short KivoOptions() { return commandNotAvailable(); }
extern "C" short GettingStarted() { return commandNotAvailable(); }
extern "C" short RemoteReportWizard(const char *) { return commandNotAvailable(); }

extern "C" const host::win32::ExportedName ExportNameTable[] = {
    {"_CommandsVisible@0", "CommandsVisible"},
    {"_SetShowCommands@4", "SetShowCommands"},
    {"_KXEHelp@4", "KXEHelp"},
    {"_RemoteReportWizard@4", "RemoteReportWizard"},
    {nullptr, nullptr},
};
