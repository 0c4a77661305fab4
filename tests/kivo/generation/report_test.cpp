// Reports end to end: templates typed through the engine and saved as .docx, the file-system
// domain over real folders and delimited files, the generator run through its entry, and the
// report read back from disk, where it must pass the structural check.
#include "kivo/generation/generator_fixture.h"

#include "host/com/bstr.h"
#include "host/ui/message_box_script.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"
#include "host/word/interfaces/error_bookmarks.h"
#include "host/word/model/records.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "support/scoped_env.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

constexpr const char *kFolderName = "F:Dir:FileSys:Directory::SimpleName:SAAA:";

class Report : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "9");
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
  }

  std::string open(const std::string &folder = "data") const {
    return "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath(folder));
  }
  // The image of a file below the test folder, as LINK comments carry it, shortened as
  // rendered() shortens it.
  static std::string image(const std::string &relative) {
    return "FileSys:File:Filename=~" + escaped("/" + relative);
  }
  std::string shortened(std::string text) const {
    const std::string folder = escaped(folderPath());
    for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder))
      text.replace(at, folder.size(), "~");
    return text;
  }

  // The template's pieces between an OPEN and the text after a REPEAT over the folder's files.
  std::vector<Piece> filesTemplate(const std::vector<Piece> &region,
                                   const std::string &repeat = kFiles) const {
    const std::string master = "M" + repeat.substr(1);
    std::vector<Piece> pieces = {
        {nullptr, "Files: "}, {"OPEN", open()}, {"MASTER", master}, {"REPEAT", repeat}};
    pieces.insert(pieces.end(), region.begin(), region.end());
    pieces.insert(pieces.end(), {{"ENDREP", repeat}, {"ENDMAST", master}, {nullptr, " end."}});
    return pieces;
  }

  // Generates the active document in the mode through the generator's entry.
  std::unique_ptr<KivoDocumentGenerator> generate(int mode, int regenerationMode = 0,
                                                  int markChanges = 0, int changeLog = 0,
                                                  bool keepsMarkers = true) {
    KivoStatus status;
    auto generator =
        std::make_unique<KivoDocumentGenerator>(currentGenDoc(status), changeLog, 0, 0, 0);
    generator->setKeepsMarkersAfterRun(keepsMarkers);
    EXPECT_TRUE(generator->generate(mode, "", 0, regenerationMode, markChanges).isOk());
    return generator;
  }

  // The report as its file holds it, after the structural check.
  std::string report(const std::string &fileName, bool texts = false) const {
    const std::filesystem::path path = folder_.path() / fileName;
    if (!std::filesystem::exists(path)) {
      ADD_FAILURE() << fileName << " was not written";
      return "";
    }
    const std::vector<std::string> problems = host::word::docx::checkStructure(path);
    EXPECT_TRUE(problems.empty()) << fileName << ": " << problems.front();
    const auto opened = host::word::docx::openDocx(path);
    return rendered(*opened.document, texts);
  }
};

TEST_F(Report, AnOpenAndADisplay) {
  makeTemplate("Folder.docx", {{nullptr, "Folder: "},
                               {"OPEN", open()},
                               {"DISPLAY", kFolderName},
                               {nullptr, "x"},
                               {"ENDDISP", kFolderName},
                               {nullptr, "."}});
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  // The OPEN command stands as it is, so the report keeps it.
  EXPECT_EQ(report("FolderRpt.docx"), "Folder: [OPEN]data.");
}

TEST_F(Report, AFolderNamedWithMoreParentStepsThanItsPathHasResolvesFromTheRoot) {
  // As on POSIX, ".." at the root stays there: the steps climb to the root and the rest of the
  // name leads down again to the folder.
  std::string climbing;
  for (int step = 0; step < 40; ++step)
    climbing += "../";
  const std::string relative = climbing + folderPath("data").substr(1);
  makeTemplate("Climb.docx", {{nullptr, "Folder: "},
                              {"OPEN", "C:Dir:FileSys:Directory:Filename=^S" + escaped(relative)},
                              {"DISPLAY", kFolderName},
                              {nullptr, "x"},
                              {"ENDDISP", kFolderName},
                              {nullptr, "."}});
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_EQ(report("ClimbRpt.docx"), "Folder: [OPEN]data.");
}

TEST_F(Report, ARepeatOverTwoFilesWritesTheirRegionsInOrder) {
  makeTemplate("Files.docx", filesTemplate({{nullptr, "- "},
                                            {"DISPLAY", kFileName},
                                            {nullptr, "name"},
                                            {"ENDDISP", kFileName},
                                            {nullptr, ";"}}));
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_FALSE(generator->getMessageLog().hasEntries());
  // Each region begins with the REPEAT's comment, which names the region's object.
  EXPECT_EQ(report("FilesRpt.docx"), "Files: [OPEN][REPEAT]- a.txt;[REPEAT]- b.txt; end.");
  EXPECT_EQ(report("FilesRpt.docx", true),
            "Files: [OPEN:" + shortened(open()) + "][REPEAT:" + image("data/a.txt") +
                "]- a.txt;[REPEAT:" + image("data/b.txt") + "]- b.txt; end.");
}

