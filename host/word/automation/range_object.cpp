// Range: a stretch of a story that moves with edits, with its text, formatting and the things
// anchored in it.
#include "host/word/automation/objects.h"
#include "host/word/automation/selection_state.h"
#include "host/word/automation/word_object.h"
#include "host/word/editing/text_units.h"
#include "host/word/editing/tracked_edits.h"

#include <algorithm>

namespace host::word::automation {

namespace {

// Lets the engine find its own Range behind an interface pointer it is given.
struct IRangeImplementation : IUnknown {
  // Only RangeObject answers to this id in findOtherInterface. Getting an answer is what makes the
  // downcast to RangeObject valid, since a Range pointer from a caller could belong to some other
  // implementation.
  static constexpr IID iid = makeGuid("{4B495630-00FF-4000-8000-000000000001}");
};

// The positions live in the model under tracked_, which is how the range moves when other code
// edits the document. Methods that change the range do so through setTrackedRange; no copy is kept
// here.
class RangeObject final : public WordObject<Range> {
public:
  RangeObject(DocumentRef document, StoryKind story, TextRange range,
              std::optional<std::uint64_t> commentId)
      : ref_(std::move(document)), story_(story), commentId_(commentId) {
    // Uses ref_ because the document parameter has already been moved from. The destructor gives
    // the tracked range back.
    tracked_ = ref_.model().trackRange(story, range);
  }
  ~RangeObject() override {
    // The document is held weakly, and a caller may release a Range after the document has gone.
    // There is then no model left to unregister from.
    if (auto alive = ref_.document.lock()) {
      alive->model().untrackRange(tracked_);
    }
  }

  const DocumentRef &ref() const { return ref_; }
  StoryKind story() const { return story_; }
  // Asks the model each time. A value read before an edit does not move with it, so methods that
  // need the old bounds read them into a local first.
  TextRange range() const { return ref_.model().trackedRange(tracked_); }

