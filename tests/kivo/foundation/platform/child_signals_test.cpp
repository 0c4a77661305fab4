// Every child starts with no signal blocked or ignored, whatever the program's threads block or
// ignore: the studio blocks SIGINT and SIGTERM in all its threads but the one that waits for
// them, and a script started from it must still end on Ctrl-C.
#include "kivo/foundation/platform/child_process.h"
#include "kivo/foundation/platform/command_runner.h"

#include "../shipped_resources.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <pthread.h>
#include <sstream>

using kivo_test::ScopedEnv;
using kivo_test::TempDir;

namespace {

// The SigBlk and SigIgn lines of the process the program started: the shell becomes grep, which
// reads its own. A child of the shell reading the shell's lines would race the shell, which
// blocks every signal while it starts that child.
constexpr const char *kShowSignals = "exec grep -E '^Sig(Blk|Ign):' /proc/self/status";

// The bits of the mask in a "SigBlk: 0000000000010002" line. The C library keeps two real-time
// signals of its own, so only the standard ones count.
unsigned long long standardSignals(const std::string &lines, const std::string &name) {
  const std::size_t at = lines.find(name + ":");
  if (at == std::string::npos)
    return ~0ULL;
  return std::stoull(lines.substr(at + name.size() + 1), nullptr, 16) & 0x7fffffffULL;
}

class ChildSignals : public ShippedResources {
protected:
  void SetUp() override {
    ShippedResources::SetUp();
    sigset_t studio;
    sigemptyset(&studio);
    sigaddset(&studio, SIGINT);
    sigaddset(&studio, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &studio, &mask_);
    quit_ = std::signal(SIGQUIT, SIG_IGN);
  }
  void TearDown() override {
    std::signal(SIGQUIT, quit_);
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    ShippedResources::TearDown();
  }

  TempDir temporary;
  ScopedEnv tmp{"TMP", temporary.path().string()};

private:
  sigset_t mask_{};
  sighandler_t quit_ = SIG_DFL;
};

TEST_F(ChildSignals, NoneBlockedOrIgnoredWhicheverRoadStartsTheChild) {
  const std::string shown = (temporary.path() / "shown").string();
  const struct {
    const char *road;
    std::function<std::string()> run;
  } roads[] = {
      {"a script's output",
       [] {
         KivoString output;
         KivoStatus status;
         runCommandOutput(kShowSignals, output, status);
         return output.str();
       }},
      {"a system command",
       [&] {
         KivoStatus status;
         runSystemCommand(KivoString(std::string(kShowSignals) + " > " + shown), status);
         return kivo_test::readFile(shown);
       }},
      {"a child process",
       [] {
         const char *argv[] = {"sh", "-c", kShowSignals, nullptr};
         KivoChildProcess child(argv, false);
         std::string lines;
         if (child.start("", false, -1, false) != 0)
           return lines;
         KivoString line;
         while (child.readOutputLine(line) == 1)
           lines += line.str() + "\n";
         child.wait();
         return lines;
       }},
  };
  for (const auto &road : roads) {
    const std::string lines = road.run();
    EXPECT_EQ(standardSignals(lines, "SigBlk"), 0U) << road.road << ":\n" << lines;
    EXPECT_EQ(standardSignals(lines, "SigIgn"), 0U) << road.road << ":\n" << lines;
  }
}

} // namespace