// A region whose REPEAT comment comes with a field is named once the report is written, the
// others as their copies are made: each names its own object, and the regions named first take
// no comment of the others.
TEST_F(Report, RegionsNamedAsMadeAndOnesNamedAfterwardsEachNameTheirOwnObject) {
  folder_.write("more/c.txt", "gamma");
  folder_.write("more/d.txt", "delta");
  std::vector<Piece> pieces = {{nullptr, "More: "}, {"OPEN", open("more")}};
  const std::vector<Piece> names = {{"MASTER", "M" + std::string(kFiles).substr(1)},
                                    {"REPEAT", kFiles},
                                    {nullptr, "#"},
                                    {"DISPLAY", kFileName},
                                    {nullptr, "name"},
                                    {"ENDDISP", kFileName},
                                    {nullptr, ";"},
                                    {"ENDREP", kFiles},
                                    {"ENDMAST", "M" + std::string(kFiles).substr(1)}};
  pieces.insert(pieces.end(), names.begin(), names.end());
  pieces.insert(pieces.end(), {{nullptr, " Files: "}, {"OPEN", open()}});
  pieces.insert(pieces.end(), names.begin(), names.end());
  makeTemplate("Mixed.docx", pieces);
  // The second REPEAT's "#" becomes a field.
  auto &model = engine().activeDocument().model();
  const std::u16string text = model.rawText({0, model.length()});
  const auto hash = static_cast<host::word::Position>(text.rfind(u'#'));
  model.deleteRange({hash, hash + 1});
  model.insertField(hash, u"SEQ n", u"1");
  saveActiveAs("Mixed.docx");
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  const std::string texts = report("MixedRpt.docx", true);
  Lines named;
  for (std::size_t at = texts.find("[REPEAT:"); at != std::string::npos;
       at = texts.find("[REPEAT:", at + 1))
    named.push_back(texts.substr(at + 8, texts.find(']', at) - at - 8));
  EXPECT_EQ(named, (Lines{image("more/c.txt"), image("more/d.txt"), image("data/a.txt"),
                          image("data/b.txt")}))
      << texts;
}

TEST_F(Report, ARepeatOverNothingGivesWayToItsOtherwise) {
  std::filesystem::create_directories(folderPath("empty"));
  const std::string otherwise = "S:Otherwise_Files:FileSys:File:Files:FileSys:File:..OTHERWISE";
  const std::string omit = "S:Omit_Files:FileSys:File:Files:FileSys:File:..OMIT";
  for (const char *folder : {"empty", "data"}) {
    makeTemplate(std::string(folder) + ".docx", {{nullptr, "Files: "},
                                                 {"OPEN", open(folder)},
                                                 {"LIMIT", omit},
                                                 {nullptr, "some:"},
                                                 {"ENDLIM", omit},
                                                 {"MASTER", kFilesMaster},
                                                 {"REPEAT", kFiles},
                                                 {nullptr, " "},
                                                 {"DISPLAY", kFileName},
                                                 {nullptr, "name"},
                                                 {"ENDDISP", kFileName},
                                                 {"ENDREP", kFiles},
                                                 {"ENDMAST", kFilesMaster},
                                                 {"LIMIT", otherwise},
                                                 {nullptr, "none"},
                                                 {"ENDLIM", otherwise},
                                                 {nullptr, "."}});
    auto generator = generate(1);
    EXPECT_FALSE(generator->hasFailed()) << folder;
  }
  EXPECT_EQ(report("emptyRpt.docx"), "Files: [OPEN]none.");
  EXPECT_EQ(report("dataRpt.docx"), "Files: [OPEN]some:[REPEAT] a.txt[REPEAT] b.txt.");
}

TEST_F(Report, ALimitKeepsOrOmitsItsRegionPerObject) {
  // b.txt holds a 9, a.txt does not; the kept region shows the LIMIT's own object.
  const std::string big = "S:Big:FileSys:File:Files:FileSys:File::=~A:FileSys:File::Text:S9";
  const std::string bigText = "F:Big:FileSys:File::Text:SAAA:";
  makeTemplate("Limits.docx", filesTemplate({{"DISPLAY", kFileName},
                                             {nullptr, "name"},
                                             {"ENDDISP", kFileName},
                                             {"LIMIT", big},
                                             {nullptr, " holds "},
                                             {"DISPLAY", bigText},
                                             {nullptr, "text"},
                                             {"ENDDISP", bigText},
                                             {"ENDLIM", big},
                                             {nullptr, ";"}}));
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_EQ(report("LimitsRpt.docx"), "Files: [OPEN][REPEAT]a.txt;[REPEAT]b.txt holds 9; end.");
}

