// Fields, hyperlinks and linked pictures; text as the views show it; paragraph and line
// bounds.
#include "host/word/model/document.h"
#include "host/word/model/model_invariants.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::brokenInvariant;
using word_test::visible;

// The first word is matched whole and without regard to case or leading blanks: " toc" is found,
// but "SEQUEL" is not taken for SEQ. An empty code and an unknown word both give -1.
TEST(FieldType, FromTheFirstWordOfTheCode) {
  const std::pair<const char16_t *, int> cases[] = {
      {u"SEQ Figure", 12},           {u" toc \\o", 13},        {u"COMMENTS", 19},
      {u"CREATEDATE \\@ x", 21},     {u"SAVEDATE", 22},        {u"PRINTDATE", 23},
      {u"INCLUDEPICTURE \"a\"", 67}, {u"HYPERLINK \"x\"", 88}, {u"", -1},
      {u"NOSUCHFIELD", -1},          {u"SEQUEL", -1},
  };
  for (auto [code, type] : cases)
    EXPECT_EQ(fieldTypeOfCode(code), type) << visible(code);
}

ViewOptions view(bool hidden, bool codes) {
  ViewOptions options;
  options.showHidden = hidden;
  options.showFieldCodes = codes;
  return options;
}

TEST(ViewText, HiddenTextAndFieldCodesPerView) {
  Document doc;
  doc.insertText(0, u"see  here");
  // Position 4 lies between the two spaces, so one stays on each side of the field.
  doc.insertField(4, u"COMMENTS", u"value");
  doc.addComment({0, 3}, u"note", u"DISPLAY"); // mark after "see"
  CharFormatChange hide;
  hide.hidden = true;
  // The comment mark went in at 3 and moved the field's begin mark to 5. Only the mark is hidden,
  // which is why it alone comes and goes with showHidden.
  doc.setCharFormat({3, 4}, hide); // the mark is hidden
  TextRange all{0, doc.length()};
  EXPECT_EQ(visible(doc.rawText(all)), "see{5} {19}COMMENTS{20}value{21} here|");
  EXPECT_EQ(visible(doc.viewText(all, {})), "see value here|");
  EXPECT_EQ(visible(doc.viewText(all, view(true, false))), "see{5} value here|");
  // Showing codes swaps the result for the code: the separator {20} and "value" drop out, and the
  // begin and end marks appear.
  EXPECT_EQ(visible(doc.viewText(all, view(true, true))), "see{5} {19}COMMENTS{21} here|");
  // The code starts at 6, after the begin mark at 5. A range lying inside the code yields its text
  // even though this view leaves codes out.
  EXPECT_EQ(visible(doc.viewText({6, 10}, view(true, false))), "COMM")
      << "positions never depend on the view";
}

TEST(Fields, NestedCodeResultAndQueries) {
  Document doc;
  doc.insertText(0, u"ab");
  Field &outer = doc.insertField(1, u"IF ", u"yes");
  // The outer separator stood at 5, so inserting there puts the new field at the end of the outer
  // code. Afterwards the outer field spans 1 to 17 and the inner one 5 to 12.
  Field &inner = doc.insertField(5, u"PAGE", u"3"); // inside the outer code
  EXPECT_EQ(visible(doc.rawText({0, doc.length()})), "a{19}IF {19}PAGE{20}3{21}{20}yes{21}b|");
  EXPECT_EQ(inner.parent, &outer);
  EXPECT_EQ(visible(doc.fieldCode(outer)), "IF {19}PAGE{20}3{21}");
  EXPECT_EQ(doc.innermostFieldAt(7), &inner);
  // 13 is the outer separator, just past the inner end mark at 12.
  EXPECT_EQ(doc.innermostFieldAt(13), &outer);
  EXPECT_EQ(doc.innermostFieldAt(1), nullptr) << "at the begin the position is before it";
  // An empty range finds the fields around its position, outermost first. A range that only
  // overlaps a field finds it as well: {16, 18} reaches just the last result character and the end
  // mark.
  EXPECT_EQ(doc.fieldsIn({7, 7}), (std::vector<Field *>{&outer, &inner}));
  EXPECT_EQ(doc.fieldsIn({0, 2}), (std::vector<Field *>{&outer}));
  EXPECT_EQ(doc.fieldsIn({16, 18}), (std::vector<Field *>{&outer}));
  EXPECT_TRUE(doc.fieldsIn({18, 19}).empty());

  doc.setFieldResult(outer, u"no!");
  EXPECT_EQ(doc.fieldResult(outer), u"no!");
  doc.setFieldCode(outer, u"QUOTE x");
  EXPECT_EQ(doc.fieldCount(), 1u) << "the nested field went with the old code";
  // The type follows the current code, so replacing IF by QUOTE changes it.
  EXPECT_EQ(doc.fieldType(outer), field_type::Quote);
  EXPECT_EQ(brokenInvariant(doc), "");
}

