// Selection: the active window's selection, a thin surface over the editing engine's selection
// with Word's rules for moving, typing, deleting, tables, go-to and the clipboard.
#include "host/word/automation/objects.h"
#include "host/word/automation/selection_state.h"
#include "host/word/automation/word_object.h"
#include "host/word/editing/clipboard.h"
#include "host/word/editing/go_to.h"

namespace host::word::automation {

namespace {

// Keeps the document reference and no position of its own. Each member looks the window's
// selection up again, so two of these objects for one document act on the same selection, and one
// kept in a variable follows later moves. The private helpers below hold the rules that several
// members share.
class SelectionObject final : public WordObject<Selection> {
public:
  explicit SelectionObject(DocumentRef document) : ref_(std::move(document)) {}

  HRESULT get_Start(LONG *start) override {
    return member([&] { slot(start) = static_cast<LONG>(selection().start()); });
  }
  HRESULT put_Start(LONG start) override {
    return member([&] { selection().setStart(start); });
  }
  HRESULT get_End(LONG *end) override {
    return member([&] { slot(end) = static_cast<LONG>(selection().end()); });
  }
  HRESULT put_End(LONG end) override {
    return member([&] { selection().setEnd(end); });
  }
  HRESULT get_Text(BSTR *text) override {
    // The text is read under the open document's current view options, not from the range alone.
    return member([&] { putText(text, selection().text(ref_.open().viewOptions())); });
  }
  HRESULT put_Text(BSTR text) override {
    return member([&] { selection().setText(bstrView(text)); });
  }
  HRESULT SetRange(LONG Start, LONG End) override {
    return member([&] { selection().setRange(Start, End); });
  }
  // An optional argument comes in as a VARIANT pointer, and longOr supplies the value to use when
  // the caller gave none. Here that means collapsing to the start.
  HRESULT Collapse(VARIANT *Direction) override {
    return member([&] { selection().collapse(longOr(Direction, wdCollapseStart)); });
  }
  HRESULT InsertAfter(BSTR Text) override {
    return member([&] { selection().insertAfter(bstrView(Text)); });
  }
  HRESULT TypeText(BSTR Text) override {
    return member([&] { selection().typeText(bstrView(Text)); });
  }
  HRESULT TypeBackspace() override {
    return member([&] { selection().typeBackspace(); });
  }
  // With both arguments left out, one character is deleted. The out value is what deleteUnits
  // reports, which need not be the Count asked for.
  HRESULT Delete(VARIANT *Unit, VARIANT *Count, LONG *deleted) override {
    return member([&] {
      slot(deleted) = selection().deleteUnits(longOr(Unit, wdCharacter), longOr(Count, 1));
    });
  }
  HRESULT MoveLeft(VARIANT *Unit, VARIANT *Count, VARIANT *Extend, LONG *moved) override {
    return move(moved, [&] {
      return selection().moveLeft(longOr(Unit, wdCharacter), longOr(Count, 1), extend(Extend));
    });
  }
  HRESULT MoveRight(VARIANT *Unit, VARIANT *Count, VARIANT *Extend, LONG *moved) override {
    return move(moved, [&] {
      return selection().moveRight(longOr(Unit, wdCharacter), longOr(Count, 1), extend(Extend));
    });
  }
  // Vertical moves count in lines by default, while MoveLeft and MoveRight count in characters. A
  // line default there, or a character default here, would change what a plain call without
  // arguments does.
  HRESULT MoveUp(VARIANT *Unit, VARIANT *Count, VARIANT *Extend, LONG *moved) override {
    return move(moved, [&] {
      return selection().moveUp(longOr(Unit, wdLine), longOr(Count, 1), extend(Extend));
    });
  }
  HRESULT MoveDown(VARIANT *Unit, VARIANT *Count, VARIANT *Extend, LONG *moved) override {
    return move(moved, [&] {
      return selection().moveDown(longOr(Unit, wdLine), longOr(Count, 1), extend(Extend));
    });
  }
  // There is no Extend argument here because moving one end of the selection is already an
  // extension or a shrinking of it.
  HRESULT MoveEnd(VARIANT *Unit, VARIANT *Count, LONG *moved) override {
    return move(moved,
                [&] { return selection().moveEnd(longOr(Unit, wdCharacter), longOr(Count, 1)); });
  }
  HRESULT HomeKey(VARIANT *Unit, VARIANT *Extend, LONG *moved) override {
    return move(moved, [&] { return selection().homeKey(longOr(Unit, wdLine), extend(Extend)); });
  }
  HRESULT EndKey(VARIANT *Unit, VARIANT *Extend, LONG *moved) override {
    return move(moved, [&] { return selection().endKey(longOr(Unit, wdLine), extend(Extend)); });
  }
  // The default unit is a word, unlike the character of the horizontal moves. The result goes
  // through move() like theirs, although the parameter is called added.
  HRESULT Expand(VARIANT *Unit, LONG *added) override {
    return move(added, [&] { return selection().expand(longOr(Unit, wdWord)); });
  }
  HRESULT WholeStory() override {
    return member([&] { selection().wholeStory(); });
  }
  HRESULT SelectCell() override {
    return member([&] { selection().selectCell(); });
  }
  HRESULT Information(LONG Type, VARIANT *value) override {
    return member([&] {
      // The type tag has to be set along with the value: a caller reads lVal only because vt says
      // VT_I4. Every kind of information is therefore returned as a long.
      VARIANT &out = slot(value);
      out.vt = VT_I4;
      out.lVal = selection().information(Type);
    });
  }
  // Without arguments this goes to the next field. The range returned is the selection after the
  // jump, so when the target is not found the caller gets the unchanged selection back and no
  // error.
  HRESULT GoTo(VARIANT *What, VARIANT *Which, VARIANT *Count, VARIANT *Name,
               Range **range) override {
    return member([&] {
      goTo(longOr(What, wdGoToField), longOr(Which, wdGoToNext), longOr(Count, 1),
           optionalText(Name).value_or(u""));
      putObject(range, currentRange());
    });
  }
  HRESULT GoToNext(LONG What, Range **range) override {
    return member([&] {
      goTo(What, wdGoToNext, 1, u"");
      putObject(range, currentRange());
    });
  }
  HRESULT GoToPrevious(LONG What, Range **range) override {
    return member([&] {
      goTo(What, wdGoToPrevious, 1, u"");
      putObject(range, currentRange());
    });
  }
  HRESULT PreviousField(Field **field) override {
    // The search result is passed on as a pointer that may be null. Finding no field is a normal
    // outcome, which foundField reports as a null Field.
    return member([&] { foundField(field, host::word::previousField(selection())); });
  }
  HRESULT NextField(Field **field) override {
    return member([&] { foundField(field, host::word::nextField(selection())); });
  }
  HRESULT Copy() override {
    return member([&] { copySelection(selection()); });
  }
  HRESULT Paste() override {
    return member([&] { pasteAtSelection(selection()); });
  }
  // Only DataType is read; the six unnamed arguments have no effect. Without a DataType the
  // clipboard is pasted as a metafile picture.
  HRESULT PasteSpecial(VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *DataType, VARIANT *,
                       VARIANT *) override {
    return member([&] {
      pasteSpecialAtSelection(selection(), longOr(DataType, paste_data::MetafilePicture));
    });
  }
  HRESULT get_LanguageID(LONG *language) override {
    return member([&] {
      const std::vector<CharFormat> formats = selectionFontTarget(ref_).formats();
      // Starts from the first format's language and falls to wdUndefined at the first difference.
      // For 1033, 1031, 1033 the second format sets wdUndefined, and the third differs from that
      // and sets it again, so the mixed result is not lost. An empty list gives 0. At an insertion
      // point the list holds the one pending format.
      LONG common = formats.empty() ? 0 : formats.front().languageId;
      for (const CharFormat &format : formats) {
        if (format.languageId != common) {
          common = wdUndefined;
        }
      }
      slot(language) = common;
    });
  }
  HRESULT put_LanguageID(LONG language) override {
    return member([&] {
      // Only the language is filled in, so the change does not carry a font name or other
      // formatting along with it.
      CharFormatChange change;
      change.languageId = language;
      selection().applyCharFormat(change);
    });
  }
  HRESULT get_Range(Range **range) override {
    return member([&] { putObject(range, currentRange()); });
  }
  HRESULT get_Document(Document **document) override {
    return member([&] { putObject(document, makeDocument(ref_)); });
  }
  HRESULT get_Font(Font **font) override {
    // The target's functions look up the selection when they are called, so what they read and
    // change is whatever is selected at that moment, not the characters selected when the Font was
    // asked for.
    return member([&] { putObject(font, makeFont(selectionFontTarget(ref_))); });
  }
  HRESULT put_Font(Font *font) override {
    return member([&] { copyFontInto(font, selectionFontTarget(ref_)); });
  }
  HRESULT get_Borders(Borders **borders) override {
    // Unlike the font target, this one settles on a picture or table now and keeps its id. It
    // fails when the selection has neither.
    return member([&] { putObject(borders, makeBorders(selectionBorders(ref_))); });
  }
  HRESULT get_Comments(Comments **comments) override {
    // This and the four collections after it take a bare range with no story, so they go through
    // mainRange(), which refuses the comments pane.
    return member([&] { putObject(comments, makeComments(ref_, mainRange())); });
  }
  HRESULT get_Fields(Fields **fields) override {
    return member([&] { putObject(fields, makeFields(ref_, mainRange())); });
  }
  HRESULT get_Tables(Tables **tables) override {
    return member([&] { putObject(tables, makeTables(ref_, mainRange())); });
  }
  HRESULT get_Cells(Cells **cells) override {
    return member([&] { putObject(cells, makeCells(ref_, mainRange())); });
  }
  HRESULT get_InlineShapes(InlineShapes **shapes) override {
    return member([&] { putObject(shapes, makeInlineShapes(ref_, mainRange())); });
  }

private:
  // The qualified name is the editing engine's Selection class; the plain name in this file is the
  // automation interface.
  host::word::Selection &selection() const { return windowSelection(ref_); }
  // Anything other than wdMove extends, so 1 and -1 both do, and a missing argument moves without
  // extending.
  static bool extend(const VARIANT *value) { return longOr(value, wdMove) != wdMove; }
  template <class Move> HRESULT move(LONG *moved, Move run) {
    return member([&] {
      // The out slot is taken before the move runs. If slot() fails, the selection has not been
      // moved yet.
      LONG &out = slot(moved);
      out = run();
    });
  }
  TextRange mainRange() const {
    // In the comments pane the selection's positions count within the comments story. Used as main
    // story positions, the same numbers would point at unrelated text, so the call fails instead.
    if (selection().inCommentsPane()) {
      fail(kCommandFailed, u"This command is not available in the comments pane.");
    }
    return selection().range();
  }
  ComPtr<Range> currentRange() const {
    // The story goes along with the positions, which is why this works in the comments pane where
    // mainRange() fails.
    return makeRange(ref_, selection().story(), selection().range());
  }
  void goTo(LONG what, LONG which, LONG count, const std::u16string &name) {
    // The search starts from the current selection, so "next" and "previous" are relative to it.
    // With no target found the selection stays where it is.
    std::optional<TextRange> found =
        goToTarget(ref_.model(), selection().range(), what, which, count, name);
    if (found) {
      selection().select(*found);
    }
  }
  void foundField(Field **out, const ModelField *found) {
    // The slot is bound first and then written on both paths, so the caller sees either a field or
    // null. detach() gives the new object's reference to the caller, who has to release it;
    // without it the ComPtr would release the object on return.
    Field *&target = slot(out);
    target = found != nullptr ? makeField(ref_, *found).detach() : nullptr;
  }

