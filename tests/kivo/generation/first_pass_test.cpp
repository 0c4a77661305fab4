/*
 * Runs the first pass on small templates over real folders and compares the marker list it leaves
 * with one written out by hand. The fixture lays down two files, filesTemplate() builds a template
 * around a given REPEAT, and firstPass() answers the generator, whose markers listing() turns into
 * lines with "/" before an end marker. The cases are two objects, no objects and three nested
 * levels. The template has to be made before firstPass() is called.
 */
#include "kivo/generation/generator_fixture.h"

#include "host/ui/message_box_script.h"
#include "kivo/foundation/messages.h"
#include "support/scoped_env.h"

#include <filesystem>
#include <fstream>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

class FirstPass : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "beta");
    data_ = escaped(folderPath("data"));
  }

  std::string open() const { return "C:Dir:FileSys:Directory:Filename=^S" + data_; }

  // "Files: " [OPEN] [MASTER][REPEAT] "- " [DISPLAY]"name"[ENDDISP] [ENDREP][ENDMAST] "end"
  std::vector<Piece> filesTemplate(const std::string &repeat) const {
    // The MASTER text is the REPEAT text with its first letter exchanged: "R:Files:..." loses the
    // R and becomes "M:Files:...". The repeat must not be empty, as substr(1) throws on an empty
    // string.
    const std::string master = "M" + repeat.substr(1);
    return {{nullptr, "Files: "}, {"OPEN", open()},       {"MASTER", master},
            {"REPEAT", repeat},   {nullptr, "- "},        {"DISPLAY", kFileName},
            {nullptr, "name"},    {"ENDDISP", kFileName}, {"ENDREP", repeat},
            {"ENDMAST", master},  {nullptr, " end."}};
  }

  // Escaped path of the folder the OPEN names. open() reads it at each call, so a test may change
  // it before it builds its template.
  std::string data_;
};

TEST_F(FirstPass, TwoObjectsGiveTwoLinkRegionsBeforeTheRepeat) {
  makeTemplate("Files.docx", filesTemplate(kFiles));
  auto generator = firstPass(1);
  EXPECT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
  EXPECT_FALSE(generator->hasFailed());
  const std::string a = "FileSys:File:Filename=~\\x2Fdata\\x2Fa\\x2Etxt";
  const std::string b = "FileSys:File:Filename=~\\x2Fdata\\x2Fb\\x2Etxt";
  const std::string master = "M" + std::string(kFiles).substr(1);
  // The template alone has seven markers. Each file adds four, its link, the DISPLAY pair and the
  // link's end, which makes 15 lines. The copies stand inside the MASTER and ahead of the REPEAT,
  // which keeps its own DISPLAY pair.
  EXPECT_EQ(listing(generator->getMarkerList()),
            (Lines{open(), master, a, kFileName, std::string("/") + kFileName, "/" + a, b,
                   kFileName, std::string("/") + kFileName, "/" + b, kFiles, kFileName,
                   std::string("/") + kFileName, std::string("/") + kFiles, "/" + master}));
  EXPECT_FALSE(generator->getMessageLog().hasEntries());
}

TEST_F(FirstPass, ARepeatOverNoObjectsInsertsNothing) {
  // The folder is created empty, so the OPEN succeeds and the REPEAT just finds no files.
  std::filesystem::create_directories(folderPath("empty"));
  data_ = escaped(folderPath("empty"));
  makeTemplate("Empty.docx", filesTemplate(kFiles));
  auto generator = firstPass(1);
  EXPECT_TRUE(generator->getStatus().isOk());
  const std::string master = "M" + std::string(kFiles).substr(1);
  EXPECT_EQ(listing(generator->getMarkerList()),
            (Lines{open(), master, kFiles, kFileName, std::string("/") + kFileName,
                   std::string("/") + kFiles, "/" + master}));
  EXPECT_FALSE(generator->getMessageLog().hasEntries());
}

TEST_F(FirstPass, NestedRepeatsOverFoldersAndRecords) {
  folder_.write("data/sub/team.csv",
                "#FIELD_DELIMITER ,\n#KEY_FIELDS 1\nAnn,Design,7\nBob,Build,9\n");
  std::filesystem::remove(folderPath("data/a.txt"));
  std::filesystem::remove(folderPath("data/b.txt"));
  const std::string folders = "R:Dirs:FileSys:Directory:Dir:FileSys:Directory:N=Contents:";
  const std::string files = "R:Files:FileSys:File:Dirs:FileSys:Directory:N=Contents:";
  const std::string rows = "R:Rows:FileSys:FileRecord:Files:FileSys:File:N=Records:";
  const auto masterOf = [](const std::string &repeat) { return "M" + repeat.substr(1); };
  makeTemplate("Nested.docx", {{"OPEN", open()},
                               {"MASTER", masterOf(folders)},
                               {"REPEAT", folders},
                               {"MASTER", masterOf(files)},
                               {"REPEAT", files},
                               {"MASTER", masterOf(rows)},
                               {"REPEAT", rows},
                               {nullptr, "row"},
                               {"ENDREP", rows},
                               {"ENDMAST", masterOf(rows)},
                               {"ENDREP", files},
                               {"ENDMAST", masterOf(files)},
                               {"ENDREP", folders},
                               {"ENDMAST", masterOf(folders)}});
  auto generator = firstPass(1);
  ASSERT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
  Lines links;
  // Object links start with the type name, OPEN, MASTER and REPEAT texts with a letter and a
  // colon, so a prefix test at position 0 picks out the links.
  for (const std::string &line : listing(generator->getMarkerList()))
    if (line.rfind("FileSys", 0) == 0 || line.rfind("/FileSys", 0) == 0)
      links.push_back(line);
  const std::string sub = "FileSys:Directory:Filename=~\\x2Fdata\\x2Fsub";
  const std::string team = "FileSys:File:Filename=~\\x2Fdata\\x2Fsub\\x2Fteam\\x2Ecsv";
  // The checks below index links[1] and links[size - 2], so a shorter list has to stop the test.
  ASSERT_GE(links.size(), 4U);
  EXPECT_EQ(links[0], sub);
  EXPECT_EQ(links[1], team);
  // Regions nest, so the ends come in the reverse order of the starts. The folder and the file
  // give two lines each and the two records four, 2 + 2 + 4 = 8.
  EXPECT_EQ(links.back(), "/" + sub);
  EXPECT_EQ(links[links.size() - 2], "/" + team);
  // One region per record, inside the file's region.
  EXPECT_EQ(links.size(), 8U) << testing::PrintToString(links);
}

} // namespace
} // namespace kivo_test
