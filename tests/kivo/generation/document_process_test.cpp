#include "kivo/generation/document_process.h"

#include "kivo/generation/generation_services.h"
#include "kivo/generation/linked_report_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

class DocumentProcess : public LinkedReportTest {
protected:
  // Runs a document process over the report from the start element (the whole document by
  // default), the document saved before and after: it must not have changed.
  std::unique_ptr<KivoDocumentProcess> check(KivoProgress &progress, KivoStatus &result,
                                             KivoElement *start = nullptr) {
    saveActiveAs("Plan.docx");
    const std::vector<std::string> before = packageParts("Plan.docx");
    KivoStatus status;
    document_ = currentGenDoc(status);
    auto process = std::make_unique<KivoDocumentProcess>(&document_);
    KivoElement whole = wholeDocument();
    setCursor(status, 0);
    process->run(result, start != nullptr ? *start : whole, &progress);
    saveActiveAs("Plan.docx");
    EXPECT_TRUE(packageParts("Plan.docx") == before) << "the document process changed the document";
    EXPECT_EQ(activeModel()->bookmark(u"SelectionEnd"), nullptr);
    return process;
  }
  Lines reportLines(KivoDocumentProcess &process) const {
    return outputLines(process.getChangeReport().getTitle().str());
  }
  Lines messageLines(KivoDocumentProcess &process) const {
    return outputLines(process.getMessageLog().getTitle().str());
  }
  // Progress texts are cut to 127 characters: a text is matched as far as it was shown.
  static bool reported(const KivoHeadlessProgress &progress, const std::string &text) {
    for (const auto &[shown, position] : progress.getReports())
      if (shown.str() == text.substr(0, 127))
        return true;
    return false;
  }

  KivoGenDoc document_;
};

TEST_F(DocumentProcess, AnUnchangedReportGivesNoLine) {
  generateInPlace();
  KivoHeadlessProgress progress;
  KivoStatus result;
  auto process = check(progress, result);
  EXPECT_TRUE(result.isOk()) << result.getMessage();
  EXPECT_FALSE(process->hasChangeReport());
  EXPECT_FALSE(process->hasMessages());
  EXPECT_FALSE(process->wasCancelled());
  EXPECT_TRUE(reported(progress, loadString(kMsgProcessCompleted).str()));
}

TEST_F(DocumentProcess, TheChangeReportNamesChangedAddedAndDeletedObjects) {
  generateInPlace();
  const std::string aImage = link("data/a.txt");
  std::filesystem::remove(folderPath("data/a.txt"));
  folder_.write("data/b.txt", "Beta");
  folder_.write("data/c.txt", "gamma");
  KivoHeadlessProgress progress;
  KivoStatus result;
  auto process = check(progress, result);
  EXPECT_TRUE(result.isOk()) << result.getMessage();
  ASSERT_TRUE(process->hasChangeReport());
  KivoStatus status;
  EXPECT_EQ(reportLines(*process),
            (Lines{loadString(kMsgChangeReportTitle).str() + folderPath("Plan.docx"),
                   "deleted-" + folderPath("data/a.txt"),
                   "added+Filename=" + folderPath("data/c.txt"), "changed-beta", "+Beta"}));
  // The copy whose file is gone is still walked with its object: its value cannot be read.
  ASSERT_TRUE(process->hasMessages());
  const Lines messages = messageLines(*process);
  ASSERT_EQ(messages.size(), 2U) << "the title and one failure";
  EXPECT_NE(messages[1].find(loadString(kMsgProcessDisplayFailed).str()), std::string::npos);
  // The added object has its progress line and no false error.
  EXPECT_TRUE(reported(progress,
                       loadString(kMsgObjectAdded).str() + "Filename=" + folderPath("data/c.txt")));
  EXPECT_EQ(messages[1].find(loadString(kMsgObjectImageFailed).str()), std::string::npos);
  // The progress names the REPEAT by what it reads and each copy by its object's path as written.
  const std::string repeat = loadString(kMsgRepeatOverRelationship, "Dir", "Contents").str();
  EXPECT_TRUE(reported(progress, loadString(kMsgRepeatEvaluated, repeat).str()));
  EXPECT_TRUE(reported(progress, loadString(kMsgEvaluatingRepeat).str() + repeat + ", " +
                                     folderPath("data/b.txt")));
  EXPECT_FALSE(process->wasCancelled());
}

TEST_F(DocumentProcess, ADifferenceOfLetterCaseAloneIsAChange) {
  generateInPlace();
  folder_.write("data/a.txt", "ALPHA");
  KivoHeadlessProgress progress;
  KivoStatus result;
  // Started at the first copy's DISPLAY: only that field is looked at.
  KivoElement field = children(copies()[0]).front();
  placeInside(field);
  saveActiveAs("Plan.docx");
  KivoStatus status;
  document_ = currentGenDoc(status);
  KivoDocumentProcess process(&document_);
  process.run(result, field, &progress);
  EXPECT_TRUE(result.isOk()) << result.getMessage();
  EXPECT_EQ(reportLines(process),
            (Lines{loadString(kMsgChangeReportTitle).str() + folderPath("Plan.docx"),
                   "changed-alpha", "+ALPHA"}));
}

