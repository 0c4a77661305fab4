// Fields added and updated through the editing layer: the rules of Add and the selection after
// it, the two-field anchor sequence that leaves one comment mark with an empty scope, COMMENTS
// writing the built-in property, date fields, SEQ numbering and INCLUDEPICTURE reloading.
#include "editing_fixture.h"

#include "host/word/editing/date_format.h"
#include "host/word/editing/editing_error.h"
#include "host/word/editing/field_edits.h"
#include "host/word/editing/word_codes.h"
#include "tests/support/temp_dir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::Editing;

TEST(FieldAdd, CodesAndTheSelectionAfterwards) {
  struct Case {
    int type;
    std::optional<std::u16string> text;
    bool preserve;
    std::u16string code;
  } cases[] = {
      {field_type::Comments, std::nullopt, false, u"COMMENTS"},
      {field_type::Comments, u"note", false, u"COMMENTS note"},
      {field_type::Empty, u"SEQ Figure \\h", false, u"SEQ Figure \\h"},
      {field_type::Sequence, u"Table", true, u"SEQ Table \\* MERGEFORMAT"},
      {field_type::PrintDate, std::nullopt, true, u"PRINTDATE \\* MERGEFORMAT"},
  };
  for (const Case &c : cases) {
    Editing e(u"abXYcd");
    // The selection starts away from the field's range, so finding it behind the field afterwards
    // shows that `addField` moved it.
    e.sel.setRange(0, 0);
    // The view points into the case's own string, which outlives the call. A case without text
    // passes no value at all, which is different from an empty text.
    std::optional<std::u16string_view> text;
    if (c.text)
      text = *c.text;
    Field &field = addField(e.sel, {2, 4}, c.type, text, c.preserve); // replaces "XY"
    // A named type supplies the keyword and the text follows it after a space; with the Empty type
    // the text is the whole code. Preserving the format adds the MERGEFORMAT switch at the end.
    EXPECT_EQ(e.doc.fieldCode(field), c.code);
    TextRange whole = e.doc.fieldRange(field);
    EXPECT_EQ(whole.start, 2);
    EXPECT_EQ(e.doc.rawText({whole.end, e.doc.length()}), u"cd\r");
    EXPECT_EQ(e.range(), (TextRange{whole.end, whole.end}));
  }
  Editing e(u"ab");
  // A type number the layer does not know is refused with an error.
  EXPECT_THROW(addField(e.sel, {0, 0}, 4242, std::nullopt, false), EditingError);
}

// The comment insertion of the marker services: two COMMENTS fields as an anchor at a collapsed
// point, a comment on the first, both fields deleted, the mark hidden at the size found there.
TEST(FieldAdd, TwoCommentsFieldAnchorLeavesOneMarkWithAnEmptyScope) {
  Editing e(u"Hello world");
  CharFormatChange size;
  size.size = 10;
  // The range is 12 long for 11 letters, so the final paragraph mark gets the size too.
  e.doc.setCharFormat({0, 12}, size);
  e.session.userInitials = u"REPEAT";
  e.sel.setRange(2, 5);

  e.sel.collapse(collapse::End);
  double remembered = e.sel.insertionFormat().size;
  // The selection ends up behind the first field, so the second one is added directly after it.
  // Both references, and that of the comment below, are used after further edits and must stay
  // valid through them.
  Field &first = addField(e.sel, e.range(), field_type::Comments, std::nullopt, false);
  Field &second = addField(e.sel, e.range(), field_type::Comments, std::nullopt, false);
  e.sel.select(e.doc.fieldRange(first));
  // The mark goes in behind the first field, which puts it between the two. Deleting both fields
  // then leaves the mark alone at 5, with nothing in its scope.
  Comment &comment = e.doc.addComment(e.range(), u"REPEAT x", e.session.userInitials);
  e.doc.deleteField(first);
  e.doc.deleteField(second);
  // The mark is looked up only after both deletions, since removing the first field moves it back.
  Position mark = e.doc.commentMark(comment);
  e.sel.select({mark, mark + 1});
  CharFormatChange hideAtSize;
  hideAtSize.size = remembered;
  hideAtSize.hidden = true;
  e.sel.applyCharFormat(hideAtSize);
  e.sel.collapse(collapse::End);
  // Text typed behind the mark would otherwise risk taking over its hidden format, so hiding is
  // switched off at the collapsed point before the "!" is typed.
  CharFormatChange show;
  show.hidden = false;
  e.sel.applyCharFormat(show);
  e.sel.typeText(u"!");

  EXPECT_EQ(e.text(), "Hello{5}! world|");
  ASSERT_EQ(e.doc.commentCount(), 1u);
  EXPECT_EQ(e.doc.commentMark(comment), 5);
  EXPECT_EQ(e.doc.commentScope(comment), (TextRange{5, 5}));
  EXPECT_EQ(comment.initials, u"REPEAT");
  EXPECT_EQ(e.doc.fieldCount(), 0u);
  EXPECT_TRUE(e.doc.charFormatAt(5).hidden);
  EXPECT_EQ(e.doc.charFormatAt(5).size, 10);
  EXPECT_FALSE(e.doc.charFormatAt(6).hidden);
  EXPECT_EQ(word_test::brokenInvariant(e.doc), "");
}

