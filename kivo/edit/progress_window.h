// Progress of long runs (generation, the document process, link conversion) in a small window
// with a message line, a bar and a Cancel button. The window runs modally in a user-interface
// thread of its own while the work goes on in Word's thread; the work reports texts and
// positions and polls the cancelled flag.
//
// Choices that keep the two threads apart: the flag is atomic; the work reaches the window only
// by its handle, through calls its own thread carries out, so a call after the window is gone
// is dropped; `stop` ends the modal run and waits for the thread; Escape cancels as the Cancel
// button does. The window needs no person: nothing asks the user, and it never ends by itself.
//
// A run reports after every record, tens of thousands of times, and a report drawn at once
// would make the work wait for the window's thread each time. So the work only leaves its latest
// report where the window finds it, and the window draws the latest one on a timer of its own
// (and when it is made): within one interval of a report, the window shows it, the run's last
// included. Cancel does not wait for the timer: the work reads the flag at its next poll.
//
// A step that cannot be cancelled (the save of the report) takes the flag from "running" to
// "cancel refused" in one step, so that a Cancel either comes first, and the work learns of it,
// or is refused, with the button disabled and the step drawn at once to say why.
#pragma once

#include "host/ui/dialog.h"
#include "host/ui/ui_thread.h"
#include "kivo/generation/generation_services.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

// Where the work finds the window its thread made, and whether the work is done with it; and
// the latest report, which the window draws unless it has drawn it already.
// The flag the window and the work share.
enum KivoProgressCancel : int { kProgressRunning, kProgressCancelled, kProgressCancelRefused };

struct KivoProgressWindowState {
  std::mutex mutex;
  host::ui::HWND window = 0;
  bool stopped = false;
  KivoString text;
  int position = 0;
  bool drawn = true;
};

class KivoProgressDialog : public host::ui::CDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 1500;
  static constexpr int kMessageLine = 1694;
  static constexpr int kCancelButton = 1501;
  static constexpr int kProgressBar = 1693;
  // The timer on which the window draws the latest report.
  static constexpr host::ui::UINT_PTR kDrawTimer = 1;

  KivoProgressDialog(std::atomic<int> *cancelled, std::shared_ptr<KivoProgressWindowState> state,
                     std::chrono::milliseconds drawInterval);

  // Before the window exists only; the reporter reaches a running window by its handle.
  void setCaption(const KivoString &caption) { caption_ = caption; }
  void setStep(int step) { step_ = step; }

  bool OnInitDialog() override;
  void OnCancel() override;
  // On the window's thread: Cancel disabled, and the latest report drawn now.
  void refuseCancel();
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void onCancelButton();
  // Sets the flag to cancelled, unless Cancel is refused now.
  bool takeCancel();
  host::ui::LRESULT onSize(host::ui::WPARAM, host::ui::LPARAM size);
  host::ui::LRESULT onTimer(host::ui::WPARAM id, host::ui::LPARAM);
  // The message line and the bar show the latest report, unless drawn already or cancelled.
  void drawLatestReport();

  std::atomic<int> *cancelled_;
  std::shared_ptr<KivoProgressWindowState> state_;
  std::chrono::milliseconds drawInterval_;
  KivoString caption_;
  int step_ = 10;
  host::ui::RECT client_;
  host::ui::RECT line_;
  host::ui::RECT button_;
  host::ui::RECT bar_;
};

// The reporter generation and the dialogs use: `start` opens a new window on its own thread,
// `report` shows a text and a bar position, `stop` closes the window. Each text and position
// also goes to the platform's progress display (the host program shows it to a person at a
// terminal, or in the studio's page with the window), and `stop` ends it there.
class KivoWindowProgress : public KivoProgress {
public:
  // A person reads no more than a few reports a second.
  static constexpr std::chrono::milliseconds kDrawInterval{100};

  explicit KivoWindowProgress(std::chrono::milliseconds drawInterval = kDrawInterval);
  // Ends a window still open.
  ~KivoWindowProgress() override;

  void start(KivoStatus &status) override;
  void setText(const KivoString &text) override;
  void report(const KivoString &text, KivoStatus &status, int position) override;
  bool isCancelled(KivoStatus &status) override;
  bool reportWithoutCancel(const KivoString &text, KivoStatus &status, int position) override;
  void stop(KivoStatus &status) override;

  [[nodiscard]] const KivoString &getText() const { return activity_; }
  // The window of the current run once its thread has made it; 0 before and after.
  [[nodiscard]] host::ui::HWND getWindow() const;
  // Waits until the window's thread has nothing left to do (for tests that look at it).
  void waitUntilIdle();

private:
  // Leaves the report for the window to draw, unless cancelled.
  void leaveForWindow(const KivoString &text, int position);
  // A window made since the latest report is given to the platform's display with that report,
  // so that a run that reports seldom shows its Cancel early.
  void showNewWindow();
  void endWindow();

  std::chrono::milliseconds drawInterval_;
  KivoString activity_;
  // The latest report, and the window the platform's display was last given in view.
  KivoString reportedText_;
  int reportedPosition_ = 0;
  host::ui::HWND announcedWindow_ = 0;
  std::atomic<int> cancelled_{kProgressRunning};
  std::shared_ptr<KivoProgressWindowState> state_;
  std::unique_ptr<KivoProgressDialog> dialog_;
  std::unique_ptr<host::ui::CWinThread> thread_;
};
