/*
 * Carries out the add-in's commands as exported C functions. A typical command checks the
 * document, binds it, opens a KivoWordEdit, finds the element at the insertion point and hands
 * over to the facade or the generator. The bodies run inside runCommand, except for two help
 * functions with handlers of their own. A result of 1 also covers a refused check or a user's No,
 * so it does not prove that anything changed. Scoped objects close edits, reset the editors' mode
 * and unlock the window on early returns and exceptions alike.
 */
#include "kivo/shell/entry_points.h"

#include "host/ui/message_box.h"
#include "kivo/domain/current_document.h"
#include "kivo/edit/about_dialog.h"
#include "kivo/edit/options_dialog.h"
#include "kivo/foundation/context_help.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/generation/generation_runs.h"
#include "kivo/shell/command_facade.h"
#include "kivo/shell/common_handler.h"
#include "kivo/shell/sarvex_services.h"
#include "kivo/shell/startup.h"
#include "kivo/wizards/getting_started.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/element_lookup.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/selection_command_checks.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/command_display.h"
#include "kivo/word/services/document_queries.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "kivo/word/services/word_window_lock.h"

#include <memory>

namespace {

using Element = std::unique_ptr<KivWordGenericKivoElement>;

// The box values are Win32 message box flags added together: 36 is 4 (Yes and No buttons) + 32
// (question icon), and 52 is 4 + 48 (warning icon).
constexpr unsigned kPlainBox = 0;
constexpr unsigned kYesNoBox = 4;
constexpr unsigned kStopBox = 16;
constexpr unsigned kYesNoQuestionBox = 36;
constexpr unsigned kYesNoWarningBox = 52;
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kSchemaOrUsageError = 62;
constexpr long kCharacterUnit = 1;

// Binds the active document and records its name as the current document's.
void prepareActiveDocument() {
  registerActiveDocument();
  KivoStatus status;
  const KivoGenDoc document = currentGenDoc(status);
  setCurrentDocumentName(document.getDocumentFilename(status));
}

// False when the user declines to change the commands of a document that holds links.
bool confirmLinkedDocument(KivoMessageId question) {
  // A document without a link marker goes ahead without a question.
  if (!hasCommentWithKeyword(kMarkerLink))
    return true;
  KivoString text = loadString(kMsgLinkedDocumentQuestion);
  text += std::string_view(loadString(question));
  text += std::string_view(" ?");
  // Only an answer of 7 stops the command; any other result of the box lets it go on.
  return showMessage(text, kYesNoQuestionBox, -1) != kNo;
}

// The read-only and never-saved checks; false after their message.
bool isWritable() {
  if (isActiveDocumentReadOnly() != 0) {
    showMessage(kMsgReadOnlyNoGeneration, kPlainBox, -1);
    return false;
  }
  return true;
}

bool isSaved() {
  if (!hasDocumentPath()) {
    showMessage(kMsgDocumentNeverSaved, kPlainBox, -1);
    return false;
  }
  return true;
}

// Never null with a good status.
Element elementAtSelection(KivoStatus &status) {
  int kind = 2;
  Element element(getElementAtSelection(status, 1, 1, kind));
  // A lookup that succeeds but finds nothing becomes an error here, so callers need to test only
  // the status.
  if (status.isOk() && element == nullptr)
    status = KivoStatus(kSchemaOrUsageError, kMsgNoCommandAtSelection);
  return element;
}

// Runs the generator over the active document; the run tells the user of its problems itself.
void generateActiveDocument(int mode) {
  KivoStatus status;
  const KivoGenDoc document = currentGenDoc(status);
  KivoRunRequest request;
  // GenerateReport passes 1 and GenerateBatch passes 0.
  request.mode = mode;
  generateReportFrom(document, request);
}

// Moves to the parent while the test holds; the whole document's element, whose parent is
// itself, ends the climb.
template <class Test>
void climbWhile(KivoStatus &status, KivWordGenericKivoElement &element, Test test) {
  while (status.isOk() && test(element)) {
    const int start = element.getStartPosition();
    const int end = element.getEndPosition();
    element.moveToParent(status);
    // Equal bounds mean that the move led nowhere. An element from 0 to 500 whose parent also
    // spans 0 to 500 ends the loop even though the test still holds; without this check the whole
    // document's element could be tested for ever.
    if (element.getStartPosition() == start && element.getEndPosition() == end)
      break;
  }
}

// The command the modify and delete commands act on, with the insertion point just inside its
// START marker; null after the message that says why there is none.
Element findCommandAtSelection(KivoStatus &status) {
  Element element = elementAtSelection(status);
  if (!status.isOk()) {
    showMessage(kMsgNoCommandAtSelection, kPlainBox, -1);
    return nullptr;
  }
  // Neither editElement nor confirmDeletion has a case for a MASTER section, so its last child
  // stands in for it.
  if (element->isMasterSection()) {
    element->moveToLastChild(status);
  } else if (element->isSelection()) {
    // The insertion point is in no command: the document's first marker is taken instead.
    KivoStatus cursorStatus;
    // The search starts at position 0 and first tries a marker right there, then the next one. The
    // first two steps have statuses of their own, so that a failure in them does not spoil the
    // command's status; only the fallback search reports into it.
    setCursor(cursorStatus, 0);
    KivoStatus markStatus;
    KivoWordMarker mark = commentMarkAtSelection(markStatus);
    if (!markStatus.isOk())
      mark = nextAnnotationMark(status);
    if (!status.isOk()) {
      showMessage(kMsgDocumentWithoutMarkers, kPlainBox, -1);
      return nullptr;
    }
    // One past the marker's position lies inside the command: a marker at 40 puts the insertion
    // point at 41, and the second lookup then starts from within the command instead of from the
    // plain text before it.
    setCursor(status, mark.getPosition() + 1);
    element = elementAtSelection(status);
  }
  if (!status.isOk() || element == nullptr) {
    showMessage(kMsgNoCommandAtSelection, kPlainBox, -1);
    return nullptr;
  }
  // The facade's edit and confirm operations take no element, so the command found here does not
  // reach them as an argument. The insertion point must therefore stand in it before they run: an
  // element starting at 120 leaves it at 121.
  setCursor(status, element->getStartPosition() + 1);
  return element;
}

// The element to generate from the insertion point: OPEN and LIMIT elements are climbed out
// of, a REPEAT stands for its MASTER, and a MASTER asks whether its inner region is meant.
Element sectionToGenerate(KivoStatus &status) {
  Element element = elementAtSelection(status);
  // The climb comes before the kind is examined, so an insertion point in an OPEN or LIMIT inside
  // a REPEAT is treated like one in the REPEAT itself.
  climbWhile(status, *element, [](const KivWordGenericKivoElement &e) {
    return e.isConnector() || e.isStipulator();
  });
  if (!status.isOk())
    return element;
  if (element->isReplicator()) {
    element->moveToParent(status);
  } else if (element->isMasterSection()) {
    // An answer of 0 moves to the first child, 1 keeps the whole MASTER, and -1 becomes an error
    // status, on which generateSection returns without a further message.
    const int option = commandFacade().chooseSectionOption();
    if (option < 0)
      status = KivoStatus(kSchemaOrUsageError, kMsgSectionChoiceCancelled);
    else if (option == 0)
      element->moveToFirstChild(status);
  }
  return element;
}

short generateSection() {
  if (!isWritable())
    return 1;
  prepareActiveDocument();
  if (!isSaved())
    return 1;
  registerActiveDocument();
  collapseSelectionToStart();
  // Opened only after the checks, so a refused document starts no edit; its scope then covers the
  // lookup, the selection and the generation.
  KivoWordEdit edit(0, 1);
  KivoStatus status;
  // The line-start test and the lookup must see a single point, not a range.
  collapseSelectionToStart();
  if (isAtLineStart())
    moveRight(kCharacterUnit, 1, 0);
  Element element = sectionToGenerate(status);
  if (!status.isOk())
    return 1;
  // Outside any command there is no element to select, so the user must agree first; the selection
  // is then collapsed, whereas a real element is selected whole.
  if (element->isSelection() && showMessage(kMsgGeneratePlainSelection, kYesNoBox, -1) == kNo)
    return 1;
  if (element->isSelection())
    collapseSelectionToStart();
  else
    element->select(status, 0);
  if (countComments())
    commandFacade().generateDocument();
  else
    showMessage(kMsgNoCommands, getActiveDocumentFullName(), kPlainBox, -1);
  return 1;
}

// Runs the editor for the kind of the element found at the selection.
void editElement(const KivWordGenericKivoElement &element) {
  KivoCommandFacade &facade = commandFacade();
  // This test precedes the kinds, so an answer of 0 or less refuses them all with one message.
  if (facade.canEditCommands() < 1)
    showMessage(kMsgCommandsNotEditable, kPlainBox, -1);
  else if (element.isConnector())
    facade.editOpenCommand();
  else if (element.isField())
    facade.editDisplayCommand();
  else if (element.isReplicator())
    facade.editRepeatCommand();
  else if (element.isStipulator())
    facade.editLimitCommand();
  else if (element.isLink())
    showMessage(kMsgLinkNotEditedHere, kPlainBox, -1);
  else
    showMessage(kMsgElementNotEditable, kPlainBox, -1);
}

// The user's answer to deleting the element: 0 markers only, 1 with the region, else nothing.
int confirmDeletion(const KivWordGenericKivoElement &element) {
  KivoCommandFacade &facade = commandFacade();
  if (element.isConnector())
    return facade.confirmDeleteOpen();
  if (element.isField())
    return facade.confirmDeleteDisplay();
  if (element.isReplicator())
    return facade.confirmDeleteRepeat();
  if (element.isStipulator())
    return facade.confirmDeleteLimit();
  // Links and unknown kinds get a message and -1, which DeleteKivoCommand takes as a refusal.
  showMessage(element.isLink() ? kMsgLinkNotEditedHere : kMsgNoCommandAtSelection, kPlainBox, -1);
  return -1;
}

// Restores the editors' mode on every way out of the command, errors included.
class EditorModeScope {
public:
  explicit EditorModeScope(int mode) { setEditorCommandMode(mode); }
  // Sets the idle mode, not the mode found at construction, so these scopes must not be nested:
  // the inner one would leave the outer command running in idle mode.
  ~EditorModeScope() { setEditorCommandMode(kEditorIdle); }
  EditorModeScope(const EditorModeScope &) = delete;
  EditorModeScope &operator=(const EditorModeScope &) = delete;
};

// A function of its own, so that the edit opens after the caller's selection checks and closes
// before the caller's EditorModeScope resets the mode.
void addCommandInEdit() {
  KivoWordEdit edit(0, 0);
  commandFacade().addCommand();
}

// The edit, link and adjust commands: the active document prepared, the launcher's operation
// inside a Word edit.
template <class Operation> short linkCommand(bool collapse, Operation operation) {
  // Capturing by reference is sound because runCommand calls the body before it returns.
  return runCommand([&]() -> short {
    prepareActiveDocument();
    KivoWordEdit edit(0, 1);
    if (collapse)
      collapseSelectionToStart();
    operation(commandFacade());
    return 1;
  });
}

// The labels are a view of the commands: showing or hiding them leaves a saved document saved,
// so that closing it asks nothing and no save is invited to keep them in the template.
void toggleCommandDisplay(bool show) {
  // Must be read before the labels change, since showing or hiding them can itself mark the
  // document as changed. A document that already had unsaved changes keeps its flag, so Word still
  // asks about them on closing.
  const bool wasSaved = hasUnsavedChanges() == 0;
  enableWordWindowUpdates(0);
  // Declared right after the lock, so that an exception from showCommands cannot leave the window
  // frozen. On the normal way out it runs last, after the saved flag is restored.
  kivo_automation::OnExit unlock([] { enableWordWindowUpdates(1); });
  showCommands(show ? 1 : 0);
  if (wasSaved)
    setDocumentSaved(1);
}

} // namespace

