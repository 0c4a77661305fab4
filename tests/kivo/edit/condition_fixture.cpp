/*
 * Drives a real condition grid inside a test dialog. Opening the dialog builds the grid, the click
 * helpers send it mouse and menu messages at computed points, and what it reports back lands in
 * one list of notices. Rows are read back as joined text for comparison. The dialog and the
 * profile setting are undone after each test, while the domain is registered before it.
 */
#include "kivo/edit/condition_fixture.h"

#include "host/ui/control_classes.h"
#include "host/ui/window_system.h"
#include "kivo/edit/plan_domain.h"
#include "kivo/foundation/settings_lookup.h"

namespace kivo_test {

using namespace host::ui;

namespace {
constexpr UINT kLimitTemplate = 429;
}

ConditionTestDialog::ConditionTestDialog() : KivoConditionGridDialog(kLimitTemplate, nullptr) {}

bool ConditionTestDialog::OnInitDialog() {
  KivoConditionGridDialog::OnInitDialog();
  initConditionGrid();
  return true;
}

LRESULT ConditionTestDialog::onNotice(UINT message, WPARAM wParam) {
  // The cast through a signed type of pointer width keeps a negative wParam negative, so -1 is
  // noted as -1.
  notices.emplace_back(message, static_cast<int>(static_cast<std::intptr_t>(wParam)));
  return 0;
}
LRESULT ConditionTestDialog::onLeaf(WPARAM wParam, LPARAM) {
  return onNotice(KivoConditionGrid::kLeafSelectedMessage, wParam);
}
LRESULT ConditionTestDialog::onExpand(WPARAM wParam, LPARAM) {
  return onNotice(KivoConditionGrid::kExpandMessage, wParam);
}
LRESULT ConditionTestDialog::onOperator(WPARAM wParam, LPARAM) {
  return onNotice(KivoConditionGrid::kOperatorChosenMessage, wParam);
}

const MessageMap *ConditionTestDialog::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoConditionGridDialog::GetMessageMap())
          .on(KivoConditionGrid::kLeafSelectedMessage, &ConditionTestDialog::onLeaf)
          .on(KivoConditionGrid::kExpandMessage, &ConditionTestDialog::onExpand)
          .on(KivoConditionGrid::kOperatorChosenMessage, &ConditionTestDialog::onOperator);
  return &map;
}

void ConditionTest::SetUp() {
  HandTest<LinkedReportTest>::SetUp();
  registerPlanDomain();
}

void ConditionTest::TearDown() {
  // A test may never have opened the dialog or may have destroyed its window already, so both are
  // checked.
  if (dialog_ && dialog_->m_hWnd != 0)
    dialog_->DestroyWindow();
  dialog_.reset();
  // The setting outlives the dialog: left at "true", it would hide the prompt column in the next
  // test's grid.
  writeProfileSetting("Settings", "PlexdeckApplication", "");
  HandTest<LinkedReportTest>::TearDown();
}

void ConditionTest::makePlanTemplate() {
  static constexpr const char *kJobs = "R:Jobs:Plan:Task:Proj:Plan:Project:N=Tasks:";
  static constexpr const char *kJobsMaster = "M:Jobs:Plan:Task:Proj:Plan:Project:N=Tasks:";
  makeTemplate("Plan.docx", {{nullptr, "Tasks: "},
                             {"OPEN", "C:Proj:Plan:Project:Key=^Sone"},
                             {"MASTER", kJobsMaster},
                             {"REPEAT", kJobs},
                             {nullptr, "- x;"},
                             {"ENDREP", kJobs},
                             {"ENDMAST", kJobsMaster}});
  // The document's last child is the MASTER, and that one's last child is the REPEAT.
  placeInside(children(children(wholeDocument()).back()).back());
}

void ConditionTest::openDialog() {
  dialog_ = std::make_unique<ConditionTestDialog>();
  ASSERT_TRUE(dialog_->Create(kLimitTemplate, nullptr));
  dialog_->ShowWindow(SW_SHOW);
}

std::vector<std::string> ConditionTest::rows() {
  std::vector<std::string> texts;
  for (int row = 0; row < grid().GetItemCount(); ++row) {
    std::string text;
    for (int column = 0; column < grid().columnCount(); ++column)
      text += (column ? "|" : "") + grid().cellText(row, column).str();
    texts.push_back(text);
  }
  return texts;
}

void ConditionTest::addRow(const std::string &left, const std::string &comparison,
                           const std::string &right, bool prompted) {
  // Rows count from 0, so the row count is the position just past the last one and the row is
  // appended.
  grid().putConditionRow(grid().GetItemCount(), left, comparison, right, prompted, 0);
}

void ConditionTest::click(int row, int column) {
  const RECT cell = grid().cellRect(row, column);
  grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                     LParamOf(POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
}

void ConditionTest::rightClick(int row, int column) {
  POINT point{};
  if (row >= 0) {
    const RECT cell = grid().cellRect(row, column);
    point = POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  } else {
    const RECT client = GetClientRect(grid().m_hWnd);
    // Aims 4 pixels above the grid's lower edge, which is below the rows only while they leave
    // that space free; the column is ignored.
    point = POINT{client.right / 2, client.bottom - 4};
  }
  // WM_CONTEXTMENU carries screen coordinates, unlike the button message in click, so the point is
  // converted, held as a rectangle without size.
  RECT screen{point.x, point.y, point.x, point.y};
  grid().ClientToScreen(&screen);
  grid().SendMessage(WM_CONTEXTMENU, static_cast<WPARAM>(grid().m_hWnd),
                     LParamOf(POINT{screen.left, screen.top}));
  PumpMessages();
}

void ConditionTest::clickCellThen(int row, int column) {
  // Row and column are captured by value because the action runs after this function has returned.
  hand([row, column](HWND dialog) {
    clickCell(gridOf(dialog, KivoConditionGridDialog::kGridId), row, column);
  });
}

} // namespace kivo_test
