// Dialog data exchange: the DDX helpers move values between a dialog's members and its controls
// (into the controls when loading, out and checked when saving); a failed check shows why, puts
// the focus on the control and makes UpdateData answer false.
#pragma once

#include "host/ui/cwnd.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace host::ui {

struct DataExchangeFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class CDataExchange {
public:
  CDataExchange(CWnd *dialog, bool saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  bool m_bSaveAndValidate;
  CWnd *m_pDlgWnd;

  // The control with the id, remembered as the one a failure puts the focus on; a missing
  // control is a fault of the dialog's code and fails the exchange.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Ends the exchange: the focus goes to the last prepared control (an edit's text selected).
  [[noreturn]] void Fail();
  [[nodiscard]] HWND lastControl() const { return lastControl_; }

private:
  HWND lastControl_ = 0;
  bool lastIsEdit_ = false;
};

// Runs a window's DoDataExchange (`exchange`) in one direction; false when a check failed.
bool RunDataExchange(CWnd *window, bool saveAndValidate,
                     const std::function<void(CDataExchange *)> &exchange);

// Attaches the member object to the control the first time (so its map sees the messages).
void DDX_Control(CDataExchange *exchange, int id, CWnd &control);
void DDX_Text(CDataExchange *exchange, int id, std::string &value);
// A whole number; other text is refused with a message.
void DDX_Text(CDataExchange *exchange, int id, int &value);
void DDX_Check(CDataExchange *exchange, int id, int &value);
// The radio group that starts at `id`: the index of its checked button, -1 for none.
void DDX_Radio(CDataExchange *exchange, int id, int &value);
void DDX_LBIndex(CDataExchange *exchange, int id, int &index);
void DDX_CBIndex(CDataExchange *exchange, int id, int &index);
void DDX_LBString(CDataExchange *exchange, int id, std::string &value);
void DDX_CBString(CDataExchange *exchange, int id, std::string &value);
// Limits the edit the text was exchanged with (loading), or refuses a longer text (saving).
void DDV_MaxChars(CDataExchange *exchange, const std::string &value, int count);
void DDV_MinMaxInt(CDataExchange *exchange, int value, int minimum, int maximum);

} // namespace host::ui
