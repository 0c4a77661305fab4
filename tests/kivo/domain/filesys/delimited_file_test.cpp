/*
 * Writes small delimited files to a temporary folder, reads them through KivoDelimitedFile and
 * compares the records that come out, fields and keys alike. Most inputs run through one table of
 * cases, where walk copies each record into a RecordSeen; the later tests cover messages on
 * stderr, size limits, double-byte text, records built by hand, searching and reopening. Opening a
 * file already puts it on its first record, so loops look at currentRecord before they call
 * readRecord. For the same reason a test that checks messages starts its capture before the file
 * is opened.
 */
#include "kivo/domain/filesys/delimited_file.h"

#include "kivo/foundation/charset/locale_scope.h"
#include "kivo/foundation/platform/held_file_stamps.h"
#include "kivo/foundation/shipped_resources.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A record copied out into plain strings, so that it can be compared after the reader has moved
// on. Equality covers the fields and the key, while two KivoDelimitedRecord objects are already
// equal when their keys are.
struct RecordSeen {
  std::vector<std::string> fields;
  std::string key;
  bool operator==(const RecordSeen &) const = default;
};

// GoogleTest prints a failed comparison through this operator. The brackets make empty fields and
// blanks visible: fields x and "" with key x print as {[x][] key [x]}.
std::ostream &operator<<(std::ostream &out, const RecordSeen &record) {
  out << "{";
  for (const std::string &field : record.fields)
    out << "[" << field << "]";
  return out << " key [" << record.key << "]}";
}

// Reads from the record the file stands on, without rewinding, and leaves the file at its end. A
// file that could not be read is at its end from the start and gives an empty list.
std::vector<RecordSeen> walk(KivoDelimitedFile &file) {
  std::vector<RecordSeen> records;
  while (!file.atEnd()) {
    // Fields and key are copied out before readRecord moves the file on, so nothing rests on this
    // reference afterwards.
    const KivoDelimitedRecord &record = file.currentRecord();
    RecordSeen seen{{}, record.getKey().str()};
    for (int i = 0; i < record.getFieldCount(); ++i)
      seen.fields.push_back(record.getField(i).str());
    records.push_back(seen);
    file.readRecord();
  }
  return records;
}

// The folder is declared before the file, so the file object is destroyed first. The records
// returned are copies and outlive both.
std::vector<RecordSeen> readRecords(const std::string &content) {
  kivo_test::TempDir dir;
  KivoDelimitedFile file(dir.write("data.txt", content).string());
  EXPECT_TRUE(file.isOpen());
  return walk(file);
}

struct DelimitedCase {
  const char *name;
  std::string content;
  // Expected in file order, each with its key. Without a #KEY_FIELDS line the key is the first
  // field. With one, its numbers count from 1 and the chosen fields are joined by the field
  // delimiter, so "2 1" over a,b gives b,a. Only as many list entries are used as the record has
  // fields: "1 2 3" over a,b gives a,b, but "3" alone points past the record and makes the key
  // invalid.
  std::vector<RecordSeen> records;
};

class DelimitedFileCases : public testing::TestWithParam<DelimitedCase> {};

// Whatever a case makes the reader say is captured and dropped; only the records are judged here,
// and other tests check the messages.
TEST_P(DelimitedFileCases, ReadsFieldsAndKeys) {
  testing::internal::CaptureStderr();
  const std::vector<RecordSeen> records = readRecords(GetParam().content);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(records, GetParam().records);
}

// What getField gives for an index the record lacks. It is also the key of an empty record when no
// key list is set, as that key is the missing first field; with a key list the same record has an
// empty key.
const std::string kOutOfRange = "<FIELD INDEX OUT OF RANGE>";

// The separator goes before each number but the first, so none trails: numbered(3, " ") is "1 2
// 3".
std::string numbered(int count, const char *separator) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += (i > 1 ? separator : "") + std::to_string(i);
  return text;
}

// The same numbers one by one, which is what splitting numbered(count, " ") at its blanks must
// give.
std::vector<std::string> numberedFields(int count) {
  std::vector<std::string> fields;
  for (int i = 1; i <= count; ++i)
    fields.push_back(std::to_string(i));
  return fields;
}

