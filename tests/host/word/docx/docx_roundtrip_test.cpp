// Documents built with the model, saved as .docx and opened again come back the same: every
// character, format, anchor and property at the same position. Each feature alone, then all
// together; every saved file passes the structural check.
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/document_dump.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace host::word;
using namespace host::word::docx;

// An 8x4 pixel PNG: the natural size its header gives is 6x3 points.
std::shared_ptr<const std::vector<std::uint8_t>> png() {
  // Built once and kept; the return below copies it into a new vector at each call, so the two
  // embedded pictures of pictures() hold equal bytes behind different pointers.
  static const std::vector<std::uint8_t> bytes = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x64,
      0x7E, 0x7F, 0x6E, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x78,
      0x23, 0xA3, 0x85, 0x1F, 0x89, 0x18, 0x0C, 0x09, 0x00, 0x25, 0x7C, 0x2D, 0x39, 0x72, 0xB6,
      0x2F, 0x71, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  return std::make_shared<const std::vector<std::uint8_t>>(bytes);
}

// The shown size, 60x30, is ten times the natural 6x3, so the two sizes can't be mixed up
// unnoticed.
PictureData embeddedPicture() {
  PictureData data;
  data.bytes = png();
  data.contentType = "image/png";
  data.naturalWidth = 6;
  data.naturalHeight = 3;
  data.width = 60;
  data.height = 30;
  return data;
}

void paragraphs(Document &d) {
  d.insertText(0, u"First line\tafter a tab\vsecond line\rSecond paragraph\fafter a page break");
}

void formatting(Document &d) {
  // Ranges are half-open and counted by hand in this text: "bold" follows "plain " and so is {6,
  // 10}. Changing a word's length moves every range after it.
  d.insertText(0, u"plain bold italic under red shaded hidden font sized german styled");
  // Each call starts from an empty change and assigns one attribute, so each word carries one
  // format of its own, with an untouched space on either side.
  auto set = [&](Position a, Position b, auto change) {
    CharFormatChange c;
    change(c);
    d.setCharFormat({a, b}, c);
  };
  set(6, 10, [](CharFormatChange &c) { c.bold = true; });
  set(11, 17, [](CharFormatChange &c) { c.italic = true; });
  set(18, 23, [](CharFormatChange &c) { c.underline = 3; });
  set(24, 27, [](CharFormatChange &c) { c.color = 0x0000FF; });
  set(28, 34, [](CharFormatChange &c) { c.shading = 0x00FFFF; });
  set(35, 41, [](CharFormatChange &c) { c.hidden = true; });
  set(42, 46, [](CharFormatChange &c) { c.fontName = u"Arial"; });
  set(47, 52, [](CharFormatChange &c) { c.size = 15.5; });
  set(53, 59, [](CharFormatChange &c) { c.languageId = 1031; });
  set(60, 66, [](CharFormatChange &c) { c.style = u"Strong Words"; });
}

// A range of one character is enough to pick out its paragraph: 6 is the first letter of "Item
// one", 15 that of "Item two". The two items share numbering 4 at different levels, so they belong
// to one list.
void paragraphStyles(Document &d) {
  d.insertText(0, u"Title\rItem one\rItem two\rBody");
  ParagraphFormatChange heading, first, second;
  heading.style = u"Heading 1";
  first.listLevel = 1;
  first.numbering = 4;
  second.listLevel = 2;
  second.numbering = 4;
  d.setParagraphFormat({0, 1}, heading);
  d.setParagraphFormat({6, 7}, first);
  d.setParagraphFormat({15, 16}, second);
}

// One character format in paragraphs whose styles give different sizes: each run says what
// differs from its own paragraph's style, however often the format comes back.
void oneFormatUnderTwoStyles(Document &d) {
  // The paragraphs start at 0, 6, 31 and 43, so {44, 45} lies inside the fourth. The smaller style
  // falls on every second paragraph, which makes the format return under each style in turn.
  d.insertText(0, u"plain\rplain in a smaller style\rplain again\rsmaller again");
  ParagraphFormatChange smaller;
  smaller.style = u"Annotation text";
  d.setParagraphFormat({6, 7}, smaller);
  d.setParagraphFormat({44, 45}, smaller);
}

