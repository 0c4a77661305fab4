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

KivoCommandPlace randomPlace(std::mt19937 &random) {
  KivoCommandPlace place;
  place.occurrence = static_cast<int>(random() % 3);
  if (place.occurrence > 0) {
    place.keyword = KivoString(random() % 2 == 0 ? "LINK" : "ENDREP");
    place.text = KivoString(randomText(random, "L:ab\t\r\n\\&<>\"'\x05\x01\xC3\xA9 ", 12));
  }
  place.offset = static_cast<int>(random() % 50);
  return place;
}

KivoHiddenRecord randomRecord(std::mt19937 &random) {
  KivoHiddenRecord record;
  record.regions.resize(random() % 4);
  for (KivoHiddenRegion &region : record.regions) {
    region.from = randomPlace(random);
    region.to = randomPlace(random);
    region.commands = static_cast<int>(random() % 5);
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
      case 0:
        xml.erase(at, random() % 8);
        break;
      case 1:
        xml.insert(at, randomText(random, "\t\n-,0123456789&;#x<>/\\\"\'= rangeoffsetwn", 6));
        break;
      default:
        if (at < xml.size())
          xml[at] = static_cast<char>(random() % 256);
      }
    }
    // What it reads of this version it could have written; an earlier version's record is read,
    // never written.
    if (const auto damaged = readHiddenRecord(xml); damaged && damaged->version == 2) {
      ASSERT_EQ(readHiddenRecord(writeHiddenRecord(*damaged)), damaged) << xml;
    }
  }
}

} // namespace
