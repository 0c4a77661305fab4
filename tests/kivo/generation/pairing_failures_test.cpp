/*
 * Builds templates whose region markers are wrongly paired or nested too deep, runs the
 * generator's first pass over them and checks the status, the failed flag and the log document.
 * The scripted answer to the log question decides what is left to look at: 6 (Yes) leaves the log
 * document active, 7 (No) drops the entries. An OPEN that does not evaluate and a cancel stand
 * beside these cases for contrast, since neither counts as a failed run.
 */
#include "kivo/generation/generator_fixture.h"

#include "host/ui/message_box_script.h"
#include "kivo/foundation/messages.h"

#include <filesystem>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

// One template and what its run must end with: the status code, and the message whose text the log
// line shows. The test puts a valid OPEN in front of the pieces, so a row holds only the regions
// that matter.
struct FailureCase {
  const char *name;
  std::vector<Piece> pieces; // after the OPEN marker
  int code;
  KivoMessageId message;
};

class PairingFailures : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    open_ = "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data"));
  }
  std::string open_;
};

TEST_F(PairingFailures, EachFailureStopsTheRunWithItsStatusAndLogLine) {
  const std::string link = "FileSys:File:Filename=^S" + escaped(folderPath("data/a.txt"));
  // The letter x is the single plain text in every row, so the log line quotes it whether the
  // reported place is before it or, as for the LIMIT END without START, after it. Broken pairs end
  // with 23, a REPEAT without its MASTER with 24 and a MASTER without its REPEAT with 25. In the
  // last row the second inner MASTER has its REPEAT, yet the run must still end with the first
  // one's 25.
  const FailureCase cases[] = {
      {"REPEAT outside a MASTER",
       {{"REPEAT", kFiles}, {nullptr, "x"}, {"ENDREP", kFiles}},
       24,
       kMsgRepeatOutsideMaster},
      {"REPEAT directly inside a LINK",
       {{"LINK", link}, {"REPEAT", kFiles}, {nullptr, "x"}, {"ENDREP", kFiles}, {"ENDLINK", link}},
       23,
       kMsgLinkRegionBroken},
      {"missing MASTER END",
       {{"MASTER", kFilesMaster}, {"REPEAT", kFiles}, {nullptr, "x"}, {"ENDREP", kFiles}},
       23,
       kMsgMasterEndMissing},
      {"missing LIMIT END", {{"LIMIT", kAll}, {nullptr, "x"}}, 23, kMsgLimitWithoutEnd},
      {"LIMIT END without START", {{nullptr, "x"}, {"ENDLIM", kAll}}, 23, kMsgLimitEndWithoutStart},
      {"MASTER without REPEAT",
       {{"MASTER", kFilesMaster}, {nullptr, "x"}, {"ENDMAST", kFilesMaster}},
       25,
       kMsgMasterWithoutRepeat},
      // The inner MASTER's failure ends the kept LIMIT region and the run.
      {"kept LIMIT whose inner MASTER fails",
       {{"LIMIT", kAll},
        {"MASTER", kFilesMaster},
        {nullptr, "x"},
        {"ENDMAST", kFilesMaster},
        {"MASTER", kFilesMaster},
        {"REPEAT", kFiles},
        {"ENDREP", kFiles},
        {"ENDMAST", kFilesMaster},
        {"ENDLIM", kAll}},
       25,
       kMsgMasterWithoutRepeat},
  };
  int number = 0;
  for (const FailureCase &c : cases) {
    // Clears the boxes of the case before, so that the single box counted below belongs to this
    // run.
    host::ui::ResetMessageBoxes();
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 6);
    std::vector<Piece> pieces{{"OPEN", open_}};
    pieces.insert(pieces.end(), c.pieces.begin(), c.pieces.end());
    const std::string name = "Failure" + std::to_string(++number) + ".docx";
    makeTemplate(name, pieces);
    auto generator = firstPass(1);
    EXPECT_EQ(generator->getStatus().getCode(), c.code) << c.name;
    EXPECT_TRUE(generator->hasFailed()) << c.name;
    const auto shown = host::ui::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1U) << c.name;
    EXPECT_EQ(shown[0].messageId, std::optional<host::ui::UINT>(kMsgLogQuestion));
    EXPECT_EQ(
        logLines(engine().activeDocument()),
        (Lines{"Messages of the generation of " + folderPath(name),
               "Kivo: " + loadString(c.message).str() + " (" + name + ", paragraph 1: \"x\")"}))
        << c.name;
  }
}

// Regions nested `depth` deep, each with a text of its own: REPEATs in their MASTERs, or LIMITs.
std::vector<Piece> nestedRegions(int depth, bool repeats) {
  std::vector<Piece> pieces;
  // Filled from the front, so that the innermost region is closed first. Two levels of LIMIT give
  // LIMIT All0, LIMIT All1, x, ENDLIM All1, ENDLIM All0.
  std::vector<Piece> ends;
  for (int level = 0; level < depth; ++level) {
    const std::string name = std::to_string(level);
    if (repeats) {
      const std::string repeat = "R:F" + name + ":FileSys:File:Dir:FileSys:Directory:N=Contents:";
      // Replacing the first letter turns R:F0:... into M:F0:..., so a level's MASTER and REPEAT
      // agree in the rest of their text.
      const std::string master = "M" + repeat.substr(1);
      pieces.insert(pieces.end(), {{"MASTER", master}, {"REPEAT", repeat}});
      ends.insert(ends.begin(), {{"ENDREP", repeat}, {"ENDMAST", master}});
    } else {
      const std::string limit = "S:All" + name + ":FileSys:Directory:Dir:FileSys:Directory::";
      pieces.push_back({"LIMIT", limit});
      ends.insert(ends.begin(), {"ENDLIM", limit});
    }
  }
  pieces.push_back({nullptr, "x"});
  pieces.insert(pieces.end(), ends.begin(), ends.end());
  return pieces;
}

