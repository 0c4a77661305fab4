/*
 * Checks how splitFullName takes a path apart into folder, simple name and the pieces of that name
 * around its dots. A table covers the dots, with each name placed in an existing temporary folder;
 * single tests cover resolving the folder, a folder that cannot be resolved, and the root. The
 * function writes the full name to stderr, so several tests capture that output, and one compares
 * it.
 */
#include "kivo/domain/filesys/file_name_parts.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The pieces use different dots: namePrefix ends before the first one, while nameMinusExtension
// and extension part at the last.
struct NameCase {
  const char *name;
  std::string simpleName;
  std::string namePrefix;
  std::string nameMinusExtension;
  std::string extension;
};

class FileNameParts : public testing::TestWithParam<NameCase> {};

TEST_P(FileNameParts, SplitsTheSimpleName) {
  kivo_test::TempDir dir;
  const std::string folder = dir.path().string();
  testing::internal::CaptureStderr();
  const KivoFileNameParts parts = splitFullName(KivoString(folder + "/" + GetParam().simpleName));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(parts.folder.str(), folder);
  EXPECT_EQ(parts.fullName.str(), folder + "/" + GetParam().simpleName);
  EXPECT_EQ(parts.simpleName.str(), GetParam().simpleName);
  EXPECT_EQ(parts.namePrefix.str(), GetParam().namePrefix);
  EXPECT_EQ(parts.nameMinusExtension.str(), GetParam().nameMinusExtension);
  EXPECT_EQ(parts.extension.str(), GetParam().extension);
}

// "report.final.doc" has the prefix "report" but loses only "doc" as its extension. A dot at the
// very start begins no extension, so ".profile" stays whole and its prefix is empty.
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameParts,
    testing::Values(NameCase{"TwoDots", "report.final.doc", "report", "report.final", "doc"},
                    NameCase{"LeadingDot", ".profile", "", ".profile", ""},
                    NameCase{"TrailingDot", "name.", "name", "name", ""},
                    NameCase{"NoDot", "Makefile", "Makefile", "Makefile", ""},
                    NameCase{"CaseKept", "Read.ME", "Read", "Read", "ME"}),
    [](const testing::TestParamInfo<NameCase> &info) { return info.param.name; });

TEST(FileNameParts, FolderIsMadeAFullPath) {
  kivo_test::TempDir dir;
  // The folder "sub" has to exist, or "sub/../sub" could not be resolved.
  dir.write("sub/x.txt", "");
  const std::string folder = dir.path().string();
  testing::internal::CaptureStderr();
  const KivoFileNameParts parts = splitFullName(KivoString(folder + "/sub/../sub/x.txt"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "FileSys evaluate: FullName = " + folder + "/sub/x.txt\n");
  EXPECT_EQ(parts.folder.str(), folder + "/sub");
  EXPECT_EQ(parts.fullName.str(), folder + "/sub/x.txt");
}

TEST(FileNameParts, UnresolvableFolderKeepsTheRealName) {
  kivo_test::TempDir dir;
  // "missing" does not exist, so the ".." behind it cannot be resolved and the path stays as it
  // was given.
  const std::string name = dir.path().string() + "/missing/../a.txt";
  const KivoFileNameParts parts = splitFullName(KivoString(name));
  EXPECT_EQ(parts.fullName.str(), name);
  EXPECT_EQ(parts.folder.str(), dir.path().string() + "/missing/..");
  EXPECT_EQ(parts.simpleName.str(), "a.txt");
}

TEST(FileNameParts, RootAndItsEntries) {
  // The root has no folder; the slash itself is its simple name. An entry directly below it has
  // "/" as folder, and its full name must not double the slash.
  const KivoFileNameParts root = splitFullName(KivoString("/"));
  EXPECT_EQ(root.folder.str(), "");
  EXPECT_EQ(root.simpleName.str(), "/");
  EXPECT_EQ(root.namePrefix.str(), "/");
  EXPECT_EQ(root.extension.str(), "");

  testing::internal::CaptureStderr();
  const KivoFileNameParts tmp = splitFullName(KivoString("/tmp"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(tmp.folder.str(), "/");
  EXPECT_EQ(tmp.simpleName.str(), "tmp");
  EXPECT_EQ(tmp.fullName.str(), "/tmp");
}

} // namespace
