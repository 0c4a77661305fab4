// KivoTemplateChooser: the remote report's choice of a template. It offers the template documents
// in the domain's subfolder of each template folder whose summary information has a title and
// whose keywords match the report's keyword list, ranked by the keyword matched; the user can
// also hide templates of the domain for good ("Hidden Files" of the per-user ini file) or show
// them again. The add-in's remote report runs it.
#pragma once

#include "kivo/edit/kivo_dialog.h"
#include "kivo/foundation/kivo_string.h"

#include "host/ui/list_control.h"

#include <array>
#include <memory>
#include <vector>

inline constexpr int kChooserGenerate = 0; // confirmed: generate the report
inline constexpr int kChooserHtml = 1;     // confirmed with the check box: the HTML road
inline constexpr int kChooserCancelled = 2;

// One offered template.
struct KivoTemplateEntry {
  KivoString title;
  KivoString mark; // "x" when hidden
  KivoString path;
  KivoString rank; // decimal
};

class KivoTemplateListCtrl : public host::ui::CListCtrl {
public:
  // 0 choosing, 1 hiding.
  int drawingMode = 0;

  void DrawItem(host::ui::DRAWITEMSTRUCT *item) override;
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  host::ui::LRESULT onLButtonDown(host::ui::WPARAM wParam, host::ui::LPARAM lParam);
  // The left edges of the columns shown in the mode, and the right edge of the last.
  [[nodiscard]] std::vector<int> columnEdges() const;
};

class KivoTemplateChooser;

class KivoTemplateChooserDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 458;
  static constexpr int kToggleButton = 1041;
  static constexpr int kHtmlCheck = 1723;
  static constexpr int kInstruction = 1712;
  static constexpr int kTemplateList = 1030;

  KivoTemplateChooserDialog(KivoTemplateChooser &chooser, host::ui::CWnd *parent);

  void addTemplate(const KivoString &title, bool hidden, const KivoString &path, int rank);
  [[nodiscard]] const std::vector<std::unique_ptr<KivoTemplateEntry>> &entries() const {
    return entries_;
  }
  // Fills the list for choosing (0) or hiding (1).
  void showTemplates(int mode);
  // Orders two entries: rank texts first, then the texts of the column, byte by byte.
  static int compareEntries(const KivoTemplateEntry &left, const KivoTemplateEntry &right,
                            int column, bool ascending);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void onToggle();
  void onItemChanged(host::ui::NMHDR *header, host::ui::LRESULT *result);
  void onDoubleClick(host::ui::NMHDR *header, host::ui::LRESULT *result);
  void onGetDispInfo(host::ui::NMHDR *header, host::ui::LRESULT *result);
  void onColumnClick(host::ui::NMHDR *header, host::ui::LRESULT *result);
  void sortBy(int column, bool ascending);
  void selectRow(int row);

  KivoTemplateChooser &chooser_;
  KivoTemplateListCtrl list_;
  std::vector<std::unique_ptr<KivoTemplateEntry>> entries_;
  KivoString selectedTitle_;
  KivoString selectedPath_;
  std::array<bool, 2> descending_{};
  // Texts handed to the list for its requests; they live until the next request.
  std::string requestedText_;
};

class KivoTemplateChooser {
public:
  KivoTemplateChooser(const KivoString &domainName, const KivoString &keywordText);
  virtual ~KivoTemplateChooser();
  KivoTemplateChooser(const KivoTemplateChooser &) = delete;
  KivoTemplateChooser &operator=(const KivoTemplateChooser &) = delete;

  // kChooserGenerate, kChooserHtml (confirmed with the check box ticked) or kChooserCancelled.
  int doModal();
  // Empty unless the user confirmed.
  [[nodiscard]] const KivoString &getTemplatePath() const { return templatePath_; }

  [[nodiscard]] const std::vector<KivoString> &keywords() const { return keywords_; }
  // n + 1 for an empty text, n - i for the first keyword i equal to the whole text, else -1.
  [[nodiscard]] int keywordRank(const KivoString &keywordsProperty) const;
  // The key of the domain's hidden templates: each path between "|" marks, a "|" within a path
  // doubled.
  [[nodiscard]] static KivoString hiddenKey(const KivoString &path);

  // What the dialog calls.
  void loadTemplates();
  void acceptSelection(const KivoString &path);
  void saveHiddenTemplates();

private:
  void setKeywords(const KivoString &keywordText);
  void scanTemplates();

  KivoString domainName_;
  KivoString templatePath_;
  KivoString hiddenTemplates_;
  std::vector<KivoString> keywords_;
  std::unique_ptr<KivoTemplateChooserDialog> dialog_;
};
