/*
 * Shows the prompted comparisons in a grid and writes the typed values back into the caller's own
 * rows. OnInitDialog attaches the grid, builds its columns and fills it; OnOK closes an open
 * editor, looks for a missing value, and only then lets apply store the values and end the dialog.
 * The rows are held by reference, so the caller's vector must outlive the dialog.
 */
#include "kivo/edit/condition_prompt_dialog.h"

#include "host/ui/data_exchange.h"
#include "kivo/foundation/context_help.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"

using namespace host::ui;

KivoConditionPromptDialog::KivoConditionPromptDialog(std::vector<KivoPromptRow> &rows,
                                                     CWnd *parent)
    : KivoDialog(kTemplateId, parent), rows_(rows) {}

KivoConditionPromptDialog::~KivoConditionPromptDialog() = default;

void KivoConditionPromptDialog::DoDataExchange(CDataExchange *exchange) {
  DDX_Control(exchange, kGridId, grid_);
}

bool KivoConditionPromptDialog::OnInitDialog() {
  KivoDialog::OnInitDialog();
  CenterWindow();
  SetDlgItemText(kIntroText, loadString(kMsgConditionPromptIntro).str());
  grid_.initColumns();
  fill();
  grid_.ShowWindow(SW_SHOW);
  return true;
}

// The rows in the order the walk found them: the value of row N goes to the Nth comparison.
void KivoConditionPromptDialog::fill() {
  for (std::size_t row = 0; row < rows_.size(); ++row)
    grid_.putRow(static_cast<int>(row), rows_[row].attribute, rows_[row].op, rows_[row].value);
  grid_.fitColumns();
}

void KivoConditionPromptDialog::apply() {
  // The grid must still have its rows in the order fill gave them, because values return by index
  // alone. Attribute and operator are read into locals and dropped; only the value reaches the
  // caller.
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    KivoString attribute;
    KivoString op;
    grid_.getRow(static_cast<int>(row), attribute, op, rows_[row].value);
  }
  success_ = true;
}

// The first OK only stores a value still being typed, so that the user sees it in its row.
void KivoConditionPromptDialog::OnOK() {
  // Closing the editor ends this OK; the check for missing values waits for the next one.
  if (grid_.closeValueEditor()) {
    if (CWnd *ok = GetDlgItem(IDOK))
      ok->EnableWindow(true);
    SetFocus();
    return;
  }
  const int missing = grid_.firstRowWithoutValue(0, 0);
  if (missing >= 0) {
    // The first row without a value is selected before the warning, so the user can see which one
    // is meant.
    grid_.selectRow(missing);
    warningMessage(kMsgConditionPromptMissingValue);
    return;
  }
  apply();
  if (success_)
    EndDialog(IDOK);
}

void KivoConditionPromptDialog::OnCancel() { EndDialog(IDCANCEL); }

int KivoConditionPromptDialog::onHelp() {
  showHelpTopic(kMsgHelpConditionValues);
  return KivoDialog::onHelp();
}

LRESULT KivoConditionPromptDialog::onLeftButtonDown(WPARAM, LPARAM) {
  SetFocus();
  return 0;
}

const MessageMap *KivoConditionPromptDialog::GetMessageMap() const {
  static const MessageMap map = MessageMap(KivoDialog::GetMessageMap())
                                    .on(WM_LBUTTONDOWN, &KivoConditionPromptDialog::onLeftButtonDown);
  return &map;
}

void installConditionPromptDialog() {
  // Each request gets its own dialog. Only IDOK answers true, and since apply is the one place
  // that writes to the rows, a cancelled dialog leaves them unchanged.
  installConditionPromptService([](const KivoString &title, std::vector<KivoPromptRow> &rows) {
    KivoConditionPromptDialog dialog(rows, nullptr);
    dialog.setTitle(title);
    return dialog.DoModal() == IDOK;
  });
}
