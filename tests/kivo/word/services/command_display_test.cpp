// The command display against the engine hosted as the running Word: the marks of a template
// shown as COMMENTS fields and hidden again, with the document's Comments property and the
// user's selection kept, also when Word fails half-way; the display state read back; the
// selection extended over a marker mark before it.
#include "kivo/word/services/command_display.h"

#include "host/word/interfaces/office_document_properties.h"
#include "kivo/word/automation/word_facade_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace host::word::automation;

ComPtr<Selection> selection() { return wordGet(wordApplication, &Application::get_Selection); }

std::string utf8(const std::u16string &text) { return std::string(text.begin(), text.end()); }

ComPtr<Range> rangeOf(long start, long end) {
  Variant from(static_cast<LONG>(start));
  Variant to(static_cast<LONG>(end));
  return wordGet(kivo_test::activeWordDocument(), &Document::Range, from.get(), to.get());
}

// The main story as the results view shows it, a comment mark as "{5}".
std::string shownText() {
  std::string text = utf8(
      wordGet(wordGet(kivo_test::activeWordDocument(), &Document::get_Content), &Range::get_Text));
  std::string out;
  for (char c : text) {
    if (c == '\x05') {
      out += "{5}";
    } else {
      out += c;
    }
  }
  return out;
}

std::string selectedText() { return utf8(wordGet(selection(), &Selection::get_Text)); }

void select(long start, long end) {
  wordCall(selection(), &Selection::SetRange, static_cast<LONG>(start), static_cast<LONG>(end));
}

ComPtr<DocumentProperty> commentsProperty() {
  ComPtr<IDispatch> holder =
      wordGet(kivo_test::activeWordDocument(), &Document::get_BuiltInDocumentProperties);
  ComPtr<DocumentProperties> properties;
  checkResult(holder.queryInterface(properties));
  return wordGet(properties, &DocumentProperties::get_Item, *Variant(LONG{5}).get(), LCID{0});
}

void setCommentsProperty(const char *text) {
  wordCall(commentsProperty(), &DocumentProperty::put_Value, LCID{0},
           *Variant(Bstr::fromUtf8(text)).get());
}

std::string commentsPropertyText() {
  Variant value = wordGet(commentsProperty(), &DocumentProperty::get_Value, LCID{0});
  return utf8(std::u16string(bstrView(value.get()->bstrVal)));
}

struct FieldSeen {
  LONG type;
  std::string code;
  std::string result;
};

std::vector<FieldSeen> fields() {
  ComPtr<Fields> all = wordGet(kivo_test::activeWordDocument(), &Document::get_Fields);
  std::vector<FieldSeen> seen;
  for (LONG i = 1; i <= wordGet(all, &Fields::get_Count); ++i) {
    ComPtr<Field> field = wordGet(all, &Fields::Item, i);
    seen.push_back({wordGet(field, &Field::get_Type),
                    utf8(wordGet(wordGet(field, &Field::get_Code), &Range::get_Text)),
                    utf8(wordGet(wordGet(field, &Field::get_Result), &Range::get_Text))});
  }
  return seen;
}

class CommandDisplayTest : public kivo_test::WordFacadeTest {
protected:
  // "ab{5} cd{5}ef{5}": an OPEN mark followed by a blank, a REPEAT mark followed by a letter,
  // and a comment of a person (initials JD) before the final paragraph mark.
  static void writeTemplate() {
    appendText("ab cdef");
    addMarkerAt(7, "JD", "Check the totals");
    addMarkerAt(5, "REPEAT", "R:rows");
    addMarkerAt(2, "OPEN", "C:FILE.ALL");
    ASSERT_EQ(shownText(), "ab{5} cd{5}ef{5}\r");
  }
};

