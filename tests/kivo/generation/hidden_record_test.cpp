// Kivo's record of what it hid: what is written reads back the same, whatever the comments'
// texts hold; the same XML written another way reads the same; a record written before its
// ranges were placed by commands still reads; a damaged record is no record at all rather than a
// wrong one.
#include "kivo/generation/hidden_record.h"

#include <gtest/gtest.h>

namespace {

KivoHiddenRegion region(KivoCommandPlace from, KivoCommandPlace to, int length, int commands,
                        std::vector<std::pair<int, int>> own = {}) {
  return {std::move(from), std::move(to), length, commands, std::move(own)};
}

const KivoHiddenRecord kRecord = {
    2,
    0,
    {region({}, {}, 4, 0),
     region({KivoString("REPEAT"),
             KivoString("R:Row\tTABLEINFO:A:1:Row:<&>\"'\r\n\\\x05\x07 \xC3\xA9"), 2, 0},
            {KivoString("ENDREP"), KivoString("R:Row"), 2, 1}, 120, 7, {{0, 3}, {7, 9}}),
     region({KivoString("LINK"), KivoString("FileSys:/home/ann/P1"), 1, 2},
            {KivoString("ENDLINK"), KivoString("FileSys:/home/ann/P1"), 1, 5}, 40, 2, {{39, 40}})}};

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
  const KivoHiddenRecord expected = {
      2,
      0,
      {region({KivoString("LINK"), KivoString("L:a&b <c>"), 1, 0},
              {KivoString("ENDLINK"), KivoString("L:a&b <c>"), 1, 3}, 10, 2, {{1, 2}})}};
  for (const std::string &xml : {
           std::string(
               "<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"2\"><range length=\"10\" "
               "commands=\"2\"><from keyword=\"LINK\" text=\"L:a&amp;b &lt;c>\" "
               "occurrence=\"1\" offset=\"0\"/><to keyword=\"ENDLINK\" text=\"L:a&#38;b "
               "&#x3C;c&gt;\" occurrence=\"1\" offset=\"3\"/><own from=\"1\" "
               "to=\"2\"/></range></hidden>"),
           std::string("<?xml version='1.0'?>\r\n<!-- kept -->\n<ns0:hidden version = '2'\n"
                       "    xmlns:ns0='urn:kivo:hidden-regions'>\r\n  <ns0:range commands='2' "
                       "length='10'>\r\n    <ns0:to offset='3' occurrence='1' text='L:a&amp;b "
                       "&lt;c&gt;' keyword='ENDLINK' />\r\n    <ns0:from offset='0' "
                       "occurrence='1' keyword='LINK' text='L:a&amp;b &lt;c&gt;'></ns0:from>\r\n"
                       "    <!-- own --><ns0:own to='2' from='1'/>\r\n  </ns0:range>\r\n"
                       "</ns0:hidden>\r\n"),
       }) {
    EXPECT_EQ(readHiddenRecord(xml), expected) << xml;
  }
}

// A record written before the ranges were placed by commands: a line of text per range, placed by
// a comment's ordinal and text.
TEST(HiddenRecord, AnEarlierVersionsRecordReads) {
  const std::string line = "region\t3\t0\t10\t1-2\tL:a&amp;b &lt;c&gt; &#x26; &#38;\n";
  KivoHiddenRecord expected = {1,
                               7,
                               {region({KivoString(), KivoString("L:a&b <c> & &"), 3, 0},
                                       {KivoString(), KivoString(), -1, 0}, 10, -1, {{1, 2}})}};
  for (const std::string &xml : {
           "<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"1\" comments=\"7\">" + line +
               "</hidden>",
           "<?xml version=\"1.0\"?>\r\n<!-- kept -->\n<ns0:hidden comments='7' "
           "xmlns:ns0=\"urn:kivo:hidden-regions\" version = '1'>\r\n" +
               line + "\r\n</ns0:hidden>",
       }) {
    EXPECT_EQ(readHiddenRecord(xml), expected) << xml;
  }
  EXPECT_EQ(readHiddenRecord("<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"1\" "
                             "comments=\"2\"/>"),
            (KivoHiddenRecord{1, 2, {}}));
}

