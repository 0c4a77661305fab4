/*
 * Carries out the commands of the wizard's frame. The message map at the end ties each command id
 * to a handler, and the handlers pass the work on to the command tree, which holds the commands,
 * and to the tree view, which shows them. Inserting and deleting follow one order: first the
 * command tree, then the view's items, then validation, and last the schema list, because its
 * content depends on the selected command. Handlers that work on the tree view's items return
 * early while its window does not exist.
 */
#include "kivo/wizards/section_wizard.h"

#include "host/ui/message_box.h"
#include "host/ui/tree_control.h"
#include "kivo/edit/about_dialog.h"
#include "kivo/foundation/context_help.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/wizards/command_node.h"
#include "kivo/wizards/section_command_tree.h"
#include "kivo/wizards/template_tree_ctrl.h"
#include "kivo/wizards/tv_list_form_view.h"
#include "kivo/wizards/tv_main_frame.h"
#include "kivo/wizards/tv_tree_form_view.h"

using namespace host::ui;

namespace {

// The help topic of the selected command's kind.
KivoMessageId helpTopicOfKind(int kind) {
  // OMIT and OTHERWISE share one topic. Any kind not listed gets the general topic, the same one
  // onHelp shows when nothing is selected.
  switch (kind) {
  case kNodeOpen:
    return kMsgHelpWizardStart;
  case kNodeDisplay:
    return kMsgHelpWizardCommands;
  case kNodeRepeat:
    return kMsgHelpWizardSchema;
  case kNodeLimit:
    return kMsgHelpWizardCondition;
  case kNodeOmit:
  case kNodeOtherwise:
    return kMsgHelpWizardFinish;
  default:
    return kMsgHelpSectionWizard;
  }
}

} // namespace

void KivoSectionWizard::onAbout() {
  KivoAboutDialog dialog(frame);
  (void)dialog.DoModal();
}

// Moves a dragged command. getDrop fills the two local nodes and `below`, and the markers in those
// nodes tell the command tree what to move and where; when it answers false, nothing has been
// touched.
void KivoSectionWizard::onDrop() {
  if (!hasTreeView())
    return;
  KivoCommandNode moved;
  KivoCommandNode target;
  int below = 0;
  if (!treeView->getDrop(moved, target, below))
    return;
  // A move that failed half way read the document again and made new nodes: the view is built anew
  // from them, since its items would name the old ones.
  if (!commandTree->moveCommand(moved.marker, target.marker, below))
    fillCommandTree();
  // Runs after a successful and a failed move alike, and must follow the rebuild above so that it
  // works on items that name existing nodes.
  showSelectedCommand();
  treeView->getTreeCtrl().validateAll();
}

void KivoSectionWizard::onReload() {
  reload();
  syncTreeToCursor();
}

void KivoSectionWizard::onShowProblems() { showMessage(commandTree->problemReport(), MB_OK, -1); }

void KivoSectionWizard::onExport() { exportCommandTree(); }

void KivoSectionWizard::onHelp() {
  // Without a tree view window the selection counts as null, so help still opens, at the general
  // topic.
  const KivoCommandNode *selected = hasTreeView() ? treeView->selectedNode() : nullptr;
  if (commandTree->hasNoMarkers() || selected == nullptr)
    showHelpTopic(kMsgHelpSectionWizard);
  else
    showHelpTopic(helpTopicOfKind(selected->kind));
}

void KivoSectionWizard::onExpandAll() {
  if (!hasTreeView())
    return;
  KivoTemplateTreeCtrl &tree = treeView->getTreeCtrl();
  // The selection is noted before everything expands and revealed afterwards, since the newly
  // opened branches can push it out of sight.
  const HTREEITEM selected = tree.GetSelectedItem();
  tree.expandAll(TVE_EXPAND);
  treeView->revealItem(selected, TVE_EXPAND);
}

void KivoSectionWizard::insertCommandOfKind(int kind) {
  if (!hasTreeView())
    return;
  const KivoCommandNode *selected = treeView->selectedNode();
  // A null marker means that nothing is selected. The 1 or 0 says whether the container at the
  // selection is open. When the tree answers null, no command was made, and the view and schema
  // list stay as they were.
  KivoCommandNode *made = commandTree->insertCommand(
      selected != nullptr ? selected->marker : nullptr, treeView->isContainerOpen() ? 1 : 0, kind);
  if (made == nullptr)
    return;
  treeView->insertNode(made);
  // A new OPEN can make the commands after it valid, a new container those inside it.
  treeView->getTreeCtrl().validateAll();
  refreshSchemaList();
}