// With no header, blanks separate fields, a double quote quotes and a line end closes the record.
// Text right behind a closing quote starts a new field: |a,b|c,d gives a,b then c then d. Blanks
// at a field's end are dropped, so |a,b| ,c has an empty field in the middle, and "x, " has two
// fields where "x," has one. A header value that gives no usable character leaves the delimiter
// set before it. Literals are split after a hex escape because a following hex digit, such as the
// b, would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DelimitedFileCases,
    testing::Values(
        // A UTF-8 byte-order mark that an editor wrote before the first line is no data; one
        // anywhere else is.
        DelimitedCase{"ByteOrderMarkBeforeTheHeader",
                      "\xEF\xBB\xBF#FIELD_DELIMITER ,\na,b\n",
                      {{{"a", "b"}, "a"}}},
        DelimitedCase{"ByteOrderMarkBeforeTheData",
                      "\xEF\xBB\xBF"
                      "a b\n",
                      {{{"a", "b"}, "a"}}},
        DelimitedCase{"ByteOrderMarkOnlyAtTheStart",
                      "a\n\xEF\xBB\xBF"
                      "b\n",
                      {{{"a"}, "a"},
                       {{"\xEF\xBB\xBF"
                         "b"},
                        "\xEF\xBB\xBF"
                        "b"}}},
        DelimitedCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", {}},
        DelimitedCase{"TheStartOfAByteOrderMark",
                      "\xEF\xBB"
                      "a\n",
                      {{{"\xEF\xBB"
                         "a"},
                        "\xEF\xBB"
                        "a"}}},
        DelimitedCase{
            "BlanksSeparateFields", "a b\nc  d\n", {{{"a", "b"}, "a"}, {{"c", "d"}, "c"}}},
        DelimitedCase{"CommaFields",
                      "#FIELD_DELIMITER ,\nx,,y\nx,\nx, \n",
                      {{{"x", "", "y"}, "x"}, {{"x"}, "x"}, {{"x", ""}, "x"}}},
        DelimitedCase{"QuotedFields",
                      "#FIELD_DELIMITER ,\n#QUOTE_DELIMITER |\n|a,b| ,c\n|a,b|c,d\n"
                      "|  padded  |,x\n|a,b\n",
                      {{{"a,b", "", "c"}, "a,b"},
                       {{"a,b", "c", "d"}, "a,b"},
                       {{"  padded", "x"}, "  padded"},
                       {{"a,b"}, "a,b"}}},
        // Quotes as spreadsheets write them: a doubled quote inside a quoted field is one
        // quote, a quoted line end belongs to the field, and a quote after a field's start is
        // a character of the field.
        DelimitedCase{"DoubledQuoteIsOneQuote",
                      "#FIELD_DELIMITER ,\n\"says \"\"hi\"\"\",next\n\"\",\"\"\"\"\n",
                      {{{"says \"hi\"", "next"}, "says \"hi\""}, {{"", "\""}, ""}}},
        // Each field keeps its own doubled quotes, and only those.
        DelimitedCase{"DoubledQuotesInSeveralFields",
                      "#FIELD_DELIMITER ,\n\"a\"\"b\",plain,\"\"\"c\"\"d\"\"\"\n",
                      {{{"a\"b", "plain", "\"c\"d\""}, "a\"b"}}},
        DelimitedCase{
            "QuotedLineEndsBelongToTheField",
            "#FIELD_DELIMITER ,\n\"two\nlines\",b\n\"x\r\n\r\ny\",z\r\nc,d\n",
            {{{"two\nlines", "b"}, "two\nlines"}, {{"x\n\ny", "z"}, "x\n\ny"}, {{"c", "d"}, "c"}}},
        DelimitedCase{"QuoteInsideAFieldIsACharacter",
                      "#FIELD_DELIMITER ,\nsays \"hi,x\"\n",
                      {{{"says \"hi", "x\""}, "says \"hi"}}},
        DelimitedCase{"QuotedRecordDelimiterSpansRecords",
                      "#RECORD_DELIMITER ;\n#FIELD_DELIMITER ,\n\"a;b\",c;d;",
                      {{{"a;b", "c"}, "a;b"}, {{"d"}, "d"}}},
        DelimitedCase{
            "DefaultQuoteKeepsBlanks", "\"New York\" NY\n", {{{"New York", "NY"}, "New York"}}},
        DelimitedCase{"BlankAfterHashIsData",
                      "# FIELD_DELIMITER ,\na,b\n",
                      {{{"#", "FIELD_DELIMITER", ","}, "#"}, {{"a,b"}, "a,b"}}},
        DelimitedCase{"UnknownKeywordEndsHeader",
                      "#FIELD_DELIMITER ,\n#NOTE x\na,b\n",
                      {{{"#NOTE x"}, "#NOTE x"}, {{"a", "b"}, "a"}}},
        DelimitedCase{"LetterEscape", "#FIELD_DELIMITER \\t\na\tb c\n", {{{"a", "b c"}, "a"}}},
        DelimitedCase{"OctalEscape", "#FIELD_DELIMITER \\011\na\tb c\n", {{{"a", "b c"}, "a"}}},
        DelimitedCase{"HexEscape", "#FIELD_DELIMITER \\x09\na\tb c\n", {{{"a", "b c"}, "a"}}},
        DelimitedCase{"BackslashEscape", "#FIELD_DELIMITER \\\\\na\\b\n", {{{"a", "b"}, "a"}}},
        DelimitedCase{"BlankByEscape",
                      "#FIELD_DELIMITER ,\n#FIELD_DELIMITER \\x20\na,b c\n",
                      {{{"a,b", "c"}, "a,b"}}},
        DelimitedCase{"UnknownLetterKeepsDelimiter",
                      "#FIELD_DELIMITER \\q\na\tb c\n",
                      {{{"a\tb", "c"}, "a\tb"}}},
        DelimitedCase{"UnusableValuesKeepDelimiter",
                      "#FIELD_DELIMITER ,\n#FIELD_DELIMITER \\0\n#FIELD_DELIMITER \\200\n"
                      "#FIELD_DELIMITER \\9\n#FIELD_DELIMITER \\x\n#FIELD_DELIMITER\na,b c\n",
                      {{{"a", "b c"}, "a"}}},
        DelimitedCase{"ThirtyFieldsKept", numbered(31, " ") + "\n", {{numberedFields(30), "1"}}},
        DelimitedCase{"RecordsSpanLines",
                      "#RECORD_DELIMITER ;\n#FIELD_DELIMITER ,\na,\nb;\nc,d\ne;",
                      {{{"a", "b"}, "a"}, {{"c", "d\ne"}, "c"}}},
        DelimitedCase{"EmptyFile", "", {}}, DelimitedCase{"HeaderOnly", "#FIELD_DELIMITER ,\n", {}},
        DelimitedCase{"NoFinalDelimiter", "a\nb", {{{"a"}, "a"}, {{"b"}, "b"}}},
        DelimitedCase{
            "EmptyLineIsEmptyRecord", "a\n\nb\n", {{{"a"}, "a"}, {{}, kOutOfRange}, {{"b"}, "b"}}},
        DelimitedCase{"WindowsLineEnds",
                      "#FIELD_DELIMITER ,\r\na,b\r\nc,d\r\n",
                      {{{"a", "b"}, "a"}, {{"c", "d"}, "c"}}},
        DelimitedCase{"WindowsLineEndsInsideRecords",
                      "#RECORD_DELIMITER ;\r\n#FIELD_DELIMITER ,\r\na,b\r\nc;",
                      {{{"a", "b\nc"}, "a"}}},
        DelimitedCase{"KeyFieldsInOrder",
                      "#FIELD_DELIMITER ,\n#KEY_FIELDS 2 1\na,b\n",
                      {{{"a", "b"}, "b,a"}}},
        DelimitedCase{"KeyFieldBeyondRecord",
                      "#FIELD_DELIMITER ,\n#KEY_FIELDS 3\na,b\n",
                      {{{"a", "b"}, "<INVALID UNIQUE KEY>"}}},
        DelimitedCase{"KeyUsesAsManyFieldsAsTheRecordHas",
                      "#FIELD_DELIMITER ,\n#KEY_FIELDS 1 2 3\na,b\nc\n\n",
                      {{{"a", "b"}, "a,b"}, {{"c"}, "c"}, {{}, ""}}},
        DelimitedCase{
            "HexKeyField", "#FIELD_DELIMITER ,\n#KEY_FIELDS x2\na,b\n", {{{"a", "b"}, "b"}}},
        DelimitedCase{"KeyListEndsAtBadNumber",
                      "#FIELD_DELIMITER ,\n#KEY_FIELDS 2 0 1\na,b\n",
                      {{{"a", "b"}, "b"}}},
        DelimitedCase{"KeyListEndsAtForeignRun",
                      "#FIELD_DELIMITER ,\n#KEY_FIELDS 2x 1\na,b\n",
                      {{{"a", "b"}, ""}}},
        DelimitedCase{"LaterKeyLineReplaces",
                      "#FIELD_DELIMITER ,\n#KEY_FIELDS 1\n#KEY_FIELDS 2\na,b\n",
                      {{{"a", "b"}, "b"}}},
        DelimitedCase{"LongKeyListKeepsThirty",
                      "#KEY_FIELDS " + numbered(40, " ") + "\n" + numbered(35, " ") + "\n",
                      {{numberedFields(30), numbered(30, " ")}}}),
    [](const testing::TestParamInfo<DelimitedCase> &info) { return info.param.name; });

