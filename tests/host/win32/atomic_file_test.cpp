// Crash-safe rewrites: the new content replaces the old whole, and temporary files that a killed
// writer left are cleared by the next writer, while a live writer's file is left alone.
#include "host/win32/atomic_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using host::win32::replaceFileWith;

std::set<std::string> namesIn(const std::filesystem::path &folder) {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(ReplaceFileWith, ClearsAbandonedTemporaryFilesButNotALiveWritersOrOthers) {
  kivo_test::TempDir dir;
  const auto target = dir.path() / "report.docx";
  for (const char *name : {".report.docx.tmp-dead01", ".report.docx.tmp-live01",
                           ".report.docx.tmp-longer1", ".other.docx.tmp-dead02", "report.docx.bak"})
    std::ofstream(dir.path() / name) << "x";
  const int live = ::open((dir.path() / ".report.docx.tmp-live01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);

  const auto failure = replaceFileWith(target.string(), [](int fd) -> std::optional<std::string> {
    return ::write(fd, "new", 3) == 3 ? std::nullopt : std::optional<std::string>("short write");
  });
  ::close(live);

  EXPECT_EQ(failure, std::nullopt);
  EXPECT_EQ(kivo_test::readFile(target), "new");
  EXPECT_EQ(
      namesIn(dir.path()),
      (std::set<std::string>{"report.docx", ".report.docx.tmp-live01", ".report.docx.tmp-longer1",
                             ".other.docx.tmp-dead02", "report.docx.bak"}));
}

TEST(ReplaceFileWith, AFailedWriteLeavesTheOldContentAndNoTemporaryFile) {
  kivo_test::TempDir dir;
  const auto target = dir.path() / "settings.ini";
  std::ofstream(target) << "old";
  const auto failure = replaceFileWith(target.string(), [](int fd) -> std::optional<std::string> {
    if (::write(fd, "half", 4) != 4)
      return "short write";
    return "the disk is full";
  });
  EXPECT_EQ(failure, "the disk is full");
  EXPECT_EQ(kivo_test::readFile(target), "old");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"settings.ini"});
}

// A name as long as the folder holds is written, though its temporary file's name takes more
// than the name itself: the temporary name is cut, at a character's start; its written content
// is the file's, and no temporary file stays.
TEST(ReplaceFileWith, WritesANameAsLongAsTheFolderHolds) {
  kivo_test::TempDir dir;
  const std::string eAcute = "\xC3\xA9";
  const struct {
    const char *what;
    std::string name;
  } cases[] = {
      {"room for the additions", std::string(243, 'a')},
      {"one byte short of room", std::string(244, 'b')},
      {"the longest name", std::string(250, 'c') + ".docx"},
      {"a two-byte character across the cut",
       std::string(242, 'd') + eAcute + std::string(11, 'd')},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const auto target = dir.path() / c.name;
    const auto failure = host::win32::replaceFileContent(target.string(), c.what);
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(kivo_test::readFile(target), c.what);
  }
  EXPECT_EQ(namesIn(dir.path()).size(), std::size(cases)) << "a temporary file stayed";
}

// Each writer clears the temporary files nobody holds while the others make theirs: a writer
// must never lose its own file to another's clean-up between making it and locking it.
TEST(ReplaceFileWith, ConcurrentWritersOfOneFileAllSucceed) {
  kivo_test::TempDir dir;
  const std::string target = (dir.path() / "report.docx").string();
  constexpr int kWriters = 8;
  constexpr int kRounds = 300;
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failures = 0;
      for (int round = 0; round < kRounds; ++round)
        failures += replaceFileWith(target, [](int fd) -> std::optional<std::string> {
                      return ::write(fd, "x", 1) == 1 ? std::nullopt
                                                      : std::optional<std::string>("short write");
                    }).has_value();
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  int failedWriters = 0;
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    failedWriters += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  EXPECT_EQ(failedWriters, 0);
  EXPECT_EQ(kivo_test::readFile(target), "x");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"report.docx"});
}

// A copy waits beside the file, locked against another writer's clean-up, and replaces it only
// when placed; one never placed goes with its value, and the file keeps its content.
TEST(PendingReplacement, ReplacesTheFileOnlyWhenPlaced) {
  kivo_test::TempDir dir;
  const auto target = dir.path() / "planPrev.docx";
  const auto source = dir.path() / "plan.docx";
  std::ofstream(target) << "earlier";
  std::ofstream(source) << "now";
  {
    host::win32::PendingReplacement dropped(target.string());
    ASSERT_EQ(dropped.copyFrom(source.string()), std::nullopt);
    EXPECT_EQ(kivo_test::readFile(dropped.waitingName()), "now");
    // Another save of the file clears abandoned copies, not this one.
    ASSERT_EQ(replaceFileWith(target.string(),
                              [](int fd) -> std::optional<std::string> {
                                return ::write(fd, "saved", 5) == 5
                                           ? std::nullopt
                                           : std::optional<std::string>("short write");
                              }),
              std::nullopt);
    EXPECT_EQ(namesIn(dir.path()).size(), 3u);
  }
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"plan.docx", "planPrev.docx"}));
  EXPECT_EQ(kivo_test::readFile(target), "saved");

  host::win32::PendingReplacement placed(target.string());
  ASSERT_EQ(placed.copyFrom(source.string()), std::nullopt);
  EXPECT_EQ(kivo_test::readFile(target), "saved");
  EXPECT_EQ(placed.place(), std::nullopt);
  EXPECT_EQ(kivo_test::readFile(target), "now");
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"plan.docx", "planPrev.docx"}));
}

TEST(FileStamp, AFileIsSettledOnceItsTimeIsPastTheClocksTick) {
  kivo_test::TempDir dir;
  const auto file = dir.write("settings.ini", "a=1\n");
  EXPECT_FALSE(host::win32::isSettled(host::win32::stampOf(file.string())));
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) -
                                             std::chrono::seconds(10));
  EXPECT_TRUE(host::win32::isSettled(host::win32::stampOf(file.string())));
  EXPECT_FALSE(host::win32::isSettled(host::win32::stampOf((dir.path() / "none").string())));
}

} // namespace
