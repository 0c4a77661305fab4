// Kivo's record of what it hid comes back from a document another program may have saved:
// random records and random damage to written ones never crash the reader, and whatever it
// accepts is a record it could have written.
#include "kivo/generation/hidden_record.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using kivo_fuzz::randomText;

KivoHiddenRecord randomRecord(std::mt19937 &random) {
  KivoHiddenRecord record;
  record.comments = static_cast<int>(random() % 100);
  record.regions.resize(random() % 4);
  for (KivoHiddenRegion &region : record.regions) {
    region.anchor = static_cast<int>(random() % 3);
    if (region.anchor > 0) {
      region.anchorText = KivoString(randomText(random, "L:ab\t\r\n\\&<>\"\x05\x01\xC3\xA9 ", 12));
    }
    region.offset = static_cast<int>(random() % 50);
    region.length = static_cast<int>(random() % 50);
    for (int at = 0; at + 2 <= region.length && random() % 3 != 0;) {
      const int from = at + static_cast<int>(random() % 3);
      const int to = from + 1 + static_cast<int>(random() % 3);
      if (to > region.length) {
        break;
      }
      region.ownHidden.emplace_back(from, to);
      at = to;
    }
  }
  return record;
}

TEST(HiddenRecordFuzz, WrittenRecordsReadBackAndDamagedOnesNeverCrash) {
  std::mt19937 random(kivo_fuzz::seed(130));
  for (int round = 0; round < kivo_fuzz::rounds(5000); ++round) {
    const KivoHiddenRecord record = randomRecord(random);
    std::string xml = writeHiddenRecord(record);
    ASSERT_EQ(readHiddenRecord(xml), record) << xml;
    for (int cut = static_cast<int>(random() % 4); cut > 0; --cut) {
      const std::size_t at = random() % (xml.size() + 1);
      switch (random() % 3) {
      case 0: xml.erase(at, random() % 8); break;
      case 1: xml.insert(at, randomText(random, "\t\n-,0123456789&;#x<>/\\region", 6)); break;
      default: if (at < xml.size()) xml[at] = static_cast<char>(random() % 256);
      }
    }
    if (const auto damaged = readHiddenRecord(xml)) {
      ASSERT_EQ(readHiddenRecord(writeHiddenRecord(*damaged)), damaged) << xml;
    }
  }
}

} // namespace
