// Progress of long runs (generation, the document process, link conversion) in a small window
// with a message line, a bar and a Cancel button. The window runs modally in a user-interface
// thread of its own while the work goes on in Word's thread; the work reports texts and
// positions and polls the cancelled flag.
//
// Choices that keep the two threads apart: the flag is atomic; the work reaches the window only
// by its handle, through calls its own thread carries out, so a call after the window is gone
// is dropped; `stop` ends the modal run and waits for the thread; Escape cancels as the Cancel
// button does. The window needs no person: nothing asks the user, and it never ends by itself.
#pragma once

#include "host/ui/dialog.h"
#include "host/ui/ui_thread.h"
#include "kivo/generation/generation_services.h"

#include <atomic>
#include <memory>
#include <mutex>

// Where the work finds the window its thread made, and whether the work is done with it.
struct KivoProgressWindowState {
  std::mutex mutex;
  host::ui::HWND window = 0;
  bool stopped = false;
};

class KivoProgressDialog : public host::ui::CDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 1500;
  static constexpr int kMessageLine = 1694;
  static constexpr int kCancelButton = 1501;
  static constexpr int kProgressBar = 1693;

  KivoProgressDialog(std::atomic<int> *cancelled, std::shared_ptr<KivoProgressWindowState> state);

  // Before the window exists only; the reporter reaches a running window by its handle.
  void setCaption(const KivoString &caption) { caption_ = caption; }
  void setStep(int step) { step_ = step; }

  bool OnInitDialog() override;
  void OnCancel() override;
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void onCancelButton();
  host::ui::LRESULT onSize(host::ui::WPARAM, host::ui::LPARAM size);

  std::atomic<int> *cancelled_;
  std::shared_ptr<KivoProgressWindowState> state_;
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
  KivoWindowProgress();
  // Ends a window still open.
  ~KivoWindowProgress() override;

  void start(KivoStatus &status) override;
  void setText(const KivoString &text) override;
  void report(const KivoString &text, KivoStatus &status, int position) override;
  bool isCancelled(KivoStatus &status) override;
  void stop(KivoStatus &status) override;

  [[nodiscard]] const KivoString &getText() const { return activity_; }
  // The window of the current run once its thread has made it; 0 before and after.
  [[nodiscard]] host::ui::HWND getWindow() const;
  // Waits until the window's thread has nothing left to do (for tests that look at it).
  void waitUntilIdle();

private:
  // The message line and the bar of the window, once its thread has made it, unless cancelled.
  void showInWindow(const KivoString &text, int position);
  // A window made since the latest report shows that report, in the window and on the
  // platform's display, so that a run that reports seldom shows its Cancel early.
  void showNewWindow();
  void endWindow();

  KivoString activity_;
  // What the window shows already: a report that would change nothing does not cross to its
  // thread, so a run may report after every step.
  host::ui::HWND shownWindow_ = 0;
  KivoString shownText_;
  int shownPosition_ = -1;
  // The latest report, which the window shows once its thread has made it, and the window the
  // platform's display was last given in view.
  KivoString reportedText_;
  int reportedPosition_ = 0;
  host::ui::HWND announcedWindow_ = 0;
  std::atomic<int> cancelled_{0};
  std::shared_ptr<KivoProgressWindowState> state_;
  std::unique_ptr<KivoProgressDialog> dialog_;
  std::unique_ptr<host::ui::CWinThread> thread_;
};