TEST_F(Report, NestedRepeatsOverFoldersAndTheRecordsOfADelimitedFile) {
  folder_.write("staff/team/people.csv",
                "#FIELD_DELIMITER ,\n#KEY_FIELDS 1\nAnn,Design\nBob,Build\n");
  folder_.write("staff/plain/readme.csv", "#FIELD_DELIMITER ,\n#KEY_FIELDS 1\nZed,Ops\n");
  const std::string folders = "R:Dirs:FileSys:Directory:Dir:FileSys:Directory:N=Contents:";
  const std::string files = "R:Files:FileSys:File:Dirs:FileSys:Directory:N=Contents:";
  const std::string rows = "R:Rows:FileSys:FileRecord:Files:FileSys:File:N=Records:";
  const std::string folderName = "F:Dirs:FileSys:Directory::SimpleName:SAAA:";
  const std::string person = "F:Rows:FileSys:FileRecord::Field01:SAAA:";
  const std::string job = "F:Rows:FileSys:FileRecord::Field02:SAAA:";
  const auto masterOf = [](const std::string &repeat) { return "M" + repeat.substr(1); };
  makeTemplate("Staff.docx", {{"OPEN", open("staff")},
                              {"MASTER", masterOf(folders)},
                              {"REPEAT", folders},
                              {"DISPLAY", folderName},
                              {nullptr, "f"},
                              {"ENDDISP", folderName},
                              {nullptr, ":"},
                              {"MASTER", masterOf(files)},
                              {"REPEAT", files},
                              {"MASTER", masterOf(rows)},
                              {"REPEAT", rows},
                              {nullptr, " "},
                              {"DISPLAY", person},
                              {nullptr, "p"},
                              {"ENDDISP", person},
                              {nullptr, "/"},
                              {"DISPLAY", job},
                              {nullptr, "j"},
                              {"ENDDISP", job},
                              {"ENDREP", rows},
                              {"ENDMAST", masterOf(rows)},
                              {"ENDREP", files},
                              {"ENDMAST", masterOf(files)},
                              {nullptr, ";"},
                              {"ENDREP", folders},
                              {"ENDMAST", masterOf(folders)}});
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_FALSE(generator->getMessageLog().hasEntries());
  EXPECT_EQ(report("StaffRpt.docx"), "[OPEN][REPEAT]plain:[REPEAT][REPEAT] Zed/Ops;"
                                     "[REPEAT]team:[REPEAT][REPEAT] Ann/Design[REPEAT] Bob/Build;");
}

// Whether each copy of the text of the report file is bold, in order: "a.txt" twice becomes
// "01" when only the second is.
std::string boldCopies(const std::filesystem::path &path, std::u16string_view text) {
  const auto opened = host::word::docx::openDocx(path);
  const host::word::Document &model = *opened.document;
  const std::u16string all = model.rawText({0, model.length()});
  std::string copies;
  for (std::size_t at = all.find(text); at != std::u16string::npos; at = all.find(text, at + 1))
    copies += model.charFormatAt(static_cast<host::word::Position>(at)).bold ? '1' : '0';
  return copies;
}

void makeBold(host::word::Document &model, std::u16string_view text, std::size_t occurrence) {
  const std::u16string all = model.rawText({0, model.length()});
  std::size_t at = all.find(text);
  for (; occurrence > 0; --occurrence)
    at = all.find(text, at + 1);
  ASSERT_NE(at, std::u16string::npos);
  host::word::CharFormatChange bold;
  bold.bold = true;
  model.setCharFormat(
      {static_cast<host::word::Position>(at), static_cast<host::word::Position>(at + text.size())},
      bold);
}

TEST_F(Report, ATemplateEditedBetweenTwoRunsIsWrittenAsItNowStands) {
  makeTemplate("Files.docx", filesTemplate({{nullptr, "- "},
                                            {"DISPLAY", kFileName},
                                            {nullptr, "name"},
                                            {"ENDDISP", kFileName},
                                            {nullptr, ";"}}));
  (void)generate(1);
  EXPECT_EQ(report("FilesRpt.docx"), "Files: [OPEN][REPEAT]- a.txt;[REPEAT]- b.txt; end.");
  EXPECT_EQ(boldCopies(folder_.path() / "FilesRpt.docx", u"a.txt"), "0");

  // In the same session the template's text before the value changes, and so does the format of
  // its placeholder, which the value takes: neither may come from the run before.
  ASSERT_EQ(activateWindowByCaption("Files.docx"), 1);
  host::word::Document &model = documentNamed("Files.docx")->model();
  const auto dash =
      static_cast<host::word::Position>(model.rawText({0, model.length()}).find(u"- "));
  model.insertText(dash + 1, u"*");
  model.deleteRange({dash, dash + 1});
  makeBold(model, u"name", 0);
  host::ui::ScriptAnswerForMessage(kMsgDocumentAlreadyExists, 6);
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_EQ(report("FilesRpt.docx"), "Files: [OPEN][REPEAT]* a.txt;[REPEAT]* b.txt; end.");
  EXPECT_EQ(boldCopies(folder_.path() / "FilesRpt.docx", u"a.txt"), "1");
  EXPECT_EQ(boldCopies(folder_.path() / "FilesRpt.docx", u"; end"), "0");
}

