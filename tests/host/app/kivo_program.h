// Runs the real host program as a child process in a world of its own: a temporary home (the
// build's resource library and kivo.ini), user folder, registry and HOME. The output it gives
// the person and its exit status come back; a run can also face a terminal of its own.
#pragma once

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kivo_test {

struct KivoRun {
  int status = -1; // the exit status; -1 when it did not exit
  int signal = 0;  // the signal that ended it; 0 when it exited
  std::string out;
  std::string err;
  // The help page that the last line of a failing run's standard error points at, taken out of
  // err; empty when there was none.
  std::string helpPointer;
  // That last line whole, with its line end.
  std::string helpLine;
};

// kivo on a terminal of its own, driven a step at a time as a person drives it: what it shows is
// read as it comes, and keys are typed as they are pressed (Ctrl-C is "\x03").
class TerminalRun {
public:
  TerminalRun(pid_t child, int terminal) : child_(child), terminal_(terminal) {}
  // Ends a run still going.
  ~TerminalRun();
  TerminalRun(const TerminalRun &) = delete;
  TerminalRun &operator=(const TerminalRun &) = delete;

  // Reads what the program shows until `text` comes after what was waited for before; false when
  // the program ended, or was silent for a minute (stuck), first.
  bool waitFor(const std::string &text);
  void type(const std::string &keys);
  // Whether the program has ended, without waiting.
  bool ended();
  // Reads what the program shows until its end; answers its exit status (-1 for a signal).
  int end();
  [[nodiscard]] const std::string &shown() const { return shown_; }

private:
  // Reads what comes within the wait; false at the end of the terminal.
  bool read(int milliseconds);

  pid_t child_;
  int terminal_;
  std::string shown_;
  std::size_t searchFrom_ = 0;
  int waited_ = 0;
  bool reaped_ = false;
};

class KivoProgramTest : public testing::Test {
protected:
  void SetUp() override;

  // "PATH: ", the template given to `kivo generate` as each line its run prints names it.
  static std::string runOf(const std::filesystem::path &templatePath) {
    return templatePath.string() + ": ";
  }

  // Runs kivo with the arguments; the settings may be changed (an empty value unsets).
  KivoRun run(const std::vector<std::string> &arguments,
              const std::map<std::string, std::string> &settings = {},
              const std::filesystem::path &folder = {});
  // Starts a kivo for each command line at once and waits for all of them; each run's output
  // comes back in its place.
  std::vector<KivoRun> runAtOnce(const std::vector<std::vector<std::string>> &commands);
  // Runs kivo as `run` does and kills it (SIGKILL) after the delay unless it ended first; the
  // status is -1 when it was killed.
  KivoRun runKilledAfter(const std::vector<std::string> &arguments,
                         std::chrono::microseconds delay);
  // Runs kivo as `run` does with its run held at the first step whose progress line ("TEXT
  // POSITION%") matches `holdAt` (KIVO_PROGRESS_HOLD_AT); there the signal is sent, and the run
  // is let go once its standard error says `acknowledged`. Nothing races the run: it waits at
  // the step until then. A run that ends without reaching the step fails the test.
  // `times` signals are sent, each once the run acknowledged the one before; the run is let go
  // after the last, unless it ended.
  KivoRun runSignalledAtStep(const std::vector<std::string> &arguments, const std::string &holdAt,
                             int signal, const std::string &acknowledged,
                             const std::map<std::string, std::string> &settings = {},
                             int times = 1);
  // Runs kivo on a terminal of its own, typing each line when the program's output so far
  // contains the text paired with it; answers everything the terminal showed.
  std::string runOnTerminal(const std::vector<std::string> &arguments,
                            const std::vector<std::pair<std::string, std::string>> &typing,
                            int &status);
  // Starts kivo on a terminal of its own, with the settings as `run` takes them.
  std::unique_ptr<TerminalRun> startOnTerminal(const std::vector<std::string> &arguments,
                                               const std::map<std::string, std::string> &settings);
  // A pipe that holds a run at the step whose progress line matches `holdAt`, and the settings
  // that say so (KIVO_PROGRESS_HOLD, KIVO_PROGRESS_HOLD_AT); empty when it cannot be made.
  std::map<std::string, std::string> holdSettings(const std::string &holdAt);
  // Once the run waits at its hold: the hold's writing end, which lets it go on when written to;
  // -1, with the test failed, when the run ended first.
  int openHold(const std::function<bool()> &ended);
  std::filesystem::path copyFixture(const std::string &name, const std::string &as = {});
  // The home's "kivo.dot", so that documents come in with the "&Kivo" menu.
  void installKivoMenu();
  std::vector<std::string> logLines() const;
  // Files of the test's folder whose names begin with a dot: what a save wrote beside a file and
  // left there.
  std::vector<std::string> hiddenFiles() const;

  TempDir folder_;
  // The program run: the build tree's, unless a test runs another tree's.
  std::filesystem::path program_;
  std::filesystem::path home_;
  std::filesystem::path user_;
  std::filesystem::path registry_;
  // Settings of every run of this test, before those a run is given.
  std::map<std::string, std::string> settings_;
  // A program and its arguments that every run goes through, such as a shell setting a limit;
  // it ends by running the rest of its command line.
  std::vector<std::string> launcher_;

  // Starts kivo without waiting for it; its output goes to the files "<outputs>.out" and
  // "<outputs>.err" of the test's folder, which collect() reads once it has ended.
  pid_t spawn(const std::vector<std::string> &arguments,
              const std::map<std::string, std::string> &settings,
              const std::filesystem::path &folder, const std::string &outputs = "run");
  KivoRun collect(pid_t child, int waited, const std::string &outputs = "run") const;

private:
  std::vector<std::string> environment(const std::map<std::string, std::string> &settings) const;
};

// The host program for a test whose own fixture is another's: the engine's tests that also
// generate with `kivo` make one where they need it.
class HostProgram : public KivoProgramTest {
public:
  HostProgram() { SetUp(); }
  using KivoProgramTest::run;
  void TestBody() override {}
};

// The world of the COM road: the templates and help pages of the home, so that documents come
// in on "kivo.dot" with the "&Kivo" menu.
class KivoMenuTest : public KivoProgramTest {
protected:
  void SetUp() override;
};

} // namespace kivo_test