// Runs the generator in mode 1 without the read-only and never-saved checks that the other
// generation commands make.
extern "C" short GenerateReport() {
  return runCommand([]() -> short {
    prepareActiveDocument();
    registerActiveDocument();
    generateActiveDocument(1);
    return 1;
  });
}

extern "C" short GenerateBatch() {
  return runCommand([]() -> short {
    if (!isWritable())
      return 1;
    if (!isSaved())
      return 1;
    registerActiveDocument();
    // Ends silently when there are no comments, where GenerateDoc shows a message; the two checks
    // above still show theirs.
    if (!countComments())
      return 1;
    collapseSelectionToStart();
    generateActiveDocument(0);
    return 1;
  });
}

extern "C" short GenerateDoc() {
  return runCommand([]() -> short {
    if (!isWritable())
      return 1;
    prepareActiveDocument();
    if (!isSaved())
      return 1;
    registerActiveDocument();
    if (!countComments()) {
      showMessage(kMsgNoCommands, getActiveDocumentFullName(), kPlainBox, -1);
      return 1;
    }
    collapseSelectionToStart();
    // The dialog decides what is run, whereas GenerateBatch calls the generator directly.
    commandFacade().generateDocument();
    return 1;
  });
}

extern "C" short GenerateSection() { return runCommand(generateSection); }