// Three kinds of anchor: {4, 7} is the word "two", {0, 0} is empty, and {8, 19} runs from "three"
// over the paragraph mark to just before "five". They are added out of document order, and the
// second has a text of two paragraphs.
void comments(Document &d) {
  d.insertText(0, u"one two three\rfour five");
  d.addComment({4, 7}, u"OPEN text", u"OPEN", u"Ann Author", 45293.5);
  d.addComment({0, 0}, u"first line\rsecond line", u"DISPLAY");
  d.addComment({8, 19}, u"", u"LIMIT", u"Bob", 0);
}

void fields(Document &d) {
  d.insertText(0, u"Date: . Count: .");
  d.insertField(6, u" CREATEDATE \\@ \"d MMMM yyyy\" ", u"2 January 2024");
  // Counted from the end, since the first field has already moved the text: in a document of its
  // own this is just before the last full stop, the closing paragraph mark being the last
  // character. In the combined cases it falls at the end of the whole story instead.
  const Position inner = d.length() - 2;
  d.insertField(inner, u"COMMENTS", u"");
  const Field &outer = d.insertField(0, u" SEQ Table ", u"1");
  // The new result is one character longer than the old, at the start of the story, so everything
  // behind it has to move along, the two earlier fields included.
  d.setFieldResult(outer, u"12");
}

// "Whole" covers the 16 characters of text, "Empty" has no length, and "AtEnd" covers just the
// closing paragraph mark at 16, where "Whole" ends.
void bookmarks(Document &d) {
  d.insertText(0, u"alpha beta gamma");
  d.addBookmark(u"Whole", {0, 16});
  d.addBookmark(u"Empty", {6, 6});
  d.addBookmark(u"AtEnd", {16, 17});
}

void hyperlinks(Document &d) {
  d.insertText(0, u"site and place");
  // The later range goes first, so that {0, 4} still fits the text whatever this call adds to it.
  d.addHyperlink({9, 14}, u"", u"Target");
  d.addHyperlink({0, 4}, u"https://example.org/a?b=c", u"part");
}

void pictures(Document &d) {
  d.insertText(0, u"embedded , cropped , linked ");
  PictureData cropped = embeddedPicture();
  cropped.cropLeft = 0.6;
  cropped.cropBottom = 0.3;
  cropped.border = {1, 12, 0x00FF00};
  // Position 9 is the first comma. This picture takes up one character, so the second comma moves
  // from 19 to 20, where the cropped one goes.
  d.insertPicture(9, embeddedPicture());
  d.insertPicture(20, cropped);
  PictureData linked;
  linked.linkedFile = "/images/logo.png";
  linked.savedWithDocument = false;
  linked.width = 20;
  linked.height = 10;
  d.insertLinkedPicture(d.length() - 1, linked);
}

void tables(Document &d) {
  d.insertText(0, u"before\rA;B;C\rD;E;F\rafter");
  // The range holds both rows with their paragraph marks, 7 to 18, and leaves "before" and "after"
  // outside. Rows and cells count from 0, so row 1, cell 1 is "E".
  Table &table = d.convertTextToTable({7, 19}, u';');
  table.properties.borders[0] = {1, 8, 0x000000};
  table.properties.borders[4] = {7, 4, 0x808080};
  table.row(0).heading = true;
  table.row(1).cell(1).editProperties().width = 72;
  table.row(1).cell(1).editProperties().borders[2] = {4, 12, 0x0000FF};
}

// A row hidden whole, its end mark too, as a report hides the row of an object gone.
void hiddenRow(Document &d) {
  d.insertText(0, u"A;B\rC;D\rE;F\rafter");
  const Table &table = d.convertTextToTable({0, 12}, u';');
  CharFormatChange hide;
  hide.hidden = true;
  // The middle of three rows, so that visible rows stand on both sides. Its range is asked for
  // after the conversion, from the table itself.
  d.setCharFormat(d.rowRange(table, 1), hide);
}

void nestedTables(Document &d) {
  d.insertText(0, u"x;y\rafter");
  Table &outer = d.convertTextToTable({0, 4}, u';');
  const Position cell = d.cellRange(outer, 0, 1).start;
  // Two rows of four characters each, hence cell + 8 below. They go in front of "y", which stays
  // behind the inner table: in WordprocessingML a cell has to end with a paragraph.
  d.insertText(cell, u"p;q\rr;s\r");
  d.convertTextToTable({cell, cell + 8}, u';');
}