TEST(FieldUpdate, CommentsWritesAndShowsTheBuiltInProperty) {
  Editing e(u"ab");
  Field &shows = addField(e.sel, {0, 0}, field_type::Comments, std::nullopt, false);
  EXPECT_EQ(e.doc.fieldResult(shows), u"");
  Field &writes =
      addField(e.sel, e.range(), field_type::Empty, u"COMMENTS \"Quarterly report\"", true);
  EXPECT_EQ(e.doc.fieldResult(writes), u"Quarterly report");
  // `at` throws if the update did not create the property, so a missing one fails the test here.
  const DocumentProperty &property = e.doc.properties.builtIn.at(builtin_property::Comments);
  EXPECT_EQ(property.type, property_type::String);
  EXPECT_EQ(std::get<std::u16string>(property.value), u"Quarterly report");
  // The first field was added before the property had a value and picks it up only when it is
  // updated itself.
  EXPECT_TRUE(updateField(e.doc, e.session, shows));
  EXPECT_EQ(e.doc.fieldResult(shows), u"Quarterly report");
  EXPECT_FALSE(e.doc.saved());

  // A field nested in the code counts with its result.
  Field &nesting = addField(e.sel, e.range(), field_type::Empty, u"COMMENTS ", false);
  // The begin mark takes one position and "COMMENTS " nine, so begin + 10 is the end of the code,
  // where the argument belongs. With the nested field's result in place the code reads as COMMENTS
  // 7.
  Position inCode = e.doc.fieldBounds(nesting).begin + 10;
  e.doc.insertField(inCode, u"SEQ n", u"7");
  EXPECT_TRUE(updateField(e.doc, e.session, nesting));
  EXPECT_EQ(e.doc.fieldResult(nesting), u"7");
  EXPECT_EQ(e.doc.fieldCount(), 4u);
}

TEST(FieldUpdate, DateFields) {
  Editing e(u"x");
  // The whole part of an OLE date counts days from 30 December 1899 and the fraction is the time
  // of day: 45000.25 is 15 March 2023 at 6:00, and 13.75 / 24 is 13:45. No print date is set, so
  // PRINTDATE shows zeros; DATE and TIME read the fixture's fixed clock.
  e.doc.properties.builtIn[builtin_property::CreationTime] =
      DocumentProperty{u"Creation Date", property_type::Date, 45000.25};
  e.doc.properties.builtIn[builtin_property::LastSaveTime] =
      DocumentProperty{u"Last Save Time", property_type::Date, 45001.0 + 13.75 / 24};
  struct Case {
    const char16_t *code;
    const char16_t *result;
  } cases[] = {
      {u"CREATEDATE", u"3/15/2023 6:00:00 AM"},
      {u"CREATEDATE \\@ \"dd.MM.yyyy HH:mm\"", u"15.03.2023 06:00"},
      {u"SAVEDATE \\@ \"dddd d MMMM yy, h:mm am/pm\"", u"Thursday 16 March 23, 1:45 pm"},
      {u"PRINTDATE", u"0/0/0000 0:00:00 AM"},
      {u"DATE", u"3/14/2026"},
      {u"TIME", u"6:30 PM"},
      {u"DATE \\@ \"'Week of' MMM d\"", u"Week of Mar 14"},
  };
  for (const Case &c : cases) {
    // Each field goes in at 0, ahead of those from earlier cases, and is checked before the next
    // one is added.
    Field &field = addField(e.sel, {0, 0}, field_type::Empty, c.code, false);
    EXPECT_EQ(e.doc.fieldResult(field), c.result) << word_test::visible(c.code);
  }
}

