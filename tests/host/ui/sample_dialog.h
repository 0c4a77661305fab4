// The sample dialog of the toolkit tests (layout 100): an edit, a password edit, a check box,
// two radio buttons, a sorted list and a drop-down list, with its data exchanged through DDX
// and every notification it hears written to a log.
#pragma once

#include "host/ui/data_exchange.h"
#include "host/ui/dialog.h"

#include <string>
#include <vector>

// Carries values between its public members and the controls of the layout, and records
// notifications as short strings in one log. A test sets the members before the dialog opens, lets
// a user act on it, then reads the members and the log. OnInitDialog fills the lists before the
// base class continues, DoDataExchange ties each member to a control id, and the message map leads
// each notification to a handler that appends one entry.
class SampleDialog : public host::ui::CDialog {
public:
  explicit SampleDialog(host::ui::CWnd *parent = nullptr, host::ui::UINT templateId = 100)
      : CDialog(templateId, parent) {}

  std::string name = "Ann";
  std::string password;
  int remember = 0;
  int choice = 0;
  // Matched by its text, so the sorting of the list box does not affect it, whereas comboIndex is
  // a position in the drop-down list.
  std::string item = "beta";
  int comboIndex = 1;
  int nameLimit = 0; // 0: no DDV limit
  std::vector<std::string> log;

  bool OnInitDialog() override {
    // The texts are added out of alphabetical order, so a sorted list shows alpha, beta, gamma.
    for (const char *text : {"gamma", "alpha", "beta"})
      SendDlgItemMessage(1300, host::ui::LB_ADDSTRING, 0, text);
    for (const char *text : {"red", "green", "blue"})
      SendDlgItemMessage(1301, host::ui::CB_ADDSTRING, 0, text);
    // Comes last so that the entries exist before the base class goes on; a selection by text or
    // index needs something to select.
    return CDialog::OnInitDialog();
  }

  void DoDataExchange(host::ui::CDataExchange *exchange) override {
    using namespace host::ui;
    DDX_Text(exchange, 1001, name);
    // Stands directly after the DDX_Text of the same control, since in MFC's scheme a failed check
    // refers to the control exchanged last.
    if (nameLimit > 0)
      DDV_MaxChars(exchange, name, nameLimit);
    DDX_Text(exchange, 1002, password);
    DDX_Check(exchange, 1200, remember);
    // 1201 is the first button of the group, and choice counts from it: 0 is the first button, 1
    // the second.
    DDX_Radio(exchange, 1201, choice);
    DDX_LBString(exchange, 1300, item);
    DDX_CBIndex(exchange, 1301, comboIndex);
  }

  const host::ui::MessageMap *GetMessageMap() const override {
    using namespace host::ui;
    // One range entry serves both edits, 1001 and 1002, and passes the id on so that the log can
    // tell them apart.
    static const MessageMap map =
        MessageMap(CDialog::GetMessageMap())
            .controlRange(EN_KILLFOCUS, 1001, 1002, &SampleDialog::onKillFocus)
            .controlRange(EN_MAXTEXT, 1001, 1002, &SampleDialog::onMaxText)
            .control(LBN_SELCHANGE, 1300, &SampleDialog::onListChange)
            .control(LBN_DBLCLK, 1300, &SampleDialog::onListDoubleClick)
            .control(CBN_DROPDOWN, 1301, &SampleDialog::onComboDropDown)
            .control(CBN_SELENDOK, 1301, &SampleDialog::onComboEndOk)
            .control(CBN_CLOSEUP, 1301, &SampleDialog::onComboCloseUp)
            .control(CBN_SELCHANGE, 1301, &SampleDialog::onComboChange)
            .command(1200, &SampleDialog::onRemember);
    return &map;
  }

  // Sends the text as a pointer in the LPARAM. SendMessage returns only after the message is
  // handled, so the text need only live for the call.
  host::ui::LRESULT SendDlgItemMessage(int id, host::ui::UINT message, host::ui::WPARAM wParam,
                                       const char *text) {
    return host::ui::SendMessage(host::ui::GetDlgItem(m_hWnd, id), message, wParam,
                                 reinterpret_cast<host::ui::LPARAM>(text));
  }

private:
  // Which window got the focus, by control id (0: none of this application).
  static std::string focusName() {
    host::ui::HWND focus = host::ui::GetFocus();
    return focus == 0 ? "none" : std::to_string(host::ui::GetDlgCtrlID(focus));
  }
  void onKillFocus(host::ui::UINT id) {
    // The focus is looked up while the notification is handled, so an entry such as "kill 1001 to
    // 1002" relies on the new focus being set by then.
    log.push_back("kill " + std::to_string(id) + " to " + focusName());
  }
  void onMaxText(host::ui::UINT id) { log.push_back("max " + std::to_string(id)); }
  void onListChange() { log.push_back("list change"); }
  void onListDoubleClick() { log.push_back("list double-click"); }
  void onComboDropDown() { log.push_back("combo drop-down"); }
  void onComboEndOk() { log.push_back("combo end ok"); }
  void onComboCloseUp() { log.push_back("combo close-up"); }
  void onComboChange() { log.push_back("combo change"); }
  // Records the click only; the member remember changes through the data exchange.
  void onRemember() { log.push_back("remember clicked"); }
};
