// Random delimited files through the reader: header lines, escapes, quotes and line ends in any
// order. Every walk ends, every field is a piece of its record's text, and no record keeps more
// than thirty fields.
#include "kivo/domain/filesys/delimited_file.h"

#include "fuzz_rounds.h"
#include "kivo/foundation/charset/locale_scope.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using kivo_fuzz::rounds;

std::string randomFile(std::mt19937 &random) {
  static const std::vector<std::string> pieces = {"#FIELD_DELIMITER ",
                                                  "#RECORD_DELIMITER ",
                                                  "#QUOTE_DELIMITER ",
                                                  "#KEY_FIELDS ",
                                                  "#",
                                                  "\\",
                                                  "\\x",
                                                  "x",
                                                  "0",
                                                  "1",
                                                  "2",
                                                  "9",
                                                  "40",
                                                  "t",
                                                  " ",
                                                  "  ",
                                                  "\n",
                                                  "\r\n",
                                                  "\r",
                                                  ",",
                                                  "|",
                                                  "\"",
                                                  ";",
                                                  "a",
                                                  "bc",
                                                  "\x82\x2C",
                                                  "\x83\x7C",
                                                  "\x95\x5C",
                                                  "\x81",
                                                  std::string(1, '\0'),
                                                  std::string(40, 'w')};
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 60);
  std::string content;
  for (int i = length(random); i > 0; --i)
    content += pieces[pick(random)];
  return content;
}

void readRandomFiles(std::mt19937 &random, int rounds) {
  kivo_test::TempDir dir;
  const std::string path = (dir.path() / "random.txt").string();
  testing::internal::CaptureStderr();
  for (int round = 0; round < rounds; ++round) {
    const std::string content = randomFile(random);
    dir.write("random.txt", content);
    KivoDelimitedFile file(path);
    ASSERT_TRUE(file.isOpen()) << content;
    std::size_t records = 0;
    while (!file.atEnd()) {
      const KivoDelimitedRecord &record = file.currentRecord();
      const std::string text = record.getText().str();
      ASSERT_LE(record.getFieldCount(), 30) << content;
      for (int i = 0; i < record.getFieldCount(); ++i)
        ASSERT_NE(text.find(record.getField(i).str()), std::string::npos) << content;
      ASSERT_LE(++records, content.size() + 1) << content;
      file.readRecord();
    }
    ASSERT_TRUE(file.rewind());
    file.findRecord("a");
  }
  testing::internal::GetCapturedStderr();
}

TEST(DelimitedFileFuzz, AnyFileReadsSafely) {
  std::mt19937 random(kivo_fuzz::seed(2140));
  readRandomFiles(random, rounds(600));
}

// Under a double-byte code set records are walked character by character.
TEST(DelimitedFileFuzz, AnyFileReadsSafelyUnderDoubleByteCharacters) {
  std::mt19937 random(kivo_fuzz::seed(2141));
  kivo_test::Japanese japanese;
  readRandomFiles(random, rounds(600));
}

} // namespace
