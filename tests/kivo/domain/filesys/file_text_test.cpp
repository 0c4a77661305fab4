/*
 * Reads files whole through readFileText and checks the text, or its absence together with the
 * status. A table covers how line ends are treated; the other tests separate a file that has no
 * text to give, which leaves the status ok, from one longer than the bound, which sets an error.
 */
#include "kivo/domain/filesys/file_text.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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
  KivoStatus status;
  const std::optional<KivoString> text =
      readFileText(status, dir.write("file.txt", GetParam().content).string());
  // Must stop the test on failure, because the text is dereferenced below.
  ASSERT_TRUE(text);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(text->str(), GetParam().text);
}

// One final line end is dropped, so "ab\n\n" keeps one of its two, and an empty file and a single
// empty line both give "". A carriage return goes only when a line feed follows it.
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
  KivoStatus status;
  EXPECT_FALSE(readFileText(status, (dir.path() / "missing.txt").string()));
  EXPECT_TRUE(status.isOk());
  EXPECT_FALSE(readFileText(status, dir.path().string()));
  EXPECT_TRUE(status.isOk());
}

// A file larger than the bound is refused by its size, unread: a sparse file of 3 GB costs
// nothing. One that only grows past the bound as it is read (a pipe, a device) stops there.
TEST(FileText, AFileLargerThanTheBoundFailsNamingIt) {
  kivo_test::TempDir dir;
  const std::filesystem::path sparse = dir.path() / "huge.txt";
  { std::ofstream create(sparse); }
  // Needs the file to exist, hence the empty one created above. The shift is done in uintmax_t
  // because 3 << 30 does not fit a 32-bit int.
  std::filesystem::resize_file(sparse, std::uintmax_t{3} << 30);
  KivoStatus status;
  EXPECT_FALSE(readFileText(status, sparse.string()));
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_EQ(status.getMessage().str(), "the file " + sparse.string() + " is longer than " +
                                           std::to_string(kMaxFileTextBytes) +
                                           " bytes; its text is not read");

  const std::string device = "/dev/zero";
  // The device never ends and has no size to refuse it by, so only counting the bytes read can
  // stop this call.
  EXPECT_FALSE(readFileText(status, device, 4096));
  EXPECT_EQ(status.getMessage().str(),
            "the file /dev/zero is longer than 4096 bytes; its text is not read");

  // At the bound exactly the text is read, line ends and all.
  const std::string name = dir.write("lines.txt", "ab\ncd\n").string();
  // The bound counts the file's bytes, not the text's: six bytes give five characters, and a bound
  // of 5 still fails. The status holds the error of the call before, so it is the success that
  // sets it back to ok.
  EXPECT_EQ(readFileText(status, name, 6).value_or("-").str(), "ab\ncd");
  EXPECT_TRUE(status.isOk());
  EXPECT_FALSE(readFileText(status, name, 5));
  EXPECT_EQ(status.getCode(), 62);
}

} // namespace