void properties(Document &d) {
  d.insertText(0, u"text");
  d.properties.builtIn[builtin_property::Title] = {u"Title", property_type::String, u"A title"};
  d.properties.builtIn[builtin_property::Comments] = {u"Comments", property_type::String,
                                                      u"FILE.ALL"};
  d.properties.builtIn[builtin_property::LastSaveTime] = {u"Last save time", property_type::Date,
                                                          45293.25};
  d.properties.custom.push_back({u"Source", property_type::String, u"plan.docx"});
  d.properties.custom.push_back({u"Count", property_type::Number, std::int32_t{42}});
  d.properties.custom.push_back({u"Ready", property_type::Boolean, true});
  d.attachedTemplate = "/home/user/templates/kivo.dot";
}

void revisions(Document &d) {
  d.insertText(0, u"kept added\rmore added removed");
  // {5, 15} is "added", the paragraph mark and "more", so the insertion includes a paragraph's
  // end. {22, 29} stops short of the closing mark.
  d.addRevision(RevisionKind::Insert, {5, 15}, u"Ann", 45293.5);
  d.addRevision(RevisionKind::Delete, {22, 29}, u"Bob", 0);
}

void special(Document &d) {
  // The literal is split because a \x escape takes in every hex digit that follows: unsplit, the
  // "b" of "breaking" would join \x1E.
  d.insertText(0, u"non\x1E"
                  u"breaking soft\x1Fhyphen column\x0E"
                  u"break");
}

// The writer reads the story a stretch of 65,536 characters at a time: every feature, from a
// few characters before the end of the first stretch on, across it and into the second.
void acrossAStretch(Document &d) {
  for (auto build : {paragraphs, formatting, comments, fields, bookmarks, hyperlinks, pictures,
                     tables, nestedTables, revisions, special}) {
    // Ends the last paragraph of the builder that follows, keeping it apart from the text already
    // there.
    d.insertText(0, u"\r");
    build(d);
  }
  std::u16string padding(65'530, u'x');
  for (std::size_t i = 99; i < padding.size(); i += 100)
    padding[i] = u'\r';
  // Pushes the features to 65,530, so the stretch ends six characters into the text of special,
  // the last one built. The bold range then covers ten characters of padding and ten of that text.
  d.insertText(0, padding);
  CharFormatChange bold;
  bold.bold = true;
  d.setCharFormat({65'520, 65'540}, bold);
}

struct Case {
  const char *name;
  std::function<void(Document &)> build;
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of Case.
void PrintTo(const Case &row, std::ostream *out) { *out << row.name; }

const Case kCases[] = {
    {"paragraphs", paragraphs},
    {"formatting", formatting},
    {"paragraph_styles", paragraphStyles},
    {"one_format_under_two_styles", oneFormatUnderTwoStyles},
    {"comments", comments},
    {"fields", fields},
    {"bookmarks", bookmarks},
    {"hyperlinks", hyperlinks},
    {"pictures", pictures},
    {"tables", tables},
    {"hidden_row", hiddenRow},
    {"nested_tables", nestedTables},
    {"properties", properties},
    {"revisions", revisions},
    {"special_characters", special},
    {"across_a_stretch", acrossAStretch},
    {"all_together",
     [](Document &d) {
       // Each builder works at the start of the story, so later ones push earlier ones along.
       for (auto build : {paragraphs, formatting, paragraphStyles, comments, fields, bookmarks,
                          hyperlinks, pictures, tables, properties, revisions, special}) {
         d.insertText(0, u"\r");
         build(d);
       }
     }},
};

class DocxRoundTrip : public testing::TestWithParam<Case> {};

TEST_P(DocxRoundTrip, SaveAndReopenGiveTheSameDocument) {
  kivo_test::TempDir dir;
  Document original;
  GetParam().build(original);
  // Taken before the first save, so that a change the save made to the model would show as a
  // difference.
  const std::string expected = docx_test::dump(original);

  Package package = newDocxPackage();
  const auto first = dir.path() / "first.docx";
  saveDocx(original, package, first);
  EXPECT_EQ(checkStructure(first), std::vector<std::string>{});
  OpenedDocx reopened = openDocx(first);
  EXPECT_EQ(docx_test::dump(*reopened.document), expected);

  // A second save through the package the file was opened with changes nothing either.
  const auto second = dir.path() / "second.docx";
  saveDocx(*reopened.document, reopened.package, second);
  EXPECT_EQ(checkStructure(second), std::vector<std::string>{});
  EXPECT_EQ(docx_test::dump(*openDocx(second).document), expected);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Features, DocxRoundTrip, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
