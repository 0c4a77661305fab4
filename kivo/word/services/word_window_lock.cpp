#include "kivo/word/services/word_window_lock.h"

#include "host/ui/top_level_windows.h"
#include "host/win32/window_lock.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/services/word_application_helpers.h"

namespace {

int windowLocked = 0;
// Set while the lock is held through Word's screen updating because the platform refused the
// window lock: releasing must switch updating back on, as no window lock exists to free.
bool screenUpdatingStopped = false;
std::string recordedWindowClass;

host::win32::HWND findWordWindow(const std::string &caption) {
  const char *className = recordedWindowClass.empty() ? nullptr : recordedWindowClass.c_str();
  return host::ui::FindWindow(className, caption.c_str());
}

} // namespace

void enableWordWindowUpdates(int on) {
  const int release = on != 0 ? 1 : 0;
  if (windowLocked != release) {
    return;
  }
  lockWordWindow(release);
  windowLocked = 1 - release;
}

void lockWordWindow(int release) {
  if (release != 0) {
    if (screenUpdatingStopped || !host::win32::LockWindowUpdate(0)) {
      setScreenUpdating(host::com::VARIANT_TRUE);
      screenUpdatingStopped = false;
    }
    return;
  }
  host::win32::HWND window = findWordWindow(getWordCaption());
  if (window == 0) {
    // While a document is shown, the main window's title names the document first.
    window = findWordWindow(getActiveWindowCaption().str() + " - " + getWordCaption());
  }
  if (!host::win32::LockWindowUpdate(window)) {
    setScreenUpdating(host::com::VARIANT_FALSE);
    screenUpdatingStopped = true;
  }
}

int isWordWindowLocked() { return windowLocked; }

void setWordWindowClass(const std::string &className) { recordedWindowClass = className; }

std::string wordWindowClass() { return recordedWindowClass; }
