// A report written by the host program (`kivo generate`, a child process), then opened in the
// engine: its region comments name their objects, which source navigation shows and the link
// converter rewrites.
#include "kivo/generation/link_converter.h"
#include "kivo/generation/link_resolver.h"

#include "host/app/kivo_program.h"
#include "host/win32/shell.h"
#include "kivo/generation/linked_report_fixture.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/elements/document_map.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kivo_test {
namespace {

class ProgramReport : public LinkedReportTest {
protected:
  // Generates the template with the host program and opens the report in the engine.
  void generateWithProgram(const std::string &templateName, const std::string &reportName) {
    HostProgram program;
    const KivoRun run = program.run({"generate", folderPath(templateName)});
    ASSERT_EQ(run.status, 0) << run.err;
    openDocument(folderPath(reportName), 0);
    registerActiveDocument();
    ASSERT_EQ(activeCaption(), reportName);
  }
};

TEST_F(ProgramReport, ItsRegionsLeadToTheirObjectsAndFollowTheirData) {
  makeFilesTemplate("Files.docx", kFileName);
  generateWithProgram("Files.docx", "FilesRpt.docx");
  ASSERT_EQ(rendered(*activeModel(), true),
            "Files: [OPEN:" + std::string("C:Dir:FileSys:Directory:Filename=^S~") +
                escaped("/data") + "][REPEAT:" + shortLink("data/a.txt") + "]- a.txt;[REPEAT:" +
                shortLink("data/b.txt") + "]- b.txt; end.");

  // From the text of a's region the next region is b's; showing it opens no shell.
  host::win32::clearShellOpenCalls();
  KivoStatus status;
  setCursor(status, 10);
  EXPECT_TRUE(visitSourceObject().isOk());
  ASSERT_EQ(host::win32::shellOpenCalls().size(), 1U);
  EXPECT_EQ(host::win32::shellOpenCalls()[0].file, folderPath("data/b.txt"));

  // The data move; the report's OPEN and region comments follow it.
  std::filesystem::rename(folderPath("data"), folderPath("moved"));
  KivoLinkConverter converter(currentGenDoc(status));
  converter.convert(nullptr, folderPath("data"), folderPath("moved"), 0, status);
  EXPECT_TRUE(status.isOk());
  EXPECT_FALSE(converter.hasChangeLog());
  EXPECT_EQ(rendered(*activeModel(), true),
            "Files: [OPEN:" + std::string("C:Dir:FileSys:Directory:Filename=^S~") +
                escaped("/moved") + "][REPEAT:" + shortLink("moved/a.txt") + "]- a.txt;[REPEAT:" +
                shortLink("moved/b.txt") + "]- b.txt; end.");
  setCursor(status, 10);
  EXPECT_TRUE(visitSourceObject().isOk());
  EXPECT_EQ(host::win32::shellOpenCalls().back().file, folderPath("moved/b.txt"));
}

} // namespace
} // namespace kivo_test
