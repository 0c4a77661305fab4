// Table information comes from template comments. Whatever a marker's text holds after edits
// by hand, reading it ends, keeps no more cell records than the text can hold and no cell text
// longer than Word's; marking it as kept with escapes changes that one field and nothing else
// read from it.
#include "kivo/generation/table_info.h"

#include "fuzz_rounds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kivo_fuzz::rounds;

std::string validText(bool literalsEscaped) {
  KivoTableInfo info;
  info.literalsEscaped = literalsEscaped;
  info.flag = 1;
  info.kindWord = "Row";
  info.firstRow = {1, 2, 3, 4, 5, 6};
  info.secondRow = {7, 8, 9, 10, 11, 12};
  info.cells = {{"1.5\"", 3, 4}, {"2\"", 0, 1}};
  return "M:Files:FileSys:File::TABLEINFO:A:1:" + tableInfoFields(info).str();
}

TEST(TableInfoFuzz, EditedTextsAreReadWithinTheirLength) {
  const std::string wholes[] = {validText(false), validText(true)};
  const std::string alphabet = ":TABLEINFO0123456789-\"\xC3\xA9";
  std::mt19937 random(kivo_fuzz::seed(5111));
  for (int round = rounds(5000); round > 0; --round) {
    std::string text = wholes[round % 2];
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
    KivoString marked(text);
    if (!markLiteralsEscaped(marked)) {
      ASSERT_EQ(marked.str(), text);
      continue;
    }
    bool markedWellFormed = false;
    KivoTableInfo markedInfo = parseTableInfoText(marked, markedWellFormed);
    ASSERT_TRUE(markedInfo.literalsEscaped) << text;
    ASSERT_EQ(markedWellFormed, wellFormed) << text;
    markedInfo.literalsEscaped = info.literalsEscaped;
    ASSERT_EQ(tableInfoFields(markedInfo), tableInfoFields(info)) << text;
    KivoString again = marked;
    ASSERT_TRUE(markLiteralsEscaped(again));
    ASSERT_EQ(again, marked);
  }
}

} // namespace
