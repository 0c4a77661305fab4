// KivoGettingStarted: the wizard that leads a new user from the installed templates to a first
// report in four modal pages: a welcome, the list of template documents (the chosen one opens
// read-only), a page that saves a working copy of it (by default in "temp" under the per-user
// data folder), and a last page whose OK generates a report from that copy. The add-in's
// GettingStarted command runs it.
//
// The pages follow one another in a loop over the page number rather than by calling each other,
// so going Back and Next any number of times does not deepen the stack. OK goes on, Cancel (and
// Escape) goes back (on the first page it ends the wizard), command 1100 ends it from any page.
#pragma once

#include "kivo/edit/kivo_dialog.h"
#include "kivo/foundation/kivo_string.h"

#include "host/ui/simple_controls.h"

#include <vector>

inline constexpr int kWizardEndCommand = 1100;

// A page of the wizard: a dialog whose command 1100 ends the wizard.
class KivoWizardPage : public KivoDialog {
public:
  KivoWizardPage(host::ui::UINT templateId, KivoMessageId titleId);

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void onEndWizard() { EndDialog(kWizardEndCommand); }
};

class KivoWelcomePage : public KivoWizardPage {
public:
  static constexpr host::ui::UINT kTemplateId = 1502;
  static constexpr int kText = 1748;
  KivoWelcomePage();
  bool OnInitDialog() override;
};

class KivoTemplateListPage : public KivoWizardPage {
public:
  static constexpr host::ui::UINT kTemplateId = 1503;
  static constexpr int kTemplateList = 1705;
  KivoTemplateListPage();

  bool OnInitDialog() override;
  void OnOK() override;
  // The chosen entry's file name, without the subfolder it was listed with.
  [[nodiscard]] KivoString selectedTemplateName() const;
  [[nodiscard]] const std::vector<KivoString> &templateFolders() const { return folders_; }

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void fillTemplateList();
  void addTemplateFiles(const KivoString &folder, const KivoString &subfolder);
  void onSelChange();
  void trace(const KivoString &text) const;

  host::ui::CListBox list_;
  KivoString selected_;
  std::vector<KivoString> folders_;
  bool tracing_;
};

class KivoTemplateCopyPage : public KivoWizardPage {
public:
  static constexpr host::ui::UINT kTemplateId = 1504;
  static constexpr int kCopyName = 1706;
  static constexpr int kBrowse = 1041;
  explicit KivoTemplateCopyPage(const KivoString &templatePath);

  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(host::ui::CDataExchange *exchange) override;
  // The copy's full path once saved; the name handed over when nothing had to be saved.
  [[nodiscard]] const KivoString &templatePath() const { return name_; }

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void onBrowse();
  // Saves the active document as the copy, asking before it replaces a file; the page closes
  // once it is saved (or there was nothing to save).
  void saveTemplateAs(KivoString path);
  // A Save As dialog starting at the file name; false when cancelled.
  bool browseForTemplate(const KivoString &initial, KivoString &chosen);

  KivoString folderPart_;
  KivoString userDataFolder_;
  KivoString name_;
  std::string shown_;
  KivoString initialName_;
};

class KivoFirstReportPage : public KivoWizardPage {
public:
  static constexpr host::ui::UINT kTemplateId = 1505;
  static constexpr int kText = 1747;
  KivoFirstReportPage();
  bool OnInitDialog() override;
  // Generates an interactive report from the active document; the generator reports itself.
  static void generateReport();
};

class KivoGettingStarted {
public:
  KivoGettingStarted() = default;
  virtual ~KivoGettingStarted() = default;

  void run();
  [[nodiscard]] const KivoString &getTemplatePath() const { return templatePath_; }

private:
  // Each shows its page and answers the page to show next, 0 to end.
  int showWelcomePage();
  int showTemplateListPage();
  int showTemplateCopyPage();
  int showFirstReportPage();

  KivoString templatePath_;
};
