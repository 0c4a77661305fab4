// Updating fields and finding the field around a position, on fields the running Word made.
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/fields_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"

#include "host/word/automation/automation_test_support.h"
#include "support/temp_dir.h"

#include <fstream>
#include <string>

using namespace host::word::automation;

namespace kivo_test {
namespace {

// Field type numbers as Word's Fields.Add takes them. The first three are the types that
// updateDateFields is expected to refresh; the others serve as fields it must pass over, or as
// targets of updateFields.
constexpr LONG kSeq = 12, kCreateDate = 21, kSaveDate = 22, kPrintDate = 23, kIncludePicture = 67,
               kDate = 31, kComments = 19;

// The helpers fetch the active document and its fields anew on each call, so a field is named by
// its place in the document. Word counts its collections from 1, and field(1) is the first field.
class FieldsTest : public WordFacadeTest {
protected:
  static ComPtr<Document> document() {
    return wordGet(wordApplication, &Application::get_ActiveDocument);
  }
  static ComPtr<Fields> fields() { return wordGet(document(), &Document::get_Fields); }
  static ComPtr<Field> field(LONG index) { return wordGet(fields(), &Fields::Item, index); }

  // A field of the type and code text put at the end of the text.
  static ComPtr<Field> addField(LONG type, std::u16string_view code) {
    // The story's end lies behind the closing paragraph mark, so one less puts the field before
    // that mark. In an empty document storyEnd() is 1 and the field goes in at 0.
    long end = storyEnd() - 1;
    Variant kind = number(type);
    Variant argument = text(code);
    Variant none = missing();
    return wordGet(fields(), &Fields::Add, rangeOf(document(), end, end).get(), &kind, &argument,
                   &none);
  }

  static std::string resultOf(const ComPtr<Field> &field) {
    return utf8FromUtf16(wordGet(wordGet(field, &Field::get_Result), &Range::get_Text));
  }
  // A result that an update changes back: the field shows something it would not compute.
  static void makeStale(const ComPtr<Field> &field) {
    // Only the result range is overwritten. The field code stays as it was, so a later update can
    // compute the proper result again.
    wordCall(wordGet(field, &Field::get_Result), &Range::put_Text, Bstr(u"stale").get());
  }
  static float pictureWidth() {
    return wordGet(
        wordGet(wordGet(document(), &Document::get_InlineShapes), &InlineShapes::Item, LONG{1}),
        &InlineShape::get_Width);
  }
  // The fixture's PNG header, three pixels wide.
  static void writeWidePng(const std::string &file) {
    writePng(file);
    // Opening for both reading and writing keeps the bytes already there; output alone would
    // truncate the file.
    std::fstream png(file, std::ios::binary | std::ios::in | std::ios::out);
    // In a PNG the width is a big-endian number in bytes 16 to 19, after the signature and the
    // header chunk's length and name. Byte 19 is its lowest byte, so writing 3 there sets the
    // width.
    png.seekp(19);
    png.put(3);
  }
  // Selects the field to hide it and leaves the selection there, so a test that depends on the
  // selection must set it again afterwards.
  static void hide(const ComPtr<Field> &field) {
    wordCall(field, &Field::Select);
    setSelectionHidden(1);
  }
  // Where the field lies: its first character and the end of its whole range.
  static std::pair<long, long> boundsOf(const ComPtr<Field> &field) {
    // Selecting the field makes Word give its whole range, code and result together. The caller's
    // selection is lost by this.
    wordCall(field, &Field::Select);
    return {currentSelectionStart(), currentSelectionEnd()};
  }
};

// Each field's computed result is kept before it is overwritten. After the update a date field
// must show that result again, while the other types must still show "stale".
TEST_F(FieldsTest, DateFieldsAloneAreUpdated) {
  struct Case {
    LONG type;
    bool updated;
  };
  const Case cases[] = {{kCreateDate, true}, {kSaveDate, true}, {kPrintDate, true},
                        {kDate, false},      {kSeq, false},     {kComments, false}};
  appendText("Dates: ");
  std::vector<std::string> fresh;
  for (const Case &row : cases) {
    // A sequence field needs an identifier as its code. The others get a year-only picture, so the
    // result does not change between adding the field and updating it.
    ComPtr<Field> added = addField(row.type, row.type == kSeq ? u"Figure" : u"\\@ \"yyyy\"");
    fresh.push_back(resultOf(added));
    makeStale(added);
    appendText(" ");
  }
  // An empty selection at the start holds no field, so the update has to reach the fields without
  // help from the selection.
  setSelectionBounds(0, 0);
  updateDateFields();
  for (LONG i = 1; i <= static_cast<LONG>(std::size(cases)); ++i) {
    const Case &row = cases[i - 1];
    EXPECT_EQ(resultOf(field(i)), row.updated ? fresh[i - 1] : "stale") << "type " << row.type;
  }
}

TEST_F(FieldsTest, SelectionOnlyUpdatesTheFieldsItHolds) {
  addField(kSeq, u"Figure");
  appendText(" middle ");
  // Taken before the second field is added, this is the position where that field will start.
  long second = storyEnd() - 1;
  addField(kSeq, u"Figure");
  makeStale(field(1));
  makeStale(field(2));
  setSelectionBounds(second, storyEnd() - 1);
  // The argument 1 limits the update to the selection. The second field becomes "2" because the
  // sequence still counts the first field, whose shown text stays stale.
  updateFields(1);
  EXPECT_EQ(resultOf(field(1)), "stale");
  EXPECT_EQ(resultOf(field(2)), "2");
}

TEST_F(FieldsTest, WholeDocumentUpdateSkipsHiddenSequencesAndPictures) {
  TempDir folder;
  const std::string picture = (folder.path() / "linked.png").string();
  writePng(picture);
  addField(kSeq, u"Figure");
  appendText(" ");
  addField(kSeq, u"Figure");
  appendText(" ");
  addField(kSeq, u"Figure");
  appendText(" ");
  // The path is put in quotes so that blanks do not split it, and its backslashes are doubled
  // because a single one starts a switch in a field code.
  std::u16string code = u"\"";
  for (char c : picture) {
    code += c == '\\' ? u"\\\\" : std::u16string(1, static_cast<char16_t>(c));
  }
  addField(kIncludePicture, code + u"\"");
  for (LONG i = 1; i <= 3; ++i) {
    makeStale(field(i));
  }
  hide(field(2));
  writeWidePng(picture); // an update of the picture field would take this wider picture
  // Measured after the file was changed but before any update, so this is still the width of the
  // picture first loaded.
  const float width = pictureWidth();

  updateFields(0);
  setShowAll(-1); // hidden text reads only while it is shown
  EXPECT_EQ(resultOf(field(1)), "1");
  EXPECT_EQ(resultOf(field(2)), "stale") << "a hidden sequence number keeps its result";
  EXPECT_EQ(resultOf(field(3)), "3");
  EXPECT_EQ(pictureWidth(), width) << "the linked picture is left alone";
  // A direct update of the fourth field shows that the wider file would have been noticed, so the
  // equal width above means that updateFields skipped the picture.
  wordGet(field(4), &Field::Update);
  EXPECT_GT(pictureWidth(), width) << "the fixture's wider picture is seen by a field update";
}

class FieldBoundsTest : public FieldsTest {
protected:
  // "ab" [F1] "cd" [F2] "ef": two fields between text.
  void SetUp() override {
    FieldsTest::SetUp();
    appendText("ab");
    // The bounds stay valid while the rest is built, since later text and the second field are
    // added behind them.
    first_ = boundsOf(addField(kSeq, u"A"));
    appendText("cd");
    second_ = boundsOf(addField(kSeq, u"B"));
    appendText("ef");
  }

