/*
 * Checks lookup, size reporting and replacement of environment variables through Windows-style
 * calls that match names without regard to case. Each test first plants its starting variables
 * with ScopedEnv, then calls the function under test. The set and delete test does not trust the
 * process's own view: it starts a shell that inherits environ and reports what it was given, which
 * also shows under which spelling a value is stored.
 */
#include "host/win32/environment.h"

#include "host/win32/last_error.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace host::win32;

namespace {

// What a child process started now sees for the variable ("<unset>" when it has none).
std::string seenByChild(const std::string &name) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return "<no pipe>";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  // The "+set" form expands to a word whenever the variable exists, so an empty value prints
  // nothing and an absent one prints <unset>. The name is pasted into the script, so it has to be
  // a plain shell identifier.
  std::string script = "if [ -n \"${" + name + "+set}\" ]; then printf %s \"$" + name +
                       "\"; else printf '<unset>'; fi";
  char shell[] = "/bin/sh", dashC[] = "-c";
  char *argv[] = {shell, dashC, script.data(), nullptr};
  pid_t child = 0;
  int failed = posix_spawn(&child, shell, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end before reading, or read would never report end of file and
  // the loop would hang.
  close(pipeEnds[1]);
  std::string output;
  char chunk[256];
  for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
    output.append(chunk, static_cast<size_t>(got));
  close(pipeEnds[0]);
  if (failed == 0)
    waitpid(child, nullptr, 0);
  return output;
}

TEST(EnvironmentTest, NamesIgnoreCaseButAnExactMatchComesFirst) {
  kivo_test::ScopedEnv mixed("KivoMixedCase", "mixed");
  EXPECT_EQ(environmentVariable("KIVOMIXEDCASE"), "mixed");
  EXPECT_EQ(environmentVariable("kivomixedcase"), "mixed");

  // Now both spellings exist, so each exact name has to find its own value.
  kivo_test::ScopedEnv upper("KIVOMIXEDCASE", "upper");
  EXPECT_EQ(environmentVariable("KIVOMIXEDCASE"), "upper");
  EXPECT_EQ(environmentVariable("KivoMixedCase"), "mixed");
  EXPECT_EQ(environmentVariable("KivoNoSuchVariable"), std::nullopt);
}

TEST(EnvironmentTest, AVariableSetToTheEmptyTextIsDefined) {
  kivo_test::ScopedEnv empty("KIVO_EMPTY", "");
  kivo_test::ScopedEnv missing("KIVO_MISSING", std::nullopt);
  EXPECT_EQ(environmentVariable("KIVO_EMPTY"), "");
  EXPECT_EQ(environmentVariable("KIVO_MISSING"), std::nullopt);

  char buffer[16] = "untouched";
  // Empty and missing both answer 0; the last error tells them apart.
  EXPECT_EQ(GetEnvironmentVariable("kivo_empty", buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetEnvironmentVariable("KIVO_MISSING", buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

TEST(EnvironmentTest, GetAnswersTheSizeNeededWhenTheBufferIsShort) {
  kivo_test::ScopedEnv value("KIVO_VALUE", "abcdef");
  char buffer[7];
  // "abcdef" needs 7 bytes with its terminator: a size of 6 answers 7, while a size of 7 succeeds
  // and answers 6, the length without it.
  EXPECT_EQ(GetEnvironmentVariable("KIVO_VALUE", buffer, 6), 7u);
  EXPECT_EQ(GetEnvironmentVariable("KIVO_VALUE", nullptr, 0), 7u);
  EXPECT_EQ(GetEnvironmentVariable("KIVO_VALUE", buffer, 7), 6u);
  EXPECT_STREQ(buffer, "abcdef");
}

TEST(EnvironmentTest, SetReplacesTheExistingSpellingAndChildrenSeeIt) {
  kivo_test::ScopedEnv original("KivoChildVar", "old");
  kivo_test::ScopedEnv otherSpelling("KIVOCHILDVAR", std::nullopt);
  ASSERT_TRUE(SetEnvironmentVariable("KIVOCHILDVAR", "new"));
  EXPECT_EQ(seenByChild("KivoChildVar"), "new");
  EXPECT_EQ(seenByChild("KIVOCHILDVAR"), "<unset>");

  ASSERT_TRUE(SetEnvironmentVariable("kivochildvar", ""));
  EXPECT_EQ(seenByChild("KivoChildVar"), "");
  EXPECT_EQ(environmentVariable("KIVOCHILDVAR"), "");

  // A direct setenv puts a second spelling beside the first; deleting through a third must remove
  // both.
  setenv("KIVOCHILDVAR", "second spelling", 1);
  ASSERT_TRUE(SetEnvironmentVariable("kivoChildVar", nullptr));
  EXPECT_EQ(seenByChild("KivoChildVar"), "<unset>");
  EXPECT_EQ(seenByChild("KIVOCHILDVAR"), "<unset>");

  EXPECT_FALSE(SetEnvironmentVariable("A=B", "x"));
  EXPECT_FALSE(SetEnvironmentVariable("", "x"));
}

} // namespace
