// Every child process the program starts goes through here. A child starts with no signal
// blocked or ignored, as a program expects at its start, whatever this process's threads block
// or ignore for their own reasons (the studio leaves SIGINT and SIGTERM to the one thread that
// waits for them): both would otherwise pass to the child across exec, and a script the person
// started could not be interrupted.
#pragma once

#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace host::win32 {

class ChildStart {
public:
  // The program, found on PATH as a shell finds it, and its arguments after it. A program that
  // is not in a format the system runs is given to /bin/sh as a script, as the shell does.
  explicit ChildStart(std::vector<std::string> arguments);
  ~ChildStart();
  ChildStart(const ChildStart &) = delete;
  ChildStart &operator=(const ChildStart &) = delete;

  // The child's standard input, output or error (0, 1, 2) is a copy of the descriptor.
  void give(int childDescriptor, int descriptor);
  // The child's standard input reads from nothing.
  void inputFromNothing();
  // The child starts in the folder; answers 0, or the error number that the folder cannot be
  // entered for (then the child cannot start).
  int startIn(const std::string &folder);

  // Starts the child: 0 with its process id, or the error number. Allocates nothing, so that a
  // process just forked from a threaded one may call it.
  int start(pid_t &child);

private:
  std::vector<std::string> arguments_;
  std::vector<std::string> scriptArguments_;
  std::vector<char *> argv_;
  std::vector<char *> scriptArgv_;
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

} // namespace host::win32
