// User-interface threads: a progress window run modally on a thread of its own, reported to and
// cancelled from the test's thread, and reported to again after its window is gone; calls
// between threads that call each other back; the start gate; timers on a virtual clock.
#include "toolkit_fixture.h"

#include "host/ui/common_controls.h"
#include "host/ui/menu.h"
#include "host/ui/snapshot.h"
#include "host/ui/ui_thread.h"
#include "host/ui/virtual_clock.h"
#include "host/ui/wait_cursor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace host::ui;

namespace {

class UiThreadTest : public ToolkitTest {};

constexpr UINT kLine = 1500;
constexpr UINT kCancel = 1501;
constexpr UINT kBar = 1502;

// The progress window as the reporter uses it: Cancel sets the flag it was given and closes
// the window; the close box is taken away, so Cancel is the only way out.
struct ProgressWindow : CDialog {
  explicit ProgressWindow(std::atomic<bool> *cancelled) : CDialog(106), cancelled(cancelled) {
    SetNeedsNoPerson(true);
  }
  std::atomic<bool> *cancelled;

  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    DeleteMenu(GetSystemMenu(m_hWnd, false), static_cast<UINT>(SC_CLOSE), MF_BYCOMMAND);
    return true;
  }
  void onCancel() {
    *cancelled = true;
    SendMessage(WM_CLOSE);
  }
  const MessageMap *GetMessageMap() const override {
    static const MessageMap map =
        MessageMap(CDialog::GetMessageMap()).command(kCancel, &ProgressWindow::onCancel);
    return &map;
  }
};

TEST_F(UiThreadTest, AProgressWindowOnItsOwnThreadIsReportedToCancelledAndThenDroppedFrom) {
  std::atomic<bool> cancelled = false;
  std::atomic<int> result = 0;
  std::thread::id uiThread;
  auto thread = AfxBeginThread(
      [&] {
        uiThread = std::this_thread::get_id();
        ProgressWindow window(&cancelled);
        result = window.DoModal();
        return 7u;
      },
      THREAD_PRIORITY_ABOVE_NORMAL, CREATE_SUSPENDED);
  EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_ABOVE_NORMAL);
  EXPECT_EQ(FindWindow(nullptr, "Working"), 0u) << "the gate holds the thread back";

  thread->ResumeThread();
  thread->WaitUntilIdle();
  const HWND dialog = FindWindow(nullptr, "Working");
  ASSERT_NE(dialog, 0u);
  const HWND line = GetDlgItem(dialog, kLine);
  const HWND bar = GetDlgItem(dialog, kBar);

  // Reports from this thread are carried out on the window's.
  EXPECT_TRUE(SetWindowText(line, "Reading 3 of 10"));
  EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 30), 0);
  EXPECT_EQ(Snapshot(dialog), "dialog \"Working\" @362,339 300x90 close-box\n"
                              "  static 1500 \"Reading 3 of 10\" @8,8 284x16\n"
                              "  progress 1502 @8,30 284x16 30 of 0-100\n"
                              "  button 1501 \"Cancel\" @118,56 63x22 focus\n");
  EXPECT_FALSE(CloseBoxWorks(dialog));
  EXPECT_EQ(GetFocus(), 0u) << "focus is kept per thread";

  // The close box is gone; the test's thread presses Cancel.
  SendMessage(GetDlgItem(dialog, kCancel), BM_CLICK);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(thread->Join(), 7u);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_NE(uiThread, std::this_thread::get_id());

  // The window is gone: reports are dropped, nothing waits.
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(SetWindowText(line, "Reading 4 of 10"));
  EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 40), 0);
  EXPECT_FALSE(RunOnWindowThread(bar, [] { FAIL() << "ran on a window that is gone"; }));
  EXPECT_FALSE(PostMessage(bar, PBM_SETPOS, 50));
  EXPECT_EQ(Snapshot(dialog), "(no window)\n");
}

// A window class whose messages the tests count, with the thread each arrived on.
std::atomic<int> handled{0};
std::atomic<HWND> callBack{0};
std::atomic<bool> quit{false};
std::thread::id postedOn;

LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_USER + 1: // asks the other thread's window back while this thread is being waited on
    return SendMessage(callBack, WM_USER + 2) + 1;
  case WM_USER + 2:
    return 41;
  case WM_USER + 3:
    postedOn = std::this_thread::get_id();
    return 0;
  case WM_USER + 5:
    ++handled;
    return 1;
  case WM_USER + 9:
  case WM_TIMER:
    quit = true;
    return 0;
  default:
    return DefWindowProc(window, message, wParam, lParam);
  }
}

HWND makeCountingWindow() {
  RegisterWindowClass("Counting", CountingProc);
  return CreateWindowEx(0, "Counting", "counting", WS_POPUP, 0, 0, 10, 10, 0);
}

// Pumps until a handler sets `quit`, as a loop that needs no person does.
void pumpUntilQuit() {
  while (!quit) {
    MSG message;
    if (PeekMessage(message))
      DispatchMessage(message);
    else if (!quit)
      WaitMessage();
  }
}

struct ThreadState {
  std::atomic<HWND> window{0};
};

