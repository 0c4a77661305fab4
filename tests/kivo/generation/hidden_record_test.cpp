// Kivo's record of what it hid: what is written reads back the same, whatever the comments'
// texts hold, and a damaged record is no record at all rather than a wrong one.
#include "kivo/generation/hidden_record.h"

#include <gtest/gtest.h>

namespace {

const KivoHiddenRecord kRecord = {
    31,
    {{0, KivoString(), 17, 4, {}},
     {3, KivoString("R:Row\tTABLEINFO:A:1:Row:<&>\"\r\n\\\x05\x07 \xC3\xA9"), 0, 120, {{0, 3}, {7, 9}}},
     {12, KivoString("FileSys:/home/ann/P1"), 2, 40, {{39, 40}}}}};

TEST(HiddenRecord, WhatIsWrittenReadsBack) {
  const std::string xml = writeHiddenRecord(kRecord);
  EXPECT_NE(xml.find(kHiddenRecordNamespace), std::string::npos);
  // XML 1.0 allows no control character but tab and line ends.
  for (const char c : xml) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 || c == '\n' || c == '\t') << static_cast<int>(byte);
  }
  EXPECT_EQ(readHiddenRecord(xml), kRecord);
  EXPECT_EQ(readHiddenRecord(writeHiddenRecord({})), KivoHiddenRecord{});
}

// What another program may make of the same XML when it saves the document again.
TEST(HiddenRecord, ReadsTheSameXmlWrittenAnotherWay) {
  const std::string line = "region\t3\t0\t10\t1-2\tL:a&amp;b &lt;c&gt; &#x26; &#38;\n";
  const KivoHiddenRecord expected = {7, {{3, KivoString("L:a&b <c> & &"), 0, 10, {{1, 2}}}}};
  for (const std::string &xml : {
           "<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"1\" comments=\"7\">" + line +
               "</hidden>",
           "<?xml version=\"1.0\"?>\r\n<!-- kept -->\n<ns0:hidden comments=\"7\" "
           "xmlns:ns0=\"urn:kivo:hidden-regions\" version=\"1\">\r\n" + line + "\r\n</ns0:hidden>",
       }) {
    EXPECT_EQ(readHiddenRecord(xml), expected) << xml;
  }
  EXPECT_EQ(readHiddenRecord("<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"1\" comments=\"2\"/>"),
            (KivoHiddenRecord{2, {}}));
}

TEST(HiddenRecord, ADamagedRecordIsNone) {
  const std::string head = "<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"1\" comments=\"4\">";
  const std::string tail = "</hidden>";
  for (const std::string &body : {
           std::string("region\t3\t0\t10\t-\n"),            // a field short
           std::string("region\t3\t0\t10\t-\tL:a\textra\n"), // a field over
           std::string("area\t3\t0\t10\t-\tL:a\n"),          // another kind of line
           std::string("region\t-3\t0\t10\t-\tL:a\n"),       // a negative number
           std::string("region\t3\t0\t10x\t-\tL:a\n"),       // not a number
           std::string("region\t3\t0\t99999999999\t-\tL:a\n"),
           std::string("region\t3\t0\t10\t5-4\tL:a\n"),      // a stretch backwards
           std::string("region\t3\t0\t10\t2-11\tL:a\n"),     // a stretch past the region
           std::string("region\t3\t0\t10\t4-6,5-8\tL:a\n"),  // stretches overlapping
           std::string("region\t3\t0\t10\t1-2,\tL:a\n"),
           std::string("region\t0\t0\t10\t-\tL:a\n"),        // a text without its comment
           std::string("region\t3\t0\t10\t-\tL:a\\q\n"),     // an unknown escape
           std::string("region\t3\t0\t10\t-\tL:a\\x4\n"),    // a short one
           std::string("region\t3\t0\t10\t-\tL:a\\\n"),
           std::string("region\t3\t0\t10\t-\tL:&bogus;\n"),
           std::string("region\t3\t0\t10\t-\tL:&#0;\n"),
           std::string("region\t3\t0\t10\t-\tL:<b/>\n"),
       }) {
    EXPECT_EQ(readHiddenRecord(head + body + tail), std::nullopt) << body;
  }
  for (const std::string &xml : {
           std::string(""), std::string("not xml"), std::string("<hidden>"),
           std::string("<other xmlns=\"urn:kivo:hidden-regions\" version=\"1\"></other>"),
           // A record of a later version is not read as this one.
           std::string("<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"2\" comments=\"1\"></hidden>"),
           // Without the count of comments, or with a count that is no number.
           std::string("<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"1\"></hidden>"),
           std::string("<hidden version=\"1\" comments=\"-1\"></hidden>"),
           std::string("<hidden version=\"1\" comments=\"1></hidden>"),
           std::string("<?xml version=\"1.0\""), std::string("<!-- open"),
       }) {
    EXPECT_EQ(readHiddenRecord(xml), std::nullopt) << xml;
  }
}

} // namespace
