// KivoStipulatorEditor: the controller of the LIMIT dialog. It fills the schema tree with the
// current objects at the selection and their unary relationships, the class box with the class
// a path reaches and its subclasses, loads the LIMIT at the selection, and on OK writes the
// LIMIT's stored form around the selection or into the LIMIT there. It also inserts OMIT and
// OTHERWISE, the LIMITs that stand for the neighbouring REPEAT, without a dialog.
#pragma once

#include "host/ui/cwnd.h"
#include "host/ui/tree_control.h"
#include "kivo/command/relationship_path.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/edit/editor_context.h"
#include "kivo/edit/predicate_editor.h"
#include "kivo/edit/stipulator_binding.h"
#include "kivo/edit/stipulator_dialog.h"

#include <memory>

class KivoStipulatorEditor {
public:
  // insertAlternative's kinds.
  static constexpr int kOtherwise = 0;
  static constexpr int kOmit = 1;

  explicit KivoStipulatorEditor(host::ui::CWnd *parent);
  KivoStipulatorEditor(const KivoStipulatorEditor &) = delete;
  KivoStipulatorEditor &operator=(const KivoStipulatorEditor &) = delete;
  virtual ~KivoStipulatorEditor();

  // True when the dialog ended with OK.
  bool run();
  // True when the OMIT (1) or OTHERWISE (0) was written.
  bool insertAlternative(int kind);

  // The dialog's calls.
  void initialize();
  void loadTree(KivoStatus &status);
  void loadSources(KivoStatus &status);
  // With the special flag (an OMIT or OTHERWISE being loaded) the source is refused.
  void selectSource(const KivoString &name, KivoStatus &status, bool special);
  void expandSource(host::ui::HTREEITEM root);
  void expandBranch(host::ui::HTREEITEM item);
  void buildSelectMenu(host::ui::HTREEITEM item);
  void onTreeLeafSelected(host::ui::HTREEITEM item);
  void onSelChanged(KivoStatus &status);
  void onClassChanged();
  void loadCommand(const KivoString &text, KivoStatus &status);
  void showPath();
  void onConditionRowEdit(const KivoString &leftText);
  void onOperatorChosen();
  void onLeftLeafSelected(host::ui::HTREEITEM item);
  void expandLeftItem(host::ui::HTREEITEM item);
  void expandRightItem(host::ui::HTREEITEM item);
  void onConditionsShown() {}
  void onCancel() {}
  // True when the LIMIT was written.
  bool onOK();
  void onHelp();

  [[nodiscard]] KivoStipulatorDialog &dialog() { return *dialog_; }

private:
  // Empties both operand trees and offers each its roots again.
  void refillOperandTrees();
  // The class of the domain by name or alias; the undefined class when there is none.
  static KivoClass classNamed(const KivoString &domainName, const KivoString &className);

  KivoString className_;
  std::unique_ptr<EditorContext> context_;
  std::unique_ptr<KivoStipulatorDialog> dialog_;
  std::unique_ptr<KivoPredicateEditor> predicate_;
  KivoString name_;
  KivoClass chosenClass_;
  KivoString sourceName_;
  KivoClass sourceClass_;
  KivoRelationshipPath path_;
  std::unique_ptr<KivoStipulatorBinding> binding_;
};

// Makes AddKivoCommand and ModifyKivoCommand reach this editor for LIMIT, OMIT and OTHERWISE.
void installStipulatorEditor();