TEST_F(Report, TwoRepeatsOverTheSameFilesKeepTheirOwnFormats) {
  const std::string others = "R:Others:FileSys:File:Dir:FileSys:Directory:N=Contents:";
  const std::string otherName = "F:Others:FileSys:File::SimpleName:SAAA:";
  std::vector<Piece> pieces = filesTemplate({{nullptr, "- "},
                                             {"DISPLAY", kFileName},
                                             {nullptr, "name"},
                                             {"ENDDISP", kFileName},
                                             {nullptr, ";"}});
  pieces.insert(pieces.end(), {{"MASTER", "M" + others.substr(1)},
                               {"REPEAT", others},
                               {nullptr, "+ "},
                               {"DISPLAY", otherName},
                               {nullptr, "name"},
                               {"ENDDISP", otherName},
                               {nullptr, "."},
                               {"ENDREP", others},
                               {"ENDMAST", "M" + others.substr(1)}});
  makeTemplate("Twice.docx", pieces);
  makeBold(documentNamed("Twice.docx")->model(), u"name", 1);
  saveActiveAs("Twice.docx");
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_EQ(report("TwiceRpt.docx"), "Files: [OPEN][REPEAT]- a.txt;[REPEAT]- b.txt; end."
                                     "[REPEAT]+ a.txt.[REPEAT]+ b.txt.");
  EXPECT_EQ(boldCopies(folder_.path() / "TwiceRpt.docx", u"a.txt"), "01");
  EXPECT_EQ(boldCopies(folder_.path() / "TwiceRpt.docx", u"b.txt"), "01");
}

TEST_F(Report, EachRegionEndsItsParagraphWhenAskedTo) {
  // A region that ends inside a paragraph gets a mark of its own; one that ends with a mark gets
  // a hidden one. Without the setting nothing is added.
  const struct {
    const char *setting;
    const char *after;
    const char *report;
  } cases[] = {
      {"true", "", "Files: [OPEN][REPEAT]a.txt|[REPEAT]b.txt| end."},
      {"true", "\r", "Files: [OPEN][REPEAT]a.txt|{|}[REPEAT]b.txt|{|} end."},
      {"no", "", "Files: [OPEN][REPEAT]a.txt[REPEAT]b.txt end."},
  };
  int number = 0;
  for (const auto &c : cases) {
    ScopedEnv paragraphs("ParaMarkerAfterRepeat", c.setting);
    const std::string name = "Lines" + std::to_string(++number);
    makeTemplate(name + ".docx", filesTemplate({{"DISPLAY", kFileName},
                                                {nullptr, "name"},
                                                {"ENDDISP", kFileName},
                                                {nullptr, c.after}}));
    auto generator = generate(1);
    EXPECT_FALSE(generator->hasFailed()) << c.report;
    EXPECT_EQ(report(name + "Rpt.docx"), c.report);
  }
}

// Generating in place twice: the second run meets the regions of the first.
class InPlace : public Report {
protected:
  void SetUp() override {
    Report::SetUp();
    makeTemplate("Plan.docx", plan());
  }

  std::vector<Piece> plan() const {
    return filesTemplate({{nullptr, "- "},
                          {"DISPLAY", kFileText},
                          {nullptr, "x"},
                          {"ENDDISP", kFileText},
                          {nullptr, ";"}});
  }

  // The revisions of a report file: "+text" for insertions, "-text" for deletions.
  Lines revisions(const std::string &fileName) const {
    const auto opened = host::word::docx::openDocx(folder_.path() / fileName);
    Lines lines;
    for (const host::word::Revision *revision : opened.document->revisions()) {
      const auto range = opened.document->revisionRange(*revision);
      lines.push_back((revision->kind == host::word::RevisionKind::Insert ? "+" : "-") +
                      host::com::utf8FromUtf16(opened.document->rawText(range)));
    }
    return lines;
  }
};

TEST_F(InPlace, ASecondRunKeepsAddsAndHidesRegions) {
  auto first = generate(0);
  EXPECT_FALSE(first->hasFailed());
  // The report keeps its commands and the REPEAT region, hidden, so it can be generated again.
  const std::string once = report("Plan.docx");
  EXPECT_EQ(once, "Files: [OPEN][MASTER][LINK]- [DISPLAY]alpha[ENDDISP];[ENDLINK][LINK]- "
                  "[DISPLAY]9[ENDDISP];[ENDLINK][REPEAT]{- }[DISPLAY]{x}[ENDDISP]{;}[ENDREP]"
                  "[ENDMAST] end.");
  EXPECT_EQ(report("PlanPrev.docx"), "Files: [OPEN][MASTER][REPEAT]- [DISPLAY]x[ENDDISP];"
                                     "[ENDREP][ENDMAST] end.");

  // a.txt goes, c.txt comes: b.txt's region stays as it was, c.txt's follows it, a.txt's is
  // kept hidden.
  std::filesystem::remove(folderPath("data/a.txt"));
  folder_.write("data/c.txt", "gamma");
  auto second = generate(0, 0, 0, 1);
  EXPECT_FALSE(second->hasFailed());
  EXPECT_EQ(report("PlanPrev.docx"), once) << "the previous copy is the first report";
  EXPECT_EQ(report("Plan.docx"),
            "Files: [OPEN][MASTER][LINK]{- }[DISPLAY]{alpha}[ENDDISP]{;}[ENDLINK][LINK]- [DISPLAY]9"
            "[ENDDISP];[ENDLINK][LINK]- [DISPLAY]gamma[ENDDISP];[ENDLINK][REPEAT]{- }[DISPLAY]{x}"
            "[ENDDISP]{;}[ENDREP][ENDMAST] end.");
  const std::string texts = report("Plan.docx", true);
  EXPECT_NE(texts.find("[LINK:" + image("data/c.txt") + "]- [DISPLAY:" + std::string(kFileText) +
                       "]gamma[ENDDISP:" + kFileText + "];[ENDLINK:" + image("data/c.txt") + "]"),
            std::string::npos)
      << texts;
  // The change log has one line per region added or dropped, in the report's order.
  Lines changes;
  for (const auto &document : engine().documents())
    for (const std::string &line : logLines(*document))
      if (line.rfind("Added", 0) == 0 || line.rfind("Deleted", 0) == 0)
        changes.push_back(shortened(line));
  EXPECT_EQ(changes, (Lines{"Deleted- ( " + image("data/a.txt") + " )",
                            "Added+ ( " + image("data/c.txt") + " )"}));
}

