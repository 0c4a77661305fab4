/*
 * Runs the wizard window of one document, keeping its command tree and schema list in step with
 * the Word selection. The first show makes the frame and loads the template into its views; later
 * activations reload a modified document and move the tree to the cursor. A selection in the tree
 * goes to the document through showSelectedCommand, and one in the document comes back through
 * followDocumentSelection. The views exist only while there is a frame, so handlers test
 * hasTreeView first. The owner is told of activation and closing under documentName, which
 * therefore has to follow the document's current name.
 */
#include "kivo/wizards/section_wizard.h"

#include "host/ui/message_box.h"
#include "host/ui/pickers.h"
#include "host/ui/tree_control.h"
#include "host/ui/wait_cursor.h"
#include "kivo/command/connector.h"
#include "kivo/command/replicator.h"
#include "kivo/command/stipulator.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/system_utilities.h"
#include "kivo/generation/output_document.h"
#include "kivo/wizards/pick_list_dialog.h"
#include "kivo/wizards/section_command_tree.h"
#include "kivo/wizards/section_schema_list.h"
#include "kivo/wizards/section_wizard_list.h"
#include "kivo/wizards/template_tree_ctrl.h"
#include "kivo/wizards/tv_list_form_view.h"
#include "kivo/wizards/tv_main_frame.h"
#include "kivo/wizards/tv_tree_form_view.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/confirm_overwrite.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/editor_services.h"
#include "kivo/word/services/view_savers.h"
#include "kivo/word/services/word_application_helpers.h"
#include "kivo/word/services/word_window_lock.h"

#include <algorithm>
#include <iostream>
#include <string>

using namespace host::ui;

namespace {

// The show code of a minimised window that is not activated.
constexpr int kShowMinimisedNoActivate = 7;

// Saving a template that was never saved before its command tree is exported.
constexpr char kExportFilter[] = "Word Documents (*.docx)|*.docx|All Files (*.*)|*.*||";

// The source a command's stored form names or defines: OPEN, REPEAT or LIMIT. False when the marker
// is of another kind or its text does not decode.
template <class Read> bool readSource(const KivoMarker *marker, Read read) {
  // The callback runs only after a successful decode. It receives a reference to a local command,
  // so it must copy what it wants to keep.
  if (marker == nullptr || marker->getText() == nullptr)
    return false;
  KivoStatus status;
  const KivoString text(marker->getText());
  if (marker->isOpen()) {
    const Connector command(status, text);
    if (status.isOk())
      read(command);
  } else if (marker->isRepeat()) {
    const Replicator command(status, text);
    if (status.isOk())
      read(command);
  } else if (marker->isLimit()) {
    const Stipulator command(status, text);
    if (status.isOk())
      read(command);
  } else {
    return false;
  }
  return status.isOk();
}

} // namespace

// Shared by all wizards, with -1 for nothing remembered. show stores the Word cursor here and the
// next onFrameActivated that gets that far uses it up.
int KivoSectionWizard::rememberedPosition = -1;
int KivoSectionWizard::forceSchemaRefresh = 0;

// The wizard is bound to whichever document is active at this moment. No window is made yet; that
// waits for show.
KivoSectionWizard::KivoSectionWizard(KivoSectionWizardList *owner)
    : owner(owner), caption(loadString(kMsgSectionWizardCaption)),
      documentName(activeDocumentFullName()), schemaList(std::make_unique<KivoSectionSchemaList>()),
      commandTree(std::make_unique<KivoSectionCommandTree>()),
      pickList(std::make_unique<KivoPickListDialog>(this)) {}

KivoSectionWizard::~KivoSectionWizard() {
  if (frame != nullptr) {
    TVMainFrame *closing = frame;
    // The controller is cut off before the window is destroyed, so that messages sent during the
    // destruction do not reach a wizard that is being taken apart. The local pointer is needed
    // because setFrame clears the member.
    closing->setController(nullptr);
    setFrame(nullptr);
    closing->DestroyWindow();
  }
  // The tree view was handed pointers to the command tree's nodes, so the nodes are released only
  // after the window has gone.
  commandTree.reset();
  schemaList.reset();
  pickList.reset();
}

