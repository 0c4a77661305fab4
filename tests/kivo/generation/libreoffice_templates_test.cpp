// Templates that LibreOffice wrote from the .fodt sources beside them: their markers reach the
// first pass as the engine's own templates' do.
#include "kivo/generation/generator_fixture.h"

#include "kivo/word/automation/document_list.h"
#include "kivo/word/elements/document_map.h"
#include "support/scoped_env.h"

#include <algorithm>
#include <filesystem>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

class LibreOfficeTemplates : public GeneratorTest {
protected:
  // The LINK starts, "L <path below the test folder>".
  Lines links(KivoMarkerList &markers) const {
    Lines lines;
    // Only listing lines that begin with "FileSys" are LINK texts here; a line such as
    // "F:SubSub2:FileSys:..." contains the name further on and is dropped.
    for (std::string line : listing(markers)) {
      if (line.rfind("FileSys", 0) != 0)
        continue;
      // Everything up to and including the first "~" is cut. A line without one stays whole, since
      // npos + 1 wraps to 0.
      line = line.substr(line.find('~') + 1);
      // Each replacement turns four characters into one, so the search can restart from the
      // beginning and still end.
      for (std::size_t at = line.find("\\x2F"); at != std::string::npos; at = line.find("\\x2F"))
        line.replace(at, 4, "/");
      for (std::size_t at = line.find("\\x2E"); at != std::string::npos; at = line.find("\\x2E"))
        line.replace(at, 4, ".");
      lines.push_back("L " + line);
    }
    return lines;
  }
};

TEST_F(LibreOfficeTemplates, FilesOfAFolder) {
  folder_.write("data/a.txt", "alpha");
  folder_.write("data/b.txt", "beta");
  std::filesystem::create_directories(folderPath("data/sub"));
  ScopedEnv root("KIVO_TEST_ROOT", folderPath());
  openFixture("generation_files_libreoffice.docx");
  auto generator = firstPass(1);
  ASSERT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
  // The empty folder data/sub yields no entry: the repeat lists the files only.
  EXPECT_EQ(links(generator->getMarkerList()), (Lines{"L /data/a.txt", "L /data/b.txt"}));
  EXPECT_FALSE(generator->getMessageLog().hasEntries());
}

TEST_F(LibreOfficeTemplates, ARecursiveRepeatOverAFolderTree) {
  std::filesystem::create_directories(folderPath("tree/x/y"));
  std::filesystem::create_directories(folderPath("tree/w"));
  ScopedEnv root("KIVO_TEST_ROOT", folderPath());
  openFixture("generation_tree_libreoffice.docx");
  auto generator = firstPass(1);
  ASSERT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
  // A folder comes before its own subfolder, and w before x although x was created first. The root
  // "tree" itself is not listed.
  EXPECT_EQ(links(generator->getMarkerList()), (Lines{"L /tree/w", "L /tree/x", "L /tree/x/y"}));
  const Lines all = listing(generator->getMarkerList());
  // Searched in the full listing because links() drops lines that do not start with "FileSys".
  EXPECT_NE(std::find(all.begin(), all.end(), "F:SubSub2:FileSys:Directory::SimpleName:SAAA: @2"),
            all.end());
}

} // namespace
} // namespace kivo_test
