/*
 * Gives each test a throwaway home and user folder, points KIVO_HOME and USER_DATA at them and
 * makes the shipped resource library current, so that start-up code run in this process reads test
 * data. Set-up and tear-down both empty the record of message boxes, and the helpers turn that
 * record and log files into plain lists to compare. A separate guard duplicates the two output
 * descriptors and puts them back, for steps that redirect them.
 */
#include "kivo/shell/shell_fixture.h"
#include "support/test_paths.h"

#include "host/ui/message_box_script.h"
#include "host/win32/string_resources.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace kivo_test {

namespace fs = std::filesystem;

KeptStreams::KeptStreams() : out_(::dup(STDOUT_FILENO)), err_(::dup(STDERR_FILENO)) {}

KeptStreams::~KeptStreams() {
  // Buffered text has to leave while the descriptors still lead to the log; flushed after dup2 it
  // would land in the restored output.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(out_, STDOUT_FILENO);
  ::dup2(err_, STDERR_FILENO);
  ::close(out_);
  ::close(err_);
}

void ShellTest::SetUp() {
  home_ = folder_.path() / "home";
  user_ = folder_.path() / "user";
  // Makes home_ as well as its subfolder; the user folder is only named here, so tests start
  // without it.
  fs::create_directories(home_ / "domains");
  // The resource library with its pictures.
  for (const fs::directory_entry &file :
       fs::directory_iterator(std::string(KIVO_SOURCE_DIR) + "/home/domains"))
    if (file.path().filename() == "kivo.rsc" || file.path().extension() == ".png")
      fs::copy_file(file.path(), home_ / "domains" / file.path().filename());
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/home/kivo.ini", home_ / "kivo.ini");
  homeSetting_ = std::make_unique<ScopedEnv>("KIVO_HOME", home_.string());
  userSetting_ = std::make_unique<ScopedEnv>("USER_DATA", user_.string());
  std::string error;
  resources_ = host::win32::LoadResourceLibrary(home_ / "domains/kivo.rsc", &error);
  ASSERT_NE(resources_, nullptr) << error;
  host::win32::SetResourceHandle(resources_);
  host::ui::ResetMessageBoxes();
}

void ShellTest::TearDown() {
  // Cleared first, so that the current handle never names a freed library.
  host::win32::SetResourceHandle(nullptr);
  host::win32::FreeResourceLibrary(resources_);
  host::ui::ResetMessageBoxes();
}

std::vector<unsigned> ShellTest::shownMessageIds() {
  std::vector<unsigned> ids;
  // A box without a message id counts as 0, which keeps one entry per box.
  for (const auto &box : host::ui::ShownMessageBoxes())
    ids.push_back(box.messageId.value_or(0));
  return ids;
}

std::vector<std::string> ShellTest::lines(const fs::path &path) {
  std::vector<std::string> result;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    result.push_back(line);
  return result;
}

} // namespace kivo_test
