// The one way the add-in's commands reach the command launcher of the editors and dialogs: each
// operation forwards one call. The Section Wizard is not there yet: showing it fails with
// KivoCommandUnavailable, which the commands' common handler shows as the generic failure, as it
// does for the command editors the launcher cannot run yet.
#pragma once

#include <stdexcept>

class KivoCommandUnavailable : public std::runtime_error {
public:
  explicit KivoCommandUnavailable(const char *operation)
      : std::runtime_error(std::string("not available: ") + operation) {}
};

class KivoCommandFacade {
public:
  // Shows the generation dialog and runs the generator or the document process.
  void generateDocument();
  // 0 the MASTER's inner region, 1 the whole MASTER, -1 cancelled.
  [[nodiscard]] int chooseSectionOption();
  void refreshDomains();
  void showSectionWizard();
  void addCommand();
  [[nodiscard]] int canEditCommands();
  void editOpenCommand();
  void editDisplayCommand();
  void editRepeatCommand();
  void editLimitCommand();
  // 0 removes the markers, 1 the markers with their region, anything else nothing.
  [[nodiscard]] int confirmDeleteOpen();
  [[nodiscard]] int confirmDeleteDisplay();
  [[nodiscard]] int confirmDeleteRepeat();
  [[nodiscard]] int confirmDeleteLimit();
  void editLink();
  void visitSource();
  void adjustLinks();
};

// The facade of the process.
[[nodiscard]] KivoCommandFacade &commandFacade();
