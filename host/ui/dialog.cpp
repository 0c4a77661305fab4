#include "host/ui/dialog.h"

#include "host/ui/control_classes.h"
#include "host/ui/data_exchange.h"
#include "host/ui/message_box.h"
#include "host/win32/string_resources.h"

#include <algorithm>
#include <memory>

namespace host::ui {
namespace {

struct DialogData : ClassData {
  UINT defId = 0;
  bool ended = false;
  int result = 0;
};

// Null for windows of other classes, whose class data is their own.
DialogData *dataOf(HWND dialog) {
  if (GetClassName(dialog) != WC_DIALOG)
    return nullptr;
  return &ClassDataOf<DialogData>(dialog);
}

bool isPushButton(HWND control) {
  return GetClassName(control) == WC_BUTTON &&
         (GetWindowStyle(control) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
}

void setDefaultLook(HWND button, bool isDefault) {
  if (isPushButton(button))
    SendMessage(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

// The control's own visibility counts, not its dialog's: the first control gets the focus
// while the dialog is still hidden in its initialisation.
bool reachable(HWND control) {
  const DWORD style = GetWindowStyle(control);
  return (style & WS_TABSTOP) && (style & WS_VISIBLE) && IsWindowEnabled(control);
}

bool isRadioButton(HWND control) {
  const DWORD type = GetWindowStyle(control) & BS_TYPEMASK;
  return GetClassName(control) == WC_BUTTON && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// Tab into a group of radio buttons lands on the checked one, as on Windows; the group runs from
// its tab stop to the next control that starts a group.
HWND checkedInGroup(const std::vector<HWND> &children, std::size_t first) {
  for (std::size_t i = first; i < children.size(); ++i) {
    const HWND button = children[i];
    if (i > first && (!isRadioButton(button) || (GetWindowStyle(button) & WS_GROUP)))
      break;
    if ((GetWindowStyle(button) & WS_VISIBLE) && IsWindowEnabled(button) &&
        SendMessage(button, BM_GETCHECK) == static_cast<LRESULT>(BST_CHECKED))
      return button;
  }
  return children[first];
}

// The controls Tab reaches, in order: a shown child dialog (a page of a tabbed dialog) holds
// its own in its place, as Windows goes through the controls of a control parent.
void collectStops(HWND parent, HWND control, std::vector<HWND> &stops) {
  const std::vector<HWND> children = GetChildren(parent);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const HWND child = children[i];
    if (GetClassName(child) == WC_DIALOG && (GetWindowStyle(child) & WS_VISIBLE))
      collectStops(child, control, stops);
    else if (reachable(child))
      stops.push_back(isRadioButton(child) ? checkedInGroup(children, i) : child);
    else if (child == control && std::find(stops.begin(), stops.end(), child) == stops.end())
      stops.push_back(child);
  }
}

} // namespace

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    dataOf(dialog);
    return 0;
  case WM_CLOSE: {
    // The close box means Cancel, unless the Cancel button is there and disabled.
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != 0 && !IsWindowEnabled(cancel)) {
      MessageBeep(0);
      return 0;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(cancel));
    return 0;
  }
  case DM_GETDEFID: {
    UINT id = dataOf(dialog)->defId;
    return id == 0 ? 0 : static_cast<LRESULT>(MAKELPARAM(static_cast<WORD>(id), DC_HASDEFID));
  }
  case DM_SETDEFID: {
    DialogData &data = *dataOf(dialog);
    setDefaultLook(GetDlgItem(dialog, static_cast<int>(data.defId)), false);
    data.defId = static_cast<UINT>(wParam);
    setDefaultLook(GetDlgItem(dialog, static_cast<int>(data.defId)), true);
    return 1;
  }
  default:
    return DefWindowProc(dialog, message, wParam, lParam);
  }
}

bool EndDialog(HWND dialog, int result) {
  DialogData *data = dataOf(dialog);
  if (data == nullptr)
    return false;
  data->ended = true;
  data->result = result;
  return true;
}

bool IsDialogEnded(HWND dialog) {
  DialogData *data = dataOf(dialog);
  return data == nullptr || data->ended;
}

int GetDialogResult(HWND dialog) {
  DialogData *data = dataOf(dialog);
  return data ? data->result : -1;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous) {
  std::vector<HWND> stops;
  collectStops(dialog, control, stops);
  if (stops.empty())
    return 0;
  std::size_t at = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i] == control)
      at = i;
  for (std::size_t step = 1; step <= stops.size(); ++step) {
    std::size_t index = at == stops.size()
                            ? (previous ? stops.size() - step : step - 1)
                            : (previous ? at + stops.size() - step : at + step) % stops.size();
    if (stops[index] != control || reachable(control))
      return stops[index];
  }
  return 0;
}

