/*
 * Forks a child that runs the work and sends the text back through a pipe, which the parent drains
 * before collecting the exit status.
 */
#include "support/child_answer.h"

#include <sys/wait.h>
#include <unistd.h>

namespace kivo_test {

ChildAnswer answerOfChild(const std::function<std::string()> &work) {
  int channel[2];
  if (::pipe(channel) != 0)
    return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string text = work();
    (void)!::write(channel[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  ChildAnswer answer;
  char buffer[512];
  // Waiting first could deadlock: a child with more text than the pipe holds blocks until somebody
  // reads.
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    answer.text.append(buffer, static_cast<std::size_t>(got));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  answer.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return answer;
}

} // namespace kivo_test