int KivoSectionWizard::show(int showCode) {
  // Hiding or minimising does not create a frame and answers 1. Every other code takes the path
  // below, which answers 0 and shows the window in one fixed way, whatever the code was.
  if (showCode == SW_HIDE || showCode == kShowMinimisedNoActivate) {
    if (isVisible())
      frame->ShowWindow(showCode);
    return 1;
  }
  const CWaitCursor wait;
  // Read before the frame is made and activated, while the selection is still the one the user
  // left in the document.
  rememberedPosition = static_cast<int>(getSelectionStart());
  if (frame == nullptr) {
    auto *made = new TVMainFrame;
    // The frame gets its controller before LoadFrame, so it already has one while its window is
    // being created.
    setFrame(made);
    if (!made->LoadFrame(kSectionWizardFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
      std::cerr << "Section Wizard: the window could not be made: " << made->GetCreateError()
                << std::endl;
      // A frame whose window was never made does not own itself.
      setFrame(nullptr);
      delete made;
      errorMessage(kMsgWizardLayoutFailed);
      return 0;
    }
    made->CenterWindow();
    if (!made->layoutPanes()) {
      errorMessage(kMsgWizardLayoutFailed);
      return 0;
    }
    made->InitialUpdateFrame(false);
    // Runs once for each frame made, and only after layoutPanes, because it fetches the views from
    // the panes. A frame that already exists is just retitled and activated.
    loadTemplate();
  }
  frame->SetWindowText(title().str());
  frame->ShowWindow(SW_SHOWNOACTIVATE);
  SetActiveWindow(frame->m_hWnd);
  return 0;
}

// A document named a.docx gives the caption followed by " - [a.docx]"; without a name the caption
// stands alone.
KivoString KivoSectionWizard::title() const {
  KivoString shown = caption;
  if (!documentName.isEmpty()) {
    shown += " - [";
    shown += documentName.str();
    shown += "]";
  }
  return shown;
}

void KivoSectionWizard::followDocumentName() {
  const KivoString now = document.fullName();
  // Closed, the document keeps the name it had: the list lets the wizard go at its next lookup.
  if (now.isEmpty() || now == documentName)
    return;
  documentName = now;
  if (frame != nullptr && IsWindow(frame->m_hWnd))
    frame->SetWindowText(title().str());
}

// A frame object can exist without a window, so the handle is checked before its visibility is
// asked for.
bool KivoSectionWizard::isVisible() const {
  return frame != nullptr && IsWindow(frame->m_hWnd) && frame->IsWindowVisible();
}

void KivoSectionWizard::refresh() {
  forceSchemaRefresh = 1;
  reload();
}

// Giving up the frame also drops the view pointers, which makes hasTreeView false and so disables
// the commands that depend on it. A new frame's views are not fetched here, since its panes do not
// exist yet; loadTemplate does that.
void KivoSectionWizard::setFrame(TVMainFrame *made) {
  frame = made;
  if (made != nullptr) {
    made->setController(this);
  } else {
    treeView = nullptr;
    listView = nullptr;
    editView = nullptr;
  }
}

int KivoSectionWizard::onFrameActivated() {
  // Must precede the comparison below: after the document is saved under another name, the old
  // name would make the wizard take its own document for a different one.
  followDocumentName();
  if (activeDocumentFullName() != documentName) {
    // Another document is active: its own wizard is shown instead, this one stays as it is.
    owner->onWizardEvent(KivoSectionWizardList::kWizardActivated, documentName);
    return 1;
  }
  closeSpecialPane();
  saveAndSetShowAll();
  if (isDocumentModified())
    reload();
  // Restored after the reload and before the tree is synchronised, so that the tree follows the
  // restored cursor. A remembered 120 becomes the empty selection 120 to 120; resetting to -1
  // keeps later activations from pulling the cursor back there.
  if (rememberedPosition != -1) {
    setSelectionBounds(rememberedPosition, rememberedPosition);
    rememberedPosition = -1;
  }
  syncTreeToCursor();
  return 0;
}

int KivoSectionWizard::onFrameDeactivated() { return 0; }

void KivoSectionWizard::followDocumentSelection() {
  if (!hasTreeView() || activeDocumentFullName() != documentName)
    return;
  // The tree only follows here. showCommand is not called, unlike in showSelectedCommand, so a
  // selection made in the document is not sent back to it. When no command holds the selection,
  // item 0 is passed.
  const KivoCommandNode *holding = commandTree->findItemHoldingSelection();
  treeView->selectItemOnly(holding != nullptr ? static_cast<HTREEITEM>(holding->treeItem) : 0);
  refreshSchemaList();
}

int KivoSectionWizard::onFrameClose() {
  // The list takes this wizard out and hands it to the frame, which deletes it once its close
  // handler has returned: nothing here may run after this call.
  owner->onWizardEvent(KivoSectionWizardList::kWizardClosed, documentName);
  return 1;
}

bool KivoSectionWizard::hasTreeView() const {
  return treeView != nullptr && IsWindow(treeView->m_hWnd);
}

bool KivoSectionWizard::hasSelection() const {
  return hasTreeView() && treeView->getTreeCtrl().GetSelectedItem() != 0;
}

bool KivoSectionWizard::treeHasItems() const {
  return hasTreeView() && treeView->getTreeCtrl().GetRootItem() != 0;
}

// One item without an error is enough to allow changes; they are refused when the whole tree is in
// error.
bool KivoSectionWizard::canChangeAtSelection() const {
  return hasSelection() && !treeView->getTreeCtrl().allItemsInError();
}

bool KivoSectionWizard::repeatSelected() const {
  return canChangeAtSelection() &&
         treeView->itemKind(treeView->getTreeCtrl().GetSelectedItem()) == kNodeRepeat;
}

// OPEN needs only the tree view, so it can be inserted into an empty template where nothing can be
// selected. DISPLAY, REPEAT and LIMIT need a selection in a tree that is not wholly in error, and
// OMIT and OTHERWISE also need that selection to be a REPEAT.
bool KivoSectionWizard::canInsertOpen() { return hasTreeView(); }
bool KivoSectionWizard::canInsertDisplay() { return canChangeAtSelection(); }
bool KivoSectionWizard::canInsertRepeat() { return canChangeAtSelection(); }
bool KivoSectionWizard::canInsertLimit() { return canChangeAtSelection(); }
bool KivoSectionWizard::canInsertOmit() { return repeatSelected(); }
bool KivoSectionWizard::canInsertOtherwise() { return repeatSelected(); }
bool KivoSectionWizard::canModify() { return canChangeAtSelection(); }
// Does not ask about errors, so a command can still be deleted when every item is in error.
bool KivoSectionWizard::canDelete() { return hasSelection(); }
bool KivoSectionWizard::canUseSelectedItem() { return hasSelection(); }
bool KivoSectionWizard::canGoUp() { return treeHasItems() && hasSelection(); }
bool KivoSectionWizard::canExport() { return treeHasItems() && hasSelection(); }
bool KivoSectionWizard::canExpandAll() { return treeHasItems(); }
bool KivoSectionWizard::canReload() { return treeHasItems(); }
bool KivoSectionWizard::canShowProblems() {
  return treeHasItems() && !commandTree->problemReport().isEmpty();
}

void KivoSectionWizard::loadTemplate() {
  // The views are fetched first because fillCommandTree returns at once without a tree view. The
  // answer of load is not used: the new view is empty and needs a full fill either way.
  treeView = frame->getTreeView();
  listView = frame->getListView();
  editView = frame->getEditView();
  commandTree->load();
  fillCommandTree();
  refreshSchemaList();
}

void KivoSectionWizard::reload() {
  // Switching Word's window updates off here is paired with the last line, as is the wait cursor
  // with its end. A return added in between would have to restore both.
  enableWordWindowUpdates(0);
  beginWaitCursor();
  // A nonzero answer rebuilds the whole view, while zero only updates the items already in it.
  if (commandTree->load() != 0)
    fillCommandTree();
  else
    updateCommandTree();
  refreshSchemaList();
  endWaitCursor(true);
  enableWordWindowUpdates(1);
}

void KivoSectionWizard::fillCommandTree() {
  // beginScan has to succeed before scanNext is used. This return also comes before the tree is
  // locked, so there is nothing to undo.
  if (!hasTreeView() || !commandTree->beginScan())
    return;
  treeView->lockTree(0);
  treeView->clearTree();
  while (KivoCommandNode *node = commandTree->scanNext())
    treeView->appendNode(node);
  treeView->getTreeCtrl().validateAll();
  treeView->lockTree(1);
}

void KivoSectionWizard::updateCommandTree() {
  if (!hasTreeView() || !commandTree->beginUpdatePass())
    return;
  treeView->lockTree(0);
  treeView->beginUpdate();
  while (KivoCommandNode *node = commandTree->nextUpdatedItem())
    treeView->updateNode(node);
  treeView->endUpdate();
  // Validation waits until the update pass is closed, so that it sees the finished tree and not a
  // half-updated one.
  treeView->getTreeCtrl().validateAll();
  treeView->lockTree(1);
}

void KivoSectionWizard::syncTreeToCursor() {
  if (hasTreeView() && !commandTree->hasNoMarkers()) {
    // A scratch node for findItemAtCursor to fill; only its tree item is used. When nothing is
    // found at the cursor, revealItem gets item 0.
    KivoCommandNode probe;
    int collapse = 0;
    if (commandTree->findItemAtCursor(probe, collapse))
      treeView->revealItem(static_cast<HTREEITEM>(probe.treeItem),
                           collapse != 0 ? TVE_COLLAPSE : TVE_EXPAND);
    else
      treeView->revealItem(0, TVE_EXPAND);
  }
  showSelectedCommand();
}

void KivoSectionWizard::showSelectedCommand() {
  KivoCommandNode *selected = hasTreeView() ? treeView->selectedNode() : nullptr;
  // With nothing selected a null marker is passed on, so the call is made in that case too.
  commandTree->showCommand(selected != nullptr ? selected->marker : nullptr);
  refreshSchemaList();
}

void KivoSectionWizard::modifySelectedCommand(int mode) {
  KivoCommandNode *selected = hasTreeView() ? treeView->selectedNode() : nullptr;
  // The null checks must stay ahead of changeCommand. Only when it reports a change is the same
  // node refilled from its marker and its text redrawn, while the command is shown again in either
  // case.
  if (selected != nullptr && selected->marker != nullptr &&
      commandTree->changeCommand(selected->marker, mode)) {
    commandTree->itemForMarker(selected->marker, selected);
    treeView->refreshSelectedText(selected);
    treeView->getTreeCtrl().validateAll();
  }
  showSelectedCommand();
}

KivoCommandNode *KivoSectionWizard::currentSourceItem() {
  if (!hasTreeView())
    return nullptr;
  KivoCommandNode *selected = treeView->selectedNode();
  if (selected != nullptr && selected->error == 0 && selected->marker != nullptr) {
    // An OPEN that is not isLetterN supplies the source itself. A REPEAT or LIMIT does so only
    // when its container is open or it has no children: a closed REPEAT with children falls
    // through to findSourceItem, while the same REPEAT opened is returned.
    const bool definesHere = (selected->kind == kNodeOpen && !selected->marker->isLetterN()) ||
                             ((selected->kind == kNodeRepeat || selected->kind == kNodeLimit) &&
                              (treeView->isContainerOpen() || !treeView->selectedHasChildren()));
    if (definesHere)
      return selected;
  }
  return treeView->getTreeCtrl().findSourceItem();
}

KivoString KivoSectionWizard::currentSourceName() {
  const KivoCommandNode *item = currentSourceItem();
  KivoString name;
  // The name stays empty when there is no usable item or its text does not decode, because the
  // callback is then not run.
  if (item != nullptr && item->error == 0)
    readSource(item->marker, [&name](const Source &source) { name = source.getName(); });
  return name;
}

KivoClass KivoSectionWizard::currentSourceClass() {
  const KivoCommandNode *item = currentSourceItem();
  KivoClass found;
  // The class is copied out, since the command it comes from ends with readSource. Without a
  // source the default-constructed class is returned.
  if (item != nullptr && item->error == 0)
    readSource(item->marker, [&found](const Source &source) { found = source.getClass(); });
  return found;
}

void KivoSectionWizard::exportCommandTree() {
  if (!hasTreeView())
    return;
  if (!hasBeenSaved()) {
    if (showMessage(kMsgExportNeedsSavedTemplate, MB_YESNO | MB_ICONQUESTION, -1) != IDYES)
      return;
    CFileDialog dialog(false, "docx", {}, OFN_HIDEREADONLY, kExportFilter,
                       frame != nullptr ? frame->m_hWnd : 0);
    if (dialog.DoModal() != IDOK)
      return;
    KivoStatus status;
    // Declining to overwrite a file of that name ends the command as Cancel does.
    const int saved = confirmOverwrite(KivoString(dialog.GetPathName()), status, 1);
    // The status is tested before the answer, so a failed save is displayed while a refusal to
    // overwrite ends quietly.
    if (!status.isOk()) {
      status.display();
      return;
    }
    if (saved != IDYES)
      return;
  }
  KivoOutputDocument output(loadString(kMsgCommandTreeExportTitle, documentName));
  KivoString outline;
  treeView->outlineText(outline);
  // Each line of the outline becomes a paragraph of the document.
  std::string paragraphs = outline.str();
  // Word ends a paragraph with a carriage return, so "a\nb" becomes "a\rb" and gives two
  // paragraphs.
  std::ranges::replace(paragraphs, '\n', '\r');
  outline = KivoString(paragraphs);
  KivoStatus status;
  output.writeText(status, outline, 0);
  // An empty document is not shown. Writing and showing share one status, so the single check
  // below reports a failure of either.
  if (status.isOk() && !output.isEmpty())
    output.show(status);
  if (!status.isOk())
    status.display();
}
