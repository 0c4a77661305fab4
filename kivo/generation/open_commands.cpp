// The OPEN commands before a run: each decoded, with the schemas the OPENs before it name, and
// the arguments given no value asked of the person; a command that cannot be completed stops the
// run before it starts.
#include "kivo/generation/generator.h"

#include "kivo/command/connector.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/log_place.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/saved_selection.h"
#include "kivo/word/elements/word_element_body.h"

#include "host/ui/message_box.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

// A copied OPEN left under its first name replaces what the name opened for every command after
// it; templates may rely on that, so it stays, and the run says which OPEN the commands use.
void warnIfOpenedAgain(const Connector &open, const std::vector<Connector> &earlier,
                       KivoElement &element) {
  const KivoString name = open.getName();
  if (std::none_of(earlier.begin(), earlier.end(),
                   [&](const Connector &before) { return before.getName() == name; }))
    return;
  KivoStatus placeStatus;
  const int at = element.getWordElement(placeStatus).getStartPosition();
  KivoString line = loadString(kMsgOpenNameOpenedAgain, name);
  line += describeLogPlace(at);
  std::cerr << "*** Warning: " << line.str() << std::endl;
}

// Only the first value of an argument given twice counts: the second is the one a person
// changed last, most often, and would be left out without a word.
void warnIfArgumentRepeated(const Connector &open, KivoElement &element) {
  const KivoString argument = open.repeatedArgumentName();
  if (argument.isEmpty())
    return;
  KivoStatus placeStatus;
  const int at = element.getWordElement(placeStatus).getStartPosition();
  KivoString line = loadString(kMsgOpenArgumentRepeated, open.getName(), argument);
  line += describeLogPlace(at);
  std::cerr << "*** Warning: " << line.str() << std::endl;
}

// A prompt for the arguments given no value that was cancelled ends the run before it starts:
// the log names them, since the prompt's caption names only the OPEN.
void tellEmptyArgumentsUnanswered(const Connector &open, KivoElement &element) {
  KivoStatus placeStatus;
  const int at = element.getWordElement(placeStatus).getStartPosition();
  KivoString line =
      loadString(kMsgOpenArgumentsUnanswered, open.getName(), open.emptyArgumentNames());
  line += describeLogPlace(at);
  std::cerr << "*** " << line.str() << std::endl;
}

} // namespace

bool KivoGeneratorCore::runOpenCommands(KivoGenDoc document) {
  KivoStatus status;
  saveSelection(status);
  KivoElement whole = document.getHighestLevelElement(status);
  std::vector<Connector> earlier;
  KivoElement child;
  whole.getFirstChild(status, child);
  while (!child.isNull()) {
    if (child.isConnectorElement()) {
      KivoStatus elementStatus;
      KivoString text = child.getCommandText(elementStatus);
      KivoStatus decodeStatus;
      Connector command(decodeStatus, text);
      if (!decodeStatus.isOk()) {
        // Its classes may come from the schema extensions the OPEN commands before it name.
        for (const Connector &open : earlier) {
          KivoStatus schemaStatus;
          open.loadSchema(schemaStatus);
        }
        decodeStatus = okStatus();
        command = Connector(decodeStatus, text);
      }
      if (!decodeStatus.isOk()) {
        // What is wrong and where, in the box and in the log alike.
        KivoStatus placeStatus;
        const int at = child.getWordElement(placeStatus).getStartPosition();
        KivoString reason =
            joinMessage(loadString(kMsgOpenFailed), readableStatusMessage(decodeStatus));
        reason += describeLogPlace(at);
        std::cerr << "*** " << reason.str() << std::endl;
        showMessage(reason, host::ui::MB_ICONWARNING, -1);
        showMessage(kMsgGenerationNotStarted, host::ui::MB_ICONWARNING, -1);
        restoreSelection(status);
        return false;
      }
      warnIfOpenedAgain(command, earlier, child);
      warnIfArgumentRepeated(command, child);
      earlier.push_back(command);
      if (command.countEmptyArguments() > 0) {
        moveRightChars(1, 0);
        if (!runOpenEditor(text)) {
          tellEmptyArgumentsUnanswered(command, child);
          restoreSelection(status);
          return false;
        }
        KivoConnectorElement open = child.toConnectorElement(elementStatus);
        open.setCommandText(elementStatus, text);
        if (hasUnsavedChanges()) {
          (void)saveActiveDocumentAs(getActiveDocumentFullName(), 0);
        }
      }
    }
    KivoElement next;
    child.getNextSibling(status, next);
    child = next;
  }
  restoreSelection(status);
  return true;
}
