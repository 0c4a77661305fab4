// KivoParameterGrid: the argument grid of the OPEN dialog. One row per constructor argument: its
// name, whether its value is typed or taken from the tree of available objects (a column hidden
// unless the dialog shows it), the value, and a Browse marker on arguments that name a file or a
// folder. Such arguments are known by a name prefix ("f_" file, "d_" folder, "fd_" or "df_"
// either; the prefix is not shown) or by their kind; their marker opens the file or folder
// chooser, after KivoPathKindDialog has asked which of the two when the argument may be either.
//
// The dialog hears WM_USER+10 when a value cell is clicked, WM_USER+11 when the value tree's
// selection moves to a leaf and WM_USER+12 when a tree branch without children opens.
#pragma once

#include "host/ui/images.h"
#include "kivo/edit/grid_ctrl.h"
#include "kivo/edit/kivo_dialog.h"

class KivoParameterGrid : public KivoGridCtrl {
public:
  static constexpr int kValueTreeId = 1658;
  static constexpr int kValueEditId = 1031;
  static constexpr host::ui::UINT kValueCellClicked = host::ui::WM_USER + 10;
  static constexpr host::ui::UINT kValueLeafSelected = host::ui::WM_USER + 11;
  static constexpr host::ui::UINT kValueBranchExpanding = host::ui::WM_USER + 12;
  enum Column { kNameColumn = 0, kKindColumn = 1, kValueColumn = 2, kBrowseColumn = 3 };
  enum PathKind { kNoPath = 0, kFilePath = 1, kFolderPath = 2, kFileOrFolderPath = 3 };
  // The argument kinds that name files and folders, and the kind of a value from the tree.
  static constexpr int kFileNameKind = 3;
  static constexpr int kFileKind = 7;
  static constexpr int kFolderKind = 8;
  static constexpr int kFileOrFolderKind = 9;
  static constexpr int kTreeValueKind = -1;
  // The marker text of the Browse column.
  static constexpr const char *kBrowseText = "Browse ...";
  // What a document folder that could not be worked out reads.
  static constexpr const char *kInvalidFolder = "<INVALID INPUT PATHNAME>";

  KivoParameterGrid();
  ~KivoParameterGrid() override;

  void initColumns() override;
  // Adds the argument's row at the row; true when all four cells were set.
  bool addParameter(int row, const KivoString &name, const KivoString &value, int argumentKind);
  // The texts of the name and value columns; -1 when there is no such row, else the row.
  int getRow(int row, KivoString &name, KivoString &value) const;
  // The row's value is typed rather than taken from the tree.
  [[nodiscard]] bool isTypedValue(int row) const;
  [[nodiscard]] bool allValuesFilled() const;
  // Writes an open value editor back: true when it was the edit box (the dialog's OK stops
  // there), false for the tree or when none was open.
  bool commitValueEdit();
  void showValueKindColumn(bool show);
  // The Browse action of the row's cell in the column.
  void browse(int row, int column);
  // The alias of the chosen class's domain, which heads the file filter.
  void setDomainText(const KivoString &text) { domainText_ = text; }
  [[nodiscard]] const KivoString &getDomainText() const { return domainText_; }
  [[nodiscard]] int pathKind(int row) const;

  [[nodiscard]] KivoSchemaTreeCtrl *valueTree() const;
  [[nodiscard]] host::ui::CEdit *valueEditBox() const;

  // The path kind a name prefix or an argument kind gives, and the name without its prefix.
  [[nodiscard]] static int pathKindOf(const KivoString &name, int argumentKind);
  [[nodiscard]] static KivoString withoutPathPrefix(const KivoString &name);

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  host::ui::LRESULT onLeftButtonDown(host::ui::WPARAM, host::ui::LPARAM);
  void onCellClicked(int row, int column);
  void onTreeDoubleClick(host::ui::NMHDR *, host::ui::LRESULT *);
  void onTreeLostFocus(host::ui::NMHDR *, host::ui::LRESULT *);
  void onTreeSelectionChanged(host::ui::NMHDR *, host::ui::LRESULT *);
  void onTreeExpanding(host::ui::NMHDR *, host::ui::LRESULT *);
  void onEditLostFocus();
  // The file chooser's answer for the row's value; unchanged when it was cancelled.
  KivoString browseFile(int row, const KivoString &value, const KivoString &startFolder);
  [[nodiscard]] bool isVisibleEditor(const host::ui::CWnd *window) const;

  host::ui::CImageList imageList_;
  KivoString domainText_;
};

// Asks whether an argument that may name a file or a folder gets a file (the dialog ends with
// kFileButton) or a folder (kFolderButton).
class KivoPathKindDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 513;
  static constexpr int kFileButton = 1749;
  static constexpr int kFolderButton = 1750;

  explicit KivoPathKindDialog(host::ui::CWnd *parent);

  bool OnInitDialog() override;
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void onFile() { endDialog(kFileButton); }
  void onFolder() { endDialog(kFolderButton); }
};
