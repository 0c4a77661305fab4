/*
 * Checks how KivoValue compares, turns into text, writes its stored form and copies itself. Small
 * factory functions make the values, and a table pairs them with the operators expected to hold.
 * operatorsThatHold applies the operators of KivoValue::comparisonTable to a pair and turns the
 * results into one string of digits. The later tests call the named comparisons, which fold case,
 * read texts as numbers or compare dotted numbers, and then cover display text and copying.
 */
#include "kivo/domain/kivo_value.h"

#include "kivo/foundation/kivo_status.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The second argument chooses the type: false makes a STRING and true makes a FILENAME. Values of
// the two types are not equal even if their text is the same.
KivoValue text(const char *t) { return KivoValue(KivoString(t), false); }
KivoValue file(const char *t) { return KivoValue(KivoString(t), true); }
KivoValue number(float n) { return KivoValue(n); }
// The argument type picks the constructor: an int makes a boolean and a float makes a number.
// KivoValue(3) is therefore a boolean, while number(3) converts to float first.
KivoValue truth(int word) { return KivoValue(word); }
KivoValue graphic(const char *name) {
  return KivoValue(KivoGraphic(KivoString(name), 4, KivoGraphicSize()));
}

// Which of the eight operators hold, written as a string of eight 0/1 digits in operator order
// =, !=, <, <=, >, >=, LIKE, NOT LIKE.
std::string operatorsThatHold(const KivoValue &left, const KivoValue &right) {
  // The digits follow the order of comparisonTable, so reordering that table changes what the
  // expected strings mean. "10010110" says that =, <=, >= and LIKE hold.
  std::string held;
  for (const KivoValue::Comparison comparison : KivoValue::comparisonTable)
    held += (left.*comparison)(right) ? '1' : '0';
  return held;
}

// The name also becomes part of the gtest name, and held is the digit string that
// operatorsThatHold must return.
struct ComparisonCase {
  const char *name;
  KivoValue left;
  KivoValue right;
  const char *held;
};

class ValueComparison : public testing::TestWithParam<ComparisonCase> {};

TEST_P(ValueComparison, AppliesTheOperatorTable) {
  const ComparisonCase &c = GetParam();
  EXPECT_EQ(operatorsThatHold(c.left, c.right), c.held) << c.name;
}

// The operators are not always derived from each other. For true and false, "01101001" means that
// < and > hold while <= and >= do not. 2.5 and 2.50009 differ by 0.00009 and count as equal, but
// LIKE fails for them; 2.5002 is 0.0002 away and counts as greater. An invalid pattern is no
// error: LIKE is false and NOT LIKE is true.
INSTANTIATE_TEST_SUITE_P(
    Operators, ValueComparison,
    testing::Values(
        // Booleans: no order; < and > both mean "differ".
        ComparisonCase{"true-false", truth(1), truth(0), "01101001"},
        ComparisonCase{"false-true", truth(0), truth(1), "01101001"},
        ComparisonCase{"true-true", truth(1), truth(1), "10010110"},
        ComparisonCase{"words, not classes", truth(1), truth(2), "01101001"},
        // Numbers: a tolerance of 0.0001, except for LIKE.
        ComparisonCase{"2.5 ~ 2.50009", number(2.5f), number(2.50009f), "10010101"},
        ComparisonCase{"2.5 < 2.5002", number(2.5f), number(2.5002f), "01110001"},
        ComparisonCase{"3 > 2", number(3), number(2), "01001101"},
        ComparisonCase{"exactly equal", number(7), number(7), "10010110"},
        // Texts: byte equality, collated order, LIKE as a pattern.
        ComparisonCase{"abc / ABC", text("abc"), text("ABC"), "01110001"},
        ComparisonCase{"apple / Banana", text("apple"), text("Banana"), "01110001"},
        ComparisonCase{"same text", text("x"), text("x"), "10010110"},
        ComparisonCase{"pattern", text("report.doc"), text("\\.doc$"), "01001110"},
        ComparisonCase{"bad pattern", text("a"), text("\\(a"), "01001101"},
        ComparisonCase{"file names", file("/b"), file("/a"), "01001101"},
        // Graphics: equality only, and <= / >= as equality.
        ComparisonCase{"same graphic", graphic("a.png"), graphic("a.png"), "10010110"},
        ComparisonCase{"other graphic", graphic("a.png"), graphic("b.png"), "01000001"},
        // Undefined and any-text.
        ComparisonCase{"undefined", KivoValue(), KivoValue(), "10000010"},
        ComparisonCase{"any text", KivoValue::anyText(KivoString("x")),
                       KivoValue::anyText(KivoString("y")), "10000010"},
        ComparisonCase{"any text right", number(1), KivoValue::anyText(KivoString("q")),
                       "01000010"},
        // Mixed types: everything false but LIKE against a STRING pattern.
        ComparisonCase{"number LIKE string", number(2.5f), text("2.500"), "01000010"},
        ComparisonCase{"number LIKE string no", number(2.5f), text("^2.5$"), "01000001"},
        ComparisonCase{"boolean LIKE string", truth(1), text("^TRUE$"), "01000010"},
        ComparisonCase{"file LIKE string", file("/x/y.txt"), text("y\\.txt"), "01000010"},
        ComparisonCase{"graphic LIKE string", graphic("pic.png"), text("^pic"), "01000010"},
        ComparisonCase{"undefined LIKE string", KivoValue(), text("^UNDEFINED$"), "01000010"},
        ComparisonCase{"string LIKE number", text("2.500"), number(2.5f), "01000001"},
        ComparisonCase{"string = file", text("a"), file("a"), "01000001"}),
    [](const testing::TestParamInfo<ComparisonCase> &info) {
      // gtest accepts only letters, digits and underscores in a test name, so other characters are
      // replaced, and the index keeps names unique: "true-false" becomes "true_false_0". The cast
      // is needed because isalnum is undefined for negative char values.
      std::string name;
      for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name + "_" + std::to_string(info.index);
    });

