// The user's options: a dialog with two tab pages over the settings of "kivo.ini". The folders
// page holds the documents folder and the ordered list of template folders, the general page two
// on/off settings and three short texts. OK checks and writes the folders page, then the general
// page; a page that fails its check keeps the dialog open on it. Cancel writes nothing.
#pragma once

#include "host/ui/common_controls.h"
#include "host/ui/dialog.h"
#include "host/ui/images.h"
#include "host/ui/list_control.h"
#include "kivo/foundation/kivo_string.h"

#include <memory>
#include <string>
#include <vector>

// An edit whose double-click opens the folder browser at its text.
class KivoDblClickEdit : public host::ui::CWnd {
public:
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  host::ui::LRESULT onDoubleClick(host::ui::WPARAM, host::ui::LPARAM);
};

class KivoOptionsFoldersPage : public host::ui::CDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 501;
  static constexpr int kFolderList = 1803;
  static constexpr int kDocumentsFolder = 1839;
  static constexpr int kAddButton = 1801;
  static constexpr int kRemoveButton = 1609;
  static constexpr int kUpButton = 1804;
  static constexpr int kDownButton = 1805;

  explicit KivoOptionsFoldersPage(host::ui::CWnd *parent);
  ~KivoOptionsFoldersPage() override;

  bool OnInitDialog() override;
  // Enter and Escape belong to the dialog around the page.
  void OnOK() override {}
  void OnCancel() override {}
  // True when the page's texts are valid and written.
  bool apply();

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void onAdd();
  void onRemove();
  void onUp();
  void onDown();
  void onListDoubleClick(host::ui::NMHDR *, host::ui::LRESULT *);
  [[nodiscard]] int selectedRow() const;
  void selectRow(int row);
  void moveRow(int from, int to);
  void widenColumn(const std::string &text);

  host::ui::CListCtrl folders_;
  KivoDblClickEdit documentsFolder_;
  host::ui::HBITMAP bitmaps_[4] = {0, 0, 0, 0};
};

class KivoOptionsGeneralPage : public host::ui::CDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 503;
  static constexpr int kGenerationSuffix = 1835;
  static constexpr int kReportSuffix = 1836;
  static constexpr int kRecursionLevel = 1838;
  static constexpr int kRecursionIndent = 1831;
  static constexpr int kParagraphMarker = 1832;

  explicit KivoOptionsGeneralPage(host::ui::CWnd *parent);

  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  bool apply();

private:
  // False, after the message and with the edit focused, when the text holds a file-name
  // character.
  bool checkFileName(int editId);
};

class KivoOptionsDialog : public host::ui::CDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 500;
  static constexpr int kTabs = 1800;
  static constexpr int kPlaceholder = 1734;
  static constexpr int kHelpButton = 1004;

  explicit KivoOptionsDialog(host::ui::CWnd *parent);
  ~KivoOptionsDialog() override;

  bool OnInitDialog() override;
  void OnOK() override;

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void showPage(int index);
  void onTabChanged(host::ui::NMHDR *, host::ui::LRESULT *);
  void onHelp();
  void placeOverPlaceholder(host::ui::CDialog &page);

  host::ui::HICON icon_ = 0;
  host::ui::CTabCtrl tabs_;
  std::unique_ptr<KivoOptionsFoldersPage> folders_;
  std::unique_ptr<KivoOptionsGeneralPage> general_;
};

// Word's documents folder as its settings name it, else the user's "Personal" shell folder;
// empty when neither is found. Keys are only read.
[[nodiscard]] KivoString defaultDocumentsFolder();
// The rows of a stored folder list: every non-empty piece between ";", in order, then one empty
// row when the list is empty or ends with ";".
[[nodiscard]] std::vector<std::string> folderRows(const KivoString &stored);
