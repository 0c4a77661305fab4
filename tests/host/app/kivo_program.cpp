/*
 * Starts the kivo program as a child process inside a test's temporary folder and turns what comes
 * back into values a test can compare. Two paths lead there. Ordinary runs go through spawn(),
 * which sends output to files, then a waitpid, then collect(), which reads those files. Terminal
 * runs fork onto a pseudo-terminal, and a TerminalRun gathers what is shown and reaps the child.
 * Both take their variables from environment(), and SetUp() must have filled the home first.
 */
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace kivo_test {

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(KIVO_BINARY_DIR) + "/bin/kivo";

// The result points into the strings' own buffers, so `texts` must outlive it and stay unchanged
// while it is in use. The closing null is how posix_spawn and execve find the end of the list.
std::vector<char *> pointers(std::vector<std::string> &texts) {
  std::vector<char *> result;
  for (std::string &text : texts)
    result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// An exit with 3 gives 3; a death by signal has no exit code and gives -1.
int exitStatus(int waited) { return WIFEXITED(waited) ? WEXITSTATUS(waited) : -1; }

// The child answers at once; a minute's silence means it is stuck.
constexpr int kStuckMilliseconds = 60000;

} // namespace

TerminalRun::~TerminalRun() {
  // Only a child not yet reaped may be killed: once it is reaped, its pid can belong to another
  // process. The wait after the kill leaves no zombie behind.
  if (!reaped_) {
    kill(child_, SIGKILL);
    waitpid(child_, &waited_, 0);
  }
  if (terminal_ >= 0)
    close(terminal_);
}

bool TerminalRun::read(int milliseconds) {
  pollfd wait{terminal_, POLLIN, 0};
  if (poll(&wait, 1, milliseconds) <= 0)
    return false;
  char buffer[4096];
  const ssize_t got = ::read(terminal_, buffer, sizeof buffer);
  // On Linux the master side fails with EIO once the program's side is closed, so a negative
  // result is the usual end of the output and not only an error.
  if (got <= 0)
    return false;
  shown_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool TerminalRun::waitFor(const std::string &text) {
  for (;;) {
    const std::size_t at = shown_.find(text, searchFrom_);
    if (at != std::string::npos) {
      // The next search begins behind this match, so a repeated prompt counts once. With "a> b> "
      // shown, waiting for "> " matches at 1 and moves to 3; a second wait matches at 4 and moves
      // to 6.
      searchFrom_ = at + text.size();
      return true;
    }
    // The search then starts again from searchFrom_, not from the new bytes, so a text split
    // between two reads is still found.
    if (!read(kStuckMilliseconds))
      return false;
  }
}

void TerminalRun::type(const std::string &keys) {
  EXPECT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

bool TerminalRun::ended() {
  // Takes in whatever is already waiting, with no delay, so that shown() is current when the
  // caller looks.
  while (read(0)) {
  }
  // A child can be reaped only once, so reaped_ remembers it and waited_ keeps the status for a
  // later end().
  if (!reaped_ && waitpid(child_, &waited_, WNOHANG) == child_)
    reaped_ = true;
  return reaped_;
}

int TerminalRun::end() {
  while (read(kStuckMilliseconds)) {
  }
  // A program stuck waiting for a key ends with its terminal.
  close(terminal_);
  // Tells the destructor that the descriptor is gone; closed twice, the number could by then be
  // another file's.
  terminal_ = -1;
  if (!reaped_)
    waitpid(child_, &waited_, 0);
  reaped_ = true;
  return exitStatus(waited_);
}

void KivoProgramTest::SetUp() {
  program_ = kProgram;
  home_ = folder_.path() / "home";
  user_ = folder_.path() / "user";
  registry_ = folder_.path() / "registry.ini";
  // Creates home_ as well, which the copies below need. The user folder and the registry are only
  // named here, not created.
  fs::create_directories(home_ / "domains");
  // The resource library with its pictures.
  for (const fs::directory_entry &file :
       fs::directory_iterator(std::string(KIVO_BINARY_DIR) + "/home/domains"))
    if (file.path().filename() == "kivo.rsc" || file.path().extension() == ".png")
      fs::copy_file(file.path(), home_ / "domains" / file.path().filename());
  fs::copy_file(std::string(KIVO_BINARY_DIR) + "/home/kivo.ini", home_ / "kivo.ini");
}

void KivoProgramTest::installKivoMenu() {
  // copy_file throws when the target exists, so this can be called once per test; KivoMenuTest has
  // already done so in its SetUp().
  fs::copy_file(std::string(KIVO_BINARY_DIR) + "/home/kivo.dot", home_ / "kivo.dot");
}

void KivoMenuTest::SetUp() {
  // Must come first: it sets home_ and creates the folder copied into.
  KivoProgramTest::SetUp();
  installKivoMenu();
  fs::copy(std::string(KIVO_SOURCE_DIR) + "/home/help", home_ / "help",
           fs::copy_options::recursive);
}

// Later layers win: the inherited variables, then the test's own world, then settings_, then the
// settings of this one run.
std::vector<std::string>
KivoProgramTest::environment(const std::map<std::string, std::string> &settings) const {
  std::map<std::string, std::string> values;
  for (char **entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // Splits at the first equals sign, so "A=b=c" gives A the value "b=c".
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos)
      values[text.substr(0, equals)] = text.substr(equals + 1);
  }
  const std::string base = folder_.path().string();
  values["HOME"] = base;
  values["XDG_CONFIG_HOME"] = base + "/config";
  values["XDG_DATA_HOME"] = base + "/data";
  values["KIVO_REGISTRY"] = registry_.string();
  values["KIVO_WINDIR"] = base + "/config";
  values["KIVO_HOME"] = home_.string();
  values["USER_DATA"] = user_.string();
  values["KIVO_EXAMPLES"] = std::string(KIVO_SOURCE_DIR) + "/examples/data";
  values.erase("KIVO_RESOURCE");
  // No desktop session: nothing starts a viewer unless a test asks for one.
  values.erase("DISPLAY");
  values.erase("WAYLAND_DISPLAY");
  // The two layers are merged before either is applied, so an empty value for one run also cancels
  // a value in settings_: {X: "1"} there and {X: ""} here leave X unset.
  std::map<std::string, std::string> given = settings_;
  for (const auto &[name, value] : settings)
    given[name] = value;
  for (const auto &[name, value] : given) {
    if (value.empty())
      values.erase(name);
    else
      values[name] = value;
  }
  std::vector<std::string> result;
  for (const auto &[name, value] : values)
    result.push_back(name + "=" + value);
  return result;
}

pid_t KivoProgramTest::spawn(const std::vector<std::string> &arguments,
                             const std::map<std::string, std::string> &settings,
                             const fs::path &folder, const std::string &outputs) {
  // With a launcher, argv[0] is the launcher and the program becomes one of its arguments.
  // posix_spawn does not search PATH, so the first element has to be a path.
  std::vector<std::string> argv = launcher_;
  argv.push_back(program_.string());
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment(settings);
  const fs::path outPath = folder_.path() / (outputs + ".out");
  const fs::path errPath = folder_.path() / (outputs + ".err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Truncated at each start, so a later run under the same name replaces the earlier output, and
  // runs that overlap need different names.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!folder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0].c_str(), &actions, nullptr, pointers(argv).data(),
                                  pointers(envp).data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself. The 0 returned below means "no child"; callers
  // must test for it, because kill and waitpid take pid 0 as the whole process group.
  if (spawned != 0) {
    ADD_FAILURE() << "kivo did not start: " << spawned;
    return 0;
  }
  return child;
}

// The child must already be reaped, with `waited` as waitpid filled it. For child 0 the files are
// not read and the status stays -1.
KivoRun KivoProgramTest::collect(pid_t child, int waited, const std::string &outputs) const {
  KivoRun result;
  if (child == 0)
    return result;
  result.status = exitStatus(waited);
  result.signal = WIFSIGNALED(waited) ? WTERMSIG(waited) : 0;
  result.out = readFile(folder_.path() / (outputs + ".out"));
  result.err = readFile(folder_.path() / (outputs + ".err"));
  // Every failing run ends with the same pointer to the help (after the template a generation
  // runs): kept apart, so that the tests of what a run says compare its own lines.
  const std::string pointer = "what the messages mean and what to do: ";
  const std::size_t at = result.err.rfind(pointer);
  // Finds the start of the line holding the pointer. If no line end comes before it, rfind gives
  // npos, and adding 1 wraps to 0, the start of the text. In "a\nkivo: what the…" the pointer is
  // at 8, the line end at 1, so the line starts at 2.
  const std::size_t line = at == std::string::npos ? at : result.err.rfind('\n', at) + 1;
  // The npos test has to come first, since compare throws for a position past the end. The line is
  // taken out only if it starts with "kivo: " and its line end is the last character.
  if (at != std::string::npos && result.err.compare(line, 6, "kivo: ") == 0 &&
      result.err.find('\n', at) == result.err.size() - 1) {
    result.helpLine = result.err.substr(line);
    result.helpPointer = result.err.substr(at + pointer.size());
    result.helpPointer.pop_back();
    result.err.erase(line);
  }
  return result;
}

KivoRun KivoProgramTest::run(const std::vector<std::string> &arguments,
                             const std::map<std::string, std::string> &settings,
                             const fs::path &folder) {
  const pid_t child = spawn(arguments, settings, folder);
  int waited = 0;
  if (child != 0)
    waitpid(child, &waited, 0);
  return collect(child, waited);
}

std::vector<KivoRun>
KivoProgramTest::runAtOnce(const std::vector<std::vector<std::string>> &commands) {
  std::vector<pid_t> children;
  // All are started before the first wait, so they overlap. The index in the name keeps their
  // output files apart.
  for (std::size_t i = 0; i < commands.size(); ++i)
    children.push_back(spawn(commands[i], {}, {}, "run-" + std::to_string(i)));
  std::vector<KivoRun> results;
  // Waiting in order loses nothing: a child that ended early keeps its status until it is reaped.
  for (std::size_t i = 0; i < children.size(); ++i) {
    int waited = 0;
    if (children[i] != 0)
      waitpid(children[i], &waited, 0);
    results.push_back(collect(children[i], waited, "run-" + std::to_string(i)));
  }
  return results;
}

KivoRun KivoProgramTest::runKilledAfter(const std::vector<std::string> &arguments,
                                        std::chrono::microseconds delay) {
  const pid_t child = spawn(arguments, {}, {});
  int waited = 0;
  if (child == 0)
    return {};
  const auto end = std::chrono::steady_clock::now() + delay;
  // Polled, so that a run that ends before the delay is not waited for.
  while (waitpid(child, &waited, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= end) {
      // The child is not reaped yet, so the pid is still its own even if it ended just now; the
      // wait below then reports its real exit instead of the kill.
      kill(child, SIGKILL);
      waitpid(child, &waited, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return collect(child, waited);
}

std::map<std::string, std::string> KivoProgramTest::holdSettings(const std::string &holdAt) {
  const fs::path hold = folder_.path() / "hold";
  // mkfifo fails on an existing name, so the pipe of an earlier held run has to go first.
  fs::remove(hold);
  if (mkfifo(hold.c_str(), 0600) != 0) {
    ADD_FAILURE() << "mkfifo failed";
    return {};
  }
  return {{"KIVO_PROGRESS_HOLD", hold.string()}, {"KIVO_PROGRESS_HOLD_AT", holdAt}};
}

int KivoProgramTest::openHold(const std::function<bool()> &ended) {
  const fs::path hold = folder_.path() / "hold";
  // The pipe opens for writing once the run, at its hold, opened it to read.
  int writer = -1;
  // Opening a pipe for writing without blocking fails while nobody reads it. A blocking open would
  // hang forever if the run ended before its hold. The caller closes the descriptor returned.
  while ((writer = open(hold.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
    if (ended()) {
      ADD_FAILURE() << "the run ended before its hold";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return writer;
}

KivoRun KivoProgramTest::runSignalledAtStep(const std::vector<std::string> &arguments,
                                            const std::string &holdAt, int signal,
                                            const std::string &acknowledged,
                                            const std::map<std::string, std::string> &settings,
                                            int times) {
  std::map<std::string, std::string> held = holdSettings(holdAt);
  if (held.empty())
    return {};
  for (const auto &[name, value] : settings)
    held.emplace(name, value);
  const pid_t child = spawn(arguments, held, {});
  if (child == 0)
    return {};
  int waited = 0;
  // When this answers true it has also reaped the child and filled `waited`, so the paths after it
  // go straight to collect() without another wait.
  const auto ended = [&] { return waitpid(child, &waited, WNOHANG) == child; };
  const int writer = openHold(ended);
  if (writer < 0) {
    ADD_FAILURE() << readFile(folder_.path() / "run.err");
    return collect(child, waited);
  }
  // Where the search for the next acknowledgement starts, so that one message cannot answer for
  // two signals.
  std::size_t seen = 0;
  for (int sent = 0; sent < times; ++sent) {
    kill(child, signal);
    for (;;) {
      const std::string err = readFile(folder_.path() / "run.err");
      const std::size_t at = err.find(acknowledged, seen);
      if (at != std::string::npos) {
        seen = at + acknowledged.size();
        break;
      }
      if (ended()) {
        close(writer);
        return collect(child, waited);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  const std::string go = "go\n";
  EXPECT_EQ(write(writer, go.data(), go.size()), static_cast<ssize_t>(go.size()));
  close(writer);
  waitpid(child, &waited, 0);
  return collect(child, waited);
}

std::unique_ptr<TerminalRun>
KivoProgramTest::startOnTerminal(const std::vector<std::string> &arguments,
                                 const std::map<std::string, std::string> &settings) {
  std::vector<std::string> argv{program_.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment(settings);
  // Everything is built before the fork, so the child has only execve left to call; allocating
  // memory there could deadlock if another thread held a lock.
  auto args = pointers(argv);
  auto env = pointers(envp);
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    execve(program_.c_str(), args.data(), env.data());
    // Leaves without running the test process's exit handlers or flushing its copied buffers.
    // end() then reports 127, the shell's usual code for a command that could not be run.
    _exit(127);
  }
  return std::make_unique<TerminalRun>(child, terminal);
}

std::string
KivoProgramTest::runOnTerminal(const std::vector<std::string> &arguments,
                               const std::vector<std::pair<std::string, std::string>> &typing,
                               int &status) {
  const std::unique_ptr<TerminalRun> run = startOnTerminal(arguments, {});
  // Each text must appear after the previous match. If one does not come, the remaining lines are
  // not typed, but the run is still ended and its output returned.
  for (const auto &[awaited, line] : typing) {
    if (!run->waitFor(awaited))
      break;
    run->type(line + "\n");
  }
  status = run->end();
  return run->shown();
}

fs::path KivoProgramTest::copyFixture(const std::string &name, const std::string &as) {
  const fs::path target = folder_.path() / (as.empty() ? name : as);
  // `as` may name a subfolder: "sub/a.docx" creates "sub" first.
  fs::create_directories(target.parent_path());
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "tests/host/app/fixtures" / name, target);
  return target;
}

std::vector<std::string> KivoProgramTest::hiddenFiles() const {
  std::vector<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder_.path()))
    if (entry.path().filename().string().front() == '.')
      names.push_back(entry.path().filename().string());
  return names;
}

std::vector<std::string> KivoProgramTest::logLines() const {
  std::vector<std::string> lines;
  // If there is no log, the stream fails to open and the result is empty.
  std::ifstream in(user_ / "logs/kivo.log");
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

} // namespace kivo_test