TEST(Hyperlinks, WrapTheAnchorTextAndReadBackTheTarget) {
  Document doc;
  doc.insertText(0, u"go there now");
  Field &link = doc.addHyperlink({3, 8}, u"http://x.test/a", u"part");
  EXPECT_EQ(doc.fieldCode(link), u"HYPERLINK \"http://x.test/a\" \\l \"part\"");
  EXPECT_EQ(doc.fieldResult(link), u"there");
  // The range holds the link's begin mark at 3 and the first code character at 4, but not the end
  // mark, so wrapping it would leave the marks unpaired.
  EXPECT_THROW(doc.wrapInField({2, 5}, u"HYPERLINK \"y\""), ModelError)
      << "a range that breaks a field apart";
  EXPECT_EQ(doc.viewText({0, doc.length()}, {}), u"go there now\r");
  Document::HyperlinkTarget target = Document::hyperlinkTarget(doc.fieldCode(link));
  EXPECT_EQ(target.address, u"http://x.test/a");
  EXPECT_EQ(target.subAddress, u"part");
  EXPECT_EQ(target.screenTip, u"") << "no tip was given";
  EXPECT_EQ(Document::hyperlinkTarget(u"HYPERLINK \\l \"only\" \\o \"tip\"").subAddress, u"only");
  // The word after \o belongs to that switch. The first word that no switch claims is the address,
  // even when it comes last.
  EXPECT_EQ(Document::hyperlinkTarget(u"HYPERLINK \\o \"tip\" bare").address, u"bare");
  EXPECT_EQ(Document::hyperlinkTarget(u"HYPERLINK \\t \"_top\" \\o \"the tip\"").screenTip,
            u"the tip");
  // The range stops one short of the length to leave out the final paragraph mark. It is counted
  // from the end because the first link's code has shifted "now".
  Field &tipped = doc.addHyperlink({doc.length() - 4, doc.length() - 1}, u"b.docx", u"Mark",
                                    u"Whose place");
  EXPECT_EQ(doc.fieldResult(tipped), u"now");
  EXPECT_EQ(doc.fieldCode(tipped), u"HYPERLINK \"b.docx\" \\l \"Mark\" \\o \"Whose place\"");
  EXPECT_EQ(Document::hyperlinkTarget(doc.fieldCode(tipped)).screenTip, u"Whose place");
  Field &empty = doc.addHyperlink({0, 0}, u"mailto:a@b", u"");
  EXPECT_EQ(doc.fieldResult(empty), u"mailto:a@b") << "an empty anchor shows the address";
  EXPECT_EQ(doc.hyperlinks().size(), 3u);
  EXPECT_EQ(brokenInvariant(doc), "");
}

TEST(Pictures, LinkedPictureIsAnIncludePictureFieldWithThePictureAsResult) {
  Document doc;
  doc.insertText(0, u"ab");
  PictureData data;
  // The path's single backslashes are doubled inside the field code, while the one that starts the
  // \d switch stays single.
  data.linkedFile = "C:\\pics\\placehld.wmf";
  data.savedWithDocument = false;
  data.width = 72;
  Picture &picture = doc.insertLinkedPicture(1, data);
  EXPECT_EQ(visible(doc.rawText({0, doc.length()})),
            "a{19}INCLUDEPICTURE \"C:\\\\pics\\\\placehld.wmf\" \\d{20}{1}{21}b|");
  Field *field = doc.linkField(picture);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(doc.fieldType(*field), field_type::IncludePicture);
  EXPECT_EQ(doc.pictureAt(doc.picturePosition(picture)), &picture);
  EXPECT_EQ(doc.pictureByIndex(1).data.width, 72);
  // The picture's character is the field's result, so it is deleted along with the field.
  // `picture` must not be used after this.
  doc.deleteField(*field);
  EXPECT_EQ(doc.pictureCount(), 0u) << "the picture goes with its field";

  Picture &embedded = doc.insertPicture(1, PictureData{});
  // An embedded picture has no field around it, so callers of linkField must expect null.
  EXPECT_EQ(doc.linkField(embedded), nullptr);
  doc.deletePicture(embedded);
  EXPECT_EQ(visible(doc.rawText({0, doc.length()})), "ab|");
}

