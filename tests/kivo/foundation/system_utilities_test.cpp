/*
 * Checks the helpers for the platform, wait cursor, window lock, file tests and shell opening.
 * Effects that no return value shows are read back through the host layer, as with GetCursor or
 * lockedWindow. The cursor, the lock and the record of shell calls outlive a single call, so the
 * tests set a known start or pair each begin with an end.
 */
#include "kivo/foundation/system_utilities.h"

#include "host/win32/cursor.h"
#include "host/win32/shell.h"
#include "host/win32/window_lock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace host::win32;

namespace {

TEST(SystemUtilitiesTest, ThePlatformIsTheNtLine) {
  EXPECT_TRUE(isWindowsNT());
  EXPECT_FALSE(isWindows9x());
}

TEST(SystemUtilitiesTest, WaitCursorNestsAndRestoresTheSavedCursor) {
  const HCURSOR wait = LoadCursor(0, IDC_WAIT);
  const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  // The outermost begin saves this cursor, and the end that closes it puts it back.
  SetCursor(arrow);

  endWaitCursor(false); // an end without a begin changes nothing
  EXPECT_EQ(GetCursor(), arrow);
  beginWaitCursor();
  EXPECT_EQ(GetCursor(), wait);
  beginWaitCursor();
  endWaitCursor(false);
  EXPECT_EQ(GetCursor(), wait) << "one begin is still open";
  endWaitCursor(false);
  EXPECT_EQ(GetCursor(), arrow);

  beginWaitCursor();
  beginWaitCursor();
  beginWaitCursor();
  // With true, one call closes all three open begins.
  endWaitCursor(true);
  EXPECT_EQ(GetCursor(), arrow);
  beginWaitCursor();
  EXPECT_EQ(GetCursor(), wait) << "the count starts again from nothing";
  endWaitCursor(false);
  EXPECT_EQ(GetCursor(), arrow);
}

TEST(SystemUtilitiesTest, WindowUpdateLock) {
  lockWindowUpdate(12);
  EXPECT_EQ(lockedWindow(), 12u);
  unlockWindowUpdate();
  EXPECT_EQ(lockedWindow(), 0u);
}

TEST(SystemUtilitiesTest, FileAndFolderTests) {
  kivo_test::TempDir dir;
  std::string file = dir.write("a.txt", "x").string();
  struct Case {
    std::string path;
    bool file, directory;
  };
  // A missing or empty path is neither file nor folder, so one answer is not the opposite of the
  // other.
  for (const Case &c : std::vector<Case>{{file, true, false},
                                         {dir.path().string(), false, true},
                                         {(dir.path() / "missing").string(), false, false},
                                         {"", false, false}}) {
    EXPECT_EQ(isFile(c.path), c.file) << c.path;
    EXPECT_EQ(isDirectory(c.path), c.directory) << c.path;
  }
}

TEST(SystemUtilitiesTest, ShellOpenAsksTheShellToOpenWithTheDefaultVerb) {
  kivo_test::TempDir dir;
  std::string file = dir.write("report.docx", "x").string();
  // The record is shared, so earlier calls are dropped before counting.
  clearShellOpenCalls();
  EXPECT_TRUE(shellOpen(file));
  EXPECT_FALSE(shellOpen((dir.path() / "missing.docx").string()));
  std::vector<ShellOpenCall> calls = shellOpenCalls();
  // The failed open is recorded as well, hence two calls. The size must hold before calls[0] is
  // read.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].verb, "open");
  EXPECT_EQ(calls[0].file, file);
  EXPECT_EQ(calls[0].parameters, "");
  EXPECT_EQ(calls[0].directory, "");
  EXPECT_EQ(calls[0].show, host::win32::SW_SHOWNORMAL);
}

} // namespace