// A quote that never closes is told with the line it opened on, and its record is that line
// alone, as though no line end could be quoted; the records after it read as usual.
TEST(DelimitedFile, AQuoteNeverClosedWarnsWithItsLine) {
  kivo_test::TempDir dir;
  const struct {
    std::string content;
    int line;
    std::vector<RecordSeen> records;
  } cases[] = {
      {"#FIELD_DELIMITER ,\na,b\n\"open,c\nd,e\n",
       3,
       {{{"a", "b"}, "a"}, {{"open,c"}, "open,c"}, {{"d", "e"}, "d"}}},
      {"#RECORD_DELIMITER ;\n#FIELD_DELIMITER ,\nx;\ny,\"z\nw;v",
       4,
       {{{"x"}, "x"}, {{"y", "z\nw"}, "y"}, {{"v"}, "v"}}},
      {"\"", 1, {{{""}, ""}}},
  };
  for (const auto &c : cases) {
    const std::string name = dir.write("open.txt", c.content).string();
    // The capture must begin before the constructor runs: in the last case the open quote is in
    // the first record, which is read on opening.
    testing::internal::CaptureStderr();
    KivoDelimitedFile file(name);
    const std::vector<RecordSeen> records = walk(file);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(records, c.records) << c.content;
    // The whole captured text is compared, so a warning given twice, or a second one of another
    // kind, fails the test too.
    EXPECT_EQ(errors, "*** Warning: the quote opened on line " + std::to_string(c.line) + " of " +
                          name + " is never closed; its record ends at the record delimiter\n")
        << c.content;
  }
}

