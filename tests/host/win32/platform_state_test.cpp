/*
 * Exercises small emulations of Windows services: the version query, shell opening, the cursor,
 * the window update lock and the lookup of standard folders. Shell requests, the open mode, the
 * viewer, the cursor and the lock outlive a single call, so these tests clear the state first or
 * put it back at the end. The folder tests instead steer their results through environment
 * variables, peeling them away one by one to reach each fallback.
 */
#include "host/win32/cursor.h"
#include "host/win32/known_folders.h"
#include "host/win32/shell.h"
#include "host/win32/version.h"
#include "host/win32/window_lock.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

using namespace host::win32;

namespace {

TEST(VersionTest, AnswersTheNtPlatformOnlyForAWellFormedRequest) {
  OSVERSIONINFO info;
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(info.dwOSVersionInfoSize, sizeof(OSVERSIONINFO));

  OSVERSIONINFO wrongSize;
  // The first request left the size field at its default and was accepted; any caller that sets it
  // must give the structure's real size, which 12 is not.
  wrongSize.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionEx(&wrongSize));
  EXPECT_FALSE(GetVersionEx(nullptr));
}

TEST(ShellOpenTest, RecordsEveryRequestAndOpensNothing) {
  kivo_test::TempDir dir;
  std::string file = dir.write("report.docx", "x").string();
  // The list of requests is kept between calls, so it is emptied here to make the count of five
  // below hold.
  clearShellOpenCalls();

  // As in Windows, an answer above 32 means success and lower numbers are error codes.
  EXPECT_GT(ShellExecute(3, "open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL), 32);
  EXPECT_GT(ShellExecute(0, nullptr, dir.path().c_str(), nullptr, nullptr, SW_SHOWNORMAL), 32);
  EXPECT_EQ(ShellExecute(0, "open", (dir.path() / "missing").c_str(), nullptr, nullptr, 1),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ShellExecute(0, "open", "", nullptr, nullptr, 1), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ShellExecute(0, "print", file.c_str(), nullptr, nullptr, 1), SE_ERR_NOASSOC);

  // Refused requests are recorded too: two that succeed and three that fail make five, with the
  // "print" request last.
  std::vector<ShellOpenCall> calls = shellOpenCalls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].owner, 3u);
  EXPECT_EQ(calls[0].verb, "open");
  EXPECT_EQ(calls[0].file, file);
  EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);
  EXPECT_EQ(calls[4].verb, "print");
}

// The host's own viewer comes before the mode: a file it shows is opened, one it leaves goes to
// the mode; a missing file or another verb never reaches it.
TEST(ShellOpenTest, AViewerOfTheHostTakesTheFilesItShows) {
  kivo_test::TempDir dir;
  const std::string page = dir.write("page.html", "x").string();
  const std::string other = dir.write("other.txt", "x").string();
  std::vector<std::string> asked;
  // The viewer holds references to locals of this test, so it has to be removed before the test
  // returns.
  setShellViewer([&](const std::string &file) {
    asked.push_back(file);
    return file == page;
  });
  setShellOpenMode(ShellOpenMode::Desktop);
  {
    // With neither display variable set, Desktop mode has nowhere to send other.txt, which gives
    // SE_ERR_NOASSOC without starting a real program. The page still succeeds because the viewer
    // takes it first.
    kivo_test::ScopedEnv x11("DISPLAY", std::nullopt);
    kivo_test::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_GT(ShellExecute(0, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL), 32);
    EXPECT_EQ(ShellExecute(0, "open", other.c_str(), nullptr, nullptr, SW_SHOWNORMAL),
              SE_ERR_NOASSOC);
    EXPECT_EQ(ShellExecute(0, "open", (dir.path() / "gone.html").c_str(), nullptr, nullptr, 1),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ShellExecute(0, "print", page.c_str(), nullptr, nullptr, 1), SE_ERR_NOASSOC);
  }
  setShellOpenMode(ShellOpenMode::Record);
  setShellViewer({});
  // Four requests were made, but the missing file and the "print" verb were turned away before the
  // viewer was asked.
  EXPECT_EQ(asked, (std::vector<std::string>{page, other}));
  EXPECT_GT(ShellExecute(0, "open", other.c_str(), nullptr, nullptr, SW_SHOWNORMAL), 32);
  EXPECT_EQ(asked.size(), 2u);
}

