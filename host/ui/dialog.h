// CDialog: dialogs made from the layouts of the resource library, run modally (DoModal, with a
// modal loop that pumps posted messages and asks the user for actions) or modelessly (Create).
// Enter sends the default button's command, Escape IDCANCEL, the close box (only with
// WS_SYSMENU) WM_CLOSE, which a dialog turns into IDCANCEL; OnOK exchanges data and ends with
// IDOK, OnCancel ends with IDCANCEL. A missing or faulty layout makes DoModal answer -1.
#pragma once

#include "host/ui/cwnd.h"
#include "host/ui/dialog_layout.h"
#include "host/ui/user_action.h"

#include <functional>
#include <string>

namespace host::ui {

class CDataExchange;

class CDialog : public CWnd {
public:
  explicit CDialog(UINT templateId = 0, CWnd *parent = nullptr);
  ~CDialog() override;

  // The button the dialog ended with; -1 when it could not be made.
  virtual int DoModal();
  // A modeless dialog; it shows at once when its layout has WS_VISIBLE.
  virtual bool Create(UINT templateId, CWnd *parent = nullptr);
  void EndDialog(int result);

  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange *exchange);
  // Fills the controls (false) or reads and checks them (true); false when a check failed.
  bool UpdateData(bool saveAndValidate = true);
  // Gives the control the focus, selecting an edit's whole text as Tab does.
  void GotoDlgCtrl(CWnd *control);
  void NextDlgCtrl();
  void PrevDlgCtrl();
  void SetDefID(UINT id);
  [[nodiscard]] DWORD GetDefID() const;

  // A dialog that only shows something (a progress window, a splash): its modal loop never
  // asks the person and never cancels; it runs on posted messages until it is ended.
  void SetNeedsNoPerson(bool needsNoPerson) { needsNoPerson_ = needsNoPerson; }
  [[nodiscard]] UINT GetTemplateId() const { return templateId_; }
  // Why the last DoModal or Create answered failure.
  [[nodiscard]] const std::string &GetCreateError() const { return createError_; }

  [[nodiscard]] const MessageMap *GetMessageMap() const override;

protected:
  CWnd *m_pParentWnd = nullptr;

private:
  bool createFromLayout(UINT templateId, HWND owner);
  LRESULT onInitDialogMessage(WPARAM, LPARAM);

  UINT templateId_;
  bool needsNoPerson_ = false;
  std::string createError_;
};

// Makes the layout's controls as children of the window (a dialog or a form view); the id of the
// first default push button goes to `defaultId` unless it is set. False with `error` naming a
// control of an unknown class.
bool CreateLayoutControls(HWND window, const DialogLayout &layout, UINT &defaultId,
                          std::string &error);
// The Win32 dialog calls on a dialog window.
bool EndDialog(HWND dialog, int result);
// Whether EndDialog was called, and with what.
[[nodiscard]] bool IsDialogEnded(HWND dialog);
[[nodiscard]] int GetDialogResult(HWND dialog);
// The next (or previous) control that Tab reaches: visible, enabled, with WS_TABSTOP, in
// creation order, wrapping around; 0 when none.
[[nodiscard]] HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous);
// Runs the modal loop of a dialog window until it is ended or destroyed: posted messages
// first, then the user's next action. Without a next action the dialog is cancelled as Escape
// would, so that nothing waits for a person who is not there.
void RunModalLoop(HWND dialog, bool needsNoPerson = false);
// Serves a modeless top-level window (a frame a command left open) to the user as the modal
// loop serves a dialog, until the window is destroyed or hidden. Without a next action the
// window is closed as its close box would. `apply` carries out each action (ApplyAction on the
// window, by default), so that the caller can make it a step of what it acts on.
void RunWindowLoop(HWND window,
                   const std::function<std::string(const UserAction &)> &apply = {});

} // namespace host::ui
