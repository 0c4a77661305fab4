// KivoFieldDialog: the DISPLAY command's dialog. The user picks an attribute in the schema tree
// and sets how its value is shown: letter case and text options, link options (a check box, or
// on the companion templates a group of link choices with a text), or a picture's mode and size.
// The dialog holds no command logic: it lays out the group for the attribute's kind, reads and
// writes its controls, and hands the tree's notices and its buttons to the editor.
#pragma once

#include "host/ui/images.h"
#include "kivo/edit/kivo_dialog.h"
#include "kivo/edit/schema_tree_ctrl.h"

#include <initializer_list>
#include <vector>

class KivoFieldEditor;

class KivoFieldDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 404;
  static constexpr int kTreeId = 1608;
  // Case radio buttons, for the codes 0 to 3.
  static constexpr int kCaseButtons[4] = {1601, 1602, 1603, 1604};
  static constexpr int kOption1Box = 1605;
  static constexpr int kOption2Box = 1606;
  static constexpr int kLinkBox = 1710;
  static constexpr int kNoLinkButton = 1200;
  static constexpr int kTextLinkButton = 1201;
  static constexpr int kObjectLinkButton = 1202;
  static constexpr int kOptionsLinkButton = 1740;
  // The option boxes of the companion group and the flag bit of each.
  static constexpr int kOption16Box = 1741;
  static constexpr int kOption32Box = 1742;
  static constexpr int kOption8Box = 1743;
  static constexpr int kOption64Box = 1744;
  static constexpr int kModifierTextEdit = 1745;
  static constexpr int kGraphicModeButtons[2] = {1613, 1614};
  static constexpr int kWidthEdit = 1616;
  static constexpr int kHeightEdit = 1618;
  static constexpr int kGroupPlace = 1623;
  static constexpr int kCompanionBottom = 1624;
  enum Mode { stringMode = 0, graphicMode = 1, numberMode = 2, booleanMode = 3 };

  KivoFieldDialog(KivoFieldEditor &editor, bool companion, host::ui::CWnd *parent);
  ~KivoFieldDialog() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;

  // Set by the editor when it has written the command; only then does OK end the dialog.
  void setAccepted() { accepted_ = true; }
  [[nodiscard]] bool isCompanion() const { return companion_; }

  // The schema tree.
  void clearTree();
  host::ui::HTREEITEM insertSource(const KivoString &text);
  host::ui::HTREEITEM insertLeaf(host::ui::HTREEITEM parent, const KivoString &text);
  host::ui::HTREEITEM insertBranch(host::ui::HTREEITEM parent, const KivoString &text);
  bool getItemPath(std::vector<KivoString> &path, host::ui::HTREEITEM item) const;
  [[nodiscard]] KivoString rootText(host::ui::HTREEITEM item) const;
  [[nodiscard]] host::ui::HTREEITEM findItem(host::ui::HTREEITEM start,
                                             const KivoString &text) const;
  [[nodiscard]] host::ui::HTREEITEM findChildItem(host::ui::HTREEITEM parent,
                                                  const KivoString &text) const;
  [[nodiscard]] bool hasChildItems(host::ui::HTREEITEM item) const;
  // Makes the item the caret item, with the selection notices that follow.
  void selectItem(host::ui::HTREEITEM item);
  void expandItem(host::ui::HTREEITEM item);
  // Makes the first child of the root item with that text the caret item, if it has one.
  void selectFirstChild(const KivoString &sourceName);

  void enableOK(bool enable);
  // Stores the mode and lays the dialog out for it, controls enabled and reset.
  void setMode(int mode);
  [[nodiscard]] int getMode() const { return mode_; }

  [[nodiscard]] int getCase() const;
  void setCase(int code);
  [[nodiscard]] int getOption1() const;
  void setOption1(int value);
  [[nodiscard]] int getOption2() const;
  void setOption2(int value);
  [[nodiscard]] int getGraphicMode() const;
  void setGraphicMode(int mode);
  [[nodiscard]] int getDisplayFlags() const;
  void setDisplayFlags(int flags);
  [[nodiscard]] KivoString getWidthText() const;
  void setWidthText(const KivoString &text);
  [[nodiscard]] KivoString getHeightText() const;
  void setHeightText(const KivoString &text);
  [[nodiscard]] KivoString getModifierText() const;
  void setModifierText(const KivoString &text);

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  // Moves the group to be shown onto its place, shows it, sizes the dialog, enables or disables
  // every group control, and resets the controls to their defaults.
  void layout(bool enable);
  [[nodiscard]] host::ui::RECT placeOf(int id) const;
  void showControls(const std::vector<int> &group, bool show, bool enable);
  // A click first, so that the button's handler sets the controls that depend on it.
  void clickAndCheck(int id);
  void setCheck(int id, bool checked);
  [[nodiscard]] bool isChecked(int id) const;
  void enableControls(std::initializer_list<int> ids, bool enable);
  void clearOptionBoxes();

  void onTreeExpanding(host::ui::NMHDR *header, host::ui::LRESULT *result);
  void onTreeSelectionChanged(host::ui::NMHDR *header, host::ui::LRESULT *result);
  void onNoOrObjectLink();
  void onTextLink();
  void onOptionsLink();

  KivoFieldEditor &editor_;
  bool accepted_ = false;
  const bool companion_;
  host::ui::CImageList images_;
  int mode_ = stringMode;
  std::vector<int> textGroup_;
  std::vector<int> companionGroup_;
  std::vector<int> graphicGroup_;
  KivoSchemaTreeCtrl tree_;
};
