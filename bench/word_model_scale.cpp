// Builds a report the way generation does: N times, copy a 3-paragraph region holding two
// comments and a field, insert it at the end and rewrite one of the new comments. Run without
// arguments it times N = 10^4 and 10^5 and prints the ratio; with N as argument it runs that
// size alone; with --callgrind it runs both sizes under callgrind and prints the ratio of the
// instructions counted.
#include "host/word/model/document.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace host::word;

void buildRegion(Document &doc) {
  doc.insertText(0, u"Requirement list follows here.\rName: , owner and status.\rEnd of the "
                    u"requirement list.\r");
  doc.insertField(38, u"COMMENTS", u"value");
  doc.addComment({0, 11}, u"R:Requirement/all", u"REPEAT");
  Position end = doc.length() - 2;
  doc.addComment({end - 4, end}, u"R:Requirement/all", u"ENDREP");
}

// Returns a checksum so that the work cannot be optimised away.
std::size_t buildReport(long n) {
  Document doc;
  buildRegion(doc);
  TextRange region{0, doc.length() - 1};
  for (long i = 0; i < n; ++i) {
    Fragment copy = doc.copy(region);
    Position at = doc.length() - 1;
    doc.insertFragment(at, copy);
    Comment *first = doc.commentAtOrAfter(at);
    doc.setCommentText(*first, u"R:Requirement/" + std::u16string(1, u'a' + i % 26));
  }
  return doc.commentCount() + doc.fieldCount() + static_cast<std::size_t>(doc.length());
}

double secondsFor(long n, std::size_t &checksum) {
  auto start = std::chrono::steady_clock::now();
  checksum += buildReport(n);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs this program for `n` under callgrind and returns the instructions it collected; 0 when
// valgrind cannot be run.
double instructionsFor(const char *self, long n) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return 0;
  std::string size = std::to_string(n);
  pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execlp("valgrind", "valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", self,
           size.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::size_t at = output.find("Collected : ");
  return at == std::string::npos ? 0 : std::strtod(output.c_str() + at + 12, nullptr);
}

} // namespace

int main(int argc, char **argv) {
  std::size_t checksum = 0;
  if (argc > 1 && std::strcmp(argv[1], "--callgrind") == 0) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
      return 1;
    double small = instructionsFor(self, 10'000);
    double large = instructionsFor(self, 100'000);
    if (small <= 0 || large <= 0) {
      std::fprintf(stderr, "valgrind could not be run\n");
      return 1;
    }
    std::printf("instructions N=10000: %.0f\ninstructions N=100000: %.0f\n"
                "instruction ratio: %.2f (target at most 15)\n",
                small, large, large / small);
    return 0;
  }
  if (argc > 1) {
    long n = std::strtol(argv[1], nullptr, 10);
    double t = secondsFor(n, checksum);
    std::printf("N=%ld: %.3f s (checksum %zu)\n", n, t, checksum);
    return 0;
  }
  double small = secondsFor(10'000, checksum);
  double large = secondsFor(100'000, checksum);
  std::printf("N=10000: %.3f s\nN=100000: %.3f s\ntime ratio: %.2f (target at most 15)\n"
              "(checksum %zu)\n",
              small, large, large / small, checksum);
  return 0;
}