class DelimitedFileText : public ShippedResources {};

// Bytes that are no UTF-8 (a file saved as Latin-1) are told once for the file, with the first
// line that holds them; a run tells it once however often it reads the file again.
TEST_F(DelimitedFileText, BytesThatAreNoUtf8AreToldOnceWithTheirFirstLine) {
  kivo_test::TempDir dir;
  // Builds the complete message, in which only the name and the line vary; comparing it whole also
  // proves that nothing else was written.
  const auto told = [](const std::string &name, int line) {
    return "*** Warning: The file " + name + " is not UTF-8 text throughout: line " +
           std::to_string(line) +
           " is the first to hold bytes that are no UTF-8 character (as Latin-1 letters are), "
           "and the report shows each as \ufffd. Save the file as UTF-8.\n";
  };
  const struct {
    std::string content;
    int line;
  } cases[] = {
      {"#FIELD_DELIMITER ,\nAnn\nJos\xE9\nRen\xE9"
       "e\n",
       3},
      {"#FIELD_DELIMITER ,\na,\"quoted\nover lines \xE9\"\nb\xE9\n", 3},
      {"\xC3\n", 1},
  };
  // The cases share one file name and each expects its own warning: without a KivoHeldFileStamps
  // in scope, an earlier telling does not silence a later one.
  for (const auto &c : cases) {
    const std::string name = dir.write("people.csv", c.content).string();
    testing::internal::CaptureStderr();
    KivoDelimitedFile file(name);
    walk(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), told(name, c.line)) << c.content;
  }
  const std::string name = dir.write("people.csv", "\xE9t\xE9\n\xE9\n").string();
  testing::internal::CaptureStderr();
  {
    // Both readings happen while this object lives, which is what makes them one run; the second
    // opens the same file anew and must stay silent.
    const KivoHeldFileStamps run;
    for (int read = 0; read < 2; ++read) {
      KivoDelimitedFile file(name);
      walk(file);
    }
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), told(name, 1));
  // Text that is UTF-8 throughout is read without a word.
  testing::internal::CaptureStderr();
  // Two-byte and three-byte characters in one line, which is one record.
  EXPECT_EQ(readRecords("\xC3\xA9t\xC3\xA9 \xE2\x80\x99\n").size(), 1u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(DelimitedFile, ReadsARecordUpToTheLimitWholeAndKeepsItsKeyShort) {
  // The 5 is the length of ",tail", so the line is exactly kMaxRecordBytes long without its line
  // end. Blanks separate fields here, hence the comma is data and the whole line is one field.
  const std::string longest(kMaxRecordBytes - 5, 'x');
  const std::vector<RecordSeen> records = readRecords(longest + ",tail\nnext\n");
  // Stops the test here if a record is missing, as the lines below index into the list.
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0].fields, std::vector<std::string>{longest + ",tail"});
  // The key keeps its start and ends in the hash of the whole.
  ASSERT_EQ(records[0].key.size(), kMaxRecordKeyBytes);
  // The last 17 bytes of a shortened key are '#' and 16 characters of hash, so the text kept from
  // the record ends just before index kMaxRecordKeyBytes - 17.
  EXPECT_EQ(records[0].key.substr(0, kMaxRecordKeyBytes - 17),
            longest.substr(0, kMaxRecordKeyBytes - 17));
  EXPECT_EQ(records[0].key[kMaxRecordKeyBytes - 17], '#');
  EXPECT_EQ(records[1], (RecordSeen{{"next"}, "next"}));
  // A key of the limit's length stays whole.
  const std::string fits(kMaxRecordKeyBytes, 'k');
  EXPECT_EQ(readRecords(fits + "\n").front().key, fits);
}

