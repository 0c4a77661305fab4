// An OPEN command's stored form comes from the template, which is outside input: the editor
// loads mutated ones without harm, and whatever it hands back after OK is a stored form that
// decodes again.
#include "kivo/edit/connector_editor.h"

#include "fuzz/fuzz_rounds.h"
#include "host/ui/user.h"
#include "kivo/edit/connector_fixture.h"
#include "kivo/generation/editor_command_mode.h"
#include "support/text_mutation.h"

#include <random>

namespace kivo_test {
namespace {

// The stored form's separators and escapes, and letters that start operands.
std::string mutated(const std::string &text, std::mt19937 &random) {
  return mutatedText(text, ":=,^\\. AS|x", 5, random);
}

TEST_F(ConnectorTest, MutatedStoredFormsLoadSafely) {
  makeTemplate("Fuzz.docx", {{"OPEN", open()}, {nullptr, "text"}});
  const std::string seeds[] = {
      open(),
      "N:Sub:FileSys:Directory:Filename=^ADir:FileSys:Directory::FullName",
      "C:Row:FileSys:FileRecord:Filename=^Sstaff.csv,UniqueKey=^SBob",
      "C:Box:Archive:Item:Document=^Ssrv\\:\\:a",
      "C:Shelf:Depot:Shelf:d_Folder=^Sa,fd_Path=^Sb,xmlFilename=^Sc,Note=^Sd",
  };
  std::mt19937 random(kivo_fuzz::seed(8120));
  setEditorCommandMode(kEditorModifiesCommand);
  for (int round = 0; round < kivo_fuzz::rounds(150); ++round) {
    const std::string text = mutated(seeds[round % std::size(seeds)], random);
    SCOPED_TRACE(text);
    // Every box takes its default button and the dialog then gets OK.
    auto nobody = std::make_shared<host::ui::ScriptedUser>(false);
    std::string error;
    ASSERT_TRUE(nobody->addScript("click 1", error)) << error;
    host::ui::SetUser(nobody);
    KivoConnectorEditor editor(KivoConnectorDialog::kNormal, nullptr);
    editor.setCommandText(text);
    if (editor.run()) {
      KivoStatus status;
      const Connector again(status, editor.getCommandText());
      EXPECT_TRUE(status.isOk()) << editor.getCommandText().str();
    }
  }
  host::ui::SetUser(user_);
}

} // namespace
} // namespace kivo_test
