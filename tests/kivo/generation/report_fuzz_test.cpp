// Random templates through whole runs: whatever the markers, a run ends, a report run never
// saves over its template, and every report written passes the structural check.
#include "kivo/generation/generator_fixture.h"

#include "fuzz/fuzz_rounds.h"
#include "host/ui/message_box_script.h"
#include "host/word/docx/check/structure_check.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/elements/gen_doc_functions.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace kivo_test {
namespace {

// One building block of a random template. A null keyword makes a plain text piece; otherwise the
// text is what the marker of that keyword carries.
struct Choice {
  const char *keyword;
  const char *text;
};

// Texts, paragraph marks and markers, well-formed and not, START and END alike.
constexpr Choice kChoices[] = {
    {nullptr, "text "},
    {nullptr, "\r"},
    {"OPEN", "C:Dir:FileSys:Directory:Filename=^S${FUZZ_DATA}"},
    {"MASTER", "M:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:"},
    {"REPEAT", "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:"},
    {"ENDREP", "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:"},
    {"ENDMAST", "M:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:"},
    {"DISPLAY", "F:Files:FileSys:File::SimpleName:SAAA:"},
    {"ENDDISP", "F:Files:FileSys:File::SimpleName:SAAA:"},
    {"DISPLAY", "F:Dir:FileSys:Directory::SimpleName:SAAA:"},
    {"ENDDISP", "F:Dir:FileSys:Directory::SimpleName:SAAA:"},
    {"LIMIT", "S:Big:FileSys:File:Files:FileSys:File::=~A:FileSys:File::Text:S9"},
    {"ENDLIM", "S:Big:FileSys:File:Files:FileSys:File::=~A:FileSys:File::Text:S9"},
    {"LIMIT", "S:Otherwise_Files:FileSys:File:Files:FileSys:File:..OTHERWISE"},
    {"ENDLIM", "S:Otherwise_Files:FileSys:File:Files:FileSys:File:..OTHERWISE"},
    {"LINK", "FileSys:File:Filename=${FUZZ_DATA}/a.txt"},
    {"ENDLINK", "FileSys:File:Filename=${FUZZ_DATA}/a.txt"},
    {"DISPLAY", "F:broken"},
    {"REPEAT", "R:broken"},
};

TEST_F(GeneratorTest, RandomTemplatesEndTheirRunsAndWriteSoundReports) {
  folder_.write("data/a.txt", "alpha");
  folder_.write("data/b.txt", "9");
  // Must be set before the first run: the OPEN and LINK markers above name their files through
  // ${FUZZ_DATA}.
  setenv("FUZZ_DATA", folderPath("data").c_str(), 1);
  std::mt19937 random(kivo_fuzz::seed(3011));
  // Both ends of the range are inclusive, hence the minus one: 19 choices give indexes 0 to 18.
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kChoices) - 1);
  std::uniform_int_distribution<int> length(1, 12);
  const int rounds = kivo_fuzz::rounds(25);
  for (int round = 0; round < rounds; ++round) {
    host::ui::ResetMessageBoxes();
    // 7 is the No button's answer (IDNO).
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
    std::vector<Piece> pieces;
    // The length is drawn once, in the initializer, so a template has 1 to 12 pieces.
    for (int i = length(random); i > 0; --i) {
      const Choice &choice = kChoices[pick(random)];
      pieces.push_back({choice.keyword, choice.text});
    }
    // A failure prints every piece in order, enough to rebuild the template by hand.
    std::string described = "round " + std::to_string(round) + ":";
    for (const Piece &piece : pieces)
      described +=
          std::string(" ") + (piece.keyword ? piece.keyword : "text") + "[" + piece.text + "]";
    SCOPED_TRACE(described);
    // A name for each round keeps the existence check below from finding an earlier round's files.
    const std::string name = "Fuzz" + std::to_string(round);
    makeTemplate(name + ".docx", pieces);
    const std::string before = readFile(folder_.path() / (name + ".docx"));
    // Rounds 0, 3, 6 and so on run in mode 0, the others in mode 1.
    const int mode = round % 3 == 0 ? 0 : 1;
    KivoStatus status;
    {
      // The outcome is dropped because a malformed template may rightly end in an error. The block
      // destroys the generator before the files are read.
      KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
      (void)generator.generate(mode, "", 0, 0, 0);
    }
    // Mode 0 is left out: without a GenSuffix it writes its report under the template's own name.
    if (mode == 1) {
      EXPECT_EQ(readFile(folder_.path() / (name + ".docx")), before);
    }
    for (const char *report : {".docx", "Rpt.docx", "Prev.docx"}) {
      const std::filesystem::path path = folder_.path() / (name + report);
      // A run that stopped early may have left no report, so a missing file is no failure.
      if (std::filesystem::exists(path)) {
        const std::vector<std::string> problems = host::word::docx::checkStructure(path);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << problems.front();
      }
    }
  }
  unsetenv("FUZZ_DATA");
}

} // namespace
} // namespace kivo_test
