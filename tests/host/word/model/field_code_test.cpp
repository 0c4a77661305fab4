// Field codes: the keyword of each type maps back to the type, codes split into words, and
// the neighbouring fields of a position are found.
#include "host/word/model/document.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;

TEST(FieldCode, KeywordsMapBackToTheirTypes) {
  for (int type : {field_type::Sequence, field_type::Comments, field_type::CreateDate,
                   field_type::SaveDate, field_type::PrintDate, field_type::IncludePicture,
                   field_type::Hyperlink, field_type::Date}) {
    // The keyword comes back bare, so an argument is appended to show that the reverse lookup
    // reads the first word and ignores the rest.
    std::u16string keyword = fieldTypeKeyword(type);
    ASSERT_FALSE(keyword.empty()) << type;
    EXPECT_EQ(fieldTypeOfCode(keyword + u" x"), type);
  }
  // A type without a keyword gives an empty string and does not throw, even for a number that is
  // no known type.
  EXPECT_EQ(fieldTypeKeyword(field_type::Empty), u"");
  EXPECT_EQ(fieldTypeKeyword(12345), u"");
}

// Tabs separate words as spaces do. Quotes hold a word together and are dropped, and an unclosed
// one runs to the end of the code. Doubled backslashes stay doubled.
TEST(FieldCode, WordsDropQuotesAndBlanks) {
  struct Case {
    std::u16string code;
    std::vector<std::u16string> words;
  } cases[] = {
      {u"", {}},
      {u" SEQ  Figure \\* ARABIC ", {u"SEQ", u"Figure", u"\\*", u"ARABIC"}},
      {u"COMMENTS \"two words\"", {u"COMMENTS", u"two words"}},
      {u"INCLUDEPICTURE \"C:\\\\a b.png\" \\d", {u"INCLUDEPICTURE", u"C:\\\\a b.png", u"\\d"}},
      {u"X \"unclosed", {u"X", u"unclosed"}},
      {u"\tDATE\t\\@ \"d.M.yyyy\"", {u"DATE", u"\\@", u"d.M.yyyy"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(fieldCodeWords(c.code), c.words);
}

TEST(FieldCode, NeighbouringFieldsOfAPosition) {
  Document doc;
  doc.insertText(0, u"ab cd");
  Field &first = doc.insertField(1, u"SEQ a", u"1");   // [1, 9]
  Field &second = doc.insertField(12, u"SEQ b", u"2"); // [12, 27] once the inner one is in
  // Position 19 held the second field's result "2". The six characters of the new field push it to
  // 26 and the end mark from 20 to 27.
  Field &inner = doc.insertField(19, u"PAGE", u"");    // [19, 25], in the second's result
  struct Case {
    Position at;
    Field *beginningAtOrAfter;
    Field *endingBefore;
  } cases[] = {
      {0, &first, nullptr},  {1, &first, nullptr},  {2, &second, nullptr},  {9, &second, nullptr},
      {10, &second, &first}, {13, &inner, &first},  {19, &inner, &first},   {20, nullptr, &first},
      {26, nullptr, &inner}, {27, nullptr, &inner}, {28, nullptr, &second},
  };
  // A begin counts at the position itself, an end only before it: 9 still finds no ended field, 10
  // finds the first. Nested fields count too, so 13 finds the inner begin at 19.
  for (const Case &c : cases) {
    EXPECT_EQ(doc.fieldBeginningAtOrAfter(c.at), c.beginningAtOrAfter) << c.at;
    EXPECT_EQ(doc.fieldEndingBefore(c.at), c.endingBefore) << c.at;
  }
}

} // namespace
