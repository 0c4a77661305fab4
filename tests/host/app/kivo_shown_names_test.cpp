// Names that hold control characters (a file in the folder, a template's name) reach the
// person's terminal and the log escaped: the lines that name a document after `kivo menu` with
// nothing saved, and a run's count of its log's messages with the log's own line; the studio
// saves under no such name.
#include "host/app/studio_session.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// Escape sequences that clear the screen, colour the text and set the window's title, with
// control characters that move the cursor.
constexpr char kName[] = "\x1b[2J\x1b[31mred\x0f\x0b\x1b]0;title\x07";
constexpr char kShown[] = "\\x1b[2J\\x1b[31mred\\x0f\\x0b\\x1b]0;title\\x07";

bool holdsControl(const std::string &text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\n';
  });
}

class KivoShownNamesTest : public KivoStudioTest {};

// The studio refuses to save under such a name: the document keeps its own, and the line that
// names it on the studio's end holds no control character.
TEST_F(KivoShownNamesTest, TheStudioKeepsSuchANameOffAnUnsavedDocumentAndItsEnd) {
  startStudio();
  (void)nextView();
  act(R"({"kind":"type","text":"x"})");
  act(R"({"kind":"saveas","path":)" + nlohmann::json(std::string(kName) + ".docx").dump() + "}");
  act(R"({"kind":"type","text":"y"})");
  (void)settledView();
  const KivoRun ended = endStudio();
  EXPECT_NE(
      ended.err.find("kivo: the changes to Document1 were not saved (File > Save in the studio "
                     "keeps them)\n"),
      std::string::npos)
      << ended.err;
  EXPECT_FALSE(holdsControl(ended.err)) << ended.err;
  EXPECT_FALSE(fs::exists(work_ / (std::string(kName) + ".docx")));
}

TEST_F(KivoShownNamesTest, KivoMenuNamesAnUnsavedDocumentEscaped) {
  const fs::path script = folder_.path() / "typing.txt";
  std::ofstream(script) << "type \"z\"\n";
  const KivoRun typed = run({"menu", "11", std::string(kName) + ".docx", "--script",
                             script.string()},
                            {}, folder_.path());
  EXPECT_NE(typed.err.find(std::string("kivo: the changes to ") + kShown +
                           ".docx were not saved (--save, or --answer 59100=Yes, keeps them)\n"),
            std::string::npos)
      << typed.err;
  EXPECT_FALSE(holdsControl(typed.err)) << typed.err;
}

TEST_F(KivoShownNamesTest, ARunsMessagesNameItsTemplateEscapedOnTheTerminalAndInTheLog) {
  const fs::path broken = copyFixture("broken_command.docx", std::string(kName) + ".docx");
  const KivoRun generated = run({"menu", "4", broken.string()});
  const std::string shownPath = (folder_.path() / kShown).string() + ".docx";
  EXPECT_NE(generated.err.find("kivo: the run of " + shownPath + " wrote 1 warning or message"),
            std::string::npos)
      << generated.err;
  EXPECT_NE(generated.err.find("  " + shownPath + ": *** This command is not expected here. (" +
                               kShown + ".docx, paragraph 3"),
            std::string::npos)
      << generated.err;
  EXPECT_FALSE(holdsControl(generated.err)) << generated.err;
  const std::vector<std::string> log = logLines();
  const auto line = std::find_if(log.begin(), log.end(), [](const std::string &text) {
    return text.find("This command is not expected here.") != std::string::npos;
  });
  ASSERT_NE(line, log.end());
  EXPECT_NE(line->find(std::string("(") + kShown + ".docx, paragraph 3"), std::string::npos)
      << *line;
}

} // namespace
} // namespace kivo_test