extern "C" short RefreshDomains() {
  return runCommand([]() -> short {
    commandFacade().refreshDomains();
    return 1;
  });
}

extern "C" short SectionWizard() {
  return runCommand([]() -> short {
    prepareActiveDocument();
    commandFacade().showSectionWizard();
    return 1;
  });
}

extern "C" short AddKivoCommand() {
  return runCommand([]() -> short {
    if (!confirmLinkedDocument(kMsgQuestionAddCommand))
      return 1;
    prepareActiveDocument();
    // Set before the selection checks, so their early returns pass through the reset too.
    EditorModeScope mode(kEditorAddsCommand);
    // A selection must be one that a command can enclose, and room is made for it; a bare
    // insertion point is only refused inside a display field.
    if (hasSelection()) {
      if (!canWrapSelection()) {
        showMessage(kMsgSelectionNotWrappable, kPlainBox, -1);
        return 1;
      }
      makeRoomAtCommand();
    } else if (isCursorInField()) {
      showMessage(kMsgCursorInDisplayField, kPlainBox, -1);
      return 1;
    }
    addCommandInEdit();
    return 1;
  });
}

extern "C" short ModifyKivoCommand() {
  return runCommand([]() -> short {
    if (!confirmLinkedDocument(kMsgQuestionModifyCommand))
      return 1;
    prepareActiveDocument();
    EditorModeScope mode(kEditorModifiesCommand);
    // A range that is not on a command is refused here, because findCommandAtSelection could
    // otherwise fall back to the document's first marker and change a command the user did not
    // choose. A bare insertion point may still take that fallback.
    if (hasSelection() && !isSelectionOnCommand()) {
      showMessage(kMsgSelectOneCommandToModify, kPlainBox, -1);
      return 1;
    }
    KivoWordEdit edit(0, 1);
    KivoStatus status;
    const Element element = findCommandAtSelection(status);
    // A null element has already been explained to the user, so nothing more is shown.
    if (element != nullptr)
      editElement(*element);
    return 1;
  });
}

