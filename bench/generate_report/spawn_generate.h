// Starts `kivo generate TEMPLATE` as a child with its standard streams on /dev/null, for the
// whole-process benchmarks that time and measure it; answers the child's id, or -1.
#pragma once

#include "bench/bench_paths.h"

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

inline pid_t spawnGenerate(const std::string &templatePath, char *const *environment) {
  const std::string program = std::string(KIVO_BINARY_DIR) + "/bin/kivo";
  std::vector<char *> argv{const_cast<char *>(program.c_str()), const_cast<char *>("generate"),
                           const_cast<char *>(templatePath.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}
