// The OPEN editor's tests: real templates over a real folder, the editor reached through the
// add-in's commands or run directly, and a scripted user who can also work the parameter grid,
// whose cells a script cannot name: steps run between the script's actions, while the dialog
// waits for the next one.
#pragma once

#include "kivo/domain/standard_domain.h"
#include "kivo/edit/connector_dialog.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/generation/linked_report_fixture.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace kivo_test {

class GridStepUser : public RecordingUser {
public:
  using Step = std::function<void(host::ui::HWND dialog)>;

  // The step runs before the action that is added next.
  void addStep(Step step) { steps_.emplace_back(added_, std::move(step)); }
  void countActions(std::size_t count) { added_ += count; }
  [[nodiscard]] std::size_t stepsLeft() const { return steps_.size(); }

  std::optional<host::ui::UserAction> nextAction(const host::ui::Prompt &prompt) override;

private:
  std::size_t added_ = 0;
  std::size_t served_ = 0;
  std::deque<std::pair<std::size_t, Step>> steps_;
};

// Site domains for the argument forms the file system does not have, each registered once per
// process:
//   "Archive", the domain whose first argument has two parts:
//     Item   constructor argument Document (STRING)
//     Label  no constructor arguments, so no OPEN may use it
//   "Depot":
//     Shelf  constructor arguments d_Folder, fd_Path (STRING), xmlFilename (FILENAME), Note
//            (STRING)
class SiteDomain : public KivoStandardDomain {
public:
  static SiteDomain &instance(const char *name);
  void loadSchema() override;

private:
  SiteDomain(KivoStatus &status, const char *name);
};

class ConnectorTest : public ScriptedTest<LinkedReportTest> {
protected:
  void SetUp() override;
  void TearDown() override;

  // Adds the script's actions.
  void act(const std::string &text);
  // Steps on the grid of the dialog open when they run.
  void clickCell(int row, int column);
  // Actions of the script language applied inside the grid (its editors 1031 and 1658).
  void inGrid(const std::string &text);
  void typeValue(int row, const std::string &text) {
    clickCell(row, KivoParameterGrid::kValueColumn);
    inGrid("set 1031 \"" + text + "\"");
  }
  // A test of the open dialog, run as a step.
  void check(const std::function<void(KivoConnectorDialog &)> &test);
  static KivoConnectorDialog &dialogOf(host::ui::HWND dialog);

  // The stored forms of the template's top-level commands, in order.
  std::vector<std::string> commandTexts() const;
  // "C:<name>:FileSys:<class>:" and the arguments, each "<name>=^S<escaped value>".
  static std::string fileSysOpen(const std::string &name, const std::string &className,
                                 const std::vector<std::pair<std::string, std::string>> &args);

  std::shared_ptr<GridStepUser> steps_;
};

} // namespace kivo_test
