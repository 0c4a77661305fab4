/*
 * Runs a progress window on a thread of its own and lets the work leave reports for it. The work
 * writes its latest text and position into a state guarded by a mutex, and the window copies them
 * out on a timer; the cancel flag, an atomic outside that state, carries the user's answer back.
 * start makes the state, the dialog and the thread, and stop closes the window, joins the thread
 * and sets the flag back to running. The window's handle in the shared state tells the work
 * whether there is a window to call.
 */
#include "kivo/edit/progress_window.h"

#include "host/ui/common_controls.h"
#include "host/ui/message_box.h"
#include "host/ui/progress_display.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_escaping.h"

using namespace host::ui;

namespace {

RECT placementOf(HWND window) { return GetWindowPlacement(window); }

void place(HWND window, const RECT &rect) {
  MoveWindow(window, rect.left, rect.top, rect.width(), rect.height(), true);
}

} // namespace

KivoProgressDialog::KivoProgressDialog(std::atomic<int> *cancelled,
                                       std::shared_ptr<KivoProgressWindowState> state,
                                       std::chrono::milliseconds drawInterval)
    : CDialog(kTemplateId, nullptr), cancelled_(cancelled), state_(std::move(state)),
      drawInterval_(drawInterval) {
  SetNeedsNoPerson(true);
}

bool KivoProgressDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(caption_.str());
  GetDlgItem(kProgressBar)->SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step_));
  RECT window;
  GetWindowRect(&window);
  MoveWindow(SCREEN_WIDTH - window.width(), SCREEN_HEIGHT - window.height(), window.width(),
             window.height());
  // These places from the template are the fixed base for onSize, which adds the whole change to
  // them on each call, so repeated resizing gathers no error.
  GetClientRect(&client_);
  line_ = placementOf(GetDlgItem(kMessageLine)->m_hWnd);
  button_ = placementOf(GetDlgItem(kCancelButton)->m_hWnd);
  bar_ = placementOf(GetDlgItem(kProgressBar)->m_hWnd);
  // The work may have stopped before this thread made the window.
  {
    // endWindow sets stopped and takes the handle under this same mutex, so either it finds the
    // handle or this code finds stopped. Without that, a window made late would stay open and the
    // Join in endWindow would not return.
    std::lock_guard guard(state_->mutex);
    if (state_->stopped) {
      EndDialog(IDOK);
      return true;
    }
    // Published before the flag is read below, while reportWithoutCancel sets the flag before it
    // looks for the handle; whichever comes first, at least one side disables the button.
    state_->window = m_hWnd;
  }
  // The work may have refused Cancel before it knew of the window.
  if (cancelled_->load() == kProgressCancelRefused)
    GetDlgItem(kCancelButton)->EnableWindow(false);
  SetTimer(m_hWnd, kDrawTimer, static_cast<UINT>(drawInterval_.count()));
  drawLatestReport();
  return true;
}

LRESULT KivoProgressDialog::onTimer(WPARAM id, LPARAM) {
  if (id != kDrawTimer)
    return Default();
  drawLatestReport();
  return 0;
}

void KivoProgressDialog::drawLatestReport() {
  KivoString text;
  int position = 0;
  {
    // Only the copying is done under the lock; the controls are drawn after it, so the work need
    // not wait for drawing before it leaves a report.
    std::lock_guard guard(state_->mutex);
    if (state_->drawn || cancelled_->load() == kProgressCancelled)
      return;
    text = state_->text;
    position = state_->position;
    state_->drawn = true;
  }
  GetDlgItem(kMessageLine)->SetWindowText(unescape(text).str());
  GetDlgItem(kProgressBar)->SendMessage(PBM_SETPOS, static_cast<WPARAM>(position));
}

bool KivoProgressDialog::takeCancel() {
  // A failed exchange writes the flag's real value into running. So a first Cancel and a repeated
  // one both give true, and a refused one gives false.
  int running = kProgressRunning;
  return cancelled_->compare_exchange_strong(running, kProgressCancelled) ||
         running == kProgressCancelled;
}

void KivoProgressDialog::onCancelButton() {
  if (takeCancel())
    SendMessage(WM_CLOSE);
}

// Escape ends the window as Cancel does: the work learns of it from the flag, never from a
// window that is gone. A refused Cancel leaves the window as it is.
void KivoProgressDialog::OnCancel() {
  if (!takeCancel()) {
    MessageBeep(0);
    return;
  }
  {
    // Cleared before the dialog ends, so that getWindow and endWindow no longer pick up a handle
    // about to die.
    std::lock_guard guard(state_->mutex);
    state_->window = 0;
  }
  CDialog::OnCancel();
}

void KivoProgressDialog::refuseCancel() {
  GetDlgItem(kCancelButton)->EnableWindow(false);
  drawLatestReport();
}

LRESULT KivoProgressDialog::onSize(WPARAM, LPARAM size) {
  const LRESULT result = Default();
  if (!IsWindowVisible())
    return result;
  const int cx = LOWORD(size);
  const int cy = HIWORD(size);
  // With a client area 300 wide in the template and now 340, dx is 40: the line and the bar grow
  // by 40, and a button 80 wide is centred from 130 to 210.
  const int dx = cx - client_.right;
  const int dy = cy - client_.bottom;
  const RECT line{line_.left, line_.top, line_.right + dx, line_.bottom + dy};
  const int buttonWidth = button_.width();
  const RECT button{(cx - buttonWidth) / 2, button_.top + dy, (cx + buttonWidth) / 2,
                    button_.bottom + dy};
  const RECT bar{bar_.left, bar_.top + dy, bar_.right + dx, bar_.bottom + dy};
  // If one of the controls would have no area left, all three stay where they are.
  if (line.empty() || button.empty() || bar.empty())
    return result;
  place(GetDlgItem(kMessageLine)->m_hWnd, line);
  place(GetDlgItem(kCancelButton)->m_hWnd, button);
  place(GetDlgItem(kProgressBar)->m_hWnd, bar);
  return result;
}

