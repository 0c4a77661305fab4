// Tests of the Getting Started wizard and the template chooser: the engine hosted as the running
// Word with the file-system domain, a temporary home and per-user data folder, template
// documents written with a title and keywords, and a scripted user who also notes what each
// dialog showed when it first asked: its caption, and the rows of its list box or list control.
#pragma once

#include "kivo/edit/edit_fixture.h"
#include "support/scoped_env.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kivo_test {

struct ShownDialog {
  std::string caption;
  std::vector<std::string> rows; // list box 1705 or list control 1030
  std::string copyName;          // edit 1706
  bool okEnabled = false;
};

class WizardUser : public RecordingUser {
public:
  std::optional<host::ui::UserAction> nextAction(const host::ui::Prompt &prompt) override;
  std::vector<ShownDialog> dialogs;
  // Runs on the open dialog before the action of that number (counted from 0) is handed out.
  std::map<std::size_t, std::function<void(host::ui::HWND dialog)>> before;

private:
  host::ui::HWND seen_ = 0;
  std::size_t actions_ = 0;
};

// The rows a list control shows, in order.
[[nodiscard]] std::vector<std::string> listRows(host::ui::HWND list);
// A person's click at the middle of a cell of a list control.
void clickCell(host::ui::HWND list, int row, int column);

class TemplateWizardTest : public ScriptedTest<GeneratorTest> {
protected:
  void SetUp() override;
  void TearDown() override;

  // A document holding the text saved under the path (relative to the test folder) with the
  // title and keywords, then closed. Answers its full path.
  std::string writeTemplate(const std::string &path, const char *title, const char *keywords,
                            const char *text = "Nothing to generate.");
  [[nodiscard]] WizardUser &user() const { return static_cast<WizardUser &>(*user_); }

  std::unique_ptr<ScopedEnv> home_;
  std::unique_ptr<ScopedEnv> userData_;
  std::string workingFolder_;
};

} // namespace kivo_test
