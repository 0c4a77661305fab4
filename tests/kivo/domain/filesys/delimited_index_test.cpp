#include "kivo/domain/filesys/delimited_index.h"

#include "kivo/foundation/platform/held_file_stamps.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The text of the record found for the key; "-" when none is.
std::string found(const fs::path &file, const char *key) {
  const std::optional<KivoDelimitedRecord> record =
      recordWithKey(KivoString(file.string()), KivoString(key));
  return record ? record->getText().str() : "-";
}

TEST(DelimitedIndex, FindsEachKeysFirstRecordAsASearchFromTheStartDoes) {
  const struct {
    const char *content;
    std::vector<std::pair<const char *, const char *>> keysAndRecords;
  } cases[] = {
      // Records after the first with the same key are never found.
      {"#KEY_FIELDS 2\nAnn 7 first\nBob 9\nCid 7 second\n",
       {{"7", "Ann 7 first"}, {"9", "Bob 9"}, {"Ann", "-"}}},
      {"#FIELD_DELIMITER ,\r\nx,1\r\ny,2\r\nz,3", {{"x", "x,1"}, {"z", "z,3"}, {"y", "y,2"}}},
      {"#RECORD_DELIMITER ;\n#FIELD_DELIMITER ,\na,1;b,2\n;c,3;",
       {{"b", "b,2\n"}, {"c", "c,3"}, {"a", "a,1"}}},
      {"", {{"a", "-"}}},
      // A quoted field holding line ends keeps its record whole, and the records after it are
      // found where they start.
      {"#FIELD_DELIMITER ,\n\"a\nb\",1\n\"c\r\n\"\"d\"\"\",2\ne,3\n",
       {{"e", "e,3"}, {"c\n\"d\"", "\"c\n\"\"d\"\"\",2"}, {"a\nb", "\"a\nb\",1"}, {"b\",1", "-"}}},
  };
  kivo_test::TempDir dir;
  int number = 0;
  for (const auto &c : cases) {
    const fs::path file = dir.write("data" + std::to_string(++number) + ".txt", c.content);
    for (const auto &[key, record] : c.keysAndRecords)
      EXPECT_EQ(found(file, key), record) << c.content << " key " << key;
  }
  EXPECT_EQ(found(dir.path() / "missing.txt", "a"), "-");
}

TEST(DelimitedIndex, FollowsTheFileWhenItChanges) {
  kivo_test::TempDir dir;
  const fs::path file = dir.write("data.txt", "#FIELD_DELIMITER ,\na,1\nb,2\n");
  EXPECT_EQ(found(file, "b"), "b,2");
  // Rewritten in place at once to the same size: within the tick that file times advance by.
  dir.write("data.txt", "#FIELD_DELIMITER ,\nb,1\na,2\n");
  EXPECT_EQ(found(file, "b"), "b,1");

  // A file long unchanged, searched, then changed.
  fs::last_write_time(file, fs::last_write_time(file) - std::chrono::seconds(10));
  EXPECT_EQ(found(file, "a"), "a,2");
  dir.write("data.txt", "#FIELD_DELIMITER ,\nc,0\nb,22\na,11\n");
  EXPECT_EQ(found(file, "b"), "b,22");

  // Rewritten in place to the same size and given back its time, the file looks unchanged; a
  // key whose record moved is still found where it now is.
  fs::last_write_time(file, fs::last_write_time(file) - std::chrono::seconds(10));
  EXPECT_EQ(found(file, "c"), "c,0");
  const fs::file_time_type kept = fs::last_write_time(file);
  dir.write("data.txt", "#FIELD_DELIMITER ,\nb,22\nc,0\na,11\n");
  fs::last_write_time(file, kept);
  EXPECT_EQ(found(file, "c"), "c,0");
  EXPECT_EQ(found(file, "b"), "b,22");
}

// A run takes the file's stamp once: the file changed in the run, and looking unchanged, is
// still searched right, each record where it now is or found from the start.
TEST(DelimitedIndex, AFileChangedWithinARunIsStillSearchedRight) {
  kivo_test::TempDir dir;
  const fs::path file = dir.write("data.txt", "#FIELD_DELIMITER ,\na,1\nb,2\n");
  fs::last_write_time(file, fs::last_write_time(file) - std::chrono::seconds(10));
  const KivoHeldFileStamps run;
  EXPECT_EQ(found(file, "b"), "b,2");
  dir.write("data.txt", "#FIELD_DELIMITER ,\nc,3\nb,22\na,11\n");
  EXPECT_EQ(found(file, "b"), "b,22");
  EXPECT_EQ(found(file, "a"), "a,11");
  EXPECT_EQ(found(file, "c"), "c,3");
}

} // namespace