void KivoSectionWizard::onInsertOpen() { insertCommandOfKind(kNodeOpen); }
void KivoSectionWizard::onInsertDisplay() { insertCommandOfKind(kNodeDisplay); }
void KivoSectionWizard::onInsertRepeat() { insertCommandOfKind(kNodeRepeat); }
void KivoSectionWizard::onInsertLimit() { insertCommandOfKind(kNodeLimit); }
void KivoSectionWizard::onInsertOmit() { insertCommandOfKind(kNodeOmit); }
void KivoSectionWizard::onInsertOtherwise() { insertCommandOfKind(kNodeOtherwise); }

void KivoSectionWizard::onModify() {
  modifySelectedCommand(0);
  // buildSchemaList skips its work when the title would not change. An OPEN can get another class
  // and keep its name, so the title stays equal while the entries differ; the flag gets past that
  // test and is cleared there.
  forceSchemaRefresh = 1;
  refreshSchemaList();
}

void KivoSectionWizard::onDelete() {
  if (!hasTreeView())
    return;
  const KivoCommandNode *selected = treeView->selectedNode();
  // A node without a marker cannot be named to removeCommand, so it is not deleted.
  if (selected == nullptr || selected->marker == nullptr)
    return;
  // removeCommand reports through `answer` how much went; the same value tells the view whether to
  // drop the inner items too.
  int answer = -1;
  // The node (and with answer 1 the nodes inside it) is gone after a removal; its items go next,
  // before anything reads them.
  if (commandTree->removeCommand(selected->marker, answer))
    treeView->removeSelectedItem(answer);
  treeView->getTreeCtrl().validateAll();
  refreshSchemaList();
}

void KivoSectionWizard::onUseSchemaEntry() {
  // No check of the entry is needed here: pickSchemaEntry ignores null and entries the schema list
  // no longer holds.
  if (listView != nullptr)
    pickSchemaEntry(listView->getChosenEntry());
}

void KivoSectionWizard::onShowSelected() { showSelectedCommand(); }

void KivoSectionWizard::onUpOneLevel() {
  if (!hasTreeView())
    return;
  KivoTemplateTreeCtrl &tree = treeView->getTreeCtrl();
  const HTREEITEM selected = tree.GetSelectedItem();
  // Collapsing the parent hides the selected item, and a tree control then moves the selection to
  // the parent; that is the step up. An item at the top has no parent, so nothing collapses.
  if (selected != 0)
    if (const HTREEITEM parent = tree.GetParentItem(selected); parent != 0)
      tree.Expand(parent, TVE_COLLAPSE);
  treeView->sendCommand(wizard_command::kShowSelected);
}

const MessageMap *KivoSectionWizard::GetMessageMap() const {
  using namespace wizard_command;
  // Built once, on the first call, and shared by all wizards, since it holds member pointers and
  // no object. It starts from the base class's map, so commands not listed here can still be found
  // there. A new handler needs its entry here to be reached.
  static const MessageMap map =
      MessageMap(CCmdTarget::GetMessageMap())
          .command(kAbout, &KivoSectionWizard::onAbout)
          .command(kDrop, &KivoSectionWizard::onDrop)
          .command(kReload, &KivoSectionWizard::onReload)
          .command(kShowProblems, &KivoSectionWizard::onShowProblems)
          .command(kExport, &KivoSectionWizard::onExport)
          .command(kHelp, &KivoSectionWizard::onHelp)
          .command(kExpandAll, &KivoSectionWizard::onExpandAll)
          .command(kInsertOpen, &KivoSectionWizard::onInsertOpen)
          .command(kInsertDisplay, &KivoSectionWizard::onInsertDisplay)
          .command(kInsertRepeat, &KivoSectionWizard::onInsertRepeat)
          .command(kInsertLimit, &KivoSectionWizard::onInsertLimit)
          .command(kInsertOmit, &KivoSectionWizard::onInsertOmit)
          .command(kInsertOtherwise, &KivoSectionWizard::onInsertOtherwise)
          .command(kModify, &KivoSectionWizard::onModify)
          .command(kDelete, &KivoSectionWizard::onDelete)
          .command(kUseSchemaEntry, &KivoSectionWizard::onUseSchemaEntry)
          .command(kShowSelected, &KivoSectionWizard::onShowSelected)
          .command(kUpOneLevel, &KivoSectionWizard::onUpOneLevel);
  return &map;
}
