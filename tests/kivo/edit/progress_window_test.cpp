// The progress window on its own user-interface thread, driven from the test's thread as Word's
// thread drives it: reports, the Cancel button and Escape, stop, resizing, and no person. The
// window draws on a timer whose interval is an hour here: the test makes it tick.
#include "host/ui/common_controls.h"
#include "host/ui/dialog.h"
#include "host/ui/progress_display.h"
#include "host/ui/user.h"
#include "host/ui/window_system.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/edit/progress_window.h"
#include "kivo/foundation/messages.h"

namespace kivo_test {
namespace {

using namespace host::ui;

class ProgressWindow : public EditTest {
protected:
  void TearDown() override {
    KivoStatus status;
    progress_.stop(status);
    EditTest::TearDown();
  }
  // Starts the reporter and waits until its window sits in its modal run.
  HWND started() {
    KivoStatus status;
    progress_.start(status);
    EXPECT_TRUE(status.isOk());
    progress_.waitUntilIdle();
    const HWND window = progress_.getWindow();
    EXPECT_NE(window, 0U);
    return window;
  }
  static std::string line(HWND window) {
    return GetWindowTextString(GetDlgItem(window, KivoProgressDialog::kMessageLine));
  }
  static LRESULT position(HWND window) {
    return SendMessage(GetDlgItem(window, KivoProgressDialog::kProgressBar), PBM_GETPOS);
  }
  // The window's drawing timer comes due, handled on the window's thread.
  static void tick(HWND window) { SendMessage(window, WM_TIMER, KivoProgressDialog::kDrawTimer); }
  static UserAction action(const char *text) {
    std::string error;
    return *parseUserAction(text, error);
  }

  KivoWindowProgress progress_{std::chrono::hours(1)};
};

TEST_F(ProgressWindow, ShowsTheDecodedTextAndTheBarPosition) {
  const HWND window = started();
  EXPECT_EQ(GetWindowTextString(window), loadString(kMsgProgressCaption).str());
  EXPECT_EQ(progress_.getText(), loadString(kMsgProgressCaption));
  KivoStatus status(1, "stale");
  progress_.report("\\x41\\102", status, 40);
  EXPECT_TRUE(status.isOk());
  tick(window);
  EXPECT_EQ(line(window), "AB");
  EXPECT_EQ(position(window), 40);
  progress_.reportId(kMsgProgressCaption, status, 70);
  tick(window);
  EXPECT_EQ(line(window), loadString(kMsgProgressCaption).str());
  EXPECT_EQ(position(window), 70);
  progress_.stop(status);
  EXPECT_FALSE(IsWindow(window)) << "stop ends the window and its thread";
  EXPECT_EQ(progress_.getWindow(), 0U);
}

// The platform's display (a terminal, the studio's page) hears each report; a window its thread
// made after the latest report is given to it at the next poll, once, with that report (before
// any, the caption), so that a run that reports seldom shows its Cancel early.
TEST_F(ProgressWindow, TheDisplayHearsTheReportsAndOfANewWindowAtTheNextPoll) {
  std::vector<std::pair<std::string, int>> heard;
  SetProgressDisplay([&heard](const std::string &text, int position, bool) {
    heard.emplace_back(text, position);
  });
  started();
  KivoStatus status;
  EXPECT_FALSE(progress_.isCancelled(status));
  EXPECT_FALSE(progress_.isCancelled(status));
  progress_.report("half", status, 50);
  EXPECT_FALSE(progress_.isCancelled(status));
  progress_.stop(status);
  SetProgressDisplay({});
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{
                       {loadString(kMsgProgressCaption).str(), 0}, {"half", 50}, {"", -1}}));
}

// A run reports after every record; the work never waits for the window's thread, which draws
// only the latest report at each tick of its timer, the run's last one included.
TEST_F(ProgressWindow, TheWindowDrawsTheLatestReportAtEachTick) {
  const HWND window = started();
  KivoStatus status;
  progress_.report("first", status, 1);
  tick(window);
  for (int record = 2; record <= 1000; ++record)
    progress_.report("record " + std::to_string(record), status, record / 10);
  progress_.waitUntilIdle();
  EXPECT_EQ(line(window), "first") << "nothing is drawn between two ticks";
  EXPECT_EQ(position(window), 1);
  tick(window);
  EXPECT_EQ(line(window), "record 1000");
  EXPECT_EQ(position(window), 100);
  // A tick with no report since draws nothing again.
  SetWindowText(GetDlgItem(window, KivoProgressDialog::kMessageLine), "kept");
  tick(window);
  EXPECT_EQ(line(window), "kept");
}

TEST_F(ProgressWindow, TheWindowSitsInTheBottomRightCorner) {
  const HWND window = started();
  const RECT placed = GetWindowRect(window);
  EXPECT_EQ(placed.right, SCREEN_WIDTH);
  EXPECT_EQ(placed.bottom, SCREEN_HEIGHT);
}