bool CreateLayoutControls(HWND window, const DialogLayout &layout, UINT &defaultId,
                          std::string &error) {
  for (const ControlLayout &control : layout.controls) {
    const UINT id = control.id < 0 ? 0xFFFF : static_cast<UINT>(control.id);
    HWND made = CreateWindowEx(control.exStyle, control.className, control.text, control.style,
                               control.rect.left, control.rect.top, control.rect.width(),
                               control.rect.height(), window, id);
    if (made == 0) {
      error = "control " + std::to_string(control.id) + ": no window class \"" + control.className +
              "\"";
      return false;
    }
    if (isPushButton(made) && (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && defaultId == 0)
      defaultId = id;
  }
  return true;
}

CDialog::CDialog(UINT templateId, CWnd *parent) : m_pParentWnd(parent), templateId_(templateId) {}

CDialog::~CDialog() = default;

bool CDialog::createFromLayout(UINT templateId, HWND owner) {
  createError_.clear();
  std::optional<DialogLayout> layout =
      loadDialogLayout(host::win32::GetResourceHandle(), templateId, createError_);
  if (!layout)
    return false;
  // A layout with WS_CHILD makes a page inside its parent (a tab's page), at the parent's
  // origin; any other layout a pop-up centred on the screen.
  const bool page = (layout->style & WS_CHILD) != 0 && owner != 0;
  const DWORD style = page ? (layout->style | WS_CHILD) & ~(WS_VISIBLE | WS_POPUP)
                           : (layout->style | WS_POPUP) & ~(WS_VISIBLE | WS_CHILD);
  AttachToNextWindow(this);
  HWND dialog = CreateWindowEx(layout->exStyle, WC_DIALOG, layout->caption, style,
                               page ? 0 : (SCREEN_WIDTH - layout->width) / 2,
                               page ? 0 : (SCREEN_HEIGHT - layout->height) / 2, layout->width,
                               layout->height, owner);
  AttachToNextWindow(nullptr);
  if (dialog == 0) {
    createError_ = "the dialog window could not be made";
    return false;
  }
  if (!CreateLayoutControls(dialog, *layout, dataOf(dialog)->defId, createError_)) {
    host::ui::DestroyWindow(dialog);
    return false;
  }
  if (layout->style & WS_VISIBLE)
    SetWindowStyle(dialog, GetWindowStyle(dialog) | WS_VISIBLE);
  return true;
}

int CDialog::DoModal() {
  const HWND owner =
      m_pParentWnd ? m_pParentWnd->m_hWnd : (IsWindow(GetActiveWindow()) ? GetActiveWindow() : 0);
  const HWND previousFocus = host::ui::GetFocus();
  const HWND previousActive = GetActiveWindow();
  if (!createFromLayout(templateId_, owner))
    return -1;
  const HWND dialog = m_hWnd;
  SetWindowStyle(dialog, GetWindowStyle(dialog) & ~WS_VISIBLE);
  // The owner takes no input while the dialog runs, as on Windows.
  const bool ownerWasEnabled = owner != 0 && host::ui::IsWindowEnabled(owner);
  if (ownerWasEnabled)
    host::ui::EnableWindow(owner, false);
  // The active window gives up its modes (the mouse capture) to the dialog, as on Windows;
  // disabling the owner did so already when the owner is the active window.
  if (IsWindow(previousActive) && !(ownerWasEnabled && previousActive == owner))
    host::ui::SendMessage(previousActive, WM_CANCELMODE);
  if (SendMessage(WM_INITDIALOG) != 0 && !IsDialogEnded(dialog))
    if (HWND first = GetNextDlgTabItem(dialog, 0, false))
      host::ui::SetFocus(first);
  if (!IsDialogEnded(dialog)) {
    host::ui::ShowWindow(dialog, SW_SHOW);
    host::ui::SetActiveWindow(dialog);
    RunModalLoop(dialog, needsNoPerson_);
  }
  const int result = GetDialogResult(dialog);
  if (ownerWasEnabled)
    host::ui::EnableWindow(owner, true);
  // Focus and activation go back while the dialog still exists, so its handlers hear of it.
  host::ui::SetActiveWindow(previousActive);
  host::ui::SetFocus(IsWindow(previousFocus) ? previousFocus : 0);
  host::ui::DestroyWindow(dialog);
  return result;
}

bool CDialog::Create(UINT templateId, CWnd *parent) {
  templateId_ = templateId;
  m_pParentWnd = parent;
  if (!createFromLayout(templateId, parent ? parent->m_hWnd : 0))
    return false;
  if (SendMessage(WM_INITDIALOG) != 0)
    if (HWND first = GetNextDlgTabItem(m_hWnd, 0, false))
      host::ui::SetFocus(first);
  return true;
}

void CDialog::EndDialog(int result) {
  host::ui::EndDialog(m_hWnd, result);
  if (m_hWnd != 0 && GetWindowObject(m_hWnd) == this && IsWindow(m_hWnd))
    host::ui::ShowWindow(m_hWnd, SW_HIDE);
}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  if (UpdateData(true))
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange *) {}

bool CDialog::UpdateData(bool saveAndValidate) {
  return RunDataExchange(this, saveAndValidate,
                         [this](CDataExchange *exchange) { DoDataExchange(exchange); });
}

void CDialog::GotoDlgCtrl(CWnd *control) {
  if (control == nullptr)
    return;
  control->SetFocus();
  if (control->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL)
    control->SendMessage(EM_SETSEL, 0, -1);
}

void CDialog::NextDlgCtrl() {
  GotoDlgCtrl(FromHandle(GetNextDlgTabItem(m_hWnd, host::ui::GetFocus(), false)));
}

void CDialog::PrevDlgCtrl() {
  GotoDlgCtrl(FromHandle(GetNextDlgTabItem(m_hWnd, host::ui::GetFocus(), true)));
}

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }

LRESULT CDialog::onInitDialogMessage(WPARAM, LPARAM) { return OnInitDialog() ? 1 : 0; }

const MessageMap *CDialog::GetMessageMap() const {
  static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                    .on(WM_INITDIALOG, &CDialog::onInitDialogMessage)
                                    .command(IDOK, &CDialog::OnOK)
                                    .command(IDCANCEL, &CDialog::OnCancel);
  return &map;
}

} // namespace host::ui
