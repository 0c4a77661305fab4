// Property sets written to and read from streams of real compound files: the bytes of a written
// section, the summary set and its accessors through a save and a load, the value forms handed
// out, dictionaries, and streams whose values or tables cannot be read.
#include "kivo/wizards/property_set.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace host::win32;

// Puts the lowest byte first, the order the stream format uses: le32(0x20006) gives the bytes 06
// 00 02 00. The cast to char keeps the low eight bits of each shifted value.
std::string le32(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// Its sixteen bytes all differ, and oneSection copies them as they stand, so a format id written
// in another byte order would fail the byte comparison of the first test.
const KivoFormatId kOtherFormat = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

class PropertySets : public testing::Test {
protected:
  void SetUp() override {
    // The storage is transacted, so a change reaches the file only when it is committed. The
    // summary test depends on this when it opens the same file a second time. A failure here is
    // fatal and keeps the test body from running.
    ASSERT_EQ(StgCreateDocfile((folder_.path() / "sets.doc").string(),
                               STGM_READWRITE | STGM_TRANSACTED, storage_),
              host::com::S_OK);
  }
  // A fresh stream holding the bytes, positioned at its start.
  std::shared_ptr<StorageStream> stream(const std::string &bytes = "") {
    // STGM_CREATE replaces a stream of the same name, so a test may call this repeatedly and
    // starts with an empty "Data" each time. The stream handed out earlier should be finished with
    // by then.
    std::shared_ptr<StorageStream> created;
    EXPECT_EQ(storage_->CreateStream(u"Data", STGM_CREATE | STGM_READWRITE, created),
              host::com::S_OK);
    ULONG written = 0;
    if (!bytes.empty()) {
      EXPECT_EQ(created->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written),
                host::com::S_OK);
    }
    // Write leaves the position behind the last byte, and a set is read from the current position,
    // so the stream is wound back first.
    EXPECT_EQ(created->Seek(0, STREAM_SEEK_SET, nullptr), host::com::S_OK);
    return created;
  }
  // Rewinds before reading, since a set just written leaves the position at its end. The string is
  // sized from the stream, so zero bytes inside the section are kept and compared too.
  static std::string contents(StorageStream &from) {
    std::string bytes(static_cast<std::size_t>(from.size()), '\0');
    ULONG read = 0;
    EXPECT_EQ(from.Seek(0, STREAM_SEEK_SET, nullptr), host::com::S_OK);
    EXPECT_EQ(from.Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read), host::com::S_OK);
    return bytes;
  }
  // A set header with one section at byte 48, followed by the section's bytes.
  static std::string oneSection(const std::string &section) {
    // The explicit length keeps the two zero bytes that would otherwise end the literal. Byte
    // order and format (4), system version (4), class id (16) and section count (4) make 28 bytes;
    // the one table entry, a format id (16) and an offset (4), adds 20, which puts the section at
    // 48.
    std::string bytes =
        std::string("\xFE\xFF\0\0", 4) + le32(0x20006) + std::string(16, '\0') + le32(1);
    bytes += std::string(reinterpret_cast<const char *>(kOtherFormat.data()), 16) + le32(48);
    return bytes + section;
  }

  // Declared before storage_ and so destroyed after it: the storage is let go while its folder
  // object still exists.
  kivo_test::TempDir folder_;
  std::shared_ptr<Storage> storage_;
};

TEST_F(PropertySets, AWrittenSectionHasItsTableItsFilledValuesAndADictionaryLast) {
  KivoPropertySet set{KivoPropertySet::Empty{}};
  set.setOSVersion(0x20006);
  const std::string blob = le32(5) + "abcde";
  // No size is passed: the count 5 at the front of the blob tells how much belongs to the value, 4
  // + 5 = 9 bytes.
  ASSERT_TRUE(set.setProperty(kOtherFormat, 7, blob.data(), 65));
  const auto out = stream();
  ASSERT_TRUE(set.write(*out));
  // The size counts itself and the property count (8), two table entries (16), the type (4), the
  // blob (9), its fill up to a multiple of four (3) and the dictionary (4 + 9), 53 in all.
  // Property 7 therefore starts at 8 + 16 = 24 and the dictionary, listed as property 0, at 24 +
  // 16 = 40.
  const std::string section =
      le32(8 + 16 + 4 + 9 + 3 + 4 + 9) + le32(2) + le32(7) + le32(24) + le32(0) + le32(40) +
      le32(65) + le32(5) + "abcde" + std::string(3, '\0') +
      // The dictionary: only the entry of the (empty) section name, with no fill bytes.
      le32(1) + le32(0) + le32(1) + std::string(1, '\0');
  EXPECT_EQ(contents(*out), oneSection(section));
  EXPECT_EQ(set.findSection(kOtherFormat)->getSize(), section.size());
}