const MessageMap *KivoProgressDialog::GetMessageMap() const {
  static const MessageMap map = MessageMap(CDialog::GetMessageMap())
                                    .command(kCancelButton, &KivoProgressDialog::onCancelButton)
                                    .on(WM_SIZE, &KivoProgressDialog::onSize)
                                    .on(WM_TIMER, &KivoProgressDialog::onTimer);
  return &map;
}

KivoWindowProgress::KivoWindowProgress(std::chrono::milliseconds drawInterval)
    : drawInterval_(drawInterval) {}

KivoWindowProgress::~KivoWindowProgress() { endWindow(); }

void KivoWindowProgress::start(KivoStatus &status) {
  status = okStatus();
  endWindow();
  announcedWindow_ = 0;
  state_ = std::make_shared<KivoProgressWindowState>();
  dialog_ = std::make_unique<KivoProgressDialog>(&cancelled_, state_, drawInterval_);
  activity_ = loadString(kMsgProgressCaption);
  reportedText_ = activity_;
  reportedPosition_ = 0;
  dialog_->setCaption(activity_);
  dialog_->setStep(10);
  // The thread holds a bare pointer, so dialog_ may be freed only after the thread is joined, as
  // endWindow does.
  KivoProgressDialog *dialog = dialog_.get();
  thread_ = AfxBeginThread(
      [dialog]() -> UINT {
        dialog->DoModal();
        return 0;
      },
      THREAD_PRIORITY_ABOVE_NORMAL);
}

void KivoWindowProgress::setText(const KivoString &text) {
  activity_ = text;
  reportedText_ = text;
  reportedPosition_ = 0;
  ShowProgress(text.str(), 0);
}

void KivoWindowProgress::report(const KivoString &text, KivoStatus &status, int position) {
  status = okStatus();
  reportedText_ = text;
  reportedPosition_ = position;
  leaveForWindow(text, position);
  // Asking whether the window shows crosses to its thread: ask only until it has shown.
  const HWND window = getWindow();
  if (window != 0 && window != announcedWindow_ && IsWindowVisible(window))
    announcedWindow_ = window;
  ShowProgress(text.str(), position);
}

bool KivoWindowProgress::reportWithoutCancel(const KivoString &text, KivoStatus &status,
                                             int position) {
  status = okStatus();
  // A flag already refused passes as well, so several such steps may follow one another; a run
  // already cancelled gets false and its report is dropped.
  int running = kProgressRunning;
  if (!cancelled_.compare_exchange_strong(running, kProgressCancelRefused) &&
      running == kProgressCancelled)
    return false;
  reportedText_ = text;
  reportedPosition_ = position;
  leaveForWindow(text, position);
  // A window not made yet refuses Cancel as it is made.
  if (const HWND window = getWindow(); window != 0) {
    KivoProgressDialog *dialog = dialog_.get();
    (void)RunOnWindowThread(window, [dialog] { dialog->refuseCancel(); });
  }
  ShowProgressNow(text.str(), position);
  return true;
}

void KivoWindowProgress::showNewWindow() {
  const HWND window = getWindow();
  if (window == 0 || window == announcedWindow_ || !IsWindowVisible(window) ||
      cancelled_.load() == kProgressCancelled)
    return;
  announcedWindow_ = window;
  ShowProgress(reportedText_.str(), reportedPosition_);
}

void KivoWindowProgress::leaveForWindow(const KivoString &text, int position) {
  if (cancelled_.load() == kProgressCancelled || !state_)
    return;
  std::lock_guard guard(state_->mutex);
  state_->text = text;
  state_->position = position;
  // A report not drawn yet is simply overwritten: of three left between two ticks, the window
  // shows the third.
  state_->drawn = false;
}

bool KivoWindowProgress::isCancelled(KivoStatus &status) {
  status = okStatus();
  showNewWindow();
  return cancelled_.load() == kProgressCancelled;
}

void KivoWindowProgress::stop(KivoStatus &status) {
  status = okStatus();
  endWindow();
  // Reset after the thread has ended, so that a late Cancel cannot mark the next run.
  cancelled_.store(kProgressRunning);
  EndProgress();
}

HWND KivoWindowProgress::getWindow() const {
  if (!state_)
    return 0;
  std::lock_guard guard(state_->mutex);
  return state_->window;
}

void KivoWindowProgress::waitUntilIdle() {
  if (thread_)
    thread_->WaitUntilIdle();
}

void KivoWindowProgress::endWindow() {
  if (!thread_)
    return;
  HWND window = 0;
  {
    // The lock is released before the call to the window's thread, which may itself be waiting for
    // the mutex in drawLatestReport; holding it here could leave both threads stuck.
    std::lock_guard guard(state_->mutex);
    state_->stopped = true;
    window = state_->window;
    state_->window = 0;
  }
  // Hidden first, as the work sees it end; a window already closed by Cancel drops the call.
  if (window != 0)
    RunOnWindowThread(window, [window] {
      ShowWindow(window, SW_HIDE);
      EndDialog(window, IDOK);
    });
  thread_->Join();
  thread_.reset();
  dialog_.reset();
  state_.reset();
}