TEST_F(DocumentProcess, AStartElementThatCannotBeProcessed) {
  generateInPlace();
  KivoHeadlessProgress progress;
  KivoStatus result;
  KivoElement none;
  auto process = check(progress, result, &none);
  EXPECT_EQ(result.getCode(), 5);
  EXPECT_EQ(result.getMessage().str(),
            loadString(kMsgNoStartElement).str() + ";" + loadString(kMsgSelectAnElement).str());
  KivoElement repeat = children(master()).back();
  auto another = check(progress, result, &repeat);
  EXPECT_EQ(result.getCode(), 57);
  EXPECT_EQ(result.getMessage().str(), loadString(kMsgStartNotProcessed).str());
  EXPECT_FALSE(another->hasChangeReport());
}

// "Files: [OPEN][OMIT]some: [DISPLAY]x[ENDDISP][ENDLIM][MASTER][REPEAT]..[ENDREP][ENDMAST]
// [OTHERWISE]none [DISPLAY]x[ENDDISP][ENDLIM]." generated in place over the folder's files: the
// OMIT's field shows the folder's name, the OTHERWISE's region stands hidden with its "x".
TEST_F(DocumentProcess, OmitAndOtherwiseRegionsAreCheckedByTheirRepeat) {
  const std::string omit = "S:Omit_Files:FileSys:File:Files:FileSys:File:..OMIT";
  const std::string otherwise = "S:Otherwise_Files:FileSys:File:Files:FileSys:File:..OTHERWISE";
  const std::string folderName = "F:Dir:FileSys:Directory::SimpleName:SAAA:";
  const std::string masterText = "M" + std::string(kFiles).substr(1);
  makeTemplate("Plan.docx",
               {{nullptr, "Files: "},    {"OPEN", open()},        {"LIMIT", omit},
                {nullptr, "some: "},     {"DISPLAY", folderName}, {nullptr, "x"},
                {"ENDDISP", folderName}, {"ENDLIM", omit},        {"MASTER", masterText},
                {"REPEAT", kFiles},      {"DISPLAY", kFileName},  {nullptr, "name"},
                {"ENDDISP", kFileName},  {"ENDREP", kFiles},      {"ENDMAST", masterText},
                {"LIMIT", otherwise},    {nullptr, "none "},      {"DISPLAY", folderName},
                {nullptr, "x"},          {"ENDDISP", folderName}, {"ENDLIM", otherwise},
                {nullptr, "."}});
  regenerate();
  KivoHeadlessProgress progress;
  KivoStatus result;
  auto unchanged = check(progress, result);
  EXPECT_TRUE(result.isOk()) << result.getMessage();
  EXPECT_FALSE(unchanged->hasChangeReport()) << "the OTHERWISE region is not looked at";
  EXPECT_FALSE(unchanged->hasMessages()) << messageLines(*unchanged).back();

  // With the files gone the OMIT region is passed over and the OTHERWISE region checked.
  std::filesystem::remove(folderPath("data/a.txt"));
  std::filesystem::remove(folderPath("data/b.txt"));
  auto emptied = check(progress, result);
  EXPECT_TRUE(result.isOk()) << result.getMessage();
  // The copies of the gone files are still walked, each with its object: their names cannot be
  // read.
  EXPECT_EQ(messageLines(*emptied).size(), 3U);
  EXPECT_EQ(reportLines(*emptied),
            (Lines{loadString(kMsgChangeReportTitle).str() + folderPath("Plan.docx"), "changed-x",
                   "+data", "deleted-" + folderPath("data/b.txt"),
                   "deleted-" + folderPath("data/a.txt")}));
}

// Cancelled at every poll in turn, the run stops there and leaves the document as it was.
TEST_F(DocumentProcess, ACancelAnywhereLeavesTheDocumentAsItWas) {
  generateInPlace();
  std::filesystem::remove(folderPath("data/a.txt"));
  KivoHeadlessProgress counting;
  KivoStatus result;
  (void)check(counting, result);
  const int polls = counting.getPollCount();
  ASSERT_GT(polls, 5);
  for (int poll = 1; poll <= polls; ++poll) {
    KivoHeadlessProgress progress(poll);
    auto process = check(progress, result);
    EXPECT_TRUE(process->wasCancelled()) << "poll " << poll;
    EXPECT_TRUE(result.isOk()) << "poll " << poll;
  }
  KivoHeadlessProgress first(1);
  auto process = check(first, result);
  EXPECT_FALSE(process->hasChangeReport());
  EXPECT_FALSE(process->hasMessages());
}

} // namespace
} // namespace kivo_test