  DocumentRef ref_;
};

} // namespace

// Pairs member names with interface methods. Methods without a result are entered as statement,
// those whose last parameter is a result as function, and accessors as property, with a second
// accessor where the property can be set. The table is static, so it is built on the first call
// and then shared by all Selection objects.
template <> const MemberTable<Selection> &memberTable<Selection>() {
  using S = Selection;
  static const MemberTable<S> table{
      property<&S::get_Start, &S::put_Start>(u"Start"),
      property<&S::get_End, &S::put_End>(u"End"),
      property<&S::get_Text, &S::put_Text>(u"Text"),
      statement<&S::SetRange>(u"SetRange"),
      statement<&S::Collapse>(u"Collapse"),
      statement<&S::InsertAfter>(u"InsertAfter"),
      statement<&S::TypeText>(u"TypeText"),
      statement<&S::TypeBackspace>(u"TypeBackspace"),
      function<&S::Delete>(u"Delete"),
      function<&S::MoveLeft>(u"MoveLeft"),
      function<&S::MoveRight>(u"MoveRight"),
      function<&S::MoveUp>(u"MoveUp"),
      function<&S::MoveDown>(u"MoveDown"),
      function<&S::MoveEnd>(u"MoveEnd"),
      function<&S::HomeKey>(u"HomeKey"),
      function<&S::EndKey>(u"EndKey"),
      function<&S::Expand>(u"Expand"),
      statement<&S::WholeStory>(u"WholeStory"),
      statement<&S::SelectCell>(u"SelectCell"),
      function<&S::Information>(u"Information"),
      function<&S::GoTo>(u"GoTo"),
      function<&S::GoToNext>(u"GoToNext"),
      function<&S::GoToPrevious>(u"GoToPrevious"),
      function<&S::PreviousField>(u"PreviousField"),
      function<&S::NextField>(u"NextField"),
      statement<&S::Copy>(u"Copy"),
      statement<&S::Paste>(u"Paste"),
      statement<&S::PasteSpecial>(u"PasteSpecial"),
      property<&S::get_LanguageID, &S::put_LanguageID>(u"LanguageID"),
      property<&S::get_Range>(u"Range"),
      property<&S::get_Document>(u"Document"),
      property<&S::get_Font, &S::put_Font>(u"Font"),
      property<&S::get_Borders>(u"Borders"),
      property<&S::get_Comments>(u"Comments"),
      property<&S::get_Fields>(u"Fields"),
      property<&S::get_Tables>(u"Tables"),
      property<&S::get_Cells>(u"Cells"),
      property<&S::get_InlineShapes>(u"InlineShapes"),
  };
  return table;
}

ComPtr<Selection> makeSelection(DocumentRef document) {
  // The result is dropped: the call is made so that a failure in open() surfaces while the
  // Selection is being made and not at its first member. It has to come before the move, which
  // hands the reference away.
  document.open();
  return makeComObject<SelectionObject>(std::move(document));
}

} // namespace host::word::automation