TEST_F(InPlace, ChangedValuesAndNewRegionsAreTrackedWhenMarked) {
  // b.txt's value changes, c.txt is new, a.txt's value stays.
  (void)generate(0);
  folder_.write("data/b.txt", "10");
  folder_.write("data/c.txt", "gamma");
  auto second = generate(0, 0, 1);
  EXPECT_FALSE(second->hasFailed());
  EXPECT_EQ(report("Plan.docx"),
            "Files: [OPEN][MASTER][LINK]- [DISPLAY]alpha[ENDDISP];[ENDLINK][LINK]- [DISPLAY]10"
            "[ENDDISP];[ENDLINK][LINK]- [DISPLAY]gamma[ENDDISP];[ENDLINK][REPEAT]{- }[DISPLAY]{x}"
            "[ENDDISP]{;}[ENDREP][ENDMAST] end.");
  // The changed value and the new region's text (its markers inside it) are insertions; the
  // unchanged value is not.
  EXPECT_EQ(revisions("Plan.docx"), (Lines{"+10", "+- \x5gamma\x5;\x5"}));
}

// The Generate... dialog's runs are in place, the second one regenerating with its changes
// marked and logged: a run that releases its markers writes the same document, revisions and
// change log as one that keeps them.
TEST_F(InPlace, ARunThatReleasesItsMarkersRegeneratesTheSameDocument) {
  std::vector<Lines> seen;
  for (const bool keeps : {true, false}) {
    SCOPED_TRACE(keeps ? "kept" : "released");
    while (getWindowCount() > 0)
      closeActiveDocument(0);
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "9");
    std::filesystem::remove(folderPath("data/c.txt"));
    const std::string name = "Again.docx";
    makeTemplate(name, plan());
    EXPECT_FALSE(generate(0, 0, 0, 0, keeps)->hasFailed());
    std::filesystem::remove(folderPath("data/a.txt"));
    folder_.write("data/b.txt", "10");
    folder_.write("data/c.txt", "gamma");
    EXPECT_FALSE(generate(0, 1, 1, 1, keeps)->hasFailed());
    Lines written = {report(name, true)};
    for (const std::string &revision : revisions(name))
      written.push_back(revision);
    for (const auto &document : engine().documents())
      for (const std::string &line : logLines(*document))
        written.push_back(shortened(line));
    seen.push_back(written);
  }
  EXPECT_NE(seen[0][0].find("[DISPLAY:" + std::string(kFileText) + "]gamma"), std::string::npos)
      << seen[0][0];
  EXPECT_EQ(seen[1], seen[0]);
}

// A document generated in place holds its regions where its template had none: a separate
// report of it is refused, the log says why and where, and no file changes.
TEST_F(InPlace, ASeparateReportOfADocumentGeneratedInPlaceIsRefusedWithTheReason) {
  const struct {
    const char *name;
    int inPlaceRuns;
    // Between the runs in place a.txt goes and c.txt comes: a.txt's region is kept hidden.
    bool changeBetween;
  } cases[] = {{"Once", 1, false}, {"Twice", 2, false}, {"WithAGoneRegion", 2, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    folder_.write("data/a.txt", "alpha");
    std::filesystem::remove(folderPath("data/c.txt"));
    makeTemplate(std::string(c.name) + ".docx", plan());
    for (int run = 0; run < c.inPlaceRuns; ++run) {
      if (run == 1 && c.changeBetween) {
        std::filesystem::remove(folderPath("data/a.txt"));
        folder_.write("data/c.txt", "gamma");
      }
      EXPECT_FALSE(generate(0)->hasFailed());
    }
    const std::string document = std::string(c.name) + ".docx";
    const std::string before = readFile(folder_.path() / document);
    host::ui::ResetMessageBoxes();
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 6);
    auto separate = generate(1);
    EXPECT_TRUE(separate->hasFailed());
    // The log's question is the only box: the reason is in the log.
    const auto shown = host::ui::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].messageId, std::optional<host::ui::UINT>(kMsgLogQuestion));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / (std::string(c.name) + "Rpt.docx")));
    EXPECT_EQ(readFile(folder_.path() / document), before);
    const Lines lines = logLines(engine().activeDocument());
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], "Messages of the generation of " + folderPath(document));
    EXPECT_EQ(lines[1].rfind("Kivo: " + loadString(kMsgReportRegionInTemplate).str() + " (" +
                                 document + ", paragraph 1: \"",
                             0),
              0U)
        << lines[1];
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
  }
}

