/*
 * Drives the OPEN dialog in tests by weaving two queues: scripted actions, which the dialog asks
 * for one by one, and steps, which are callbacks run on the open dialog between those actions. The
 * fixture's helpers only queue work; it happens later, when a command opens the dialog and asks
 * its user for an action. Queue order is therefore the order of play, and every step must have run
 * by the end of the test. Two small domains supply the argument forms to edit.
 */
#include "kivo/edit/connector_fixture.h"

#include "host/ui/pickers.h"
#include "host/ui/window_system.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/edit/connector_editor.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/generation/generation_services.h"

#include <algorithm>

namespace kivo_test {

using namespace host::ui;

// A step carries the number of actions added before it and is due once that many have been served.
// After an act() with two actions, a step gets 2 and runs when the third action is asked for, even
// if there is none.
std::optional<UserAction> GridStepUser::nextAction(const Prompt &prompt) {
  while (!steps_.empty() && steps_.front().first <= served_) {
    // Taken off the queue before it runs, so a step that itself leads to another prompt does not
    // find itself still waiting.
    Step step = std::move(steps_.front().second);
    steps_.pop_front();
    step(prompt.dialog);
  }
  std::optional<UserAction> action = RecordingUser::nextAction(prompt);
  // Running out of actions does not advance the count.
  if (action)
    ++served_;
  return action;
}

// The lookup by name succeeds once the domain is registered, so later calls get the same object.
// The cast relies on these names being registered by this class alone.
SiteDomain &SiteDomain::instance(const char *name) {
  KivoStatus status;
  const KivoDomain registered(name, status);
  if (status.isOk())
    return *static_cast<SiteDomain *>(registered.getBody());
  return *new SiteDomain(status, name);
}

SiteDomain::SiteDomain(KivoStatus &status, const char *name) : KivoStandardDomain(status, name) {}

void SiteDomain::loadSchema() {
  const QX_TUnboundedSequence<KivoClass> none;
  const QX_TUnboundedSequence<KivoAttribute> noArguments;
  if (getName() == "Archive") {
    QX_TUnboundedSequence<KivoAttribute> item;
    item.Append(KivoAttribute("Document", STRING, KivoClass()));
    KivoClass itemClass;
    addClass(itemClass, "Item", item, none, nullptr);
    KivoClass labelClass;
    addClass(labelClass, "Label", noArguments, none, nullptr);
    return;
  }
  QX_TUnboundedSequence<KivoAttribute> shelf;
  shelf.Append(KivoAttribute("d_Folder", STRING, KivoClass()));
  shelf.Append(KivoAttribute("fd_Path", STRING, KivoClass()));
  shelf.Append(KivoAttribute("xmlFilename", FILENAME, KivoClass()));
  shelf.Append(KivoAttribute("Note", STRING, KivoClass()));
  KivoClass shelfClass;
  addClass(shelfClass, "Shelf", shelf, none, nullptr);
}

void ConnectorTest::SetUp() {
  ScriptedTest<LinkedReportTest>::SetUp();
  // Resetting the pickers' record resets the user too; the user with steps comes after.
  ResetPickers();
  steps_ = std::make_shared<GridStepUser>();
  // Both pointers must share one object, since act() feeds the script and counts its actions on
  // the same user.
  user_ = steps_;
  SetUser(steps_);
  installConnectorEditor();
  (void)SiteDomain::instance("Archive");
  (void)SiteDomain::instance("Depot");
}

void ConnectorTest::TearDown() {
  // A leftover step means its prompt never came, so its checks would otherwise be skipped
  // silently.
  EXPECT_EQ(steps_->stepsLeft(), 0U) << "steps of the script were left over";
  installOpenEditor(nullptr);
  setEditorCommandMode(kEditorIdle);
  ScriptedTest<LinkedReportTest>::TearDown();
}

void ConnectorTest::act(const std::string &text) {
  std::string error;
  const auto actions = parseUserScript(text, error);
  ASSERT_TRUE(actions.has_value()) << error;
  script(text);
  steps_->countActions(actions->size());
}

KivoConnectorDialog &ConnectorTest::dialogOf(HWND dialog) {
  auto *found = dynamic_cast<KivoConnectorDialog *>(CWnd::FromHandle(dialog));
  if (found == nullptr)
    throw std::logic_error("the open dialog is not the OPEN dialog");
  return *found;
}

void ConnectorTest::clickCell(int row, int column) {
  steps_->addStep([row, column](HWND dialog) {
    KivoParameterGrid &grid = dialogOf(dialog).grid();
    // A person scrolls the cell into view first (its left edge when it is wider than the
    // grid), then clicks the part of it in view.
    RECT cell = grid.cellRect(row, column);
    const RECT client = GetClientRect(grid.m_hWnd);
    // With a client area of 0 to 200, a cell at 150 to 260 gives a shift of 60. A cell at 50 to
    // 300 would give 100 and lose its left edge, so the next test reduces it to 50.
    LONG shift = cell.right > client.right ? cell.right - client.right : 0;
    if (cell.left - shift < client.left)
      shift = cell.left - client.left;
    if (shift != 0) {
      grid.Scroll(static_cast<int>(shift), 0);
      cell = grid.cellRect(row, column);
    }
    const LONG left = std::max(cell.left, client.left);
    const LONG right = std::min(cell.right, client.right);
    const POINT centre{(left + right) / 2, (cell.top + cell.bottom) / 2};
    const LPARAM at = MAKELPARAM(static_cast<WORD>(centre.x), static_cast<WORD>(centre.y));
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    // The press may already have closed the grid's window.
    if (IsWindow(grid.m_hWnd))
      grid.SendMessage(WM_LBUTTONUP, 0, at);
  });
}

void ConnectorTest::inGrid(const std::string &text) {
  std::string error;
  const auto actions = parseUserScript(text, error);
  ASSERT_TRUE(actions.has_value()) << error;
  // These actions are not counted, because the step applies them itself and the dialog never asks
  // for them.
  steps_->addStep([actions = *actions](HWND dialog) {
    const HWND grid = dialogOf(dialog).grid().m_hWnd;
    for (const UserAction &action : actions) {
      const std::string refused = ApplyAction(grid, action);
      EXPECT_TRUE(refused.empty()) << action.describe() << ": " << refused;
    }
  });
}

// The callback runs only when the dialog is open, so whatever it captures by reference must live
// until then.
void ConnectorTest::check(const std::function<void(KivoConnectorDialog &)> &test) {
  steps_->addStep([test](HWND dialog) { test(dialogOf(dialog)); });
}

std::vector<std::string> ConnectorTest::commandTexts() const {
  std::vector<std::string> texts;
  for (const KivoElement &element : children(wholeDocument()))
    texts.push_back(commandText(element));
  return texts;
}

std::string
ConnectorTest::fileSysOpen(const std::string &name, const std::string &className,
                           const std::vector<std::pair<std::string, std::string>> &args) {
  std::string text = "C:" + name + ":FileSys:" + className + ":";
  for (std::size_t i = 0; i < args.size(); ++i)
    text += (i > 0 ? "," : "") + args[i].first + "=^S" + escaped(args[i].second);
  return text;
}

} // namespace kivo_test
