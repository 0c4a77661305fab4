// Random delimited files through the reader: header lines, escapes, quotes (doubled, across
// line ends, never closed) and line ends in any order. Every walk ends, every field is a piece
// of its record's text (quotes aside), no record keeps more than thirty fields,
// and every record is read again alike from the offset where it starts, as the key index
// reads it.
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
                                                  "\"\"",
                                                  ",\"",
                                                  "\"\n",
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

// A field without its quote characters is a piece of its record's text without them: a doubled
// quote becomes one, and a quote byte may be part of a double-byte character.
std::string withoutQuotes(std::string text, char quote) {
  std::erase(text, quote);
  return text;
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
    const char quote = file.layout().quoteCharacter;
    std::vector<std::pair<long, std::string>> starts;
    while (!file.atEnd()) {
      const KivoDelimitedRecord &record = file.currentRecord();
      const std::string text = record.getText().str();
      ASSERT_LE(record.getFieldCount(), 30) << content;
      for (int i = 0; i < record.getFieldCount(); ++i) {
        const std::string field = record.getField(i).str();
        ASSERT_NE(withoutQuotes(text, quote).find(withoutQuotes(field, quote)), std::string::npos)
            << "field [" << field << "] of [" << text << "] in " << content;
      }
      starts.emplace_back(file.currentOffset(), text);
      ASSERT_LE(starts.size(), content.size() + 1) << content;
      file.readRecord();
    }
    KivoDelimitedFile again;
    for (const auto &[offset, text] : starts) {
      ASSERT_TRUE(again.isOpen() ? again.seekRecord(offset)
                                 : again.openAt(path, file.layout(), offset))
          << content;
      ASSERT_EQ(again.currentRecord().getText().str(), text) << content;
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
