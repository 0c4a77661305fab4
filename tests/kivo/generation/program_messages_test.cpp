// What a person reads when a run goes wrong, through the host program (`kivo`, a child process)
// over templates the test writes: the log names the missing data file and where it was looked
// for, and says where in the template each error is; a command that finds no source object
// says so in one box.
#include "host/app/kivo_program.h"
#include "kivo/generation/generator_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class ProgramMessages : public GeneratorTest {
protected:
  // The non-empty lines of a document as `kivo open --text` prints them.
  static Lines textLines(HostProgram &program, const std::string &path) {
    const KivoRun opened = program.run({"open", path, "--text"});
    EXPECT_EQ(opened.status, 0) << opened.err;
    Lines lines;
    std::istringstream text(opened.out);
    for (std::string line; std::getline(text, line);)
      if (!line.empty())
        lines.push_back(line);
    return lines;
  }
};

TEST_F(ProgramMessages, AnOpenOfMissingDataNamesTheFileWhereItWasLookedForAndThePlace) {
  folder_.write("data/readme.txt", "the data folder");
  const std::string gone = folderPath("gone");
  const std::string plan = "C:Plan:FileSys:File:Filename=^S" + escaped("plan.txt");
  const std::string notes = "C:Notes:FileSys:Directory:Filename=^S" + escaped(gone);
  const std::string data = "C:Data:FileSys:File:Filename=^S" + escaped("data");
  makeTemplate("Plan.docx", {{nullptr, "Plan report\r"},
                             {nullptr, "The plan says: "},
                             {"OPEN", plan},
                             {nullptr, " and then more words than a log line shows of it.\r"},
                             {nullptr, "Notes: "},
                             {"OPEN", notes},
                             {nullptr, "\r"},
                             {"OPEN", data},
                             {nullptr, "Data\rEnd.\r"}});
  HostProgram program;
  const KivoRun run = program.run({"generate", folderPath("Plan.docx")});
  EXPECT_EQ(run.status, 1);
  // Each OPEN is logged once, by the pass that evaluates it: the second pass, which finds it bound
  // to nothing in the report, adds no line about the same failure.
  const std::string planWhy = "The file plan.txt was not found at " + folderPath("plan.txt") +
                              "; a relative name starts at the template's folder.";
  const std::string notesWhy = "The folder " + gone + " was not found.";
  const std::string dataWhy = folderPath("data") + " is a folder, not a file.";
  const std::string planPlace = " (Plan.docx, paragraph 2: \"and then more words than a...\")";
  const std::string notesPlace = " (Plan.docx, paragraph 3: \"Notes:\")";
  const std::string dataPlace = " (Plan.docx, paragraph 4: \"Data\")";
  const std::string failed = "Kivo: The OPEN command cannot be evaluated: ";
  const Lines expected = {"Messages of the generation of " + folderPath("Plan.docx"),
                          failed + planWhy + planPlace, failed + notesWhy + notesPlace,
                          failed + dataWhy + dataPlace};
  EXPECT_EQ(textLines(program, folderPath("PlanRptLog.docx")), expected);
  // The run's one line quotes the first of them.
  EXPECT_NE(run.err.find(expected[1]), std::string::npos) << run.err;
}

TEST_F(ProgramMessages, VisitSourceWhereNothingIsLinkedShowsOneBox) {
  makeTemplate("Plain.docx", {{nullptr, "Only text, no region of a report.\r"},
                              {"OPEN", "C:Dir:FileSys:Directory:Filename=^S" + escaped(".")}});
  HostProgram program;
  const KivoRun run = program.run({"run", "VisitSource", folderPath("Plain.docx")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "kivo: message: No source object is linked to this place. (Not available) [OK]\n");
}

} // namespace
} // namespace kivo_test
