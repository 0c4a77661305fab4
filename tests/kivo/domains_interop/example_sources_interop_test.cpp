// The examples' templates are made from the flat documents beside them by LibreOffice, as the
// template guide tells a person to make them: converted afresh, each generates the same report as
// the template shipped beside its source.
#include "host/app/kivo_program.h"
#include "host/word_interop/libreoffice.h"
#include "support/test_paths.h"

#include <filesystem>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

class ExampleSources : public KivoProgramTest {
protected:
  // The text of the report of the template, generated with status 0.
  std::string reportText(const fs::path &templatePath) {
    const KivoRun result = run({"generate", templatePath.string()});
    EXPECT_EQ(result.status, 0) << templatePath << ": " << result.err;
    const KivoRun text = run({"open", result.out.substr(0, result.out.find('\n')), "--text"});
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }
};

TEST_F(ExampleSources, LibreOfficeMakesTemplatesThatGenerateAsTheShippedOnes) {
  for (const char *name : {"csv-report/people", "folder-report/notes"}) {
    const fs::path source = fs::path(KIVO_SOURCE_DIR) / "examples" / name;
    const std::string folder = source.parent_path().filename().string();
    const fs::path shipped = folder_.path() / "shipped" / folder;
    const fs::path fresh = folder_.path() / "fresh" / folder;
    for (const fs::path &copy : {shipped, fresh}) {
      fs::create_directories(copy);
      fs::copy(source.parent_path(), copy, fs::copy_options::recursive);
    }
    fs::remove(fresh / source.filename().replace_extension(".docx"));
    const fs::path made = interop::convertWithLibreOffice(
        fresh / source.filename().replace_extension(".fodt"), "docx", fresh);
    const std::string expected = reportText(shipped / source.filename().replace_extension(".docx"));
    EXPECT_NE(expected.find("End of the"), std::string::npos) << expected;
    EXPECT_EQ(reportText(made), expected) << name;
  }
}

} // namespace
} // namespace kivo_test