TEST_F(PairingFailures, RegionsNestedDeeperThanTheLimitAreRefusedBeforeAnyIsEvaluated) {
  constexpr int kLimit = KivoGeneratorCore::kMaxRegionNesting;
  host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 6);
  for (const bool repeats : {true, false}) {
    std::vector<Piece> pieces{{"OPEN", open_}};
    // One level past the limit. For LIMITs, which open one region a level, this and the next test
    // pin the boundary: limit + 1 is refused, the limit itself is walked.
    const std::vector<Piece> nested = nestedRegions(kLimit + 1, repeats);
    pieces.insert(pieces.end(), nested.begin(), nested.end());
    const std::string name = std::string(repeats ? "Repeats" : "Limits") + ".docx";
    makeTemplate(name, pieces);
    auto generator = firstPass(1);
    EXPECT_EQ(generator->getStatus().getCode(), 23) << name;
    EXPECT_TRUE(generator->hasFailed());
    EXPECT_EQ(logLines(engine().activeDocument()),
              (Lines{"Messages of the generation of " + folderPath(name),
                     "Kivo: The commands are nested more than 250 deep; the template is not "
                     "generated. (" +
                         name + ", paragraph 1)"}));
  }
}

TEST_F(PairingFailures, RegionsNestedAsDeepAsTheLimitAreWalked) {
  // Each level of the walk and of the report's writing nests calls: the limit keeps them
  // within the stack.
  std::vector<Piece> pieces{{"OPEN", open_}};
  const std::vector<Piece> nested = nestedRegions(KivoGeneratorCore::kMaxRegionNesting, false);
  pieces.insert(pieces.end(), nested.begin(), nested.end());
  makeTemplate("Limits.docx", pieces);
  auto generator = firstPass(1);
  EXPECT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
  EXPECT_FALSE(generator->hasFailed());
}

TEST_F(PairingFailures, AnOpenThatDoesNotEvaluateIsLoggedAndTheWalkGoesOn) {
  host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
  // SetUp writes no folder of this name, so this OPEN fails while the one after it is valid.
  const std::string missing = "C:Gone:FileSys:Directory:Filename=^S" + escaped(folderPath("no"));
  makeTemplate("Open.docx", {{"OPEN", missing},
                             {"OPEN", open_},
                             {"MASTER", kFilesMaster},
                             {"REPEAT", kFiles},
                             {"ENDREP", kFiles},
                             {"ENDMAST", kFilesMaster}});
  // Counted with the template already open, so the one document more below is the report; a log
  // document would show as a second.
  const std::size_t documents = documentCount();
  auto generator = firstPass(1);
  EXPECT_TRUE(generator->getStatus().isOk());
  EXPECT_FALSE(generator->hasFailed());
  // No to the log question: the entries are dropped and no log document is made; the report
  // is there beside the template.
  EXPECT_FALSE(generator->getMessageLog().hasEntries());
  EXPECT_EQ(documentCount(), documents + 1);
  EXPECT_NE(documentNamed("OpenRpt.docx"), nullptr);
  EXPECT_NE(documentNamed("Open.docx"), nullptr);
  ASSERT_EQ(host::ui::ShownMessageBoxes().size(), 1U);
  // The rfind from position 0 matches only at the start of a line. One such line, for the one file
  // in data, shows that the walk went past the failed OPEN and expanded the MASTER.
  const Lines markers = listing(generator->getMarkerList());
  EXPECT_EQ(
      std::count_if(markers.begin(), markers.end(),
                    [](const std::string &line) { return line.rfind("FileSys:File", 0) == 0; }),
      1);
}

TEST_F(PairingFailures, ACancelAtTheFirstPollEndsTheRunBeforeAnything) {
  // The factory gives the progress object away and keeps this bare pointer to read its poll count,
  // which the test does while it still holds the generator.
  KivoHeadlessProgress *progress = nullptr;
  installProgressFactory([&] {
    auto made = std::make_unique<KivoHeadlessProgress>(1);
    progress = made.get();
    return made;
  });
  makeTemplate("Cancel.docx", {{"OPEN", open_},
                               {"MASTER", kFilesMaster},
                               {"REPEAT", kFiles},
                               {"ENDREP", kFiles},
                               {"ENDMAST", kFilesMaster}});
  auto generator = firstPass(1);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->getPollCount(), 1);
  EXPECT_EQ(generator->isCancelled(), 1);
  EXPECT_EQ(progress->getPollCount(), 1) << "the cancel is latched";
  EXPECT_EQ(generator->getMarkerList().getCount(), 0);
  // A cancel is kept apart from a failure: the failed flag stays unset and no log question is
  // asked.
  EXPECT_FALSE(generator->hasFailed());
  // The cancel is told, and only it: no report was made, the file under its name not touched.
  const std::vector<host::ui::ShownMessageBox> boxes = host::ui::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].messageId, std::optional<host::ui::UINT>(kMsgCancelledBeforeReport));
}

} // namespace
} // namespace kivo_test
