// The Section Wizard's schema list: which level it shows for the selected command, and the
// navigation history along unary relationships.
#include "kivo/wizards/section_wizard.h"

#include "kivo/foundation/messages.h"
#include "kivo/wizards/command_node.h"
#include "kivo/wizards/mouse_capture.h"
#include "kivo/wizards/section_command_tree.h"
#include "kivo/wizards/section_editor.h"
#include "kivo/wizards/section_schema_list.h"
#include "kivo/wizards/tv_list_form_view.h"
#include "kivo/wizards/tv_tree_form_view.h"

#include "host/ui/frame.h"

// A column as wide as its widest text, plus the margin the list adds.
constexpr int kFitColumnToTexts = -1;

host::ui::HWND KivoSectionWizard::frameWindow() const {
  const host::ui::CFrameWnd *window = treeView != nullptr ? treeView->getFrame() : nullptr;
  return window != nullptr ? window->GetSafeHwnd() : 0;
}

void KivoSectionWizard::refreshSchemaList() {
  if (listView == nullptr)
    return;
  listView->lockList(0);
  buildSchemaList();
  listView->lockList(1);
}

void KivoSectionWizard::buildSchemaList() {
  if (listView == nullptr || treeView == nullptr)
    return;
  KivoCommandNode *selected = treeView->selectedNode();
  KivoCommandNode *source = currentSourceItem();
  KivoString title;
  if (selected == nullptr || (source == nullptr && selected->error != 0) ||
      commandTree->hasNoMarkers()) {
    title = loadString(kMsgSchemaOpenableTitle);
    navigationPath.clear();
    schemaList->build(KivoClass::undefinedClass(), {});
  } else {
    const KivoString name = currentSourceName();
    if (name.isEmpty()) {
      listView->clearList();
      return;
    }
    if (!navigationPath.empty() && name == sourceName) {
      title = loadString(kMsgSchemaSourceTitle, navigationPath.back());
      schemaList->build(currentSourceClass(), navigationPath);
    } else {
      sourceName = name;
      navigationPath.clear();
      title = loadString(kMsgSchemaSourceTitle, name);
      if (title == listView->columnTitle() && forceSchemaRefresh == 0)
        return;
      forceSchemaRefresh = 0;
      schemaList->build(currentSourceClass(), {});
    }
  }
  listView->clearList();
  while (KivoSectionSchemaEntry *entry = schemaList->nextEntry())
    listView->addEntry(entry);
  listView->setColumnTitle(title);
  listView->fitColumn(kFitColumnToTexts);
}

void KivoSectionWizard::pickSchemaEntry(KivoSectionSchemaEntry *entry) {
  // A pick that reaches the wizard after the list was built again names an entry that is gone.
  if (entry == nullptr || !schemaList->holds(entry))
    return;
  // Inserting a command rebuilds the list, and the entry with it.
  const KivoSectionSchemaEntry picked = *entry;
  switch (picked.kind) {
  case kSchemaUnaryRelationship:
    navigationPath.push_back(picked.text);
    break;
  case kSchemaGoBack:
    if (!navigationPath.empty())
      navigationPath.pop_back();
    break;
  default: {
    KivoCommandNode *node = insertSchemaCommand(picked);
    if (node == nullptr)
      return;
    const bool opensObject =
        node->kind == kNodeOpen && node->marker != nullptr && !node->marker->isLetterN();
    treeView->insertNode(node);
    if (!opensObject)
      return;
    // The new OPEN asks for its arguments at once, in the editor's prompt that cannot be
    // cancelled.
    {
      const KivoMouseCapture capture(frameWindow());
      modifySelectedCommand(2);
    }
    forceSchemaRefresh = 1;
    break;
  }
  }
  refreshSchemaList();
}
