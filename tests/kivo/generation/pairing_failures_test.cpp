#include "kivo/generation/generator_fixture.h"

#include "host/ui/message_box_script.h"
#include "kivo/foundation/messages.h"

#include <filesystem>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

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

TEST_F(PairingFailures, AnOpenThatDoesNotEvaluateIsLoggedAndTheWalkGoesOn) {
  host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
  const std::string missing = "C:Gone:FileSys:Directory:Filename=^S" + escaped(folderPath("no"));
  makeTemplate("Open.docx", {{"OPEN", missing},
                             {"OPEN", open_},
                             {"MASTER", kFilesMaster},
                             {"REPEAT", kFiles},
                             {"ENDREP", kFiles},
                             {"ENDMAST", kFilesMaster}});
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
  const Lines markers = listing(generator->getMarkerList());
  EXPECT_EQ(
      std::count_if(markers.begin(), markers.end(),
                    [](const std::string &line) { return line.rfind("FileSys:File", 0) == 0; }),
      1);
}

TEST_F(PairingFailures, ACancelAtTheFirstPollEndsTheRunBeforeAnything) {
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
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_TRUE(host::ui::ShownMessageBoxes().empty());
}

} // namespace
} // namespace kivo_test
