// Picture files named by documents and data: pipes, devices, sockets and folders are refused
// without being read, a file larger than a package may hold is refused without being read whole,
// and each refusal names the file. Every read runs in a child process that cannot hang the test
// or exhaust memory if the reader regresses.
#include "host/word/model/picture_file.h"

#include "support/child_answer.h"
#include "support/sanitizer_runtime.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using host::word::kMaxPictureFileBytes;

struct ChildRead {
  bool finished = false;
  std::string problem;
  std::size_t size = 0;
};

// A quarter of a gigabyte more than the process maps already. The sanitizers map terabytes of
// shadow memory up front, so under them the child is bounded in time only.
void limitAddressSpace() {
  if (underAddressSanitizer()) return;
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  const rlim_t most = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + (256 << 20);
  const rlimit memory{most, most};
  ::setrlimit(RLIMIT_AS, &memory);
}

// The read, done in a child bounded in time and address space: a regressed reader that blocks on
// a pipe or reads a device without end is killed, and the test fails instead of hanging.
template <class Read> ChildRead readInChild(Read read) {
  const kivo_test::ChildAnswer answer = kivo_test::answerOfChild([&] {
    ::alarm(60);
    limitAddressSpace();
    const host::word::PictureFileRead result = read();
    return std::to_string(result.bytes.size()) + "\n" + result.problem;
  });
  ChildRead seen;
  seen.finished = answer.finished;
  const std::size_t line = answer.text.find('\n');
  if (!seen.finished || line == std::string::npos)
    return seen;
  seen.size = std::stoul(answer.text.substr(0, line));
  seen.problem = answer.text.substr(line + 1);
  return seen;
}

ChildRead readWhole(const fs::path &path, std::uint64_t limit = kMaxPictureFileBytes) {
  return readInChild([&] { return host::word::readPictureFile(path.string(), limit); });
}

class PictureFile : public testing::Test {
protected:
  fs::path fifo() const {
    const fs::path path = dir.path() / "pipe.png";
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  kivo_test::TempDir dir;
};

TEST_F(PictureFile, AFileThatIsNoRegularFileIsRefusedWithoutBeingRead) {
  const fs::path pipe = fifo();
  const fs::path linkedPipe = dir.path() / "linked.png";
  fs::create_symlink(pipe, linkedPipe);
  const fs::path linkedZero = dir.path() / "zero.png";
  fs::create_symlink("/dev/zero", linkedZero);
  const fs::path socketPath = dir.path() / "socket.png";
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.string().copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
  const struct {
    fs::path path;
    const char *kind;
  } cases[] = {{pipe, "a pipe"},
               {linkedPipe, "a pipe"},
               {linkedZero, "a device"},
               {socketPath, "a socket"},
               {dir.path(), "a folder"}};
  for (const auto &c : cases) {
    const std::string expected =
        "The picture file is not a regular file: " + c.path.string() + " is " + c.kind;
    const ChildRead whole = readWhole(c.path);
    ASSERT_TRUE(whole.finished) << c.path;
    EXPECT_EQ(whole.problem, expected);
    EXPECT_EQ(whole.size, 0U);
    const ChildRead start =
        readInChild([&] { return host::word::readPictureFileStart(c.path.string(), 64); });
    ASSERT_TRUE(start.finished) << c.path;
    EXPECT_EQ(start.problem, expected);
  }
  ::close(socket);
}

TEST_F(PictureFile, AFileLargerThanAPackageMayHoldIsRefusedWithoutBeingRead) {
  // Sparse: it takes no room on disk, but a reader that read it whole would take a gigabyte,
  // more than the child may map.
  const fs::path huge = dir.write("huge.png", "");
  fs::resize_file(huge, kMaxPictureFileBytes + 1);
  const ChildRead read = readWhole(huge);
  ASSERT_TRUE(read.finished);
  EXPECT_EQ(read.problem, "The picture file is too large: " + huge.string() +
                              " holds more than 1 GiB, more than a document may hold");
  // Its start is still enough for a header.
  const ChildRead start =
      readInChild([&] { return host::word::readPictureFileStart(huge.string(), 64); });
  EXPECT_EQ(start.problem, "");
  EXPECT_EQ(start.size, 64U);
}

TEST_F(PictureFile, ARegularFileIsReadWholeUpToTheLimit) {
  const fs::path file = dir.write("ten.png", "0123456789");
  const fs::path linked = dir.path() / "linked.png";
  fs::create_symlink(file, linked);
  for (const fs::path &path : {file, linked}) {
    const ChildRead fits = readWhole(path, 10);
    EXPECT_EQ(fits.problem, "") << path;
    EXPECT_EQ(fits.size, 10U);
    EXPECT_EQ(readWhole(path, 9).problem, "The picture file is too large: " + path.string() +
                                              " holds more than 9 bytes, more than a document "
                                              "may hold");
  }
  EXPECT_EQ(host::word::readPictureFile(file.string()).bytes,
            (std::vector<std::uint8_t>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  const fs::path missing = dir.path() / "missing.png";
  EXPECT_EQ(host::word::readPictureFile(missing.string()).problem,
            "The picture file could not be read: " + missing.string() +
                " (No such file or directory)");
}

} // namespace
