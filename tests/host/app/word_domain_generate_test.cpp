// `kivo generate` over the Word domain: a template that OPENs an element of another document
// (one LibreOffice wrote) and REPEATs over its elements, recursively; a template that pastes a
// Word file's formatted text and names the current document as " ". The reports pass the
// structural check; the data documents are left as they were.
#include "host/app/kivo_program.h"
#include "host/com/bstr.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <filesystem>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class WordDomainGenerate : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    const fs::path data = fs::path(KIVO_SOURCE_DIR) / "tests/kivo/domains/word/fixtures";
    fs::copy_file(data / "outline_libreoffice.docx", folder_.path() / "outline.docx");
    fs::copy_file(data / "figures_libreoffice.docx", folder_.path() / "figures.docx");
  }

  // Generates the fixture template's report; answers its path, empty when the run failed.
  fs::path generate(const std::string &name) {
    const fs::path templatePath = copyFixture("word_domain/" + name, name);
    const KivoRun result =
        run({"generate", templatePath.string()}, {{"KIVO_TEST_ROOT", folder_.path().string()}});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    if (result.status != 0) {
      return {};
    }
    const fs::path report = result.out.substr(0, result.out.find('\n'));
    const std::vector<std::string> problems = host::word::docx::checkStructure(report);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return report;
  }

  // The report's visible text, a line a paragraph, without empty lines.
  Lines text(const fs::path &report) {
    const KivoRun result = run({"open", report.string(), "--text"});
    EXPECT_EQ(result.status, 0) << result.err;
    Lines lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) {
        lines.push_back(line);
      }
    }
    return lines;
  }
};

TEST_F(WordDomainGenerate, ARepeatOverTheElementsOfAnotherDocument) {
  const std::string before = readFile(folder_.path() / "outline.docx");
  const fs::path report = generate("sections.docx");
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.filename(), "sectionsRpt.docx");
  EXPECT_EQ(text(report),
            (Lines{"Sections of the outline:", "Section 0: Overview with 0 parts",
                   "Section 1: Details=Deep with 2 parts", "Section 0: First with 0 parts",
                   "Section 1: Second with 1 parts", "Section 0: C:Leaf with 0 parts",
                   "Section 2: C:Note with 0 parts", "The end."}));
  EXPECT_EQ(readFile(folder_.path() / "outline.docx"), before);
}

TEST_F(WordDomainGenerate, AWordFilesFormattedTextIsPastedIntoTheReport) {
  const std::string before = readFile(folder_.path() / "figures.docx");
  const fs::path report = generate("figures_report.docx");
  ASSERT_FALSE(report.empty());
  const Lines lines = text(report);
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "This report is figures_report.docx.");
  EXPECT_EQ(lines[1], "The figures:");
  EXPECT_EQ(lines[2], "Quarterly figures in short.");
  // The pasted table's rows, and the paragraph after it with the picture.
  EXPECT_EQ(lines[3], "Quarter\tSales");
  EXPECT_EQ(lines[4], "Q1\t1200");
  EXPECT_EQ(lines[5], "Logo:  end of figures.");
  EXPECT_EQ(lines.back(), "The end.");
  // The source's picture and its comment came along.
  const host::word::docx::OpenedDocx opened = host::word::docx::openDocx(report);
  EXPECT_EQ(opened.document->pictureCount(), 1u);
  bool auditorComment = false;
  for (std::size_t i = 1; i <= opened.document->commentCount(); ++i) {
    auditorComment |= host::com::utf8FromUtf16(opened.document->commentText(
                          opened.document->commentByIndex(i))) == "Checked by the auditor";
  }
  EXPECT_TRUE(auditorComment);
  EXPECT_EQ(readFile(folder_.path() / "figures.docx"), before);
}

} // namespace
} // namespace kivo_test
