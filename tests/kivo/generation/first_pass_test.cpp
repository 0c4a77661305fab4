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
    const std::string master = "M" + repeat.substr(1);
    return {{nullptr, "Files: "}, {"OPEN", open()},      {"MASTER", master},
            {"REPEAT", repeat},   {nullptr, "- "},        {"DISPLAY", kName},
            {nullptr, "name"},    {"ENDDISP", kName},     {"ENDREP", repeat},
            {"ENDMAST", master},  {nullptr, " end."}};
  }

  static constexpr const char *kFiles = "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:";
  static constexpr const char *kName = "F:Files:FileSys:File::SimpleName:SAAA:";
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
  EXPECT_EQ(listing(generator->getMarkerList()),
            (Lines{open(), master, a, kName, std::string("/") + kName, "/" + a, b, kName,
                   std::string("/") + kName, "/" + b, kFiles, kName, std::string("/") + kName,
                   std::string("/") + kFiles, "/" + master}));
  EXPECT_FALSE(generator->getMessageLog().hasEntries());
}

} // namespace
} // namespace kivo_test
