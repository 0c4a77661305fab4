// KivoCommandLauncher: the one door through which the add-in's command entry points reach the
// editors and dialogs. Each operation builds one controller, runs it modally, destroys it and
// hands back its answer; the launcher also frames added commands with the insertion-point
// steps and runs the document process under its own progress window.
#pragma once

#include "host/ui/cwnd.h"
#include "kivo/edit/progress_window.h"

#include <functional>
#include <memory>

// The list of open Section Wizards as the launcher sees it. The wizards lie above the launcher,
// so their layer installs how the list is made (installSectionWizardList) at start-up.
class KivoSectionWizards {
public:
  virtual ~KivoSectionWizards() = default;
  // Shows the active document's wizard, made on first use.
  virtual void showForActiveDocument() = 0;
  // Every wizard reads its template and its schema again.
  virtual void refreshAll() = 0;
};

// Without one installed, showing the wizard fails as an unexpected error.
void installSectionWizardList(std::function<std::unique_ptr<KivoSectionWizards>()> make);

class KivoCommandLauncher {
public:
  KivoCommandLauncher();
  ~KivoCommandLauncher();
  KivoCommandLauncher(const KivoCommandLauncher &) = delete;
  KivoCommandLauncher &operator=(const KivoCommandLauncher &) = delete;

  // Closes every Section Wizard the launcher keeps, with their windows.
  void releaseWindows();

  // True when the editor ended with OK.
  bool editOpenCommand(int mode, host::ui::CWnd *parent);
  bool editDisplayCommand(host::ui::CWnd *parent);
  bool editLimitCommand(host::ui::CWnd *parent);
  bool editRepeatCommand(host::ui::CWnd *parent);
  bool insertOmitCommand();
  bool insertOtherwiseCommand();

  // As the edit operations; a confirmed OPEN or DISPLAY is followed by a paragraph mark, a
  // block command is framed by the insertion-point steps.
  bool addOpenCommand(host::ui::CWnd *parent);
  bool addDisplayCommand(host::ui::CWnd *parent);
  bool addRepeatCommand(host::ui::CWnd *parent);
  bool addLimitCommand(host::ui::CWnd *parent);
  bool addOmitCommand();
  bool addOtherwiseCommand();

  // Ask which kind to add (all kinds, the data kinds, the block kinds) and add it.
  void addCommand();
  void addDataCommand();
  void addBlockCommand();

  // -1 cancelled, 0 remove the command, 1 remove a REPEAT or LIMIT with its region.
  int confirmDeleteOpen(host::ui::CWnd *parent);
  int confirmDeleteDisplay(host::ui::CWnd *parent);
  int confirmDeleteRepeat(host::ui::CWnd *parent);
  int confirmDeleteLimit(host::ui::CWnd *parent);
  // -1 cancelled, else 0 or 1 for the two choices.
  int chooseSectionOption();

  // The generation dialog; with its first option the document process instead.
  void generateDocument();
  // Checks the active document against its data from the command at the selection (the whole
  // document for an insertion point), under the launcher's progress window.
  void processDocument();
  void editLink();
  void adjustLinks();
  // Shows the source object of the command at the selection; a failure is shown.
  void visitSource();
  // Every registered domain forgets what it loaded, so the next use reads its sources again;
  // the open Section Wizards then read their templates and schemas again.
  void refreshDomains();
  // Shows the Section Wizard of the active document.
  void showSectionWizard();

  [[nodiscard]] int canEditCommands() const { return 1; }
  // The progress part the document process reports to.
  [[nodiscard]] KivoWindowProgress &progress() { return progress_; }

private:
  void addChosenKind(int mode);
  int confirmDelete(KivoMessageId question, host::ui::CWnd *parent);

  KivoWindowProgress progress_;
  // Made by the first showSectionWizard.
  std::unique_ptr<KivoSectionWizards> sectionWizards_;
};

// The launcher of the add-in's entry points: made on first use, ended when the library unloads.
[[nodiscard]] KivoCommandLauncher &getCommandLauncher();
