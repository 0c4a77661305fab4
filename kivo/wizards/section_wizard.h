// KivoSectionWizard: the Section Wizard of one template document. It owns the wizard's frame
// with its three views, the command tree and the schema list, handles every command of the
// frame's menus and toolbar, answers which of them are enabled, builds commands from the schema
// entries the user picks, and keeps the navigation history of the schema list.
#pragma once

#include "host/ui/command_target.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/word/automation/document_list.h"

#include <memory>
#include <vector>

class KivoSectionWizardList;
class KivoSectionCommandTree;
class KivoSectionSchemaList;
struct KivoSectionSchemaEntry;
struct KivoCommandNode;
class KivoPickListDialog;
class TVMainFrame;
class TVTreeFormView;
class TVListFormView;
class TVEditFormView;

class KivoSectionWizard : public host::ui::CCmdTarget {
public:
  explicit KivoSectionWizard(KivoSectionWizardList *owner);
  ~KivoSectionWizard() override;

  // Called by the wizard list. A show code of 0 (hide) or 7 (minimised, not activated) only
  // shows a visible frame that way and answers 1; any other code creates the frame on first use,
  // loads the template, shows and activates it, and answers 0.
  int show(int showCode);
  [[nodiscard]] bool isVisible() const;
  void refresh();
  [[nodiscard]] const KivoString &getDocumentName() const { return documentName; }
  // A Save As renames the wizard's document: the wizard goes on with it under its new name, its
  // caption saying so. The list and the frame call it before they use the name.
  void followDocumentName();

  // Called by the frame.
  void setFrame(TVMainFrame *frame);
  int onFrameActivated();
  int onFrameDeactivated();
  int onFrameClose();
  // The document was read again and its selection put back where Undo or Redo left it: the tree
  // selects the command that selection is in (none when it is in no command), and the schema list
  // follows. The document's selection stays.
  void followDocumentSelection();

  // The command-state queries behind the frame's update handlers.
  bool canInsertOpen();
  bool canInsertDisplay();
  bool canInsertRepeat();
  bool canInsertLimit();
  bool canInsertOmit();
  bool canInsertOtherwise();
  bool canModify();
  bool canDelete();
  bool canUseSelectedItem();
  bool canGoUp();
  bool canExport();
  bool canExpandAll();
  bool canReload();
  bool canShowProblems();

  // Called by the pick-list dialog when it opens.
  void fillPickList();

  // The parts the views and tests reach.
  [[nodiscard]] TVMainFrame *getFrame() const { return frame; }
  [[nodiscard]] KivoSectionCommandTree &getCommandTree() { return *commandTree; }
  [[nodiscard]] KivoSectionSchemaList &getSchemaList() { return *schemaList; }
  [[nodiscard]] KivoPickListDialog &getPickList() { return *pickList; }
  [[nodiscard]] const std::vector<KivoString> &getNavigationPath() const { return navigationPath; }
  [[nodiscard]] const KivoString &getSourceName() const { return sourceName; }

  // Shared by every wizard: the Word selection start kept by `show` for the next activation,
  // and whether the next schema list rebuild must run although its title did not change.
  static int rememberedPosition;
  static int forceSchemaRefresh;

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

  // Controller steps (section_wizard.cpp).
  void loadTemplate();
  void reload();
  void fillCommandTree();
  void updateCommandTree();
  void syncTreeToCursor();
  void showSelectedCommand();
  void modifySelectedCommand(int mode);
  KivoCommandNode *currentSourceItem();
  KivoString currentSourceName();
  KivoClass currentSourceClass();
  void exportCommandTree();

  // The schema list and its navigation history (section_wizard_schema.cpp).
  void refreshSchemaList();
  void buildSchemaList();
  void pickSchemaEntry(KivoSectionSchemaEntry *entry);
  // The frame's window as its views know it; 0 before it is made.
  [[nodiscard]] host::ui::HWND frameWindow() const;

  // Commands made from schema entries (section_wizard_picks.cpp).
  KivoCommandNode *insertSchemaCommand(const KivoSectionSchemaEntry &entry);
  bool makeConnectorCommand(const KivoString &path, KivoString &storedForm,
                            const KivoSectionSchemaEntry &entry);
  bool makeFieldCommand(const KivoString &path, KivoString &storedForm);
  bool makeReplicatorCommand(const KivoString &path, KivoString &storedForm);
  bool chooseSubclass(const KivoClass &target, const KivoString &firstPathName,
                      KivoClass &chosen);

private:
  // The states the command queries combine: the tree view's window exists, an item of the tree
  // is selected, the tree has items, a command may go in at the selection (not every item is in
  // error), and the selected item is a REPEAT.
  [[nodiscard]] bool hasTreeView() const;
  [[nodiscard]] bool hasSelection() const;
  [[nodiscard]] bool treeHasItems() const;
  [[nodiscard]] bool canChangeAtSelection() const;
  [[nodiscard]] bool repeatSelected() const;
  // The caption, then " - [", the document's name and "]" when it has one.
  [[nodiscard]] KivoString title() const;

  // Command handlers (section_wizard_commands.cpp).
  void onAbout();
  void onDrop();
  void onReload();
  void onShowProblems();
  void onExport();
  void onHelp();
  void onExpandAll();
  void onInsertOpen();
  void onInsertDisplay();
  void onInsertRepeat();
  void onInsertLimit();
  void onInsertOmit();
  void onInsertOtherwise();
  void insertCommandOfKind(int kind);
  void onModify();
  void onDelete();
  void onUseSchemaEntry();
  void onShowSelected();
  void onUpOneLevel();

  KivoSectionWizardList *owner;
  TVMainFrame *frame = nullptr;
  KivoString caption;
  KivoString documentName;
  KivoHeldDocument document;
  TVTreeFormView *treeView = nullptr;
  TVListFormView *listView = nullptr;
  TVEditFormView *editView = nullptr;
  std::unique_ptr<KivoSectionSchemaList> schemaList;
  std::unique_ptr<KivoSectionCommandTree> commandTree;
  std::unique_ptr<KivoPickListDialog> pickList;
  std::vector<KivoString> pickChoices;
  KivoString sourceName;
  std::vector<KivoString> navigationPath;
};