extern "C" short DeleteKivoCommand() {
  return runCommand([]() -> short {
    if (!confirmLinkedDocument(kMsgQuestionDeleteCommand))
      return 1;
    registerActiveDocument();
    if (hasSelection() && !isSelectionOnCommand()) {
      showMessage(kMsgSelectOneCommandToDelete, kPlainBox, -1);
      return 1;
    }
    KivoWordEdit edit(0, 1);
    KivoStatus status;
    const Element element = findCommandAtSelection(status);
    if (element == nullptr)
      return 1;
    const int answer = confirmDeletion(*element);
    // A cancelled box, or -1 for an element that cannot be deleted here, leaves before anything is
    // removed. The answer then serves unchanged as removeCommand's argument: 0 for the markers, 1
    // for their region as well.
    if (answer != 0 && answer != 1)
      return 1;
    element->removeCommand(status, answer);
    if (!status.isOk())
      showMessage(kMsgCommandNotRemoved, kPlainBox, -1);
    return 1;
  });
}

extern "C" short EditKivoLink() {
  return linkCommand(false, [](KivoCommandFacade &facade) { facade.editLink(); });
}

extern "C" short VisitSource() {
  return linkCommand(true, [](KivoCommandFacade &facade) { facade.visitSource(); });
}

extern "C" short AdjustKivoLinks() {
  return linkCommand(false, [](KivoCommandFacade &facade) { facade.adjustLinks(); });
}

extern "C" short SelElement() {
  return runCommand([]() -> short {
    KivoStatus status;
    // Read before the edit and the lookup, because the failing path below puts these bounds back.
    const long start = currentSelectionStart();
    const long end = currentSelectionEnd();
    KivoWordEdit edit(0, 0);
    Element element = elementAtSelection(status);
    // No extent means an insertion point: the element around it is selected as it is, without
    // climbing.
    if (start >= end) {
      if (status.isOk())
        element->select(status, 0);
      else
        showMessage(status.getMessage(), kPlainBox, -1);
      return 1;
    }
    // An extended selection grows to the nearest REPEAT around it.
    if (status.isOk())
      element->moveToParent(status);

    // The step to the parent has been taken already, so a REPEAT that is itself the element found
    // grows to an outer one instead of stopping at once.
    climbWhile(status, *element,
               [](const KivWordGenericKivoElement &e) { return e.isNode() && !e.isReplicator(); });
    if (status.isOk() && element->isReplicator()) {
      element->select(status, 0);
    } else {
      // No REPEAT lies around the selection, so the user's range is restored and a beep is the
      // only sign.
      setSelectionBounds(start, end);
      host::ui::MessageBeep(0xFFFFFFFF);
    }
    return 1;
  });
}

