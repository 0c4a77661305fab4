// Table information comes from template comments. Whatever a marker's text holds after edits
// by hand, reading it ends, keeps no more cell records than the text can hold and no cell text
// longer than Word's.
#include "kivo/generation/table_info.h"

#include "fuzz_rounds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kivo_fuzz::rounds;

std::string validText() {
  KivoTableInfo info;
  info.flag = 1;
  info.kindWord = "Row";
  info.firstRow = {1, 2, 3, 4, 5, 6};
  info.secondRow = {7, 8, 9, 10, 11, 12};
  info.cells = {{"1.5\"", 3, 4}, {"2\"", 0, 1}};
  return "M:Files:FileSys:File::TABLEINFO:A:1:" + tableInfoFields(info).str();
}

TEST(TableInfoFuzz, EditedTextsAreReadWithinTheirLength) {
  const std::string whole = validText();
  const std::string alphabet = ":TABLEINFO0123456789-\"\xC3\xA9";
  std::mt19937 random(kivo_fuzz::seed(5111));
  for (int round = rounds(5000); round > 0; --round) {
    std::string text = whole;
    for (int edit = 1 + static_cast<int>(random() % 8); edit > 0; --edit) {
      const std::size_t position = random() % (text.size() + 1);
      switch (random() % 3) {
      case 0:
        text.insert(position, 1, alphabet[random() % alphabet.size()]);
        break;
      case 1:
        if (position < text.size()) {
          text.erase(position, 1 + random() % 8);
        }
        break;
      default:
        text.insert(position, std::to_string(static_cast<int>(random() % 70000) - 1000));
      }
    }
    bool wellFormed = false;
    const KivoTableInfo info = parseTableInfoText(KivoString(text), wellFormed);
    ASSERT_LE(info.cells.size(), text.size() / 3) << text;
    for (const KivoTableCellRecord &cell : info.cells) {
      ASSERT_LE(cell.width.length(), 10) << text;
    }
  }
}

} // namespace
