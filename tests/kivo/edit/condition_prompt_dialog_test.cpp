// The values of prompted conditions asked in their dialog: the grid's rows and their order, OK
// that needs every value (and first only stores a value being typed), Cancel that keeps the
// markers, and a generation whose prompt pass asks through the dialog.
#include "host/word/docx/docx_document.h"
#include "kivo/edit/condition_prompt_dialog.h"
#include "kivo/edit/hand_user.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/generator_fixture.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/elements/gen_doc_functions.h"

#include <filesystem>

namespace kivo_test {
namespace {

using namespace host::ui;
using Ids = std::vector<unsigned>;
using Lines = std::vector<std::string>;

const std::string kMarker(1, kPromptMarker);
// c1 AND c2 AND c3 as the condition editor chains them, every constant asked for.
const std::string kName = "==A:FileSys:File::SimpleName:S";
const std::string kExtension = "!=A:FileSys:File::Extension:S";
const std::string kPrefix = ">A:FileSys:File::NamePrefix:S";
std::string chain(const std::string &name, const std::string &extension,
                  const std::string &prefix) {
  return std::string(kFiles) + "AA" + kName + name + ":" + kExtension + extension + ":" + kPrefix +
         prefix;
}

class ConditionPromptDialog : public HandTest<GeneratorTest> {
protected:
  void SetUp() override {
    HandTest<GeneratorTest>::SetUp();
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "beta");
    installConditionPromptDialog();
  }
  void TearDown() override {
    installConditionPromptService(nullptr);
    HandTest<GeneratorTest>::TearDown();
  }

  static Lines rows(KivoGridCtrl &grid) {
    Lines texts;
    for (int row = 0; row < grid.GetItemCount(); ++row)
      texts.push_back(grid.cellText(row, 0).str() + " " + grid.cellText(row, 1).str() + " " +
                      grid.cellText(row, 2).str());
    return texts;
  }
  // Clicks the row's value cell and types the value.
  void typeValue(int row, const std::string &value) {
    hand([row, value](HWND dialog) {
      KivoGridCtrl &grid = gridOf(dialog, KivoConditionPromptDialog::kGridId);
      clickCell(grid, row, 2);
      typeInCell(grid, KivoPromptGrid::kValueEditId, value);
    });
  }
  static std::string encoded(const Replicator &repeat) {
    KivoStatus status;
    const KivoString text = repeat.encode(status);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    return text.str();
  }
};

TEST_F(ConditionPromptDialog, TheLastComparisonComesFirstAndOkWantsEveryValue) {
  KivoStatus status;
  Replicator repeat(status, KivoString(chain(kMarker, kMarker, kMarker)));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  KivoConditionPrompt prompt(repeat);
  ASSERT_TRUE(prompt.hasPrompts());

  const std::string unset = kGridClickToAdd;
  hand([&](HWND dialog) {
    KivoGridCtrl &grid = gridOf(dialog, KivoConditionPromptDialog::kGridId);
    EXPECT_EQ(rows(grid), (Lines{"Files\\NamePrefix > " + unset, "Files\\Extension != " + unset,
                                 "Files\\SimpleName = " + unset}));
    // The attribute and the operator take no clicks.
    clickCell(grid, 0, 0);
    clickCell(grid, 0, 1);
    EXPECT_EQ(grid.currentRow(), -1);
  });
  typeValue(0, "12");
  // OK pressed with Enter while a value is typed only stores the value.
  script("enter");
  hand([](HWND dialog) {
    EXPECT_EQ(gridOf(dialog, KivoConditionPromptDialog::kGridId).cellText(0, 2).str(), "12");
  });
  // A click on OK takes the focus from the value, which stores it, then OK runs: without a
  // value in the last row it shows why and makes that row current.
  typeValue(1, "txt");
  script("click 1\nanswer OK");
  hand([](HWND dialog) {
    EXPECT_EQ(gridOf(dialog, KivoConditionPromptDialog::kGridId).currentRow(), 2);
  });
  typeValue(2, "b.txt");
  script("enter\nenter");
  EXPECT_TRUE(prompt.run());
  EXPECT_EQ(user_->captions, (Lines{"Values for REPEAT Files"}));
  EXPECT_EQ(shownMessageIds(), (Ids{kMsgConditionPromptMissingValue}));
  // The typed values went to c3, c2, c1 as texts.
  EXPECT_EQ(encoded(repeat), chain("b\\x2Etxt", "txt", "12"));
}

TEST_F(ConditionPromptDialog, CancelKeepsTheMarkersAndAConditionWithoutPromptsAsksNothing) {
  KivoStatus status;
  const std::string asked = chain(kMarker, "txt", kMarker);
  Replicator repeat(status, KivoString(asked));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  KivoConditionPrompt prompt(repeat);
  typeValue(0, "12");
  script("click 2");
  EXPECT_FALSE(prompt.run());
  EXPECT_EQ(encoded(repeat), encoded(Replicator(status, KivoString(asked))));

  Replicator plain(status, KivoString(chain("a", "txt", "1")));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  KivoConditionPrompt none(plain);
  EXPECT_FALSE(none.hasPrompts());
  EXPECT_TRUE(none.run());
  EXPECT_EQ(user_->captions, (Lines{"Values for REPEAT Files"}));
}

TEST_F(ConditionPromptDialog, EachGenerationAsksAndCancelStopsIt) {
  const std::string open = "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data"));
  const std::string asked = std::string(kFiles) + kName + kMarker;
  const std::string master = "M" + asked.substr(1);
  makeTemplate("Ask.docx", {{nullptr, "Files:"},
                            {"OPEN", open},
                            {"MASTER", master},
                            {"REPEAT", asked},
                            {nullptr, " "},
                            {"DISPLAY", kFileName},
                            {nullptr, "name"},
                            {"ENDDISP", kFileName},
                            {"ENDREP", asked},
                            {"ENDMAST", master},
                            {nullptr, "."}});
  const auto generate = [] {
    KivoStatus status;
    auto generator = std::make_unique<KivoDocumentGenerator>(currentGenDoc(status), 0, 0, 0, 0);
    EXPECT_TRUE(generator->generate(1, KivoString(), 0, 0, 0).isOk());
    return generator;
  };
  const std::filesystem::path report = folder_.path() / "AskRpt.docx";

  typeValue(0, "b.txt");
  script("click 1");
  const auto answered = generate();
  EXPECT_FALSE(answered->isCancelled());
  EXPECT_FALSE(answered->hasFailed());
  ASSERT_TRUE(std::filesystem::exists(report));
  EXPECT_EQ(rendered(*host::word::docx::openDocx(report).document), "Files:[OPEN][REPEAT] b.txt.");

  std::filesystem::remove(report);
  ASSERT_EQ(activateWindowByCaption("Ask.docx"), 1);
  typeValue(0, "a.txt");
  // The cancel, before the report was made, is told in a box.
  script("click 2\nanswer OK");
  const auto cancelled = generate();
  EXPECT_TRUE(cancelled->isCancelled());
  EXPECT_FALSE(cancelled->hasFailed());
  EXPECT_FALSE(std::filesystem::exists(report)) << "a cancelled prompt leaves no report";
  EXPECT_EQ(user_->captions, (Lines{"Values for REPEAT Files", "Values for REPEAT Files"}));
}

} // namespace
} // namespace kivo_test