TEST_F(CommandDisplayTest, ShowingWritesEachMarkAsAFieldAndKeepsPropertyAndSelection) {
  writeTemplate();
  setCommentsProperty("Quarterly template");
  select(4, 8); // "cd{5}e": across the REPEAT mark
  EXPECT_EQ(areCommandsShown(), 0);

  showCommands(1);

  // A blank follows every label: the one that stood there, else one that ends its result.
  EXPECT_EQ(shownText(), "ab{5}[OPEN1] cd{5}[REPEAT2] ef{5}[JD3] \r");
  std::vector<FieldSeen> shown = fields();
  ASSERT_EQ(shown.size(), 3u);
  const char *codes[] = {"COMMENTS  [OPEN1] \\* MERGEFORMAT", "COMMENTS  [REPEAT2] \\* MERGEFORMAT",
                         "COMMENTS  [JD3] \\* MERGEFORMAT"};
  const char *results[] = {"[OPEN1]", "[REPEAT2] ", "[JD3] "};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].type, wdFieldComments);
    EXPECT_EQ(shown[i].code, codes[i]);
    EXPECT_EQ(shown[i].result, results[i]);
  }
  EXPECT_EQ(commentsPropertyText(), "Quarterly template");
  EXPECT_EQ(selectedText(), "cd\x05[REPEAT2] e");
  EXPECT_EQ(areCommandsShown(), 1);
  EXPECT_EQ(selectedText(), "cd\x05[REPEAT2] e");
}

TEST_F(CommandDisplayTest, TheFieldIsSmallPinkAndShadedAndTheTextAfterItIsNot) {
  writeTemplate();
  showCommands(1);
  ComPtr<Fields> all = wordGet(kivo_test::activeWordDocument(), &Document::get_Fields);
  for (LONG i = 1; i <= wordGet(all, &Fields::get_Count); ++i) {
    ComPtr<Field> field = wordGet(all, &Fields::Item, i);
    wordCall(field, &Field::Select);
    ComPtr<Font> font = wordGet(selection(), &Selection::get_Font);
    EXPECT_EQ(wordGet(font, &Font::get_Color), 0xFF00FF) << i;
    EXPECT_EQ(wordGet(font, &Font::get_Size), 8.0f) << i;
    EXPECT_EQ(wordGet(font, &Font::get_Bold), 0) << i;
    EXPECT_EQ(wordGet(font, &Font::get_Italic), 0) << i;
    EXPECT_EQ(wordGet(font, &Font::get_Underline), 0) << i;
    EXPECT_EQ(wordGet(wordGet(font, &Font::get_Shading), &Shading::get_BackgroundPatternColor),
              0x99FFFF)
        << i;
    long end = wordGet(selection(), &Selection::get_End);
    ComPtr<Font> after = wordGet(rangeOf(end, end + 1), &Range::get_Font);
    EXPECT_NE(wordGet(after, &Font::get_Color), 0xFF00FF) << i;
    EXPECT_NE(wordGet(after, &Font::get_Size), 8.0f) << i;
  }
}

TEST_F(CommandDisplayTest, HidingTakesOutTheMarkerFieldsOnly) {
  writeTemplate();
  setCommentsProperty("Quarterly template");
  showCommands(1);
  // From inside [OPEN1] to inside [REPEAT2].
  ComPtr<Fields> all = wordGet(kivo_test::activeWordDocument(), &Document::get_Fields);
  auto insideResult = [&](LONG index) {
    return wordGet(wordGet(wordGet(all, &Fields::Item, index), &Field::get_Result),
                   &Range::get_Start) +
           1;
  };
  select(insideResult(1), insideResult(2));

  showCommands(0);

  // The person's comment keeps its field; the blank showing typed goes with its field, the one
  // that stood after the mark stays.
  EXPECT_EQ(shownText(), "ab{5} cd{5}ef{5}[JD3] \r");
  ASSERT_EQ(fields().size(), 1u);
  EXPECT_EQ(fields()[0].code, "COMMENTS  [JD3] \\* MERGEFORMAT");
  EXPECT_EQ(areCommandsShown(), 0);
  EXPECT_EQ(commentsPropertyText(), "Quarterly template");
  // Both bounds lay inside deleted fields: each goes to the place right after its mark.
  EXPECT_EQ(wordGet(selection(), &Selection::get_Start), 3);
  EXPECT_EQ(wordGet(selection(), &Selection::get_End), 7);
  EXPECT_EQ(selectedText(), " cd\x05");
}

