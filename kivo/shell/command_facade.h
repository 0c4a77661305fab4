// The one way the add-in's commands reach the command launcher of the editors and dialogs: each
// operation forwards one call.
#pragma once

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