TEST(HiddenRecord, ADamagedRecordIsNone) {
  const std::string head = "<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"2\">";
  const std::string from = "<from keyword=\"LINK\" text=\"L:a\" occurrence=\"1\" offset=\"0\"/>";
  const std::string to = "<to keyword=\"ENDLINK\" text=\"L:a\" occurrence=\"1\" offset=\"3\"/>";
  const std::string range = "<range length=\"10\" commands=\"2\">";
  const std::string tail = "</range></hidden>";
  for (const std::string &body : {
           range + from,                                      // no end
           range + to,                                        // no start
           range + from + from + to,                          // a start twice
           range + from + to + "<own from=\"5\" to=\"4\"/>",  // a stretch backwards
           range + from + to + "<own from=\"2\" to=\"11\"/>", // past the range
           range + from + to + "<own from=\"4\" to=\"6\"/><own from=\"5\" to=\"8\"/>",
           range + from + to + "<own from=\"x\" to=\"6\"/>",
           range + from + to + "<other/>",                      // an element unknown
           range + from + to + "text",                          // text among them
           "<range length=\"-10\" commands=\"2\">" + from + to, // a negative number
           "<range length=\"10x\" commands=\"2\">" + from + to, // not a number
           "<range length=\"99999999999\" commands=\"2\">" + from + to,
           "<range length=\"10\">" + from + to, // without its commands
           range + "<from text=\"L:a\" occurrence=\"1\" offset=\"0\"/>" + to, // no keyword
           range + "<from keyword=\"LINK\" occurrence=\"0\" offset=\"0\"/>" + to,
           range + "<from text=\"L:a\" occurrence=\"0\" offset=\"0\"/>" + to,
           range + "<from keyword=\"LINK\" text=\"L:a\\q\" occurrence=\"1\" offset=\"0\"/>" + to,
           range + "<from keyword=\"LINK\" text=\"L:a\" occurrence=\"1\"/>" + to,
       }) {
    EXPECT_EQ(readHiddenRecord(head + body + tail), std::nullopt) << body;
  }
  const std::string oldHead =
      "<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"1\" comments=\"4\">";
  for (const std::string &body : {
           std::string("region\t3\t0\t10\t-\n"),             // a field short
           std::string("region\t3\t0\t10\t-\tL:a\textra\n"), // a field over
           std::string("area\t3\t0\t10\t-\tL:a\n"),          // another kind of line
           std::string("region\t-3\t0\t10\t-\tL:a\n"),       // a negative number
           std::string("region\t3\t0\t10\t5-4\tL:a\n"),      // a stretch backwards
           std::string("region\t0\t0\t10\t-\tL:a\n"),        // a text without its comment
           std::string("region\t3\t0\t10\t-\tL:a\\q\n"),     // an unknown escape
           std::string("region\t3\t0\t10\t-\tL:<b/>\n"),     // an element
       }) {
    EXPECT_EQ(readHiddenRecord(oldHead + body + "</hidden>"), std::nullopt) << body;
  }
  for (const std::string &xml : {
           std::string(""),
           std::string("not xml"),
           std::string("<hidden>"),
           std::string("<other xmlns=\"urn:kivo:hidden-regions\" version=\"2\"></other>"),
           // A record of a later version is not read as this one.
           std::string("<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"3\"></hidden>"),
           std::string("<hidden xmlns=\"urn:kivo:hidden-regions\"></hidden>"),
           // Version 1 without the count of comments, or with a count that is no number.
           std::string("<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"1\"></hidden>"),
           std::string("<hidden version=\"1\" comments=\"-1\"></hidden>"),
           std::string("<hidden version=\"1\" comments=\"1></hidden>"),
           std::string("<?xml version=\"1.0\""),
           std::string("<!-- open"),
       }) {
    EXPECT_EQ(readHiddenRecord(xml), std::nullopt) << xml;
  }
}

} // namespace
