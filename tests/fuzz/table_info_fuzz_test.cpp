// MASTER texts come from documents: random and mutated table-information tails through the
// record reader and the marker-text tests. Nothing may crash or write past the record, and the
// record always stays within its room.
#include "kivo/word/services/table_format.h"
#include "kivo/word/services/table_info_text.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

using kivo_fuzz::rounds;

using kivo_fuzz::randomText;

const char *const kSeeds[] = {
    "M:FileSys:File:TABLEINFO:A:0:",
    "M:x:TABLEINFO:A:1:Table:.15\":4:6:8:12:0:0:5:6:w0:0:10:w1:1:11:w2:2:12:w3:3:13:w4:4:14:w5:5:"
    "15:",
    "M:x:TABLEINFO:A:0:Row:.15\":1:1:1:1:1:1:1:62:",
    "TABLEINFO:A:1:Table:.15\":-1:-32768:32767:99999999999:0:0:0:32767:",
};

void expectWithinRoom(const KivoTableFormat &format) {
  ASSERT_GE(format.cellCount, 0);
  ASSERT_LE(format.cellCount, kTableFormatMaxCells);
  EXPECT_LT(std::strlen(format.gap.data()), static_cast<std::size_t>(kTableFormatTextRoom));
  for (const KivoTableCellFormat &cell : format.cells) {
    EXPECT_LT(std::strlen(cell.width.data()), static_cast<std::size_t>(kTableFormatTextRoom));
  }
}

void readEverything(const std::string &text) {
  expectWithinRoom(parseTableInfo(text));
  (void)hasTableInfoMarker(text);
  (void)hasTableMarker(text);
  (void)hasRowMarker(text);
  (void)isTableInfoFlagSet(text);
}

TEST(TableInfoFuzz, RandomTailsStayWithinTheRecord) {
  std::mt19937 random(1913);
  const std::string alphabet = "TABLEINFO:Row:Table:0123456789-.\"\xC3\xA9\x82 ";
  for (int round = 0, count = rounds(3000); round < count; ++round) {
    readEverything("TABLEINFO:A:" + randomText(random, alphabet, 400));
    readEverything(randomText(random, alphabet, 60));
  }
}

TEST(TableInfoFuzz, MutatedTailsStayWithinTheRecord) {
  std::mt19937 random(4113);
  const std::string alphabet = ":0123456789-TABLEINFOx\xE3\x81\x82";
  std::uniform_int_distribution<int> edits(1, 8);
  for (int round = 0, count = rounds(3000); round < count; ++round) {
    std::string text = kSeeds[round % std::size(kSeeds)];
    for (int edit = edits(random); edit > 0; --edit) {
      std::uniform_int_distribution<std::size_t> at(0, text.size());
      std::size_t where = at(random);
      switch (edit % 3) {
      case 0:
        text.insert(where, randomText(random, alphabet, 40));
        break;
      case 1:
        text.erase(where, 5);
        break;
      default:
        // Many cells announced, many given: the reader stops at its room.
        text += std::string(static_cast<std::size_t>(edit) * 40, ':') + "abcdefghijklmnop:";
        break;
      }
    }
    readEverything(text);
  }
}

} // namespace
