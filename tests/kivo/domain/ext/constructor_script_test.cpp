/*
 * Checks how a constructor script is chosen and started. A criteria text is compared with the end
 * of a file name, and a script path and its values are turned into one command line. The second
 * test runs that command through a real shell script, which writes down the arguments it got.
 */
#include "kivo/domain/ext/constructor_script.h"

#include "kivo/foundation/platform/command_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(ConstructorScript, CriteriaMustEndTheTextExactly) {
  struct Case {
    const char *criteria;
    const char *text;
    bool admitted;
  };
  // One leading star is dropped and the rest must be the literal end of the text. "**" therefore
  // leaves "*", which ends "a*" but not "ab".
  const std::vector<Case> cases = {
      {"*.doc", "/data/report.doc", true},
      {"*.doc", "/data/report.DOC", false},
      {"*.doc", "doc", false},
      {"*.doc", ".doc", true},
      {".doc", "x.doc", true},
      {"", "anything", true},
      {"*", "anything", true},
      {"*", "", true},
      {"**", "a*", true},
      {"**", "ab", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(criteriaAdmits(c.criteria, c.text), c.admitted) << c.criteria << " " << c.text;
}

TEST(ConstructorScript, TheScriptReceivesEachValueAsOneArgumentWhateverItHolds) {
  kivo_test::TempDir folder;
  const std::string received = (folder.path() / "received").string();
  const auto script = folder.write("record.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' "
                                                "\"$a\"; done > '" +
                                                    received + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const std::string pwned = (folder.path() / "pwned").string();
  // Without quoting, the shell would split, expand or execute these values. The touch commands
  // would then leave the file pwned behind, which the last check rules out.
  const std::vector<KivoString> values = {
      "two words",
      "",
      "it's",
      "$(touch " + pwned + ")",
      "`touch " + pwned + "`",
      "; touch " + pwned,
      "a\nb",
      "\"quoted\" \\ back",
  };
  KivoStatus status;
  runSystemCommand(constructorScriptCommand(KivoString(script.string()), values), status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(kivo_test::readFile(received), "[two words]\n[]\n[it's]\n[$(touch " + pwned +
                                               ")]\n[`touch " + pwned + "`]\n[; touch " + pwned +
                                               "]\n[a\nb]\n[\"quoted\" \\ back]\n");
  EXPECT_FALSE(std::filesystem::exists(pwned));
}

} // namespace