// A label saved by a version that typed its blank after the field: hiding takes the field and
// leaves the blank, which is the document's text now.
TEST_F(CommandDisplayTest, ALabelSavedWithItsBlankAfterItLeavesTheBlank) {
  appendText("abcd");
  addMarkerAt(2, "REPEAT", "R:rows");
  wordCall(rangeOf(3, 3), &Range::put_Text, Bstr::fromUtf8(" ").get());
  Variant type(LONG{wdFieldEmpty});
  Variant code(Bstr::fromUtf8("COMMENTS  [REPEAT1]"));
  wordGet(wordGet(kivo_test::activeWordDocument(), &Document::get_Fields), &Fields::Add,
          rangeOf(3, 3).get(), type.get(), code.get(), Variant::missing().get());
  ASSERT_EQ(shownText(), "ab{5}[REPEAT1] cd\r");
  showCommands(0);
  EXPECT_EQ(shownText(), "ab{5} cd\r");
}

// Showing does not look whether the display is on; a mark already followed by a blank gets no
// second one, so showing after hiding adds no blank at the marker marks.
TEST_F(CommandDisplayTest, ShowingAgain) {
  writeTemplate();
  showCommands(1);
  showCommands(0);
  showCommands(1);
  EXPECT_EQ(shownText(), "ab{5}[OPEN1] cd{5}[REPEAT2] ef{5}[JD3] [JD3] \r");
  showCommands(1);
  EXPECT_EQ(shownText(), "ab{5}[OPEN1] [OPEN1] cd{5}[REPEAT2] [REPEAT2] ef{5}[JD3] [JD3] [JD3] \r");
}

TEST_F(CommandDisplayTest, ADocumentWithoutCommentsStaysAsItIs) {
  appendText("Plain text");
  setCommentsProperty("kept");
  select(2, 5);
  showCommands(1);
  showCommands(0);
  EXPECT_EQ(shownText(), "Plain text\r");
  EXPECT_EQ(commentsPropertyText(), "kept");
  EXPECT_EQ(selectedText(), "ain");
  EXPECT_EQ(areCommandsShown(), 0);
}

void addFieldAt(long at, const char *text) {
  Variant type(LONG{wdFieldEmpty});
  Variant code(Bstr::fromUtf8(text));
  wordGet(wordGet(kivo_test::activeWordDocument(), &Document::get_Fields), &Fields::Add,
          rangeOf(at, at).get(), type.get(), code.get(), Variant::missing().get());
}

// A label copied away from the marks (pasted, or left by a mark deleted) is no sign that the
// display is on, and hiding takes it wherever it stands; a COMMENTS field of the person's own, of
// another form, stays.
TEST_F(CommandDisplayTest, ALabelAwayFromItsMarkIsNotShownAndHidingTakesIt) {
  appendText("x y z");
  addMarkerAt(1, "LIMIT", "S:cond");
  addFieldAt(6, "COMMENTS  [OPEN5]");
  addFieldAt(4, "COMMENTS  [ENDLIM7] \\* MERGEFORMAT");
  addFieldAt(3, "COMMENTS  [LIMIT1] of mine");
  ASSERT_EQ(shownText(), "x{5} [LIMIT1] of miney[ENDLIM7] z[OPEN5]\r");
  EXPECT_EQ(areCommandsShown(), 0);
  select(5, 5);
  showCommands(0);
  EXPECT_EQ(shownText(), "x{5} [LIMIT1] of miney z\r");
  EXPECT_EQ(areCommandsShown(), 0);
  showCommands(1);
  EXPECT_EQ(shownText(), "x{5}[LIMIT1] [LIMIT1] of miney z\r");
  EXPECT_EQ(areCommandsShown(), 1);
  showCommands(0);
  EXPECT_EQ(removeCommandLabels(), 0);
  EXPECT_EQ(shownText(), "x{5} [LIMIT1] of miney z\r");
}

