// The end of a run through the generator's entry: the report finished and saved beside the
// template, Word hidden while the run works, and failed runs that leave the template file as
// it was, byte for byte.
#include "kivo/generation/generator_fixture.h"

#include "host/com/bstr.h"
#include "host/ui/message_box_script.h"
#include "host/word/docx/check/structure_check.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/elements/gen_doc_functions.h"

#include <filesystem>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Records whether Word was visible each time the run reported its progress.
class VisibilityProgress : public KivoHeadlessProgress {
public:
  explicit VisibilityProgress(std::vector<bool> &seen,
                              const host::word::automation::WordEngine &word)
      : seen_(seen), word_(word) {}
  void report(const KivoString &text, KivoStatus &status, int position) override {
    seen_.push_back(word_.application.visible);
    KivoHeadlessProgress::report(text, status, position);
  }

private:
  std::vector<bool> &seen_;
  const host::word::automation::WordEngine &word_;
};

class PostGeneration : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    open_ = "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data"));
  }
  // Runs the generator's entry on the active document.
  void generate(int mode) {
    KivoStatus status;
    KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
    EXPECT_TRUE(generator.generate(mode, "", 0, 0, 0).isOk());
  }
  static std::string rawText(const host::word::automation::OpenDocument &document) {
    const auto &model = document.model();
    return host::com::utf8FromUtf16(model.rawText({0, model.length()}));
  }
  static void expectSound(const fs::path &path) {
    const std::vector<std::string> problems = host::word::docx::checkStructure(path);
    EXPECT_TRUE(problems.empty()) << path << ": " << problems.front();
  }
  std::string open_;
};

TEST_F(PostGeneration, AReportIsFinishedBesideItsTemplateWhileWordIsHidden) {
  makeTemplate("Plan.docx", {{nullptr, "Intro\r"}, {"OPEN", open_}, {nullptr, "Body text\r"}});
  const std::string templateBytes = readFile(folder_.path() / "Plan.docx");
  std::vector<bool> visible;
  installProgressFactory([&] { return std::make_unique<VisibilityProgress>(visible, engine()); });
  generate(1);

  // Word is hidden from the walk on and shown again at the end.
  ASSERT_GE(visible.size(), 3U);
  EXPECT_TRUE(visible.front()) << "before the markers are read";
  EXPECT_FALSE(visible[visible.size() - 2]) << "after the walk";
  EXPECT_TRUE(engine().application.visible);

  const fs::path report = folder_.path() / "PlanRpt.docx";
  ASSERT_TRUE(fs::exists(report));
  expectSound(report);
  EXPECT_EQ(activeCaption(), "PlanRpt.docx");
  EXPECT_EQ(getCustomProperty("KivoReport").str(), "Report");
  // (Text typed after a marker is hidden like the marker.)
  const std::string text = rawText(engine().activeDocument());
  EXPECT_TRUE(text.starts_with("Intro\r")) << text;
  EXPECT_NE(text.find("Body text"), std::string::npos) << text;
  // The report on disk is what Word held.
  openDocument(report.string(), 0);
  EXPECT_EQ(rawText(engine().activeDocument()), text);
  // The template is open again as the user saved it.
  ASSERT_NE(documentNamed("Plan.docx"), nullptr);
  EXPECT_TRUE(documentNamed("Plan.docx")->model().saved());
  EXPECT_TRUE(readFile(folder_.path() / "Plan.docx") == templateBytes);
  EXPECT_TRUE(host::ui::ShownMessageBoxes().empty());
}

TEST_F(PostGeneration, ABatchRunRegeneratesInPlaceAndKeepsThePreviousState) {
  makeTemplate("Plan.docx", {{nullptr, "Intro\r"}, {"OPEN", open_}, {nullptr, "Body text\r"}});
  const std::string templateBytes = readFile(folder_.path() / "Plan.docx");
  generate(0);
  // The previous state is kept beside the document and its window closed.
  EXPECT_TRUE(readFile(folder_.path() / "PlanPrev.docx") == templateBytes);
  EXPECT_EQ(documentNamed("PlanPrev.docx"), nullptr);
  EXPECT_EQ(activeCaption(), "Plan.docx");
  EXPECT_EQ(getCustomProperty("KivoReport").str(), "Batch");
  expectSound(folder_.path() / "Plan.docx");
  expectSound(folder_.path() / "PlanPrev.docx");
  EXPECT_FALSE(fs::exists(folder_.path() / "PlanRpt.docx"));
}

TEST_F(PostGeneration, AFailedRunLeavesTheTemplateFileAsItWas) {
  // A LIMIT END without its START fails the first pass; its error bookmark goes into the
  // template, in memory only. A document generated in place (mode 0) is given back as its file
  // holds it, without the bookmark: its file is the report's, which a failed run leaves alone.
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    const std::string name = "Broken" + std::to_string(mode) + ".docx";
    makeTemplate(name, {{"OPEN", open_}, {nullptr, "x"}, {"ENDLIM", kAll}});
    const fs::path path = folder_.path() / name;
    const std::string templateBytes = readFile(path);
    host::ui::ResetMessageBoxes();
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 6);
    generate(mode);

    const Lines log = logLines(engine().activeDocument());
    ASSERT_EQ(log.size(), 2U);
    EXPECT_EQ(log[1], "Kivo: " + loadString(kMsgLimitEndWithoutStart).str() + " (" + name +
                          ", paragraph 1: \"x\")");
    const auto &held = documentNamed(name)->model();
    EXPECT_EQ(held.bookmarks().empty(), mode == 0)
        << "the error bookmark is in the open template of a report";
    EXPECT_TRUE(readFile(path) == templateBytes);
    // No report and no previous copy were written.
    const std::string stem = path.stem().string();
    EXPECT_FALSE(fs::exists(folder_.path() / (stem + "Rpt.docx")));
    EXPECT_FALSE(fs::exists(folder_.path() / (stem + "Prev.docx")));
  }
}

TEST_F(PostGeneration, ACancelledRunShowsWordAgainAndWritesNoReport) {
  makeTemplate("Plan.docx", {{nullptr, "Intro\r"}, {"OPEN", open_}});
  const std::string templateBytes = readFile(folder_.path() / "Plan.docx");
  // The first polls come before the walk; cancel during it.
  installProgressFactory([] { return std::make_unique<KivoHeadlessProgress>(4); });
  generate(1);
  EXPECT_TRUE(engine().application.visible);
  EXPECT_FALSE(fs::exists(folder_.path() / "PlanRpt.docx"));
  EXPECT_TRUE(readFile(folder_.path() / "Plan.docx") == templateBytes);
}

} // namespace
} // namespace kivo_test
