/*
 * Checks where extension files are looked for and how their characters are read. The fixture
 * points HOME and KIVO_HOME at temporary folders, and a recording applier shows which file was
 * loaded. The folder kivoinit under HOME comes first, and domains under KIVO_HOME is used when it
 * holds no extension file. The last test reads one file directly, a character at a time.
 */
#include "kivo/domain/ext/domain_extension_loader.h"
#include "kivo/domain/ext/domain_extension_scanner.h"
#include "support/test_paths.h"

#include "kivo/foundation/shipped_resources.h"
#include "recording_applier.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

std::string classBlock(const std::string &name) {
  return "CLASS " + name + " FileSys.File\n\nEND_CLASS\n";
}

class DomainExtensionLoader : public ShippedResources {
protected:
  KivoStatus loadAll() {
    // The odd starting status makes sure that the load itself sets the result, also when it finds
    // no file.
    KivoStatus status(99, "not set");
    testing::internal::CaptureStdout();
    loadDomainExtensions(status, "", applier);
    testing::internal::GetCapturedStdout();
    return status;
  }

  // The folders must be declared before the settings, whose initializers read their paths. Members
  // are destroyed in reverse, so the settings go before the folders.
  kivo_test::TempDir home;
  kivo_test::TempDir installed;
  kivo_test::ScopedEnv homeSetting{"HOME", home.path().string()};
  kivo_test::ScopedEnv installedSetting{"KIVO_HOME", installed.path().string()};
  kivo_test::RecordingApplier applier;
};

TEST_F(DomainExtensionLoader, ReadsOnlyThePersonalFileWhenBothFoldersHaveOne) {
  home.write("kivoinit/domain.ext", classBlock("Personal"));
  // This file has the right extension but another base name, and it is not read. The name
  // domain.ext itself is found in lower, upper and mixed case.
  home.write("kivoinit/other.ext", classBlock("Other"));
  installed.write("domains/DOMAIN.EXT", classBlock("Installed"));
  EXPECT_TRUE(loadAll().isOk());
  EXPECT_EQ(applier.applied,
            Lines{"subclass Personal of FileSys File criteria= script= args= remove="});
}

TEST_F(DomainExtensionLoader, FallsBackToTheInstalledFolderAndLoadsNothingWithoutAFile) {
  home.write("kivoinit/readme.txt", classBlock("NotAnExtensionFile"));
  EXPECT_TRUE(loadAll().isOk());
  EXPECT_TRUE(applier.applied.empty());

  installed.write("domains/Domain.Ext", classBlock("Installed"));
  EXPECT_TRUE(loadAll().isOk());
  EXPECT_EQ(applier.applied,
            Lines{"subclass Installed of FileSys File criteria= script= args= remove="});
}

TEST_F(DomainExtensionLoader, TheShippedFileParsesAndDefinesNothing) {
  // This replaces the fixture's KIVO_HOME for the length of the test. The personal folder is
  // empty, so the load falls through to the shipped file.
  kivo_test::ScopedEnv shipped("KIVO_HOME", std::string(KIVO_SOURCE_DIR) + "/home");
  EXPECT_TRUE(loadAll().isOk());
  EXPECT_TRUE(applier.applied.empty());
}

TEST_F(DomainExtensionLoader, AFileThatCannotBeOpenedFailsTheLoadWithItsPath) {
  KivoStatus status;
  const std::string folder = home.path().string() + "/missing";
  testing::internal::CaptureStderr();
  loadDomainExtensionFile(status, "", KivoString(folder), "DOMAIN.EXT", applier);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unable to open " + folder + "/DOMAIN.EXT\n");
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_EQ(status.getMessage(), "The domain extension file " + folder +
                                     "/DOMAIN.EXT failed: The file " + folder +
                                     "/DOMAIN.EXT cannot be opened.");
  EXPECT_TRUE(applier.applied.empty());
}

TEST(DomainExtensionFile, ReadsAsTextDroppingTheCarriageReturnOfALineEndAndStoppingAt26) {
  kivo_test::TempDir folder;
  // The literal is split because the hex escape would otherwise swallow the "a" and "f" of "after"
  // as further digits.
  auto path = folder.write("DOMAIN.EXT", std::string("a\r\nb\rc\r\r\nd\x1a"
                                                     "after",
                                                     15));
  KivoDomainExtensionFile file(KivoString(path.string()));
  std::string read;
  for (int c; (c = file.readDomainExtensionChar()) != KivoDomainExtensionScanner::kEndOfInput;)
    read += static_cast<char>(c);
  // A carriage return is dropped where a line feed follows directly: the one after b stays, and of
  // the two after c one remains. Character 26 ends the input, and asking again gives the end once
  // more.
  EXPECT_EQ(read, "a\nb\rc\r\nd");
  EXPECT_EQ(file.readDomainExtensionChar(), KivoDomainExtensionScanner::kEndOfInput);
}

} // namespace