TEST(Bounds, ParagraphsAndLines) {
  Document doc;
  doc.insertText(0, u"one\vtwo\rthree\fx\r");
  // o n e {11} t w o | t h r e e {12} x | |
  struct Case {
    Position at;
    TextRange paragraph;
    TextRange line;
  };
  // A break belongs to the line it ends: 3 is the \v and lies in {0, 4}. The \f at 13 ends a line
  // but not the paragraph, which runs on to 16. A position past the end, such as 99, gives the
  // last paragraph.
  const Case cases[] = {
      {0, {0, 8}, {0, 4}},      {3, {0, 8}, {0, 4}},      {4, {0, 8}, {4, 8}},
      {7, {0, 8}, {4, 8}},      {8, {8, 16}, {8, 14}},    {14, {8, 16}, {14, 16}},
      {16, {16, 17}, {16, 17}}, {99, {16, 17}, {16, 17}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(doc.paragraphBounds(c.at), c.paragraph) << c.at;
    EXPECT_EQ(doc.lineBounds(c.at), c.line) << c.at;
  }
  EXPECT_EQ(doc.paragraphCount(), 3u);
  // Paragraph indexes start at 1, so with three paragraphs 4 is the first one refused.
  EXPECT_EQ(doc.paragraphByIndex(2), (TextRange{8, 16}));
  EXPECT_THROW(doc.paragraphByIndex(4), ModelError);
}

TEST(Formatting, InsertedTextTakesThePrecedingCharactersFormat) {
  Document doc;
  doc.insertText(0, u"ab\rcd");
  CharFormatChange red;
  red.color = 0x0000FF;
  doc.setCharFormat({1, 2}, red);
  doc.insertText(2, u"X"); // after the red "b"
  EXPECT_EQ(doc.charFormatAt(2).color, 0x0000FF);
  doc.insertText(0, u"Y"); // at the story's start: the format of the character there
  EXPECT_EQ(doc.charFormatAt(0).color, kAutomaticColor);
  CharFormat pending;
  pending.size = 20;
  // An explicit format wins over the inherited one: without it "Z" would take the size of the red
  // "b" before it.
  doc.insertText(3, u"Z", pending);
  EXPECT_EQ(doc.charFormatAt(3).size, 20);

  ParagraphFormatChange heading;
  heading.style = u"Heading 1";
  // An empty range still formats the whole paragraph around it, and the next paragraph keeps its
  // own style.
  doc.setParagraphFormat({1, 1}, heading);
  EXPECT_EQ(doc.paragraphFormatAt(0).style, u"Heading 1");
  EXPECT_EQ(doc.paragraphFormatAt(7).style, u"Normal");
  doc.insertText(1, u"\r"); // a new paragraph mark takes its paragraph's format
  EXPECT_EQ(doc.paragraphFormatAt(0).style, u"Heading 1");
  EXPECT_EQ(doc.paragraphFormatAt(2).style, u"Heading 1");
}

// A report types a value into each paragraph it copies: the value and the copied text around it
// are one run, and only the paragraph's end carries the paragraph's format.
TEST(Formatting, TextTypedIntoAFormattedParagraphJoinsTheRunsAroundIt) {
  Document doc;
  doc.insertText(0, u"a  b\r");
  ParagraphFormatChange heading;
  heading.style = u"Heading 1";
  doc.setParagraphFormat({0, 1}, heading);
  // The typed \r splits the heading in two. The runs are "a x", \r, "y b" and \r, with lengths 3,
  // 1, 3 and 1. The final mark at 8 is outside the range and stays Normal.
  doc.insertText(2, u"x\ry");
  ASSERT_EQ(doc.rawText({0, doc.length()}), u"a x\ry b\r\r");
  const std::vector<StyledRun> runs = doc.runs({0, 8});
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].length, 3);
  EXPECT_EQ(runs[2].length, 3);
  EXPECT_EQ(runs[0].style, runs[2].style);
  EXPECT_EQ(runs[1].style, runs[3].style) << "both paragraph ends";
  EXPECT_EQ(doc.paragraphFormatAt(0).style, u"Heading 1");
  EXPECT_EQ(doc.paragraphFormatAt(4).style, u"Heading 1");
  EXPECT_EQ(doc.paragraphFormatAt(8).style, u"Normal");
}

TEST(Document, StateAndTrackedRanges) {
  Document doc;
  // An empty document already holds its final paragraph mark.
  EXPECT_EQ(doc.length(), 1);
  EXPECT_TRUE(doc.saved());
  TrackedRangeId selection = doc.trackRange(StoryKind::Main, {0, 0});
  doc.insertText(0, u"abc");
  EXPECT_FALSE(doc.saved());
  // Text inserted at an empty tracked range goes in after it, so the range stays at 0. Text
  // inserted before a range moves it, as {1, 3} becomes {2, 4} below.
  EXPECT_EQ(doc.trackedRange(selection), (TextRange{0, 0}));
  doc.setTrackedRange(selection, {1, 3});
  doc.insertText(0, u"x");
  EXPECT_EQ(doc.trackedRange(selection), (TextRange{2, 4}));
  // This removes "xab". The range loses its first character and shrinks to the "c" that is left,
  // now at 0.
  doc.deleteRange({0, 3});
  EXPECT_EQ(doc.trackedRange(selection), (TextRange{0, 1}));
  EXPECT_THROW(doc.setTrackedRange(selection, {0, 9}), ModelError);
  EXPECT_EQ(doc.trackedRange(selection), (TextRange{0, 1})) << "a refused move changes nothing";
  doc.untrackRange(selection);
  EXPECT_THROW(doc.trackedRange(selection), ModelError);

  Revision &insertion = doc.addRevision(RevisionKind::Insert, {0, 1}, u"Ann", 1);
  EXPECT_EQ(doc.revisions(), std::vector<Revision *>{&insertion});
  doc.deleteRange({0, 1});
  EXPECT_TRUE(doc.revisions().empty()) << "a revision wholly inside a deletion goes";
}

} // namespace