TEST(Value, FoldsCaseOnlyWhenAsked) {
  // The second argument turns case folding on. Without it "abc" collates before "ABC"; with it the
  // two are equal, so neither can be less.
  EXPECT_FALSE(text("abc").equals(text("ABC"), false));
  EXPECT_TRUE(text("abc").equals(text("ABC"), true));
  EXPECT_TRUE(text("abc").isLess(text("ABC"), false));
  EXPECT_FALSE(text("abc").isLess(text("ABC"), true));
}

// Only three results are stored for each pair; the other three are their opposites and are derived
// in the loop.
struct NumericTextCase {
  const char *left;
  const char *right;
  bool equal;
  bool less;
  bool lessOrEqual;
};

TEST(Value, ComparesNumbersWrittenAsTexts) {
  const NumericTextCase cases[] = {
      {"10", "10.0", true, false, true}, {"9", "10", false, true, true},
      {"10", "9", false, false, false},  {"-.5", "-0.5", true, false, true},
      {"abc", "abc", true, false, true}, {"b", "a10", false, false, false},
      {"1e3", "2", false, true, true}, // not numbers: the texts are collated
  };
  for (const NumericTextCase &c : cases) {
    const KivoValue l = text(c.left);
    const KivoValue r = text(c.right);
    EXPECT_EQ(l.equalsAsNumber(r), c.equal) << c.left << " " << c.right;
    EXPECT_EQ(l.notEqualsAsNumber(r), !c.equal) << c.left << " " << c.right;
    EXPECT_EQ(l.lessAsNumber(r), c.less) << c.left << " " << c.right;
    EXPECT_EQ(l.lessOrEqualAsNumber(r), c.lessOrEqual) << c.left << " " << c.right;
    // Greater is expected to be the opposite of less-or-equal, and greater-or-equal the opposite
    // of less. For "9" and "10" less is true, so both greater forms must be false.
    EXPECT_EQ(l.greaterAsNumber(r), !c.lessOrEqual) << c.left << " " << c.right;
    EXPECT_EQ(l.greaterOrEqualAsNumber(r), !c.less) << c.left << " " << c.right;
  }
  // The text order disagrees: "9" collates after "10".
  EXPECT_FALSE(text("9") < text("10"));
  // Other pairs fall back to the operators; both "greater" forms hold across types.
  EXPECT_TRUE(number(2).equalsAsNumber(number(2.00001f)));
  // This differs from the operators > and >=, which are false for mixed types. It fits the rule
  // above: less-or-equal is false here, so its opposite is true.
  EXPECT_TRUE(number(2).greaterAsNumber(text("2")));
  EXPECT_TRUE(number(2).greaterOrEqualAsNumber(text("2")));
}

TEST(Value, OrdersDottedSectionNumbers) {
  // The parts between the dots are compared as numbers, so "1.2" comes before "1.10" because 2 is
  // less than 10. If one text runs out of parts first it is the smaller one, so "1" comes before
  // "1.0" and a missing part is not the same as 0.
  const struct {
    const char *left;
    const char *right;
    bool less;
  } cases[] = {
      {"1.2", "1.10", true}, {"1.10", "1.2", false}, {"1.2", "1.2.1", true},
      {"1", "1.0", true},    {"", "1", true},        {"1.2", "1.2", false},
      {"2", "10", true},     {"1.2.1", "1.2", false}, {"1..2", "1.0.3", true},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(text(c.left).isDottedLess(text(c.right)), c.less) << c.left << " " << c.right;
    EXPECT_EQ(text(c.left).isDottedGreaterOrEqual(text(c.right)), !c.less);
  }
  // These two compare the text exactly, so "a" and "A" are different.
  EXPECT_TRUE(text("a").isSameText(text("a")));
  EXPECT_TRUE(text("a").isDifferentText(text("A")));
}