// Templates LibreOffice wrote from the .fodt sources beside them.
class LibreOfficeReport : public Report {
protected:
  // Each paragraph of a report file as "<list level> <text>".
  Lines outline(const std::string &fileName) const {
    const auto opened = host::word::docx::openDocx(folder_.path() / fileName);
    const host::word::Document &model = *opened.document;
    Lines lines;
    for (std::size_t i = 1; i <= model.paragraphCount(); ++i) {
      const host::word::TextRange paragraph = model.paragraphByIndex(i);
      std::string text = host::com::utf8FromUtf16(model.viewText(paragraph, {}));
      if (!text.empty() && text.back() == '\r')
        text.pop_back();
      std::erase(text, '\x5');
      lines.push_back(std::to_string(model.paragraphFormatAt(paragraph.start).listLevel) + " " +
                      text);
    }
    return lines;
  }
};

TEST_F(LibreOfficeReport, FilesOfAFolder) {
  ScopedEnv root("KIVO_TEST_ROOT", folderPath());
  openFixture("generation_files_libreoffice.docx");
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_EQ(report("generation_files_libreofficeRpt.docx"),
            "Project [OPEN]files:|[REPEAT]File a.txt.[REPEAT]File b.txt.|The end.");
}

TEST_F(LibreOfficeReport, ARecursiveOutlineIsIndentedLevelByLevel) {
  for (const char *folder : {"tree/x/y/z", "tree/w"})
    std::filesystem::create_directories(folderPath(folder));
  ScopedEnv root("KIVO_TEST_ROOT", folderPath());
  // Level n of the recursion is n list levels deeper than the first, and only when asked to be.
  const struct {
    const char *indent;
    Lines outline;
  } cases[] = {
      {"TRUE",
       {"0 Outline of the tree:", "1 Folder w", "1 Folder x", "2 Folder y", "3 Folder z",
        "1 The end."}},
      {"no",
       {"0 Outline of the tree:", "1 Folder w", "1 Folder x", "1 Folder y", "1 Folder z",
        "1 The end."}},
  };
  for (const auto &c : cases) {
    ScopedEnv indent("RecursionIndent", c.indent);
    openFixture(std::string("generation_outline_libreoffice.docx"));
    auto generator = generate(1);
    EXPECT_FALSE(generator->hasFailed());
    EXPECT_EQ(outline("generation_outline_libreofficeRpt.docx"), c.outline) << c.indent;
    std::filesystem::remove(folderPath("generation_outline_libreoffice.docx"));
  }
}

