// KivoReplicatorEditor: the controller of the REPEAT dialog. It offers the objects the enclosing
// commands make current at the selection, lets the user pick a relationship path from one of
// them to a set of objects, their class, a name, a condition, sort keys and one level of
// recursion, and on OK writes the REPEAT's stored form at the selection. The sort keys are the
// part of its own, KivoOrderingEditor, over the same dialog and context.
#pragma once

#include "host/ui/tree_control.h"
#include "kivo/command/replicator.h"
#include "kivo/edit/editor_context.h"
#include "kivo/edit/replicator_binding.h"

#include <memory>
#include <optional>

class KivoPredicateEditor;
class KivoReplicatorDialog;

class KivoOrderingEditor {
public:
  KivoOrderingEditor(KivoReplicatorDialog &dialog, EditorContext &context)
      : dialog_(dialog), context_(context) {}

  // Rebuilds the sort tree's top level from the command class.
  void resetSortTree();
  // Fills the children of a sort-tree item on its first expansion.
  void expandSortItem(host::ui::HTREEITEM item);
  // The attributes (leaves) and unary relationships (branches) at the end of the context path.
  void buildSelectMenu(host::ui::HTREEITEM item);
  // The keys of the grid's rows; nothing without rows or when a row does not resolve (31).
  std::optional<Ordering> buildOrdering(KivoStatus &status);
  void loadOrdering(const Ordering &ordering);

private:
  KivoReplicatorDialog &dialog_;
  EditorContext &context_;
};

class KivoReplicatorEditor {
public:
  explicit KivoReplicatorEditor(host::ui::CWnd *parent);
  virtual ~KivoReplicatorEditor();
  KivoReplicatorEditor(const KivoReplicatorEditor &) = delete;
  KivoReplicatorEditor &operator=(const KivoReplicatorEditor &) = delete;

  // 1 when the dialog ended with OK, else 0.
  int run();

  // What the dialog calls.
  void startEditing();
  void expandObjectItem(host::ui::HTREEITEM item);
  void expandRelationshipItem(host::ui::HTREEITEM item);
  void selectRelationship(host::ui::HTREEITEM item);
  void selectClass();
  void conditionRowSelected(const KivoString &firstCell);
  void conditionOperatorChanged();
  void expandLeftOperand(host::ui::HTREEITEM item);
  void expandRightOperand(host::ui::HTREEITEM item);
  void leftOperandSelected(host::ui::HTREEITEM item);
  void accept();
  void beginRecursion();
  void acceptRecursion();
  void cancelRecursion();
  void removeRecursion();
  void showHelp();
  [[nodiscard]] KivoOrderingEditor &orderingEditor() { return ordering_; }

  // The steps behind them.
  void loadCommand(const KivoString &text, KivoStatus &status);
  void buildSelectMenu(host::ui::HTREEITEM item);
  void onSelChanged(KivoStatus &status);
  std::optional<Replicator> makeReplicator(KivoStatus &status);

  [[nodiscard]] KivoReplicatorDialog &dialog() { return *dialog_; }
  [[nodiscard]] bool isRecursionMode() const { return recursionMode_ != 0; }

private:
  void resetDialog(KivoStatus &status);
  void fillObjectTree(KivoStatus &status);
  void selectSource(const KivoString &name, KivoStatus &status);
  // The source from the item's top-level ancestor, then the context path below the top level.
  bool takeItemPath(host::ui::HTREEITEM item);
  void replayPath(const Replicator &command);
  [[nodiscard]] KivoString defaultName();
  [[nodiscard]] bool isObjectName(const KivoString &name);
  void refillOperandTrees();
  void clearGrids();
  void reload(const KivoString &text);
  void close();

  KivoString chosenClassAlias_;
  KivoString lastRelationship_;
  KivoString name_;
  KivoClass commandClass_;
  KivoString sourceName_;
  KivoClass sourceClass_;
  KivoRelationshipPath path_;
  int hasNested_ = 0;
  int mode_ = KivoCommandBinding::addsCommand;
  std::unique_ptr<KivoReplicatorDialog> dialog_;
  std::unique_ptr<KivoReplicatorBinding> binding_;
  std::unique_ptr<EditorContext> context_;
  std::unique_ptr<KivoPredicateEditor> predicate_;
  KivoOrderingEditor ordering_;
  Replicator working_;
  std::unique_ptr<KivoCurrentObject> recursionRecord_;
  int recursionMode_ = 0;
  KivoString recursionClassAlias_;
};

// Makes "AddKivoCommand" and "ModifyKivoCommand" edit REPEAT commands with KivoReplicatorEditor.
void installRepeatEditor();
