// KivoStipulatorDialog: the dialog of the LIMIT command: the schema tree for the source and
// path, the class and name boxes, the conditions box that shows or hides the condition part, and
// the condition grid with its combination box. Beyond layout, enabling and the checks before OK,
// every event goes to its KivoStipulatorEditor.
#pragma once

#include "host/ui/images.h"
#include "host/ui/simple_controls.h"
#include "kivo/edit/condition_grid_dialog.h"
#include "kivo/edit/schema_tree_ctrl.h"

class KivoStipulatorEditor;

class KivoStipulatorDialog : public KivoConditionGridDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 429;
  static constexpr int kSchemaTreeId = 1663;
  static constexpr int kClassBoxId = 1664;
  static constexpr int kNameBoxId = 1665;
  static constexpr int kConditionsBoxId = 1657;
  static constexpr int kJoinLabelId = 1672;
  static constexpr int kGridLabelId = 1695;
  static constexpr host::ui::UINT kTreeBitmapId = 413;

  KivoStipulatorDialog(KivoStipulatorEditor &editor, host::ui::CWnd *parent);
  ~KivoStipulatorDialog() override;

  void DoDataExchange(host::ui::CDataExchange *exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;

  // Ticks or unticks the conditions box and shows or hides the condition part to match.
  void setConditionsBox(bool ticked);
  [[nodiscard]] bool conditionsTicked() const;
  [[nodiscard]] KivoSchemaTreeCtrl &schemaTree() { return tree_; }
  [[nodiscard]] host::ui::CComboBox &classBox() { return classBox_; }
  [[nodiscard]] host::ui::CEdit &nameBox() { return nameBox_; }
  // The distance kept below the grid, measured once per process.
  [[nodiscard]] static int heightMargin();

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void showConditionPart(bool show);
  void onConditionsClicked();
  void onClassChanged();
  void onTreeSelectionChanged(host::ui::NMHDR *header, host::ui::LRESULT *result);
  void onTreeExpanding(host::ui::NMHDR *header, host::ui::LRESULT *result);
  host::ui::LRESULT onOperandExpanding(host::ui::WPARAM wParam, host::ui::LPARAM lParam);
  host::ui::LRESULT onOperandLeafSelected(host::ui::WPARAM wParam, host::ui::LPARAM lParam);
  host::ui::LRESULT onNothing(host::ui::WPARAM, host::ui::LPARAM);
  host::ui::LRESULT onCellEditor(host::ui::WPARAM wParam, host::ui::LPARAM lParam);
  host::ui::LRESULT onOperatorChosen(host::ui::WPARAM wParam, host::ui::LPARAM lParam);

  KivoStipulatorEditor &editor_;
  KivoSchemaTreeCtrl tree_;
  host::ui::CEdit nameBox_;
  host::ui::CButton conditionsBox_;
  host::ui::CComboBox classBox_;
  host::ui::CImageList images_;
  bool succeeded_ = false;
};