TEST(DelimitedFile, ALineLongerThanTheLimitStopsTheReadingWithAMessage) {
  kivo_test::TempDir dir;
  const std::string tooLong(kMaxRecordBytes + 1, 'x');
  const struct {
    std::string content;
    // Where the long record starts, in bytes from the start of the file: "a\n" takes two bytes, so
    // the first case expects 2. In the second the header line itself is too long, at byte 0, and
    // the short record after it is never delivered.
    long offset;
    std::vector<std::string> delivered;
  } cases[] = {
      {"a\n" + tooLong + "\nb\n", 2, {"a"}},
      {"#KEY_FIELDS " + tooLong + "\na\n", 0, {}},
  };
  for (const auto &c : cases) {
    const std::string name = dir.write("long.txt", c.content).string();
    testing::internal::CaptureStderr();
    KivoDelimitedFile file(name);
    std::vector<std::string> delivered;
    // Meeting the long record puts the file at its end, which ends this loop; records before it
    // are still delivered.
    for (; !file.atEnd(); file.readRecord())
      delivered.push_back(file.currentRecord().getText().str());
    const std::string problem = "the record at byte " + std::to_string(c.offset) + " of " + name +
                                " is longer than " + std::to_string(kMaxRecordBytes) +
                                " bytes; it and the records after it are not read";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "*** Error: " + problem + "\n");
    EXPECT_EQ(delivered, c.delivered);
    // Unlike a normal end of file, after which the file stays open, this failure closes it. The
    // message stays available from problem(), without the prefix that stderr shows.
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.problem().str(), problem);
  }
}