TEST_F(PropertySets, TheSummarySetKeepsItsPropertiesThroughTheStorage) {
  // Without the Empty tag the set starts out as a summary set, so the getters below already have
  // defaults to show.
  KivoPropertySet set;
  EXPECT_EQ(set.getRevisionNumber().str(), "0");
  EXPECT_EQ(set.getTitle().str(), "");
  EXPECT_EQ(set.getPageCount().str(), "0");
  EXPECT_EQ(set.getCreated().str(), "") << "a zero time shows nothing";
  EXPECT_EQ(set.getTotalEditingTime().str(), "0 min");
  set.setTitle("Plan of the year");
  set.setSubject("Budget");
  set.setAuthor("Ann");
  set.setKeywords("Project");
  set.setComments("draft");
  set.setTemplate("Normal.dotx");
  set.setApplicationName("Kivo");
  set.setWordCount(1234);
  set.setCreated();
  set.incrementRevisionNumber();
  set.incrementRevisionNumber();
  // File times count units of 100 nanoseconds, 600,000,000 to the minute, so this must read back
  // as "3 min".
  const std::uint64_t threeMinutes = 3 * 600000000ULL;
  ASSERT_TRUE(
      set.setProperty(kSummaryInformationFormatId, 10, &threeMinutes, kPropertyTypeFileTime));
  ASSERT_TRUE(set.saveToStorage(*storage_));

  std::shared_ptr<Storage> reopened;
  ASSERT_EQ(StgOpenStorage((folder_.path() / "sets.doc").string(), STGM_READ, reopened),
            host::com::S_OK);
  // Starts empty, so that no default of a new summary set can stand in for a value the load failed
  // to bring back.
  KivoPropertySet read{KivoPropertySet::Empty{}};
  ASSERT_TRUE(read.loadFromStorage(*reopened));
  EXPECT_EQ(read.getByteOrder(), 0xFFFE);
  EXPECT_EQ(read.getOSVersion() >> 16, 2U);
  EXPECT_EQ(read.getClassId(), kSummaryInformationFormatId);
  EXPECT_EQ(read.getTitle().str(), "Plan of the year");
  EXPECT_EQ(read.getSubject().str(), "Budget");
  EXPECT_EQ(read.getAuthor().str(), "Ann");
  EXPECT_EQ(read.getKeywords().str(), "Project");
  EXPECT_EQ(read.getComments().str(), "draft");
  EXPECT_EQ(read.getTemplate().str(), "Normal.dotx");
  EXPECT_EQ(read.getApplicationName().str(), "Kivo");
  EXPECT_EQ(read.getRevisionNumber().str(), "2");
  EXPECT_EQ(read.getWordCount().str(), "1234");
  EXPECT_EQ(read.getSecurity().str(), "0");
  EXPECT_EQ(read.getTotalEditingTime().str(), "3 min");
  EXPECT_NE(read.getCreated().str(), "");
  EXPECT_EQ(read.getLastPrinted().str(), "");
  // The code page is a 2-byte integer.
  std::size_t size = 0;
  ASSERT_NE(read.getValue(kSummaryInformationFormatId, 1, size), nullptr);
  EXPECT_EQ(size, 2U);
}