// In ordinary paragraphs, without numbering, each level of the recursion is indented one step
// (half an inch) more than the level above it.
TEST_F(Report, ARecursiveReportOfPlainParagraphsIsIndentedLevelByLevel) {
  for (const char *folder : {"tree/x/y/z", "tree/w"})
    std::filesystem::create_directories(folderPath(folder));
  ScopedEnv root("KIVO_TEST_ROOT", folderPath());
  ScopedEnv indent("RecursionIndent", "TRUE");
  const std::string repeat =
      "R:Sub:FileSys:Directory:Dir:FileSys:Directory:N=Contents:|Sub2:FileSys:Directory:Sub:"
      "FileSys:Directory:N=Contents:";
  const std::string master = "M" + repeat.substr(1);
  const std::string name = "F:Sub:FileSys:Directory::SimpleName:SAAA:";
  makeTemplate("Tree.docx",
               {{nullptr, "Folders:\r"},
                {"OPEN", "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("tree"))},
                {"MASTER", master},
                {"REPEAT", repeat},
                {nullptr, "Folder "},
                {"DISPLAY", name},
                {nullptr, "name"},
                {"ENDDISP", name},
                {nullptr, "\r"},
                {"ENDREP", repeat},
                {"ENDMAST", master},
                {nullptr, "The end."}});
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  const auto opened = host::word::docx::openDocx(folder_.path() / "TreeRpt.docx");
  const host::word::Document &model = *opened.document;
  Lines indents;
  for (std::size_t i = 1; i <= model.paragraphCount(); ++i) {
    const host::word::TextRange paragraph = model.paragraphByIndex(i);
    std::string text = host::com::utf8FromUtf16(model.viewText(paragraph, {}));
    std::erase(text, '\x5');
    std::erase(text, '\r');
    const std::string &kept = model.paragraphFormatAt(paragraph.start).keptXml;
    const std::size_t left = kept.find("w:left=\"");
    const std::size_t value = left + 8;
    indents.push_back(
        (left == std::string::npos ? "0" : kept.substr(value, kept.find('"', value) - value)) +
        " " + text);
  }
  EXPECT_EQ(indents, (Lines{"0 Folders:", "0 Folder w", "0 Folder x", "720 Folder y",
                            "1440 Folder z", "0 The end."}));
}

TEST_F(Report, BrokenTemplatesGiveTheLogAndLeaveTheTemplateFileAsItWas) {
  const std::string unbound = "F:Nobody:FileSys:File::SimpleName:SAAA:";
  // Each log line leads to an error bookmark in the template, or in the report for a value
  // that could not be written there, and says where that place is.
  const struct {
    const char *name;
    std::vector<Piece> pieces;
    std::string line;
    bool inReport;
  } cases[] = {
      {"REPEAT outside a MASTER",
       {{"REPEAT", kFiles}, {nullptr, "x"}, {"ENDREP", kFiles}},
       "Kivo: " + loadString(kMsgRepeatOutsideMaster).str(),
       false},
      {"DISPLAY of a command not there",
       {{"DISPLAY", unbound}, {nullptr, "x"}, {"ENDDISP", unbound}},
       "Kivo: " + loadString(kMsgValueNotEvaluated).str() + " " + unbound + " " +
           loadString(kMsgNameNotOpened, "Nobody").str(),
       true},
      {"DISPLAY without its END",
       {{"DISPLAY", kFolderName}, {nullptr, "x"}, {"OPEN", open()}},
       "Kivo: " + loadString(kMsgDisplayWithoutEnd).str(),
       false},
  };
  int number = 0;
  for (const auto &c : cases) {
    host::ui::ResetMessageBoxes();
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 6);
    std::vector<Piece> pieces{{nullptr, "Top "}, {"OPEN", open()}};
    pieces.insert(pieces.end(), c.pieces.begin(), c.pieces.end());
    pieces.push_back({nullptr, " end."});
    const std::string name = "Broken" + std::to_string(++number);
    makeTemplate(name + ".docx", pieces);
    const std::string before = readFile(folder_.path() / (name + ".docx"));
    auto generator = generate(1);
    EXPECT_TRUE(generator->hasFailed()) << c.name;
    EXPECT_EQ(readFile(folder_.path() / (name + ".docx")), before) << c.name;

    const host::word::Document &log = engine().activeDocument().model();
    // A run that stops in its report adds a line that says where the report stops.
    const Lines lines = logLines(engine().activeDocument());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + std::min<std::size_t>(lines.size(), 2)),
              (Lines{"Messages of the generation of " + folderPath(name + ".docx"),
                     c.line + " (" + name +
                         (c.inReport ? "Rpt.docx, paragraph 1: \"Top\")"
                                     : ".docx, paragraph 1: \"x end.\")")}))
        << c.name;
    ASSERT_EQ(log.hyperlinks().size(), lines.size() - 1) << c.name;
    const std::string code = host::com::utf8FromUtf16(log.fieldCode(*log.hyperlinks()[0]));
    const std::size_t bookmarkAt = code.find("\\l \"");
    ASSERT_NE(bookmarkAt, std::string::npos) << code;
    const std::string bookmark =
        code.substr(bookmarkAt + 4, code.find('"', bookmarkAt + 4) - bookmarkAt - 4);
    // A place in the template that the run copied into the report is linked there, where a
    // saved file holds its bookmark.
    const auto *report = documentNamed(name + "Rpt.docx");
    const bool copied = report != nullptr &&
                        report->model().bookmark(host::com::utf16FromUtf8(bookmark)) != nullptr;
    const std::string target = name + (c.inReport || copied ? "Rpt.docx" : ".docx");
    EXPECT_NE(code.find(folderPath(target)), std::string::npos) << code;
    // Wherever it leads, its screen tip says which document the error was found in.
    EXPECT_EQ(host::com::utf8FromUtf16(
                  host::word::Document::hyperlinkTarget(log.fieldCode(*log.hyperlinks()[0]))
                      .screenTip),
              c.inReport ? host::word::kReportPlaceTip : host::word::kTemplatePlaceTip)
        << c.name;
    ASSERT_NE(documentNamed(target), nullptr) << c.name;
    EXPECT_NE(documentNamed(target)->model().bookmark(host::com::utf16FromUtf8(bookmark)), nullptr)
        << c.name << ": " << bookmark;
  }
}

