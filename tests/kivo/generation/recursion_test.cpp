#include "kivo/generation/generator_fixture.h"

#include "host/ui/message_box_script.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "support/scoped_env.h"

#include <algorithm>
#include <filesystem>

namespace kivo_test {
namespace {

std::string messageText(KivoMessageId id) { return loadString(id).str(); }

using Lines = std::vector<std::string>;

// A folder tree walked by a recursive REPEAT: "Sub" over the opened folder's folders, its nested
// tail "Sub2" over the folders of each "Sub" object.
class Recursion : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    for (const char *folder : {"tree/x/y/z", "tree/w"})
      std::filesystem::create_directories(folderPath(folder));
    makeTemplate("Tree.docx",
                 {{"OPEN", "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("tree"))},
                  {"MASTER", "M" + std::string(kRepeat).substr(1)},
                  {"REPEAT", kRepeat},
                  {"DISPLAY", kName},
                  {nullptr, "name"},
                  {"ENDDISP", kName},
                  {"ENDREP", kRepeat},
                  {"ENDMAST", "M" + std::string(kRepeat).substr(1)}});
  }

  // The MASTER and LINK starts of the list: "M <name> @<level>" and "L <path below tree>".
  Lines outline(KivoMarkerList &markers) const {
    Lines lines;
    for (std::string line : listing(markers)) {
      if (line.rfind("M:", 0) == 0) {
        const std::size_t level = line.rfind(" @");
        lines.push_back("M " + line.substr(2, line.find(':', 2) - 2) +
                        (level == std::string::npos ? "" : line.substr(level)));
      } else if (line.rfind("FileSys", 0) == 0) {
        line = line.substr(line.rfind("tree") + 4);
        for (std::size_t at = line.find("\\x2F"); at != std::string::npos; at = line.find("\\x2F"))
          line.replace(at, 4, "/");
        lines.push_back("L " + line);
      }
    }
    return lines;
  }

  static constexpr const char *kRepeat =
      "R:Sub:FileSys:Directory:Dir:FileSys:Directory:N=Contents:|Sub2:FileSys:Directory:Sub:"
      "FileSys:Directory:N=Contents:";
  static constexpr const char *kName = "F:Sub:FileSys:Directory::SimpleName:SAAA:";
};

TEST_F(Recursion, WithoutALimitItDescendsUntilALevelIsEmpty) {
  // Each run writes TreeRpt.docx again over the one before, and leaves it active.
  host::ui::ScriptAnswerForMessage(kMsgDocumentAlreadyExists, 6);
  for (const char *value : {"", "0", "none", "-3"}) {
    ScopedEnv limit("MaxRecursionLevel", std::string(value));
    ASSERT_EQ(activateWindowByCaption("Tree.docx"), 1);
    auto generator = firstPass(1);
    ASSERT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
    EXPECT_EQ(outline(generator->getMarkerList()),
              (Lines{"M Sub", "L /w", "M SubSub1 @1", "L /x", "M SubSub1 @1", "L /x/y",
                     "M SubSub2 @2", "L /x/y/z", "M SubSub3 @3"}))
        << value;
    EXPECT_FALSE(generator->getMessageLog().hasEntries());
  }
}

TEST_F(Recursion, ALimitStopsTheNestedLevelsAndLevelsAreRenamedOnTheWay) {
  ScopedEnv limit("MaxRecursionLevel", std::string("2"));
  auto generator = firstPass(1);
  ASSERT_TRUE(generator->getStatus().isOk());
  EXPECT_EQ(outline(generator->getMarkerList()),
            (Lines{"M Sub", "L /w", "M SubSub1 @1", "L /x", "M SubSub1 @1", "L /x/y",
                   "M SubSub2 @2", "L /x/y/z"}));
  // Each level names the one above it as its source, and the DISPLAY inside follows.
  const Lines all = listing(generator->getMarkerList());
  const auto has = [&](const std::string &line) {
    return std::find(all.begin(), all.end(), line) != all.end();
  };
  EXPECT_TRUE(has("R:SubSub1:FileSys:Directory:^1:Sub:FileSys:Directory:N=Contents: @1"));
  EXPECT_TRUE(has("R:SubSub2:FileSys:Directory:^2:SubSub1:FileSys:Directory:N=Contents: @2"));
  EXPECT_TRUE(has("F:SubSub2:FileSys:Directory::SimpleName:SAAA: @2"));
}

TEST_F(Recursion, ACycleThroughASymbolicLinkEndsWithItsMessage) {
  std::filesystem::create_directory_symlink("..", folderPath("tree/x/back"));
  host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 6);
  auto generator = firstPass(1);
  EXPECT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
  EXPECT_FALSE(generator->hasFailed());
  const Lines shape = outline(generator->getMarkerList());
  // Below x/back the folders of tree come again: w has none, x encloses it and is left out.
  EXPECT_NE(std::find(shape.begin(), shape.end(), "L /x/back"), shape.end());
  EXPECT_EQ(std::count(shape.begin(), shape.end(), "L /x"), 1);
  EXPECT_EQ(logLines(engine().activeDocument()),
            (Lines{"Messages of the generation of " + folderPath("Tree.docx"),
                   "Kivo: " + messageText(kMsgRecursionCycle) +
                       " (Tree.docx, paragraph 1: \"name\")"}));
}

} // namespace
} // namespace kivo_test