TEST_F(PropertySets, ValuesAreHandedOutInTheFormOfTheirType) {
  KivoPropertySection section(kOtherFormat);
  ASSERT_TRUE(section.setProperty(1, "abc", 30));
  ASSERT_TRUE(section.setProperty(2, u"wide", 31));
  const std::string blob = le32(3) + "xyz";
  ASSERT_TRUE(section.setProperty(3, blob.data(), 65));
  const std::uint32_t number = 77;
  ASSERT_TRUE(section.setProperty(4, &number, 3));
  // A vector is a count followed by its elements, here two numbers in 12 bytes. Its size is passed
  // explicitly, unlike that of the values above.
  const std::string vector = le32(2) + le32(1) + le32(2);
  ASSERT_TRUE(section.setProperty(5, vector.data(), 3 | kPropertyVectorFlag, vector.size()));
  EXPECT_FALSE(section.setProperty(6, &number, 99)) << "an unreadable type";

  std::size_t size = 0;
  const std::uint8_t *value = section.getValue(1, size);
  ASSERT_NE(value, nullptr);
  // The size of a string includes its terminating zero, so "abc" gives 4.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(value), size), std::string("abc\0", 4));
  value = section.getValue(2, size);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(size, 10U) << "five wide characters";
  value = section.getValue(3, size);
  ASSERT_NE(value, nullptr);
  // The size covers only the three bytes of content, while the pointer stands on the 4-byte length
  // in front of them, as the comparison below shows. A caller has to step over that length to
  // reach "xyz".
  EXPECT_EQ(size, 3U);
  EXPECT_EQ(std::memcmp(value, blob.data(), 4), 0) << "a blob is handed out at its length";
  value = section.getValue(4, size);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(size, 4U);
  EXPECT_EQ(value[0], 77);
  EXPECT_EQ(section.getValue(5, size), nullptr) << "a vector";
  EXPECT_EQ(section.getValue(6, size), nullptr) << "absent";

  // Only an existing property with a type takes a new value of the same type.
  KivoPropertySet set{KivoPropertySet::Empty{}};
  EXPECT_FALSE(set.setPropertyValue(kOtherFormat, 1, "x"));
  set.addProperty(kOtherFormat, 1, kPropertyTypeEmpty);
  EXPECT_FALSE(set.setPropertyValue(kOtherFormat, 1, "x"));
  ASSERT_TRUE(set.setProperty(kOtherFormat, 2, "old", 30));
  EXPECT_TRUE(set.setPropertyValue(kOtherFormat, 2, "new"));
  EXPECT_EQ(set.getProperty(kOtherFormat, 2)->getType(), 30U);
}

TEST_F(PropertySets, DictionariesNameTheSectionAndThePropertiesInLowerCase) {
  const std::string longName(300, 'N');
  // Each entry is an id, a length that counts the terminating zero, and the text, with no fill
  // between entries. Id 0 names the section only as the first entry. "SIZE" equals "Size" once
  // lowered, so id 9 keeps the name and id 10 gets none.
  std::string dictionary = le32(5) +                                       // entries
                           le32(0) + le32(8) + std::string("Section", 8) + // the section name
                           le32(9) + le32(5) + std::string("Size", 5) + le32(0) + le32(5) +
                           std::string("Zero", 5) +                      // not first: a name
                           le32(10) + le32(5) + std::string("SIZE", 5) + // repeated: first id
                           le32(11) + le32(301) + longName + std::string(1, '\0');
  // The table ends at 8 + 2 * 8 = 24, where property 9 stands with type 3 and value 42; its 8
  // bytes put the dictionary at 32. The dictionary comes first in the table but last in the bytes,
  // so entries must be found by offset. The section size is left 0, and the read must still
  // succeed.
  const std::string section =
      le32(0) + le32(2) + le32(0) + le32(32) + le32(9) + le32(24) + le32(3) + le32(42) + dictionary;
  const auto in = stream(oneSection(section));
  KivoPropertySet set{KivoPropertySet::Empty{}};
  ASSERT_TRUE(set.read(*in));
  const KivoPropertySection *read = set.findSection(kOtherFormat);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getName(), "Section");
  // Lookups ignore case as well: a lower-case and an upper-case spelling both find their ids.
  EXPECT_EQ(read->getPropertyId("size"), 9U);
  EXPECT_EQ(read->getPropertyId("ZERO"), 0U);
  EXPECT_EQ(read->getDictionary().count("zero"), 1U);
  // A long name is cut so that it fits 255 bytes with its terminating zero.
  EXPECT_EQ(read->getPropertyId(std::string(254, 'n')), 11U);
  EXPECT_EQ(read->propertyCount(), 1U) << "the dictionary is no property";

  // Written again and read back, the dictionary is the same.
  const auto out = stream();
  KivoPropertySet copy{KivoPropertySet::Empty{}};
  ASSERT_TRUE(set.write(*out));
  ASSERT_EQ(out->Seek(0, STREAM_SEEK_SET, nullptr), host::com::S_OK);
  ASSERT_TRUE(copy.read(*out));
  const KivoPropertySection *again = copy.findSection(kOtherFormat);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getName(), "Section");
  EXPECT_EQ(again->getDictionary(), read->getDictionary());
}