TEST(FieldUpdate, SequencesNumberTheirOwnIdentifier) {
  Editing e(u"");
  // Identifiers match without regard to case, and Table counts apart from Figure. \c repeats the
  // current number, \r 7 restarts at 7, and \h shows nothing but still counts, so the Figure after
  // it goes from 8 to 10. A SEQ without an identifier has an empty result.
  const char16_t *codes[] = {u"SEQ Figure",     u"SEQ Table",        u"seq figure \\* ARABIC",
                             u"SEQ Figure \\c", u"SEQ Figure \\r 7", u"SEQ Figure",
                             u"SEQ Figure \\h", u"SEQ Figure",       u"SEQ"};
  const char16_t *results[] = {u"1", u"1", u"2", u"2", u"7", u"8", u"", u"10", u""};
  std::vector<Field *> fields;
  for (const char16_t *code : codes)
    fields.push_back(&addField(e.sel, e.range(), field_type::Empty, code, false));
  for (std::size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(e.doc.fieldResult(*fields[i]), results[i]) << i;

  // Renumbering after an earlier field goes: an update of all fields in order.
  e.doc.deleteField(*fields[0]);
  // Eight of the nine fields are left, and the count includes those whose result is empty. The
  // lower-case "figure" field is now the first of its sequence and becomes 1, which the \c field
  // after it repeats.
  EXPECT_EQ(updateFieldsIn(e.doc, e.session, {0, e.doc.length()}), 8);
  EXPECT_EQ(e.doc.fieldResult(*fields[2]), u"1");
  EXPECT_EQ(e.doc.fieldResult(*fields[3]), u"1");
  EXPECT_EQ(e.doc.fieldResult(*fields[7]), u"10"); // counted on from the reset
}

TEST(FieldUpdate, IncludePictureReloadsItsFile) {
  kivo_test::TempDir dir;
  // Builds only the start of a PNG file, up to the image's dimensions: 8 + 8 + 4 + 4 + 5 = 29
  // bytes. The lengths are passed explicitly because the pieces contain zero bytes, at which a
  // plain literal would be cut off. The width fills only the lowest byte of its big-endian field.
  auto png = [](std::uint8_t width) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    bytes += std::string("\0\0\0", 3) + static_cast<char>(width);
    bytes += std::string("\0\0\0\x30", 4); // 48 pixels high
    bytes += std::string("\x08\x02\0\0\0", 5);
    return bytes;
  };
  std::filesystem::path file = dir.write("pictures/chart.png", png(96));

  Editing e(u"ab");
  PictureData linked;
  linked.linkedFile = file.string();
  // The picture starts with an empty byte vector rather than a null pointer, so the 29 bytes found
  // later can only come from the file.
  linked.bytes = std::make_shared<const std::vector<std::uint8_t>>();
  linked.width = linked.naturalWidth = 36;
  linked.height = linked.naturalHeight = 18;
  Picture &picture = e.doc.insertLinkedPicture(1, linked);
  Field *field = e.doc.linkField(picture);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(updateField(e.doc, e.session, *field));
  EXPECT_EQ(picture.data.bytes->size(), 29u);
  EXPECT_EQ(picture.data.contentType, "image/png");
  // 96 pixels become 72 and 48 become 36, three quarters of a unit for each pixel. The old width
  // equalled the old natural width, so the new width follows the new natural one.
  EXPECT_EQ(picture.data.naturalWidth, 72);
  EXPECT_EQ(picture.data.width, 72); // the scale (100 %) is kept
  EXPECT_EQ(picture.data.height, 36);

  // A file that is gone leaves the picture as it was.
  std::filesystem::remove(file);
  EXPECT_FALSE(updateField(e.doc, e.session, *field));
  EXPECT_EQ(picture.data.bytes->size(), 29u);
}

// 0.999999 of a day is 86399.9 seconds, which rounds up to 24:00 and carries into the next day.
// For negative dates the whole part picks the day and the fraction is added forward: -1.5 is noon
// on 29 December 1899. An unclosed quote runs to the end of the picture. Without a usable date,
// day and month names come out empty and numbers as zeros, while the spaces between them stay.
TEST(DateFormat, Pictures) {
  struct Case {
    double date;
    const char16_t *picture;
    const char16_t *text;
  } cases[] = {
      {2.0, u"yyyy-MM-dd ddd", u"1900-01-01 Mon"},
      {36526.5, u"d/M/yy H:m:s", u"1/1/00 12:0:0"},
      {36526.999999, u"HH:mm:ss", u"00:00:00"}, // rounds to the next day's midnight
      {46095.0, u"MMMM 'is' MMM", u"March is Mar"},
      {46095.0 + 1.0 / 24, u"hh AM/PM h am/pm", u"01 AM 1 am"},
      {-1.5, u"yyyy-MM-dd HH:mm", u"1899-12-29 12:00"}, // the time counts forward
      {-0.999999, u"yyyy-MM-dd HH:mm", u"1899-12-31 00:00"},
      {46095.0, u"'unclosed", u"unclosed"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(formatOleDate(c.date, c.picture), c.text) << word_test::visible(c.picture);
  // No date, or one no OLE date can be, shows as zeros.
  for (std::optional<double> none :
       {std::optional<double>(), std::optional<double>(1e300), std::optional<double>(std::nan("")),
        std::optional<double>(-1e9)})
    EXPECT_EQ(formatOleDate(none, u"dddd d MMMM yyyy h"), u" 0  0000 0");
}

} // namespace
