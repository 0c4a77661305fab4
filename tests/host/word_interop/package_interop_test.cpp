// Packages we write are read by LibreOffice: they pass our structural check, convert to PDF
// and the PDF holds the document's words.
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/package.h"
#include "host/word_interop/libreoffice.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

using host::word::docx::checkStructure;
using host::word::docx::Package;

std::filesystem::path packageFixture(const std::string &name) {
  return std::filesystem::path(KIVO_SOURCE_DIR) / "tests/host/word/fixtures" / name;
}

TEST(PackageInterop, RewrittenLibreOfficeDocumentConvertsToPdf) {
  kivo_test::TempDir dir;
  Package package = Package::open(packageFixture("libreoffice_template.docx"));
  // Parsing rewrites prefixes and moves declarations: the saved XML is ours, not LibreOffice's.
  for (const char *part : {"word/document.xml", "word/comments.xml", "word/styles.xml"})
    package.xml(part);
  const auto written = dir.path() / "rewritten.docx";
  package.save(written, 1);
  EXPECT_EQ(checkStructure(written), std::vector<std::string>{});

  const std::string text =
      interop::pdfText(interop::convertWithLibreOffice(written, "pdf", dir.path() / "pdf"));
  for (const char *word : {"Intro", "scoped words", "Fixture template", "Cell four", "strong"})
    EXPECT_NE(text.find(word), std::string::npos) << word << " missing from:\n" << text;
  EXPECT_EQ(text.find("secret"), std::string::npos) << "hidden text printed:\n" << text;
}

} // namespace
