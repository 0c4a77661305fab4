#include "kivo/domain/filesys/file_text.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
  const char *name;
  std::string content;
  std::string text;
};

class FileTextCases : public testing::TestWithParam<TextCase> {};

TEST_P(FileTextCases, JoinsLinesWithLineFeeds) {
  kivo_test::TempDir dir;
  const std::optional<KivoString> text =
      readFileText(dir.write("file.txt", GetParam().content).string());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->str(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileTextCases,
    testing::Values(TextCase{"FinalLineEnd", "ab\ncd\n", "ab\ncd"},
                    TextCase{"NoFinalLineEnd", "ab\ncd", "ab\ncd"},
                    TextCase{"WindowsLineEnds", "ab\r\ncd\r\n", "ab\ncd"},
                    TextCase{"LoneCarriageReturnStays", "a\rb\n", "a\rb"},
                    TextCase{"Empty", "", ""}, TextCase{"OneEmptyLine", "\n", ""},
                    TextCase{"EmptyLastLine", "ab\n\n", "ab\n"},
                    TextCase{"LongLineStaysWhole", std::string(2000, 'z') + "\nx\n",
                             std::string(2000, 'z') + "\nx"}),
    [](const testing::TestParamInfo<TextCase> &info) { return info.param.name; });

TEST(FileText, MissingFileAndFolderHaveNoText) {
  kivo_test::TempDir dir;
  EXPECT_FALSE(readFileText((dir.path() / "missing.txt").string()));
  EXPECT_FALSE(readFileText(dir.path().string()));
}

} // namespace