extern "C" short UpgradeDocument() {
  return runCommand([]() -> short {
    // Only an explicit Yes goes on, unlike confirmLinkedDocument, where anything but No does.
    if (showMessage(kMsgUpgradeQuestion, kYesNoWarningBox, -1) != kYes)
      return 1;
    registerActiveDocument();
    KivoStatus status;
    const KivoGenDoc document = currentGenDoc(status);
    // The upgrade tells the user itself; its status is not examined here.
    upgradeCommandsOf(document);
    return 1;
  });
}

extern "C" short ShowCommands() {
  return runCommand([]() -> short {
    toggleCommandDisplay(areCommandsShown() == 0);
    // Field codes are switched off whichever way the labels were toggled.
    setViewShowFieldCodes(0);
    return 1;
  });
}

extern "C" short CommandsVisible() {
  // A 0 means hidden labels, but also a query that threw, since runCommand then answers 0.
  return runCommand([]() -> short { return areCommandsShown() != 0 ? 1 : 0; });
}

extern "C" short SetShowCommands(short show) {
  return runCommand([show]() -> short {
    // Reduced to a bool before comparing, so that 1 and Basic's True, -1, ask for the same state.
    // Asking for the state already in force changes nothing.
    const bool wanted = show != 0;
    if ((areCommandsShown() != 0) != wanted)
      toggleCommandDisplay(wanted);
    return 1;
  });
}

// With its own handler instead of runCommand, a thrown KivoStatus shows the generic failure, not
// its own message. A null topic is looked up as an empty one.
extern "C" short KXEHelp(const char *topic) {
  try {
    showHelpTopic(static_cast<KivoMessageId>(helpTopicId(topic != nullptr ? topic : "")));
    return 1;
  } catch (...) {
    showMessage(kMsgGenericFailure, kPlainBox, -1);
  }
  return 0;
}

extern "C" short OnExtHelp() {
  try {
    KivoSarvexObjects *services = getSarvexObjects();
    if (!services->IsExtendedHelpAvailable()) {
      showMessage(kMsgExtendedHelpUnavailable, kStopBox, -1);
      return 0;
    }
    services->InvokeExtendedHelp();
    // Here 1 means that help was invoked; unavailable help and any exception both give 0.
    return 1;
  } catch (const host::com::ComError &error) {
    CorvaneSarvex::DisplayError(error);
  } catch (...) {
    showMessage(kMsgExtendedHelpFailed, kStopBox, -1);
  }
  return 0;
}

extern "C" short AboutKivo() {
  return runCommand([]() -> short {
    KivoAboutDialog dialog(nullptr);
    (void)dialog.DoModal();
    return 1;
  });
}

extern "C" short KivoHelp() {
  return runCommand([]() -> short {
    showHelpTopic(kMsgHelpContents);
    return 1;
  });
}

extern "C" short KivoOptions() {
  return runCommand([]() -> short {
    KivoOptionsDialog dialog(nullptr);
    (void)dialog.DoModal();
    // The dialog's result is dropped, so cancelling it also answers 1.
    return 1;
  });
}

extern "C" short GettingStarted() {
  return runCommand([]() -> short {
    KivoGettingStarted wizard;
    wizard.run();
    return 1;
  });
}

// The left names have the 32-bit stdcall form, with the size of the arguments in bytes after '@':
// CommandsVisible takes none, hence @0, and the one short of SetShowCommands occupies 4, hence @4.
// The null pair marks the end, so it must stay last.
extern "C" const host::win32::ExportedName ExportNameTable[] = {
    {"_CommandsVisible@0", "CommandsVisible"},
    {"_SetShowCommands@4", "SetShowCommands"},
    {"_KXEHelp@4", "KXEHelp"},
    {"_RemoteReportWizard@4", "RemoteReportWizard"},
    {nullptr, nullptr},
};
