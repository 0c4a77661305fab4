// KivoConnectorDialog: the window of the OPEN command editor. A tree of the domains with the
// classes an OPEN may use, the command's name and the parameter grid of the chosen class. It
// holds its controls and leaves every decision to the editor. Besides the full layout it has two
// prompt layouts that show only the grid, which generation uses to ask for the arguments of a
// template's OPEN commands; in the second, the user cannot cancel.
#pragma once

#include "host/ui/images.h"
#include "kivo/edit/kivo_dialog.h"
#include "kivo/edit/parameter_grid.h"
#include "kivo/edit/schema_tree_ctrl.h"

#include <memory>
#include <string>

class KivoConnectorEditor;

class KivoConnectorDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 408;
  static constexpr int kDomainTree = 1626;
  static constexpr int kGrid = 1030;
  static constexpr int kNameBox = 1665;
  static constexpr int kValueKindBox = 1657;
  static constexpr int kGridLabel = 1637;
  static constexpr int kPromptLabel = 1681;
  static constexpr int kTreeLabel = 1646;
  static constexpr int kNameLabel = 1647;
  enum Mode { kNormal = 0, kPrompt = 1, kPromptWithoutCancel = 2 };

  KivoConnectorDialog(KivoConnectorEditor &editor, int mode, host::ui::CWnd *parent);
  ~KivoConnectorDialog() override;

  // The name with every blank and separator replaced by "_", shown in the name box.
  void setName(const KivoString &text);
  [[nodiscard]] KivoString getName() const { return KivoString(name_); }
  [[nodiscard]] int getMode() const { return mode_; }
  [[nodiscard]] bool isPromptMode() const {
    return mode_ == kPrompt || mode_ == kPromptWithoutCancel;
  }
  void setResult(bool written) { result_ = written; }
  [[nodiscard]] bool getResult() const { return result_; }

  void clearDomainTree();
  host::ui::HTREEITEM addDomainItem(const KivoString &alias);
  host::ui::HTREEITEM addClassItem(host::ui::HTREEITEM domain, const KivoString &alias);
  [[nodiscard]] host::ui::HTREEITEM findDomainItem(const KivoString &alias) const;
  [[nodiscard]] KivoString domainTextOf(host::ui::HTREEITEM item) const;
  [[nodiscard]] KivoString itemText(host::ui::HTREEITEM item) const;
  void selectDomainClass(const KivoString &domainAlias, const KivoString &classAlias);

  void deleteGridRows() { grid_.deleteAllRows(); }
  void fitGridColumns() { grid_.fitColumns(); }
  bool addGridRow(int row, const KivoString &name, const KivoString &value, int kind) {
    return grid_.addParameter(row, name, value, kind);
  }
  [[nodiscard]] int gridRowCount() const { return grid_.GetItemCount(); }
  // The rows in order: name, value, and whether the value was chosen in the value tree.
  bool firstGridRow(KivoString &name, KivoString &value, bool &fromTree);
  bool nextGridRow(KivoString &name, KivoString &value, bool &fromTree);

  void clearValueTree();
  host::ui::HTREEITEM addValueRoot(const KivoString &name);
  host::ui::HTREEITEM addValueBranch(host::ui::HTREEITEM item, const KivoString &text);
  host::ui::HTREEITEM addValueLeaf(host::ui::HTREEITEM item, const KivoString &text);

  [[nodiscard]] KivoParameterGrid &grid() { return grid_; }
  [[nodiscard]] KivoSchemaTreeCtrl &domainTree() { return domainTree_; }

  void DoDataExchange(host::ui::CDataExchange *exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void adaptToPromptMode();
  void enableClassControls(bool enable);
  void onValueKindBox();
  void onDomainSelection(host::ui::NMHDR *, host::ui::LRESULT *);
  void onDomainExpanding(host::ui::NMHDR *, host::ui::LRESULT *);
  host::ui::LRESULT onValueCellClicked(host::ui::WPARAM, host::ui::LPARAM);
  host::ui::LRESULT onValueBranchExpanding(host::ui::WPARAM, host::ui::LPARAM);
  host::ui::LRESULT onNoEffect(host::ui::WPARAM, host::ui::LPARAM) { return 0; }

  KivoConnectorEditor &editor_;
  int mode_;
  std::string name_;
  bool result_ = false;
  int gridCursor_ = 0;
  KivoSchemaTreeCtrl domainTree_;
  KivoParameterGrid grid_;
  host::ui::CImageList treeImages_;
  host::ui::CImageList gridImages_;
};