  HRESULT get_Start(LONG *start) override {
    return member([&] { slot(start) = static_cast<LONG>(range().start); });
  }
  HRESULT put_Start(LONG start) override {
    // A start beyond the end takes the end along: on 5 to 10, setting 12 gives 12 to 12, while
    // setting 3 gives 3 to 10.
    return member([&] { place(start, std::max<Position>(start, range().end)); });
  }
  HRESULT get_End(LONG *end) override {
    return member([&] { slot(end) = static_cast<LONG>(range().end); });
  }
  HRESULT put_End(LONG end) override {
    // An end before the start pulls the start back: on 5 to 10, setting 2 gives 2 to 2.
    return member([&] { place(std::min<Position>(range().start, end), end); });
  }
  HRESULT get_Text(BSTR *text) override {
    return member(
        [&] { putText(text, ref_.model().viewText(range(), ref_.open().viewOptions(), story_)); });
  }
  HRESULT put_Text(BSTR text) override {
    return member([&] {
      ModelDocument &model = ref_.model();
      const std::u16string_view value = bstrView(text);
      // Comment text is replaced through the model, not by a tracked edit. It needs the comment's
      // id, which only makeCommentTextRange supplies; a Range without one, or whose comment is
      // gone, fails.
      if (story_ == StoryKind::Comments) {
        ModelComment *comment = commentId_ ? model.commentById(*commentId_) : nullptr;
        if (comment == nullptr) {
          fail(kCommandFailed, u"Only a whole comment's text can be replaced here.");
        }
        model.setCommentText(*comment, value);
        // The new text may have another length, so the range is set again to what the comment now
        // holds.
        model.setTrackedRange(tracked_, model.commentTextRange(*comment));
        return;
      }
      const EditingSession &session = ref_.engine->session;
      // With revisions tracked, replacing 5 to 10 leaves the old text there and puts the new text
      // at 10; without tracking it goes in at 5.
      TextRange removed = deleteTracked(model, session, range());
      // Tracked deletions stay in the story: the new text goes after them.
      const Position at =
          removed.start == removed.end || !model.trackRevisions ? removed.start : removed.end;
      TextRange inserted = insertTracked(model, session, at, value);
      // The range ends up covering the new text alone, without a tracked deletion left before it.
      model.setTrackedRange(tracked_, inserted);
    });
  }
  HRESULT SetRange(LONG Start, LONG End) override {
    // An end before the start is raised to it, so SetRange(8, 3) gives 8 to 8.
    return member([&] { place(Start, std::max(Start, End)); });
  }
  HRESULT Collapse(VARIANT *Direction) override {
    return member([&] {
      TextRange now = range();
      // Any direction other than wdCollapseEnd, including a missing one, collapses to the start.
      Position at = longOr(Direction, wdCollapseStart) == wdCollapseEnd ? now.end : now.start;
      ref_.model().setTrackedRange(tracked_, {at, at});
    });
  }
  HRESULT InsertAfter(BSTR Text) override {
    return member([&] {
      mainStoryOnly();
      TextRange now = range();
      const std::u16string_view value = bstrView(Text);
      TextRange inserted = insertTracked(ref_.model(), ref_.engine->session, now.end, value);
      // The bounds are set outright from the start read before the insertion, so the result does
      // not rest on how a tracked range treats text added at its edge: 5 to 10 with three
      // characters added becomes 5 to 13.
      ref_.model().setTrackedRange(tracked_, {now.start, inserted.end});
    });
  }
  HRESULT Select() override {
    return member([&] {
      mainStoryOnly();
      ref_.engine->activate(ref_.shared());
      selectRange(ref_, range());
    });
  }
  HRESULT Delete(VARIANT *Unit, VARIANT *Count, LONG *deleted) override {
    return member([&] {
      mainStoryOnly();
      if (longOr(Unit, wdCharacter) != wdCharacter) {
        fail(kBadParameter, u"Range.Delete deletes characters only.");
      }
      TextRange now = range();
      // Count matters only for an empty range, which deletes forward; values below 1 count as 1.
      // The cap spares the story's last character: from 5 in a story of length 8, a count of 10
      // deletes 2.
      if (now.start == now.end) {
        const Position count = std::max<LONG>(longOr(Count, 1), 1);
        now.end = std::min(now.start + count, ref_.model().length() - 1);
      }
      TextRange removed = deleteTracked(ref_.model(), ref_.engine->session, now);
      ref_.model().setTrackedRange(tracked_, {removed.start, removed.start});
      slot(deleted) = static_cast<LONG>(now.end - now.start);
    });
  }
  // Moves the end to the end of the unit holding it; with wdMove the range
  // collapses there. Answers the characters the end moved.
  HRESULT EndOf(VARIANT *Unit, VARIANT *Extend, LONG *moved) override {
    return member([&] {
      ModelDocument &model = ref_.model();
      const LONG unit = longOr(Unit, wdWord);
      TextRange now = range();
      Position end = now.end;
      const Position length = storyLength(model, story_);
      // An end at the very end of the story has no character after it, so the lookups are given
      // the last one instead.
      const Position at = std::min(now.end, length - 1);
      if (unit == wdStory) {
        end = length;
      } else if (unit == wdParagraph) {
        end = now.end >= length ? length : paragraphAt(model, story_, at).end;
      } else if (unit == wdLine) {
        end = now.end >= length ? length : lineAt(model, story_, at).end;
      } else if (unit == wdWord) {
        end = now.end >= length ? length : nextWordStart(model, story_, now.end);
      } else {
        fail(kBadParameter, u"EndOf moves by word, line, paragraph or story.");
      }
      const bool extend = longOr(Extend, wdMove) == wdExtend;
      // With the range at 3 to 7 in a paragraph ending at 10, wdExtend gives 3 to 10 and wdMove
      // gives 10 to 10. Both answer 3, since the distance is measured from the old end.
      model.setTrackedRange(tracked_, {extend ? now.start : end, end});
      slot(moved) = static_cast<LONG>(end - now.end);
    });
  }
  // The two unnamed arguments are accepted for the interface's sake and have no effect.
  HRESULT ConvertToTable(VARIANT *Separator, VARIANT *, VARIANT *, Table **table) override {
    return member([&] {
      mainStoryOnly();
      ModelTable &made = ref_.model().convertTextToTable(range(), separatorOf(Separator));
      giveNewTableBorders(made, ref_.engine->options);
      // Conversion rebuilds the text, so the range is set to the whole table it produced.
      ref_.model().setTrackedRange(tracked_, ref_.model().tableRange(made));
      putObject(table, makeTable(ref_, made));
    });
  }
  HRESULT get_Document(Document **document) override {
    return member([&] { putObject(document, makeDocument(ref_)); });
  }
  HRESULT get_Font(Font **font) override {
    return member([&] { putObject(font, makeFont(rangeFontTarget(ref_, story_, range()))); });
  }
  HRESULT put_Font(Font *font) override {
    return member([&] { copyFontInto(font, rangeFontTarget(ref_, story_, range())); });
  }
  HRESULT get_Style(VARIANT *style) override {
    return member([&] {
      // Only the start of the range is looked at, so a range over several paragraphs answers with
      // the style found at its start. The detach hands the reference over to the caller, who has
      // to release it.
      VARIANT &out = slot(style);
      out.vt = VT_DISPATCH;
      out.pdispVal = ComPtr<IDispatch>(makeStyle(ref_, range().start)).detach();
    });
  }
  HRESULT get_ListFormat(ListFormat **format) override {
    return member([&] {
      mainStoryOnly();
      putObject(format, makeListFormat(ref_, range()));
    });
  }
  HRESULT get_Comments(Comments **comments) override {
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
  HRESULT get_Paragraphs(Paragraphs **paragraphs) override {
    return member([&] { putObject(paragraphs, makeParagraphs(ref_, mainRange())); });
  }
  HRESULT get_InlineShapes(InlineShapes **shapes) override {
    return member([&] { putObject(shapes, makeInlineShapes(ref_, mainRange())); });
  }
  HRESULT get_FormattedText(Range **range) override {
    // Answers a new Range with its own tracking, so moving one of the two does not move the other.
    return member([&] { putObject(range, makeRange(ref_, story_, mainRange())); });
  }
  // The source may lie in any open document: Word copies formatted text between documents as
  // within one.
  HRESULT put_FormattedText(Range *source) override {
    return member([&] {
      ModelDocument &model = ref_.model();
      const RangeObject &from = engineRangeArgument(source);
      const ModelDocument &sourceModel = from.ref().model();
      // The source is copied before anything is deleted, because it may overlap this range in the
      // same document.
      const Fragment fragment = sourceModel.copyWithOwnFormats(from.range());
      const EditingSession &session = ref_.engine->session;
      const TextRange now = mainRange();
      const Position at = now.start == now.end ? now.start : deleteTracked(model, session, now).end;
      const TextRange placed = model.insertFragmentFrom(sourceModel, at, fragment);
      // The fragment goes in through the model directly and not through insertTracked, so the
      // insertion has to be recorded as a step of its own.
      recordInsertion(model, session, placed);
      model.setTrackedRange(tracked_, placed);
    });
  }

  // Answers through done whether it did the work. Tracked revisions, a range that is not empty, or
  // a refusal by the model give VARIANT_FALSE without an error, so callers must check it.
  HRESULT PutFilledFormattedText(Range *source, LONG count, const LONG *spans, const BSTR *texts,
                                 LONG renamedMark, BSTR renamedText, VARIANT_BOOL *done) override {
    return member([&] {
      if (count < 0 || (count > 0 && (spans == nullptr || texts == nullptr))) {
        raiseComError(E_POINTER);
      }
      VARIANT_BOOL &filled = slot(done);
      // Set before the tests so that each early return answers false.
      filled = VARIANT_FALSE;
      ModelDocument &model = ref_.model();
      const TextRange now = mainRange();
      if (model.trackRevisions || now.start != now.end) {
        return;
      }
      const RangeObject &from = engineRangeArgument(source);
      std::vector<ModelDocument::FilledSpan> filledSpans;
      filledSpans.reserve(static_cast<std::size_t>(count));
      for (LONG i = 0; i < count; ++i) {
        // The spans array is flat, three numbers to a span: span 1 is spans[3] to spans[5] with
        // texts[1]. The caller must supply three times count numbers.
        filledSpans.push_back({spans[3 * i], spans[3 * i + 1], spans[3 * i + 2], textOf(texts[i])});
      }
      std::optional<ModelDocument::RenamedComment> renamed;
      // A negative mark means that no comment is renamed, and renamedText is then not read.
      if (renamedMark >= 0) {
        renamed = ModelDocument::RenamedComment{renamedMark, textOf(renamedText)};
      }
      const std::optional<TextRange> placed = model.insertFilledFrom(
          from.ref().model(), now.start, from.range(), filledSpans, renamed ? &*renamed : nullptr);
      if (!placed) {
        return;
      }
      model.setTrackedRange(tracked_, *placed);
      filled = VARIANT_TRUE;
    });
  }

  // Separator: a character given as text, or its character code; a tab by default.
  static char16_t separatorOf(const VARIANT *separator) {
    // Only the first character of a text counts, so ", " separates at commas. An empty text falls
    // back to the tab.
    if (separator != nullptr && separator->vt == VT_BSTR) {
      std::u16string text = optionalText(separator).value_or(u"\t");
      return text.empty() ? u'\t' : text.front();
    }
    LONG code = longOr(separator, 1);
    // Word's named separators: 0 paragraph, 1 tab, 2 comma, 3 the default separator.
    switch (code) {
    case 0:
      return u'\r';
    case 1:
    case 3:
      return u'\t';
    case 2:
      return u',';
    default:
      // Other numbers are taken as character codes, such as 59 for a semicolon. Codes 0 to 3
      // cannot be given this way, as they name separators.
      return static_cast<char16_t>(code);
    }
  }

protected:
  void *findOtherInterface(REFIID riid) override {
    // The cast to Range comes before the conversion to void, because the callers cast back through
    // Range to reach the RangeObject.
    return riid == IRangeImplementation::iid ? static_cast<Range *>(this) : nullptr;
  }

private:
  // The main-story Range behind the interface, of any document this engine has open.
  const RangeObject &engineRangeArgument(automation::Range *range) const {
    if (range == nullptr) {
      raiseComError(E_POINTER);
    }
    // This extra reference ends with the function; the returned object stays alive only through
    // the caller's own pointer.
    ComPtr<IUnknown> own;
    if (FAILED(range->QueryInterface(IRangeImplementation::iid, own.putVoid()))) {
      fail(kBadParameter, u"The range does not belong to this application.");
    }
    const auto *object = static_cast<const RangeObject *>(static_cast<Range *>(own.get()));
    if (object->ref().engine != ref_.engine || object->story() != StoryKind::Main) {
      fail(kBadParameter, u"The range does not belong to this application.");
    }
    // Called only as a check on the source's document; the result is not used.
    object->ref().open();
    return *object;
  }

  // Word's rule for Start and End: the other end moves along; beyond the story clamps.
  void place(LONG start, LONG end) {
    // Negative values fail before anything is changed, while large ones are cut: in a story of
    // length 100, 90 to 250 becomes 90 to 100.
    if (start < 0 || end < 0) {
      fail(kValueOutOfRange, u"Value out of range.");
    }
    const Position length = ref_.model().length(story_);
    ref_.model().setTrackedRange(
        tracked_, {std::min<Position>(start, length), std::min<Position>(end, length)});
  }
  // Each story counts its positions from its own start, so a position in the comments story must
  // not reach code that works on the main one.
  void mainStoryOnly() const {
    if (story_ != StoryKind::Main) {
      fail(kCommandFailed, u"This command is not available in the comments story.");
    }
  }
  TextRange mainRange() const {
    mainStoryOnly();
    return range();
  }

  DocumentRef ref_;
  StoryKind story_;
  // Set only for a Range made from a comment; put_Text needs it to find which comment to rewrite.
  std::optional<std::uint64_t> commentId_;
  TrackedRangeId tracked_;
};

} // namespace

// PutFilledFormattedText has no entry here although it is part of the interface.
template <> const MemberTable<Range> &memberTable<Range>() {
  using R = Range;
  static const MemberTable<R> table{
      property<&R::get_Start, &R::put_Start>(u"Start"),
      property<&R::get_End, &R::put_End>(u"End"),
      property<&R::get_Text, &R::put_Text>(u"Text"),
      statement<&R::SetRange>(u"SetRange"),
      statement<&R::Collapse>(u"Collapse"),
      statement<&R::InsertAfter>(u"InsertAfter"),
      statement<&R::Select>(u"Select"),
      function<&R::Delete>(u"Delete"),
      function<&R::EndOf>(u"EndOf"),
      function<&R::ConvertToTable>(u"ConvertToTable"),
      property<&R::get_Document>(u"Document"),
      property<&R::get_Font, &R::put_Font>(u"Font"),
      property<&R::get_Style>(u"Style"),
      property<&R::get_ListFormat>(u"ListFormat"),
      property<&R::get_Comments>(u"Comments"),
      property<&R::get_Fields>(u"Fields"),
      property<&R::get_Tables>(u"Tables"),
      property<&R::get_Cells>(u"Cells"),
      property<&R::get_InlineShapes>(u"InlineShapes"),
      property<&R::get_FormattedText, &R::put_FormattedText>(u"FormattedText"),
      property<&R::get_Paragraphs>(u"Paragraphs"),
  };
  return table;
}

// Passes no comment id, so a Range made here for the comments story can be read but its text
// cannot be replaced.
ComPtr<Range> makeRange(DocumentRef document, StoryKind story, TextRange range) {
  return makeComObject<RangeObject>(std::move(document), story, range, std::nullopt);
}

ComPtr<Range> makeCommentTextRange(DocumentRef document, const ModelComment &comment) {
  // The text range has to be read before the document is moved into the new object.
  TextRange text = document.model().commentTextRange(comment);
  return makeComObject<RangeObject>(std::move(document), StoryKind::Comments, text, comment.id);
}

// Stricter than engineRangeArgument: the Range must lie in this very document and in the given
// story. The answer is a plain pair of positions, which later edits do not move.
TextRange rangeArgument(automation::Range *range, const DocumentRef &document, StoryKind story) {
  if (range == nullptr) {
    raiseComError(E_POINTER);
  }
  ComPtr<IUnknown> own;
  if (FAILED(range->QueryInterface(IRangeImplementation::iid, own.putVoid()))) {
    fail(kBadParameter, u"The range does not belong to this document.");
  }
  auto *object = static_cast<RangeObject *>(static_cast<Range *>(own.get()));
  if (object->ref().document.lock() != document.document.lock() || object->story() != story) {
    fail(kBadParameter, u"The range does not belong to this document.");
  }
  return object->range();
}

} // namespace host::word::automation
