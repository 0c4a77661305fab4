// Start-up and shut-down in process, against the word engine hosted as the running Word. The
// program exports Word's C API entry, which records the commands registered through it.
#include "kivo/domain/domain_registry.h"
#include "kivo/foundation/messages.h"
#include "kivo/shell/entry_points.h"
#include "kivo/shell/shell_fixture.h"
#include "kivo/shell/startup.h"
#include "kivo/shell/startup_hooks.h"
#include "kivo/word/services/word_window_lock.h"
#include "support/objectless_domain.h"

#include "host/com/bstr.h"
#include "host/ui/window_system.h"
#include "host/word/automation/running_word.h"
#include "host/word/capi/command_dispatch.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {
// A static inside the function is built at first use, so the list is ready however early the
// exported entry below is called.
std::vector<std::string> &registeredNames() {
  static std::vector<std::string> names;
  return names;
}
} // namespace

// C linkage and default visibility keep the name unmangled and exported, so that it can be looked
// up in the running program by name.
extern "C" __attribute__((visibility("default"))) short
wdCommandDispatch(short command, short options, short count,
                  host::word::capi::WordCommandOperand *arguments,
                  host::word::capi::WordCommandOperand *result) {
  constexpr short kAddCommand = 33142;
  // The command's name is operand 1, so at least two operands are needed before it is read.
  // Recording changes nothing: each call, of this command or another, still goes on to the hosted
  // Word and its answer is returned.
  if (command == kAddCommand && count > 1)
    registeredNames().push_back(host::word::capi::CommandOperands::text(arguments[1]));
  return host::word::capi::dispatchToRunningWord(command, options, count, arguments, result);
}

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

// Start-up runs once per process: the test runs in a process of its own (whatever ran before it
// in this one), where it walks both roads in turn.
TEST_F(ShellTest, BothRoadsStartUpWithTheFolderLogAndDomainStepsRunOnce) {
  // In this style the child process runs the test program again from its start up to this
  // statement, SetUp included, so once-only state left by earlier tests in this process does not
  // count.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failed expectations inside the child do not reach the parent, so the child turns them into
  // exit code 1 and the parent checks for 0. The guard's block ends before the log is read, so
  // that the text is flushed and the output restored. Both entry points run in turn, yet the
  // initializing line must occur exactly once, and the registered names must equal the id list in
  // order, without repeats. The log's second line is read behind a size check because EXPECT_GE
  // does not stop the test.
  EXPECT_EXIT(
      {
        host::word::automation::RunningWord word;
        {
          KeptStreams kept;
          EXPECT_EQ(wdAutoOpen(7), 1);
          initializeAddIn(word.application());
        }
        Lines expected;
        for (int id : kWordCommandNameIds)
          expected.push_back(loadString(static_cast<KivoMessageId>(id)).str());
        EXPECT_EQ(registeredNames(), expected);
        EXPECT_EQ(expected.front(), "GenerateReport");
        for (const std::string &name : expected)
          EXPECT_TRUE(word.engine().hasMacro(host::com::utf16FromUtf8(name))) << name;
        EXPECT_EQ(helpTopicMap().size(), 13u);
        EXPECT_EQ(helpTopicId("Introduction"), 60021);
        EXPECT_EQ(helpTopicId("WhatsNew"), 60034);
        EXPECT_EQ(helpTopicId("No such topic"), 0);
        EXPECT_EQ(wordWindowClass(), host::ui::GetClassName(word.engine().commandApi.mainWindow));
        const Lines log = lines(user_ / "logs/kivo.log");
        EXPECT_GE(log.size(), 2u);
        EXPECT_EQ(log.size() >= 2 ? log[1] : "", "***Kivo Word DLL Initializing");
        EXPECT_EQ(std::count(log.begin(), log.end(), "***Kivo Word DLL Initializing"), 1);
        KivoStatus found;
        KivoDomainRegistry::instance().findDomain(found, KivoString("FileSys"));
        EXPECT_TRUE(found.isOk()) << found.getMessage();
        EXPECT_TRUE(shownMessageIds().empty());
        wdAutoRemove();
        std::exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ExportNames, DecoratedWindowsNamesFindTheirPlainSymbols) {
  struct Row {
    const char *windowsName;
    void *function;
  };
  // Each decorated name is an underscore, the plain name, "@" and a number, so "_KXEHelp@4" has to
  // lead to KXEHelp. The last row shows that an undecorated name is found as it stands.
  const Row rows[] = {
      {"_CommandsVisible@0", reinterpret_cast<void *>(&CommandsVisible)},
      {"_SetShowCommands@4", reinterpret_cast<void *>(&SetShowCommands)},
      {"_KXEHelp@4", reinterpret_cast<void *>(&KXEHelp)},
      {"_RemoteReportWizard@4", reinterpret_cast<void *>(&RemoteReportWizard)},
      {"GenerateReport", reinterpret_cast<void *>(&GenerateReport)},
  };
  for (const Row &row : rows)
    EXPECT_EQ(host::win32::GetProcAddress(nullptr, row.windowsName), row.function)
        << row.windowsName;
  // A well-formed decoration around an unknown name answers null instead of a wrong function.
  EXPECT_EQ(host::win32::GetProcAddress(nullptr, "_NoSuchCommand@0"), nullptr);
}

// A domain whose cleaning fails, used to make one shut-down step throw while the others still have
// work to do.
class ThrowingDomain : public ObjectlessDomain {
public:
  ThrowingDomain(KivoStatus &status, const char *name)
      : ObjectlessDomain(status, KivoString(name), 0, 0, 0) {}
  void loadSchema() override {}
  void cleanDomain() override { throw std::runtime_error("the library went away"); }
};

TEST_F(ShellTest, ShutDownRunsEachStepWhenOneThrows) {
  KivoStatus status;
  // No pointer is kept: shut-down has to find the domain by itself, and the error line checked
  // below proves that it did by carrying this domain's exception text.
  new ThrowingDomain(status, "Broken");
  ASSERT_TRUE(status.isOk());
  bool released = false;
  // Sets a flag so that the test can see this step run although the cleaning of the domains threw.
  startupHooks().releaseRepositorySession = [&] { released = true; };
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(wdAutoRemove());
  const std::string err = testing::internal::GetCapturedStderr();
  // The hook refers to the local flag, so it is replaced before the test ends; ShellTest's own
  // TearDown leaves hooks alone.
  installStartupHooks(startupHooks());
  // The line names the entry point, the step and the exception's text, so a failed shut-down can
  // be traced to its step. The exception itself goes no further, and no box is shown.
  EXPECT_NE(err.find("*** wdAutoRemove: cleaning the domains: the library went away\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(KivoDomainRegistry::instance().getList(0).Length(), 0u);
  EXPECT_TRUE(released);
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(ShellTest, TheGettingStartedWizardClosesWithoutAWordWhenNobodyAnswersIt) {
  // With no answers prepared, the wizard has to close by itself and still answer 1; a wait for
  // input would hang the test.
  EXPECT_EQ(GettingStarted(), 1);
  EXPECT_TRUE(shownMessageIds().empty());
}

} // namespace
} // namespace kivo_test