// Three table entries end at 8 + 3 * 8 = 32. Property 2 takes 8 bytes from there, property 3 takes
// 12 from 40, and property 4 starts at 52. It can be read only if its own offset is used, not the
// place where reading property 3 stopped.
TEST_F(PropertySets, WhatCannotBeReadIsLeftOutAndReadingGoesOn) {
  // Property 2 has an unreadable type, property 3 a length beyond the stream, property 4 is fine.
  const std::string section = le32(0) + le32(3) + le32(2) + le32(32) + le32(3) + le32(40) +
                              le32(4) + le32(52) + le32(99) + le32(0) + le32(30) +
                              le32(0x7FFFFFF0) + le32(0) + le32(3) + le32(5) + le32(0);
  const auto in = stream(oneSection(section));
  KivoPropertySet set{KivoPropertySet::Empty{}};
  ASSERT_TRUE(set.read(*in));
  const KivoPropertySection *read = set.findSection(kOtherFormat);
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->getProperty(2), nullptr);
  // The property stays in the section without a value, so callers must ask hasValue and not rely
  // on a non-null property alone.
  EXPECT_FALSE(read->getProperty(2)->hasValue());
  ASSERT_NE(read->getProperty(3), nullptr);
  EXPECT_FALSE(read->getProperty(3)->hasValue());
  std::size_t size = 0;
  const std::uint8_t *value = read->getValue(4, size);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value[0], 5);

  // A short header or section table fails the set; a huge property count fails only the section.
  struct Case {
    const char *what;
    std::string bytes;
    bool ok;
  };
  // A header needs 28 bytes. The second case has all of them but only 8 of the 20 bytes of a table
  // entry; the third keeps the first 24 and replaces the section count.
  const Case cases[] = {
      {"short header", std::string(20, '\0'), false},
      {"section table beyond the stream", oneSection("").substr(0, 28) + le32(0) + le32(0), false},
      {"huge section count", oneSection("").substr(0, 24) + le32(0xFFFFFFFF), false},
      {"huge property count", oneSection(le32(0) + le32(0x10000000)), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const auto damaged = stream(c.bytes);
    // Starts as a summary set with an empty title, and must still answer with an empty title
    // whether the read fails or succeeds.
    KivoPropertySet other;
    EXPECT_EQ(other.read(*damaged), c.ok);
    EXPECT_EQ(other.getTitle().str(), "");
  }
}

TEST_F(PropertySets, TheRevisionCountsOnFromWhatIsStored) {
  struct Case {
    const char *stored;
    const char *next;
  };
  // Text that is no number counts as 0, so the next revision is 1. The last case steps past the
  // largest 32-bit value and must not wrap to 0.
  const Case cases[] = {{"41", "42"}, {"", "1"}, {"seven", "1"}, {"4294967295", "4294967296"}};
  for (const Case &c : cases) {
    KivoPropertySet set;
    set.setProperty(kSummaryInformationFormatId, 9, c.stored, kPropertyTypeString);
    set.incrementRevisionNumber();
    EXPECT_EQ(set.getRevisionNumber().str(), c.next) << c.stored;
  }
  // A text property of another type gives no text.
  KivoPropertySet set;
  const std::uint32_t number = 5;
  set.setProperty(kSummaryInformationFormatId, 2, &number, kPropertyTypeLong);
  EXPECT_EQ(set.getTitle().str(), "");
}

} // namespace