TEST_F(ProgressWindow, CancelAndEscapeCancelTheWorkUntilStop) {
  for (const char *cancel : {"click 1501", "escape"}) {
    const HWND window = started();
    KivoStatus status;
    EXPECT_FALSE(progress_.isCancelled(status));
    EXPECT_EQ(ApplyAction(window, action(cancel)), "") << cancel;
    EXPECT_TRUE(progress_.isCancelled(status)) << cancel;
    EXPECT_EQ(progress_.getWindow(), 0U) << "the work reaches the window no more";
    progress_.waitUntilIdle();
    EXPECT_FALSE(IsWindow(window)) << "the window closed itself and its thread ended";
    // Later reports reach no window and change nothing.
    progress_.report("later", status, 90);
    EXPECT_TRUE(status.isOk());
    EXPECT_TRUE(progress_.isCancelled(status));
    progress_.stop(status);
    EXPECT_FALSE(progress_.isCancelled(status)) << "stop clears the flag";
  }
}

// A step that cannot be cancelled (the save) refuses Cancel from then on: the button is disabled,
// Escape and a click change nothing, and the window and the platform's display show the step at
// once. A Cancel that came first is the run's: the step is refused, and nothing is shown.
TEST_F(ProgressWindow, AStepWithoutCancelRefusesCancelUnlessTheCancelCameFirst) {
  std::vector<std::tuple<std::string, int, bool>> heard;
  SetProgressDisplay([&heard](const std::string &text, int position, bool now) {
    heard.emplace_back(text, position, now);
  });
  HWND window = started();
  KivoStatus status;
  progress_.report("record", status, 90);
  EXPECT_TRUE(progress_.reportWithoutCancel("saving", status, 100));
  EXPECT_EQ(line(window), "saving") << "drawn without waiting for a tick";
  EXPECT_EQ(position(window), 100);
  const HWND button = GetDlgItem(window, KivoProgressDialog::kCancelButton);
  EXPECT_FALSE(IsWindowEnabled(button));
  EXPECT_EQ(ApplyAction(window, action("escape")), "");
  EXPECT_NE(ApplyAction(window, action("click 1501")), "");
  progress_.waitUntilIdle();
  EXPECT_FALSE(progress_.isCancelled(status));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(heard.back(), std::make_tuple(std::string("saving"), 100, true));
  progress_.stop(status);

  window = started();
  heard.clear();
  EXPECT_EQ(ApplyAction(window, action("escape")), "");
  EXPECT_FALSE(progress_.reportWithoutCancel("saving", status, 100));
  EXPECT_TRUE(progress_.isCancelled(status));
  EXPECT_TRUE(heard.empty());
  SetProgressDisplay({});
}

TEST_F(ProgressWindow, ResizingKeepsTheButtonCentredAndTheBarAtTheBottom) {
  const HWND window = started();
  const RECT before = GetWindowPlacement(GetDlgItem(window, KivoProgressDialog::kCancelButton));
  const RECT bar = GetWindowPlacement(GetDlgItem(window, KivoProgressDialog::kProgressBar));
  const RECT client = GetClientRect(window);
  MoveWindow(window, 100, 100, client.width() + 100, client.height() + 40);
  const RECT button = GetWindowPlacement(GetDlgItem(window, KivoProgressDialog::kCancelButton));
  EXPECT_EQ(button.left, (client.width() + 100 - before.width()) / 2);
  EXPECT_EQ(button.top, before.top + 40);
  EXPECT_EQ(button.width(), before.width());
  const RECT grown = GetWindowPlacement(GetDlgItem(window, KivoProgressDialog::kProgressBar));
  EXPECT_EQ(grown, (RECT{bar.left, bar.top + 40, bar.right + 100, bar.bottom + 40}));
}

TEST_F(ProgressWindow, RunsWithoutAPersonAndNeverCancelsByItself) {
  // The scripted user has nothing left: a dialog asking for an action would fail the test.
  const HWND window = started();
  KivoStatus status;
  for (int step = 0; step <= 100; step += 25)
    progress_.report("step", status, step);
  progress_.waitUntilIdle();
  EXPECT_FALSE(progress_.isCancelled(status));
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(ProgressWindow, AStoppedReporterStartsANewWindowAndItsEndClosesTheLast) {
  HWND first = started();
  KivoStatus status;
  progress_.stop(status);
  HWND second = 0;
  {
    KivoWindowProgress other;
    other.start(status);
    other.waitUntilIdle();
    second = other.getWindow();
    EXPECT_NE(second, 0U);
    EXPECT_NE(second, first);
  }
  EXPECT_FALSE(IsWindow(second)) << "the reporter's end ends its window";
}

} // namespace
} // namespace kivo_test