// The display is on only when a label stands where hiding looks for it, among comments of every
// kind: right after any mark, or further on after its own command's mark, before the next mark.
TEST_F(CommandDisplayTest, TheDisplayIsOnlyWhereALabelFollowsItsMark) {
  // Marks at 2 (JD), 5 (LINK), 8 (REPEAT) and 11 (JD).
  appendText("abcdefghij");
  addMarkerAt(8, "JD", "later");
  addMarkerAt(6, "REPEAT", "R:rows");
  addMarkerAt(4, "LINK", "L:id");
  addMarkerAt(2, "JD", "note");
  const std::string plain = "ab{5}cd{5}ef{5}gh{5}ij\r";
  ASSERT_EQ(shownText(), plain);
  struct Placed {
    long at;
    const char *code;
  };
  struct Case {
    const char *name;
    std::vector<Placed> fields; // last place first
    int shown;
  } cases[] = {
      {"no field", {}, 0},
      {"a label right after a command's mark", {{9, "COMMENTS  [LINK2]"}}, 1},
      {"a label right after a person's last mark",
       {{12, "COMMENTS  [REPEAT3] \\* MERGEFORMAT"}},
       1},
      {"its own label after words typed past its mark", {{10, "COMMENTS  [REPEAT3]"}}, 1},
      {"a copy after another command's mark", {{7, "COMMENTS  [REPEAT3]"}}, 0},
      {"a copy before the first mark", {{1, "COMMENTS  [LINK2]"}}, 0},
      {"a person's initials right after their mark", {{3, "COMMENTS  [JD1]"}}, 0},
      {"a person's initials after words past their mark", {{13, "COMMENTS  [JD4]"}}, 0},
      {"another kind of field right after a mark", {{9, "QUOTE [REPEAT3]"}}, 0},
      {"a copy, then a label further on",
       {{12, "COMMENTS  [REPEAT3]"}, {7, "COMMENTS  [REPEAT3]"}},
       1},
  };
  ComPtr<Fields> all = wordGet(kivo_test::activeWordDocument(), &Document::get_Fields);
  for (const Case &c : cases) {
    for (const Placed &field : c.fields) {
      addFieldAt(field.at, field.code);
    }
    select(4, 4);
    EXPECT_EQ(areCommandsShown(), c.shown) << c.name;
    EXPECT_EQ(wordGet(selection(), &Selection::get_Start), 4) << c.name;
    while (wordGet(all, &Fields::get_Count) > 0) {
      wordCall(wordGet(all, &Fields::Item, LONG{1}), &Field::Delete);
    }
    ASSERT_EQ(shownText(), plain) << c.name;
  }
}

// Word refuses a field code that holds an object character, as the initials of the last
// comment do: the fields shown before stay, and the property and the selection come back.
TEST_F(CommandDisplayTest, AFailingWordCallStillGivesBackPropertyAndSelection) {
  appendText("ab cdef");
  addMarkerAt(7,
              "J\x01"
              "D",
              "Check the totals");
  addMarkerAt(5, "REPEAT", "R:rows");
  addMarkerAt(2, "OPEN", "C:FILE.ALL");
  setCommentsProperty("Quarterly template");
  select(4, 6); // "cd"

  EXPECT_THROW(showCommands(1), ComError);

  EXPECT_EQ(shownText(), "ab{5}[OPEN1] cd{5}[REPEAT2] ef{5}\r");
  EXPECT_EQ(commentsPropertyText(), "Quarterly template");
  EXPECT_EQ(selectedText(), "cd");
}

TEST_F(CommandDisplayTest, ExtendingOverAPrecedingMarker) {
  // "{5}a{5}b{5}c": a LIMIT mark, an ENDLIM mark, a person's comment.
  appendText("abc");
  addMarkerAt(2, "JD", "note");
  addMarkerAt(1, "ENDLIM", "S:cond");
  addMarkerAt(0, "LIMIT", "S:cond");
  ASSERT_EQ(shownText(), "{5}a{5}b{5}c\r");
  struct Case {
    const char *name;
    long start, end;
    long newStart, newEnd;
  } cases[] = {
      {"at the start of the document", 0, 0, 0, 0},
      {"an insertion point after a START mark", 1, 1, 0, 0},
      {"an insertion point after an END mark", 3, 3, 2, 2},
      {"a selection after a mark keeps its end", 3, 5, 2, 5},
      {"after a person's comment", 5, 6, 5, 6},
      {"after a letter", 2, 2, 2, 2},
  };
  for (const Case &c : cases) {
    select(c.start, c.end);
    extendSelectionToPrecedingMarker();
    EXPECT_EQ(wordGet(selection(), &Selection::get_Start), c.newStart) << c.name;
    EXPECT_EQ(wordGet(selection(), &Selection::get_End), c.newEnd) << c.name;
  }
}

TEST_F(CommandDisplayTest, WithoutWordEveryOperationRaises) {
  wordApplication.reset();
  EXPECT_THROW(showCommands(1), ComError);
  EXPECT_THROW((void)areCommandsShown(), ComError);
  EXPECT_THROW(extendSelectionToPrecedingMarker(), ComError);
}

} // namespace
