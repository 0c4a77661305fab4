// Field codes and date pictures come from documents: random codes added and updated, and
// random pictures formatted, never crash; the fields left stay whole. Fixed seeds keep runs
// repeatable; raise KIVO_FUZZ_ROUNDS to run longer by hand.
#include "fuzz_rounds.h"
#include "host/word/editing/date_format.h"
#include "host/word/editing/editing_session.h"
#include "host/word/editing/field_edits.h"
#include "host/word/editing/find_replace.h"
#include "host/word/editing/selection.h"
#include "host/word/model/document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

using kivo_fuzz::rounds;

using namespace host::word;

// Strings pieces of field codes together at random, puts such fields into a fresh document,
// updates them and checks that the remaining ones still begin and end with their marks. Afterwards
// a random search and replace runs over the same document. A second test formats random dates with
// random pictures and bounds the length of the result. The pieces mix field names, switches, lone
// quotes and backslashes, an oversized number and file names, so that codes are often almost
// right.
const char16_t *const kCodePieces[] = {
    u"SEQ",
    u"COMMENTS",
    u"DATE",
    u"TIME",
    u"CREATEDATE",
    u"SAVEDATE",
    u"PRINTDATE",
    u"INCLUDEPICTURE",
    u" ",
    u"\"",
    u"\\",
    u"\\@",
    u"\\*",
    u"\\r",
    u"\\c",
    u"\\h",
    u"\\d",
    u"MERGEFORMAT",
    u"99999999999999999999999",
    u"-1",
    u"x",
    u"Figure",
    u"\"/dev/zero\"",
    u"\"missing.png\"",
    u"\\\\",
    u"'",
    u"yyyy",
    u"dddd",
    u"MMMM",
    u"AM/PM",
    u"\t",
};

const char16_t kPictureAlphabet[] = u"dMyhHmsAPM/apm' :-x";

// Joins none to eight pieces with nothing between them, so words are separated only where a blank
// or tab is picked, and the code may be empty.
std::u16string randomCode(std::mt19937 &random) {
  std::uniform_int_distribution<int> pieces(0, 8);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kCodePieces) - 1);
  std::u16string code;
  for (int i = pieces(random); i > 0; --i)
    code += kCodePieces[pick(random)];
  return code;
}

TEST(WordFieldCodesFuzz, RandomCodesAddAndUpdate) {
  std::mt19937 random(kivo_fuzz::seed(1616));
  EditingSession session;
  // A fixed clock keeps the time of the run out of the results, so a seed gives the same fields
  // again.
  session.clock = [] { return 46095.5; };
  for (int round = rounds(300); round > 0; --round) {
    Document doc;
    doc.insertText(0, u"text\vwith breaks ^ and carets");
    // The range goes far beyond the years 100 to 9999 that an OLE date can express, so unusable
    // dates are covered too.
    std::uniform_real_distribution<double> dates(-1e7, 1e7);
    doc.properties.builtIn[builtin_property::CreationTime] =
        DocumentProperty{u"Creation Date", property_type::Date, dates(random)};
    Selection selection(doc, session);
    std::size_t added = 0;
    for (int i = 0; i < 6; ++i) {
      // The length is asked for again on each pass because the field added before has made the
      // document longer. A position may fall inside an earlier field, which is how nested fields
      // come about.
      std::uniform_int_distribution<Position> at(0, doc.length() - 1);
      Position p = at(random);
      addField(selection, {p, p}, field_type::Empty, randomCode(random), i % 2 == 0);
      ++added;
    }
    updateFieldsIn(doc, session, {0, doc.length()});
    // An update rewrites a result, and fields nested in that result go with it.
    ASSERT_LE(doc.fieldCount(), added);
    // Fields are numbered from 1, so the count itself is a valid index.
    for (std::size_t i = 1; i <= doc.fieldCount(); ++i) {
      FieldBounds bounds = doc.fieldBounds(doc.fieldByIndex(i));
      ASSERT_EQ(doc.charAt(bounds.begin), wch::FieldBegin);
      ASSERT_EQ(doc.charAt(bounds.end), wch::FieldEnd);
    }
    // Replacing comes after the checks, since it may cut through field marks. Its result is not
    // examined; it only has to finish.
    replaceAll(doc, session, {0, doc.length()}, randomCode(random), randomCode(random),
               round % 2 == 0);
  }
}

TEST(WordFieldCodesFuzz, RandomDatePictures) {
  std::mt19937 random(kivo_fuzz::seed(1617));
  std::uniform_int_distribution<int> length(0, 24);
  // The array's size includes the closing zero, so the last usable index is the size less 2: 18
  // for these 19 characters.
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPictureAlphabet) - 2);
  // Reaches a little past both ends of the OLE date range, so most dates are valid and some are
  // not.
  std::uniform_real_distribution<double> dates(-800000, 3000000);
  for (int round = rounds(2000); round > 0; --round) {
    std::u16string picture;
    for (int i = length(random); i > 0; --i)
      picture += kPictureAlphabet[pick(random)];
    std::u16string text = formatOleDate(dates(random), picture);
    // Allows nine characters for each one in the picture and one more: a picture of 24 may give up
    // to 217, and an empty one at most 1.
    ASSERT_LE(text.size(), picture.size() * 9 + 1);
  }
}

} // namespace