TEST(Value, WritesTheStoredFormOfConstants) {
  // The plain image is the text itself, while the escaped one replaces some characters by \x and
  // two hex digits: a blank becomes \x20 and a backslash \x5C. A file name also has its slashes
  // and dots escaped, but the dot in the name of a graphic stays.
  const struct {
    KivoValue value;
    const char *image;
    const char *escaped;
  } cases[] = {
      {truth(1), "T", "T"},
      {truth(0), "F", "F"},
      {number(2.5f), "2.500", "2.500"},
      {text("a b\\c"), "a b\\c", "a\\x20b\\x5Cc"},
      {file("/x/y.txt"), "/x/y.txt", "\\x2Fx\\x2Fy\\x2Etxt"},
      {graphic("pic.png"), "pic.png", "pic.png"},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    EXPECT_EQ(c.value.writeImage(status), KivoString(c.image));
    EXPECT_EQ(c.value.writeEscapedImage(status), KivoString(c.escaped));
    EXPECT_TRUE(status.isOk());
  }
  // Undefined and any-text values have no stored form. Both writers return an empty string, so the
  // status with code 36 is what reports the failure.
  for (const KivoValue &unwritable : {KivoValue(), KivoValue::anyText(KivoString("x"))}) {
    KivoStatus status;
    EXPECT_EQ(unwritable.writeImage(status), KivoString());
    EXPECT_EQ(status, KivoStatus(36, KivoString("Value")));
    KivoStatus escapedStatus;
    EXPECT_EQ(unwritable.writeEscapedImage(escapedStatus), KivoString());
    EXPECT_EQ(escapedStatus.getCode(), 36);
  }
}

TEST(Value, TextFormsOfEachType) {
  // Any word other than 0 reads as TRUE, although the operators compare the words themselves and
  // find 1 and 2 different.
  EXPECT_EQ(truth(3).getText(), KivoString("TRUE"));
  EXPECT_EQ(truth(0).getText(), KivoString("FALSE"));
  EXPECT_EQ(number(2.5f).getText(), KivoString("2.500"));
  EXPECT_EQ(file("/a").getText(), KivoString("/a"));
  // getText has no status to report with, so a graphic gives this marker. LIKE still matches a
  // graphic by its file name, as the operator table shows.
  EXPECT_EQ(graphic("a.png").getText(), KivoString("<ILLEGAL ATTRIBUTE TYPE>"));
  EXPECT_EQ(KivoValue().getText(), KivoString("<UNDEFINED>"));
  EXPECT_EQ(KivoValue::anyText(KivoString("q")).getText(), KivoString("q"));
}

TEST(Value, DisplayTextShowsButDoesNotCompare) {
  KivoValue shown = number(3);
  shown.setDisplayText(KivoString("three"));
  // The display value is a STRING holding the display text, even though the value itself is a
  // number.
  const KivoValue display = shown.getDisplayValue();
  EXPECT_EQ(display.getType(), STRING);
  EXPECT_EQ(display.getText(), KivoString("three"));
  EXPECT_TRUE(shown == number(3));
  EXPECT_FALSE(shown == text("three"));

  // Assignment takes the source's display text, or none.
  KivoValue target = text("x");
  target.setDisplayText(KivoString("shown"));
  // The source has no display text, so the old "shown" must go and the display value falls back to
  // the text "plain".
  target = text("plain");
  EXPECT_EQ(target.getDisplayValue().getText(), KivoString("plain"));

  // Setters keep the display text; the payload changes.
  shown.setString(KivoString("payload"));
  EXPECT_EQ(shown.getText(), KivoString("payload"));
  EXPECT_EQ(shown.getDisplayValue().getText(), KivoString("three"));
}

TEST(Value, CopiesAreDeepAndRetypingKeepsThePayload) {
  KivoValue original = graphic("a.png");
  KivoValue copy(original);
  // The original is changed after the copy was made; if both shared one graphic, the copy would
  // now say b.png.
  original.setGraphic(KivoGraphic(KivoString("b.png"), 4, KivoGraphicSize()));
  EXPECT_EQ(copy.getGraphic().getFileName(), KivoString("a.png"));
  // An assignment that released its own graphic before copying from the source would lose it here.
  copy = copy;
  EXPECT_EQ(copy.getGraphic().getFileName(), KivoString("a.png"));

  KivoValue retyped = text("/tmp/x");
  // Only the type changes and the text is kept, so a STRING can be turned into a FILENAME in
  // place.
  retyped.setType(FILENAME);
  EXPECT_EQ(retyped.getType(), FILENAME);
  EXPECT_EQ(retyped.getText(), KivoString("/tmp/x"));
}

} // namespace