TEST_F(Report, PicturesTakeThePlaceOfTheirPlaceholders) {
  // A 1 x 1 PNG.
  static const unsigned char png[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
      0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
      0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
      0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
      0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  folder_.write("pics/dot.png", std::string(reinterpret_cast<const char *>(png), sizeof png));
  const std::string picture = "F:Files:FileSys:File::Graphic:GSA:";
  makeTemplate("Pictures.docx", {{"OPEN", open("pics")},
                                 {"MASTER", kFilesMaster},
                                 {"REPEAT", kFiles},
                                 {nullptr, "Picture "},
                                 {"DISPLAY", picture},
                                 {nullptr, "x"},
                                 {"ENDDISP", picture},
                                 {nullptr, "."},
                                 {"ENDREP", kFiles},
                                 {"ENDMAST", kFilesMaster}});
  // The placeholder's one character gives way to the file's picture, linked, or kept in the
  // report when graphics are to be saved.
  for (const char *save : {"no", "TRUE"}) {
    ScopedEnv saveGraphics("SaveGraphics", save);
    auto generator = generate(1);
    EXPECT_FALSE(generator->hasFailed()) << save;
    EXPECT_FALSE(generator->getMessageLog().hasEntries()) << save;
    const auto opened = host::word::docx::openDocx(folder_.path() / "PicturesRpt.docx");
    ASSERT_EQ(opened.document->pictureCount(), 1U) << save;
    const host::word::PictureData &data = opened.document->pictureByIndex(1).data;
    if (std::string(save) == "TRUE") {
      EXPECT_EQ(report("PicturesRpt.docx"), "[OPEN][REPEAT]Picture #.");
      EXPECT_EQ(data.linkedFile, "");
      ASSERT_NE(data.bytes, nullptr);
      EXPECT_EQ(data.bytes->size(), sizeof png);
    } else {
      EXPECT_EQ(report("PicturesRpt.docx"),
                "[OPEN][REPEAT]Picture <INCLUDEPICTURE \"~/pics/dot.png\" \\d=#>.");
      EXPECT_EQ(data.linkedFile, folderPath("pics/dot.png"));
    }
    ASSERT_EQ(activateWindowByCaption("Pictures.docx"), 1);
  }
}

TEST_F(Report, ARegionOfAnObjectGoneSinceStaysHiddenInPlace) {
  // A section generated earlier for a file that is gone: its text stays, hidden.
  const std::string gone = "FileSys:File:Filename=" + escaped(folderPath("data/gone.txt"));
  makeTemplate("Section.docx", {{"LINK", gone},
                                {nullptr, "old text"},
                                {"ENDLINK", gone},
                                {nullptr, "Files: "},
                                {"OPEN", open()},
                                {"DISPLAY", kFolderName},
                                {nullptr, "x"},
                                {"ENDDISP", kFolderName}});
  auto generator = generate(0, 0, 0, 1);
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_EQ(report("Section.docx"), "[LINK]{old text}[ENDLINK]Files: [OPEN][DISPLAY]data[ENDDISP]");
}

TEST_F(Report, AQRepeatBookmarksEachRegion) {
  // A Q REPEAT bookmarks each region, named after the end of its object's image (39 characters at
  // most).
  const std::string bookmarked = "Q" + std::string(kFiles).substr(1);
  makeTemplate(
      "Keeps.docx",
      filesTemplate({{"DISPLAY", kFileName}, {nullptr, "n"}, {"ENDDISP", kFileName}}, bookmarked));
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_EQ(report("KeepsRpt.docx"), "Files: [OPEN][REPEAT]a.txt[REPEAT]b.txt end.");
  const auto opened = host::word::docx::openDocx(folder_.path() / "KeepsRpt.docx");
  Lines bookmarks;
  for (const host::word::Bookmark *bookmark : opened.document->bookmarks())
    bookmarks.push_back(host::com::utf8FromUtf16(bookmark->name));
  ASSERT_EQ(bookmarks.size(), 2U);
  for (const std::string &name : bookmarks)
    EXPECT_LE(name.size(), 39U) << name;
  EXPECT_TRUE(bookmarks[0].ends_with("x2Fdatax2Fax2Etxt")) << bookmarks[0];
  EXPECT_TRUE(bookmarks[1].ends_with("x2Fdatax2Fbx2Etxt")) << bookmarks[1];
}

TEST_F(LibreOfficeReport, ARecursiveReportInPlaceGeneratesAgainUnchanged) {
  for (const char *folder : {"tree/x/y", "tree/w"})
    std::filesystem::create_directories(folderPath(folder));
  ScopedEnv root("KIVO_TEST_ROOT", folderPath());
  openFixture("generation_outline_libreoffice.docx");
  auto first = generate(0);
  EXPECT_FALSE(first->hasFailed());
  const std::string once = report("generation_outline_libreoffice.docx", true);
  auto second = generate(0);
  EXPECT_FALSE(second->hasFailed());
  EXPECT_EQ(report("generation_outline_libreoffice.docx", true), once);
  // Each nested level keeps its MASTER and, hidden, its REPEAT region, so that it is found again.
  EXPECT_EQ(report("generation_outline_libreoffice.docx"),
            "Outline of [OPEN]the tree:|[MASTER][LINK]Folder [DISPLAY]w[ENDDISP]|"
            "[MASTER][REPEAT]{Folder }[DISPLAY]{NAME}[ENDDISP]{|}[ENDREP][ENDMAST][ENDLINK]"
            "[LINK]Folder [DISPLAY]x[ENDDISP]|[MASTER][LINK]Folder [DISPLAY]y[ENDDISP]|"
            "[MASTER][REPEAT]{Folder }[DISPLAY]{NAME}[ENDDISP]{|}[ENDREP][ENDMAST][ENDLINK]"
            "[REPEAT]{Folder }[DISPLAY]{NAME}[ENDDISP]{|}[ENDREP][ENDMAST][ENDLINK]"
            "[REPEAT]{Folder }[DISPLAY]{NAME}[ENDDISP]{|}[ENDREP][ENDMAST]The end.");
  // The nested level's commands carry its names, the DISPLAY's END as well as its START.
  const std::string nested = "F:SubSub1:FileSys:Directory::SimpleName:SAAA:";
  EXPECT_NE(once.find("[DISPLAY:" + nested + "]y[ENDDISP:" + nested + "]"), std::string::npos);
}

} // namespace
} // namespace kivo_test
