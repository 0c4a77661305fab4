// KivoReplicatorDialog: the window of the REPEAT editor. The object tree and class list choose
// what is repeated; the conditions box opens the part with the condition grid, the ordering
// grid and the recursion text. In recursion mode the same window edits the nested REPEAT. The
// dialog lays itself out and checks the grids' rows; everything about the command is the
// editor's. Word's window is left as the dialog found it, however the dialog ends.
#pragma once

#include "host/ui/images.h"
#include "host/ui/simple_controls.h"
#include "kivo/edit/ordering_grid.h"
#include "kivo/edit/schema_tree_ctrl.h"
#include "kivo/edit/condition_grid_dialog.h"

#include <memory>
#include <vector>

class KivoReplicatorEditor;

class KivoReplicatorDialog : public KivoConditionGridDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 427;
  static constexpr int kObjectTree = 1663;
  static constexpr int kClassList = 1664;
  static constexpr int kNameEdit = 1665;
  static constexpr int kConditionGridId = KivoConditionGridDialog::kGridId;
  static constexpr int kJoiner = KivoConditionGridDialog::kCombinationId;
  static constexpr int kConditionLabel = 1672;
  static constexpr int kJoinerLabel = 1695;
  static constexpr int kOrderingGridId = 1669;
  static constexpr int kSortLabel = 1673;
  static constexpr int kUniqueBox = 1680;
  static constexpr int kConditionsBox = 1657;
  static constexpr int kQBox = 1710;
  static constexpr int kRecursionText = 1731;
  static constexpr int kRecursionButton = 1042;
  static constexpr int kHeading = 1732;
  static constexpr int kNameLabel = 1647;
  static constexpr int kRecursionLabel = 1733;
  static constexpr int kRemoveRecursion = 10;

  KivoReplicatorDialog(KivoReplicatorEditor &editor, host::ui::CWnd *parent);
  ~KivoReplicatorDialog() override;

  void DoDataExchange(host::ui::CDataExchange *exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;

  // The REPEAT's parts.
  [[nodiscard]] KivoString getName() const;
  void setName(const KivoString &name);
  // "Modify" on the recursion button when the text is not empty, else "Add".
  void setRecursionText(const KivoString &text);
  [[nodiscard]] KivoString getRecursionText() const;
  [[nodiscard]] bool isQ() const;
  void setQ(bool on);
  [[nodiscard]] bool isUnique() const;
  void setUnique(bool on);
  [[nodiscard]] bool isConditionsTicked() const;
  // Ticks or clears the conditions box and lays the dialog out for it.
  void showConditions(bool on);
  void setRecursionMode(bool on);
  [[nodiscard]] bool isRecursionMode() const { return recursionMode_; }
  void setSuccess(bool success) { success_ = success; }

  // The object tree.
  void clearObjectTree();
  host::ui::HTREEITEM insertObjectItem(host::ui::HTREEITEM parent, const KivoString &text,
                                       bool hasChildren);
  // The item texts below the top level, down to the item.
  [[nodiscard]] std::vector<KivoString> objectPathBelowTop(host::ui::HTREEITEM item) const;
  [[nodiscard]] KivoString topLevelText(host::ui::HTREEITEM item) const;
  [[nodiscard]] host::ui::HTREEITEM findObjectItem(host::ui::HTREEITEM parent,
                                                   const KivoString &text) const;
  void expandObjectItem(host::ui::HTREEITEM item);
  void selectObjectItem(host::ui::HTREEITEM item);
  // Opens the first top-level item and selects its first child.
  void selectFirstObject();
  [[nodiscard]] KivoSchemaTreeCtrl &objectTree() { return objectTree_; }

  // The class list.
  void clearClasses();
  void addClass(const KivoString &alias);
  bool selectClass(const KivoString &alias);
  [[nodiscard]] KivoString selectedClass() const;

  // The ordering grid and its attribute tree.
  [[nodiscard]] KivoOrderingGrid &orderingGrid() { return *orderingGrid_; }
  // Removes the rows and columns; initOrderingGrid sets up the columns again, ticks the unique
  // box and takes the attribute tree.
  void resetOrderingGrid();
  void initOrderingGrid();
  void clearSortTree();
  host::ui::HTREEITEM insertSortItem(host::ui::HTREEITEM parent, const KivoString &text,
                                     bool hasChildren);
  [[nodiscard]] std::vector<KivoString> sortItemPath(host::ui::HTREEITEM item) const;

  // Word's window as it was when the dialog opened.
  void restoreWordWindow() const;

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  enum class Grown { none, conditions, ordering };

  // Both grids complete, their blank rows dropped; else the first bad row is current and shown.
  bool checkRows();
  void putGridsBack();
  void growConditionGrid();
  void growOrderingGrid();
  void measure();
  [[nodiscard]] host::ui::RECT placeOf(int id) const;
  void moveControl(int id, const host::ui::RECT &rect);
  void showControl(int id, bool show);
  void setBottom(int bottom);
  void enableChoice(bool on);

  void onObjectSelected(host::ui::NMHDR *, host::ui::LRESULT *);
  void onObjectExpanding(host::ui::NMHDR *, host::ui::LRESULT *);
  void onClassChanged();
  void onConditionsClicked();
  void onRecursionClicked();
  void onRemoveRecursion();
  host::ui::LRESULT onTreeLeaf(host::ui::WPARAM id, host::ui::LPARAM);
  host::ui::LRESULT onTreeExpand(host::ui::WPARAM id, host::ui::LPARAM);
  host::ui::LRESULT onCellEditor(host::ui::WPARAM row, host::ui::LPARAM grid);
  host::ui::LRESULT onOperatorChosen(host::ui::WPARAM row, host::ui::LPARAM);

  KivoReplicatorEditor &editor_;
  host::ui::CImageList images_;
  KivoSchemaTreeCtrl objectTree_;
  host::ui::CComboBox classList_;
  std::unique_ptr<KivoOrderingGrid> orderingGrid_;
  KivoSchemaTreeCtrl *sortTree_ = nullptr;
  bool success_ = false;
  bool recursionMode_ = false;
  int lockAtOpen_ = 0;
  Grown grown_ = Grown::none;
  // Where the grids and the sort label and box lie in the normal layout.
  host::ui::RECT conditionPlace_{};
  host::ui::RECT orderingPlace_{};
  host::ui::RECT sortLabelPlace_{};
  host::ui::RECT uniquePlace_{};
};