TEST(CursorTest, SetAnswersTheCursorShownBefore) {
  HCURSOR wait = LoadCursor(0, IDC_WAIT), arrow = LoadCursor(0, IDC_ARROW);
  ASSERT_NE(wait, 0u);
  ASSERT_NE(wait, arrow);
  // An unknown cursor id answers 0 rather than falling back to the arrow.
  EXPECT_EQ(LoadCursor(0, 1), 0u);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(SetCursor(wait), arrow);
  EXPECT_EQ(GetCursor(), wait);
  // Setting the arrow again also restores the state this test expects at its start.
  EXPECT_EQ(SetCursor(arrow), wait);
}

TEST(WindowLockTest, OneWindowAtATime) {
  EXPECT_EQ(lockedWindow(), 0u);
  EXPECT_TRUE(LockWindowUpdate(5));
  // While window 5 holds the lock another window is refused and the holder stays the same; passing
  // 0 releases it.
  EXPECT_FALSE(LockWindowUpdate(7));
  EXPECT_EQ(lockedWindow(), 5u);
  EXPECT_TRUE(LockWindowUpdate(0));
  EXPECT_EQ(lockedWindow(), 0u);
  EXPECT_TRUE(LockWindowUpdate(7));
  EXPECT_TRUE(LockWindowUpdate(0));
}

TEST(KnownFoldersTest, FollowTheOverridesThenTheUserFolders) {
  kivo_test::ScopedEnv home("HOME", "/home/someone");
  kivo_test::ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
  kivo_test::ScopedEnv data("XDG_DATA_HOME", "/data");
  {
    kivo_test::ScopedEnv registry("KIVO_REGISTRY", "/elsewhere/reg.ini");
    kivo_test::ScopedEnv windir("KIVO_WINDIR", "/win");
    EXPECT_EQ(registryFilePath(), "/elsewhere/reg.ini");
    EXPECT_EQ(windowsFolder(), "/win");
  }
  kivo_test::ScopedEnv registry("KIVO_REGISTRY", std::nullopt);
  // An empty override counts as none, so the Windows folder falls back to the configuration folder
  // below.
  kivo_test::ScopedEnv windir("KIVO_WINDIR", "");
  // This program runs from its build tree: the registry is the tree's own, not the user's.
  const std::filesystem::path tree = std::filesystem::canonical(KIVO_BINARY_DIR);
  EXPECT_EQ(buildTreeFolder(), tree.string());
  EXPECT_EQ(registryFilePath(), (tree / "home/registry.ini").string());
  EXPECT_EQ(userRegistryFilePath(), "/cfg/kivo/registry.ini");
  EXPECT_EQ(windowsFolder(), "/cfg/kivo");
  EXPECT_EQ(defaultUserDataFolder(), "/data/kivo");

  // Without the XDG variables the standard places below HOME are used.
  kivo_test::ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
  kivo_test::ScopedEnv noData("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(userRegistryFilePath(), "/home/someone/.config/kivo/registry.ini");
  EXPECT_EQ(windowsFolder(), "/home/someone/.config/kivo");
  EXPECT_EQ(defaultUserDataFolder(), "/home/someone/.local/share/kivo");

  // With no HOME either, the answer is an empty text, not a path relative to the current folder.
  kivo_test::ScopedEnv noHome("HOME", std::nullopt);
  EXPECT_EQ(userRegistryFilePath(), "");
  EXPECT_EQ(windowsFolder(), "");
  EXPECT_EQ(defaultUserDataFolder(), "");
}

} // namespace