TEST_F(UiThreadTest, ThreadsCallingEachOtherBackServeTheCallsWhileTheyWait) {
  quit = false;
  callBack = makeCountingWindow();
  ThreadState state;
  std::thread::id uiThread;
  auto thread = AfxBeginThread([&] {
    uiThread = std::this_thread::get_id();
    state.window = makeCountingWindow();
    pumpUntilQuit();
    return 0u;
  });
  thread->WaitUntilIdle();
  EXPECT_EQ(SendMessage(state.window, WM_USER + 1), 42);
  ASSERT_TRUE(PostMessage(state.window, WM_USER + 3));
  PostMessage(state.window, WM_USER + 9);
  thread->Join();
  EXPECT_EQ(postedOn, uiThread) << "posted messages go to the window's own thread";
  EXPECT_FALSE(IsWindow(state.window)) << "a thread's windows end with it";
}

TEST_F(UiThreadTest, ACallWaitingOnAThreadThatEndsIsDroppedUnhandled) {
  handled = 0;
  ThreadState state;
  auto thread = AfxBeginThread([&] {
    state.window = makeCountingWindow();
    // Returns as soon as another thread calls, without carrying the call out.
    WaitMessage();
    return 0u;
  });
  thread->WaitUntilIdle();
  EXPECT_EQ(SendMessage(state.window, WM_USER + 5), 0);
  thread->Join();
  EXPECT_EQ(handled, 0);
}

TEST_F(UiThreadTest, TimersFireOnTheVirtualClockOnceHoweverLateAndStopWhenKilled) {
  auto clock = std::make_shared<VirtualClock>();
  SetTimerClock(clock);
  const HWND window = makeCountingWindow();
  ASSERT_EQ(SetTimer(window, 7, 100), 7u);
  EXPECT_EQ(SetTimer(window, 0, 100), 0u) << "id 0 is no timer";

  auto timers = [&] {
    int count = 0;
    for (MSG message; PeekMessage(message);)
      count += message.message == WM_TIMER && message.wParam == 7;
    return count;
  };
  struct Step {
    std::int64_t advance;
    int fired;
  };
  const Step steps[] = {{0, 0}, {99, 0}, {1, 1}, {50, 0}, {350, 1}, {100, 1}};
  for (const Step &step : steps) {
    clock->advance(step.advance);
    EXPECT_EQ(timers(), step.fired) << "after advancing " << step.advance;
  }
  EXPECT_TRUE(KillTimer(window, 7));
  EXPECT_FALSE(KillTimer(window, 7));
  clock->advance(1000);
  EXPECT_EQ(timers(), 0);
}

TEST_F(UiThreadTest, AThreadWaitingForMessagesWakesWhenTheVirtualClockMakesItsTimerDue) {
  quit = false;
  auto clock = std::make_shared<VirtualClock>();
  SetTimerClock(clock);
  auto thread = AfxBeginThread([&] {
    SetTimer(makeCountingWindow(), 1, 50);
    pumpUntilQuit();
    return 0u;
  });
  thread->WaitUntilIdle();
  EXPECT_FALSE(quit);
  clock->advance(50);
  thread->Join();
  EXPECT_TRUE(quit);
}

TEST_F(UiThreadTest, ATimerProcedureIsCalledInPlaceOfTheMessage) {
  auto clock = std::make_shared<VirtualClock>();
  SetTimerClock(clock);
  static std::atomic<int> calls{0};
  calls = 0;
  const HWND window = makeCountingWindow();
  SetTimer(window, 3, 20, [](HWND, UINT message, UINT_PTR id, DWORD) {
    calls += message == WM_TIMER && id == 3;
  });
  clock->advance(20);
  EXPECT_EQ(PumpMessages(), 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(UiThreadTest, TheWaitCursorShowsForItsScopeAndGivesBackTheOneBefore) {
  using namespace host::win32;
  const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  SetCursor(arrow);
  {
    CWaitCursor outer;
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT));
    {
      CWaitCursor inner;
    }
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT)) << "the inner scope gives back the hourglass";
  }
  EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(UiThreadTest, CaptureTellsTheWindowThatLosesIt) {
  static std::atomic<HWND> lostTo{0xFFFF};
  struct Capturing : CWnd {
    LRESULT onCaptureChanged(WPARAM, LPARAM lParam) {
      lostTo = static_cast<HWND>(lParam);
      return 0;
    }
    const MessageMap *GetMessageMap() const override {
      static const MessageMap map =
          MessageMap(CWnd::GetMessageMap()).on(WM_CAPTURECHANGED, &Capturing::onCaptureChanged);
      return &map;
    }
  } first;
  ASSERT_TRUE(first.CreateEx(0, "", "first", WS_POPUP, {0, 0, 10, 10}, nullptr, 0));
  const HWND second = makeCountingWindow();
  EXPECT_EQ(SetCapture(first.m_hWnd), 0u);
  EXPECT_EQ(GetCapture(), first.m_hWnd);
  EXPECT_EQ(SetCapture(second), first.m_hWnd);
  EXPECT_EQ(lostTo, second);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0u);
  SetCapture(first.m_hWnd);
  first.DestroyWindow();
  EXPECT_EQ(GetCapture(), 0u) << "a destroyed window gives up the capture";
}

} // namespace
