/*
 * Gathers what a child process needs, then launches it with posix_spawn. Redirections and the
 * starting folder are appended to one list of file actions, which the child carries out in the
 * order they were added, so those calls must come before start. Both argument vectors are built
 * once in the constructor and point into strings the object owns.
 */
#include "host/win32/child_start.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

extern char **environ;

namespace host::win32 {

namespace {

// The pointers lead into the strings' own buffers, so the strings must stay unchanged as long as
// the result is used. The closing null is how exec finds the end.
std::vector<char *> argumentVector(std::vector<std::string> &arguments) {
  std::vector<char *> argv;
  for (std::string &argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  return argv;
}

// Where the shell would find the program: a name with a slash as it is, else the first
// executable file of that name in a folder of PATH.
std::string foundOnPath(const std::string &program) {
  if (program.find('/') != std::string::npos)
    return program;
  const char *path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/bin:/usr/bin";
  // An empty piece of PATH means the current folder: "/bin::/usr/bin" tries "/bin", "." and
  // "/usr/bin". The <= lets a trailing colon give one last empty piece.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos)
      end = folders.size();
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return program;
}

} // namespace

ChildStart::ChildStart(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {
  // An empty list becomes one empty name, so that element 0 and begin() + 1 exist below.
  if (arguments_.empty())
    arguments_.emplace_back();
  argv_ = argumentVector(arguments_);
  scriptArguments_ = {"/bin/sh", foundOnPath(arguments_[0])};
  scriptArguments_.insert(scriptArguments_.end(), arguments_.begin() + 1, arguments_.end());
  scriptArgv_ = argumentVector(scriptArguments_);

  ::posix_spawn_file_actions_init(&actions_);
  ::posix_spawnattr_init(&attributes_);
  sigset_t none;
  sigset_t all;
  ::sigemptyset(&none);
  ::sigfillset(&all);
  ::sigdelset(&all, SIGKILL);
  ::sigdelset(&all, SIGSTOP);
  ::posix_spawnattr_setsigmask(&attributes_, &none);
  ::posix_spawnattr_setsigdefault(&attributes_, &all);
  ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

ChildStart::~ChildStart() {
  ::posix_spawnattr_destroy(&attributes_);
  ::posix_spawn_file_actions_destroy(&actions_);
}

void ChildStart::give(int childDescriptor, int descriptor) {
  ::posix_spawn_file_actions_adddup2(&actions_, descriptor, childDescriptor);
}

void ChildStart::inputFromNothing() {
  ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
}

int ChildStart::startIn(const std::string &folder) {
  // Tried here, so that a folder that cannot be entered is told as such, not as a program that
  // cannot run.
  const int entered = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (entered < 0)
    return errno;
  // O_PATH opens a folder without asking for rights on it, so the right to enter is tested apart.
  // The error is kept before close can change errno.
  const int searchable = ::faccessat(entered, ".", X_OK, 0) == 0 ? 0 : errno;
  ::close(entered);
  if (searchable != 0)
    return searchable;
  ::posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
  return 0;
}

int ChildStart::start(pid_t &child) {
  const int error =
      ::posix_spawnp(&child, argv_[0], &actions_, &attributes_, argv_.data(), environ);
  // Only a file of unknown format leads to the second try, which reuses the same actions and
  // attributes.
  if (error != ENOEXEC)
    return error;
  return ::posix_spawn(&child, scriptArgv_[0], &actions_, &attributes_, scriptArgv_.data(),
                       environ);
}

} // namespace host::win32