  std::pair<long, long> first_, second_;
};

TEST_F(FieldBoundsTest, PositionsInAndAroundTheFields) {
  struct Case {
    const char *where;
    long position;
    int found;
    long end;
    int atStart;
  };
  const auto [firstStart, firstEnd] = first_;
  const auto [secondStart, secondEnd] = second_;
  // A field's end is exclusive: firstEnd already belongs to the text "cd", while secondEnd - 1 is
  // still inside the second field. Where no field is found, the expected end is -1 and atStart is
  // 0.
  const Case cases[] = {
      {"text before any field", 1, 0, -1, 0},
      {"first character of the first field", firstStart, 1, firstEnd, 1},
      {"inside the first field", firstStart + 1, 1, firstEnd, 0},
      {"between the fields", firstEnd, 0, -1, 0},
      {"first character of the second field", secondStart, 1, secondEnd, 1},
      {"inside the second field", secondEnd - 1, 1, secondEnd, 0},
      {"after the last field", secondEnd + 1, 0, -1, 0},
  };
  for (const Case &row : cases) {
    setSelectionBounds(row.position, row.position);
    // Starting from 99 shows that both outputs are written, even when no field is found.
    long end = 99;
    int atStart = 99;
    EXPECT_EQ(getFieldBoundsAt(row.position, end, atStart), row.found) << row.where;
    EXPECT_EQ(end, row.end) << row.where;
    EXPECT_EQ(atStart, row.atStart) << row.where;
  }
}

TEST_F(FieldsTest, FieldBoundsOfTheOnlyFieldAndOfNone) {
  appendText("no fields");
  setSelectionBounds(3, 3);
  long end = 99;
  int atStart = 99;
  EXPECT_EQ(getFieldBoundsAt(3, end, atStart), 0);
  EXPECT_EQ(end, -1);
  EXPECT_EQ(atStart, 0);

  // The same document now gets its only field. A position two characters in must report the
  // field's end but not its start.
  const auto [start, fieldEnd] = boundsOf(addField(kSeq, u"Only"));
  setSelectionBounds(start + 2, start + 2);
  EXPECT_EQ(getFieldBoundsAt(start + 2, end, atStart), 1);
  EXPECT_EQ(end, fieldEnd);
  EXPECT_EQ(atStart, 0);
}

} // namespace
} // namespace kivo_test