TEST(DelimitedFile, DoubleByteCharactersAreNeverCutAtATrailByte) {
  // Shift-JIS characters whose second byte is the field delimiter '|' and the quote '\'.
  const std::string katakanaPo = "\x83\x7C";
  const std::string kanjiHyo = "\x95\x5C";
  // The quote's value is two backslashes in the file, the header's escape for one. The data reads:
  // first character, '|', b, '|', then a quoted field holding the second character and "|x". Taken
  // byte by byte, the first character would end at its 0x7C, which is '|'.
  const std::string content =
      "#FIELD_DELIMITER |\n#QUOTE_DELIMITER \\\\\n" + katakanaPo + "|b|\\" + kanjiHyo + "|x\\\n";
  {
    // Lives in a block of its own so that it is gone before the single-byte setting below takes
    // over.
    kivo_test::Japanese japanese;
    EXPECT_EQ(readRecords(content),
              (std::vector<RecordSeen>{{{katakanaPo, "b", kanjiHyo + "|x"}, katakanaPo}}));
  }
  kivo_test::SingleByte singleByte;
  // With one byte to a character, 0x7C is a delimiter again and the first field is cut to its lead
  // byte.
  EXPECT_EQ(readRecords(content).front().fields.front(), "\x83");
}

// A record asked for a field it lacks gives the text alone: the file's reader and its objects,
// which know the file, warn once for it.
TEST(DelimitedFile, AFieldIndexOutOfRangeGivesItsTextWithoutAWarningOfTheRecord) {
  const std::vector<int> third{2};
  // Spans give the first and last byte of a field, both included: {0, 0} is a and {2, 2} is b. The
  // fields come from the spans, not from splitting the text at the delimiter.
  const KivoDelimitedRecord record("a b", ' ', {{0, 0}, {2, 2}}, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(record.getField(2).str(), kOutOfRange);
  EXPECT_EQ(record.getField(-1).str(), kOutOfRange);
  // Key lists passed to a record count from 0, unlike the numbers in a file's header. Index 2 is
  // past the two fields, so the key is invalid; building the record must be as silent as asking it
  // for a field.
  const KivoDelimitedRecord keyless("a b", ',', {{0, 0}, {2, 2}}, &third);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(keyless.hasInvalidKey());
  EXPECT_FALSE(record.hasInvalidKey());
  EXPECT_EQ(keyless.getFieldDelimiter(), ',');
}

TEST(DelimitedFile, RecordsAreEqualByKey) {
  const std::vector<int> second{1};
  const KivoDelimitedRecord first("k one", ' ', {{0, 0}, {2, 4}}, nullptr);
  const KivoDelimitedRecord sameKey("k two", ' ', {{0, 0}, {2, 4}}, nullptr);
  // The same text as first, but keyed by its second field: "one" against "k". The pair above
  // differs in text and shares the key "k".
  const KivoDelimitedRecord otherKey("k one", ' ', {{0, 0}, {2, 4}}, &second);
  EXPECT_EQ(first, sameKey);
  EXPECT_NE(first, otherKey);
}

// Copies share one record: each stays whole when the others go, are moved from or take
// another record, whether its key is its first field or a key of its own.
TEST(DelimitedFile, CopiesOfARecordOutliveEachOther) {
  // In the text below, bytes 1 to 4 are a""b and bytes 7 to 10 are tail. Byte 3 is the second of
  // the doubled quotes; dropping it gives a"b.
  std::vector<KivoFieldSpan> spans{{1, 4}, {7, 10}};
  spans[0].droppedQuotes = {3};
  const std::vector<int> second{1};
  // A null list makes the first field the key. The cast is needed because the braces must hold
  // elements of one type, and a bare nullptr has a type of its own.
  for (const std::vector<int> *keyList :
       {static_cast<const std::vector<int> *>(nullptr), &second}) {
    const std::string key = keyList ? "tail" : "a\"b";
    // Held in an optional so that reset() can destroy it midway, while the copies made from it are
    // still to be checked.
    std::optional<KivoDelimitedRecord> original;
    original.emplace(R"("a""b",tail)", ',', spans, keyList);
    KivoDelimitedRecord copy = *original;
    KivoDelimitedRecord assigned("x", ',', {{0, 0}}, nullptr);
    assigned = copy;
    KivoDelimitedRecord moved = std::move(copy);
    original.reset();
    // Assigns to an object that was just moved from, which must work and must not disturb the
    // record that moved now holds.
    copy = KivoDelimitedRecord("y", ',', {{0, 0}}, nullptr);
    for (const KivoDelimitedRecord *record : {&assigned, &moved}) {
      EXPECT_EQ(record->getText().str(), R"("a""b",tail)");
      EXPECT_EQ(record->getField(0).str(), "a\"b");
      EXPECT_EQ(record->getField(1).str(), "tail");
      EXPECT_EQ(record->getKey().str(), key);
    }
    EXPECT_EQ(copy.getKey().str(), "y");
  }
}

TEST(DelimitedFile, FileThatCannotBeReadGivesNoRecords) {
  kivo_test::TempDir dir;
  // A missing file gives no exception: the object is closed and at its end, and searching or
  // rewinding simply returns false.
  KivoDelimitedFile missing((dir.path() / "missing.txt").string());
  EXPECT_FALSE(missing.isOpen());
  EXPECT_TRUE(missing.atEnd());
  EXPECT_FALSE(missing.findRecord("a"));
  EXPECT_FALSE(missing.rewind());

  // A folder opens as a file but cannot be read.
  testing::internal::CaptureStderr();
  KivoDelimitedFile folder;
  // Here opening fails at the first read, not at finding the name, so open returns false and
  // leaves the object as closed as for a missing file.
  EXPECT_FALSE(folder.open(dir.path().string()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "*** Error: line/record longer than bufferSize or ifstream failed\n");
  EXPECT_FALSE(folder.isOpen());
  EXPECT_TRUE(folder.atEnd());
}

TEST(DelimitedFile, FindRecordSearchesForwardAndRewindStartsOver) {
  kivo_test::TempDir dir;
  // The second field is the key, so the three records have the keys 7, 9 and 7.
  KivoDelimitedFile file(dir.write("people.txt", "#FIELD_DELIMITER ,\n#KEY_FIELDS 2\n"
                                                 "Ann,7,first\nBob,9,x\nCid,7,second\n")
                             .string());
  ASSERT_TRUE(file.findRecord("7"));
  EXPECT_EQ(file.currentRecord().getField(2).str(), "first");
  // A search begins with the current record, so repeating it finds the same one. To reach the next
  // record with that key, readRecord must be called first.
  ASSERT_TRUE(file.findRecord("7"));
  EXPECT_EQ(file.currentRecord().getField(2).str(), "first");
  ASSERT_TRUE(file.readRecord());
  // Ann is a first field, not a key. The search therefore runs through the remaining records and
  // leaves the file at its end, yet open, so that rewind can still be used.
  EXPECT_FALSE(file.findRecord("Ann"));
  EXPECT_TRUE(file.atEnd());
  EXPECT_TRUE(file.isOpen());

  ASSERT_TRUE(file.rewind());
  // The key 9 is a second field, so the header's settings hold after the rewind.
  ASSERT_TRUE(file.findRecord("9"));
  EXPECT_EQ(file.currentRecord().getField(0).str(), "Bob");
  file.close();
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(file.readRecord());
}

TEST(DelimitedFile, BackslashesSeparateFolders) {
  kivo_test::TempDir dir;
  dir.write("data/a.txt", "x y\n");
  // The folder's own path is joined with backslashes, so one name may mix both separators.
  KivoDelimitedFile file((dir.path().string() + "\\data\\a.txt"));
  EXPECT_EQ(walk(file), (std::vector<RecordSeen>{{{"x", "y"}, "x"}}));
}

TEST(DelimitedFile, NothingCarriesOverToTheNextFile) {
  kivo_test::TempDir dir;
  KivoDelimitedFile file(dir.write("a.txt", "#FIELD_DELIMITER ,\n#KEY_FIELDS 2\nx,y\n").string());
  EXPECT_EQ(walk(file), (std::vector<RecordSeen>{{{"x", "y"}, "y"}}));
  // Opens a second file on the same object. With the comma and key field of the first, this line
  // would read as x and "y z" with the key "y z"; the defaults give "x,y" and z.
  ASSERT_TRUE(file.open(dir.write("b.txt", "x,y z\n").string()));
  EXPECT_EQ(walk(file), (std::vector<RecordSeen>{{{"x,y", "z"}, "x,y"}}));
}

} // namespace
