// Font, Shading, Style and ListFormat: character formatting read as Word's tri-states and
// applied over a target, and the paragraph formatting of styles and lists.
#include "host/word/automation/objects.h"
#include "host/word/automation/word_object.h"
#include "host/word/docx/paragraph_indent.h"

#include <algorithm>

namespace host::word::automation {

namespace {

// -1 when every format has it, 0 when none, wdUndefined when mixed.
template <class Get> LONG triState(const std::vector<CharFormat> &formats, Get get) {
  // An empty list leaves `all` true and so reads as -1. Otherwise one pass settles both flags:
  // bold, plain, bold ends with any true and all false, which gives wdUndefined.
  bool any = false;
  bool all = true;
  for (const CharFormat &format : formats) {
    if (get(format)) {
      any = true;
    } else {
      all = false;
    }
  }
  return all ? -1 : any ? wdUndefined : 0;
}

// One value when every format agrees, else `mixed`.
template <class T, class Get> T common(const std::vector<CharFormat> &formats, Get get, T mixed) {
  // front() needs at least one element, so an empty list answers `mixed` before it is reached.
  if (formats.empty()) {
    return mixed;
  }
  T first = get(formats.front());
  for (const CharFormat &format : formats) {
    // Equality is the one operation asked of T, so the same template serves numbers and font
    // names. Sizes 11, 11, 12 stop at the third format and return `mixed`.
    if (!(get(format) == first)) {
      return mixed;
    }
  }
  return first;
}

// Word's booleans for formatting: 0 clears, any other value sets.
bool formattingFlag(LONG value) {
  // wdUndefined is what the getters answer for mixed formatting. It is not zero, so without this
  // check writing a mixed reading back would set the attribute on the whole target.
  if (value == wdUndefined) {
    fail(kValueOutOfRange, u"Value out of range.");
  }
  return value != 0;
}

// Works on a copy of the font's target, so a colour set here reaches the same characters the Font
// formats. It goes through apply with nothing but `shading` filled in, which leaves the other
// attributes alone.
class ShadingObject final : public WordObject<Shading> {
public:
  explicit ShadingObject(FontTarget target) : target_(std::move(target)) {}
  HRESULT get_BackgroundPatternColor(LONG *color) override {
    return member([&] {
      slot(color) = common<LONG>(
          target_.formats(), [](const CharFormat &f) { return f.shading; }, wdUndefined);
    });
  }
  HRESULT put_BackgroundPatternColor(LONG color) override {
    return member([&] {
      CharFormatChange change;
      change.shading = color;
      target_.apply(change);
    });
  }

private:
  FontTarget target_;
};

class FontObject final : public WordObject<Font> {
public:
  explicit FontObject(FontTarget target) : target_(std::move(target)) {}

  HRESULT get_Name(BSTR *name) override {
    return member([&] {
      putText(name, common<std::u16string>(
                        target_.formats(), [](const CharFormat &f) { return f.fontName; }, u""));
    });
  }
  HRESULT put_Name(BSTR name) override {
    return change([&](CharFormatChange &c) { c.fontName = textOf(name); });
  }
  HRESULT get_Size(FLOAT *size) override {
    return member([&] {
      // A FLOAT has no separate mark for mixed sizes, so wdUndefined itself is cast. copyFontInto
      // relies on this when it takes a size below wdUndefined as a real one.
      slot(size) = common<FLOAT>(
          target_.formats(), [](const CharFormat &f) { return static_cast<FLOAT>(f.size); },
          static_cast<FLOAT>(wdUndefined));
    });
  }
  HRESULT put_Size(FLOAT size) override {
    return change([&](CharFormatChange &c) {
      // Both limits are themselves accepted. The check runs inside the filler, before `change`
      // calls apply, so a refused size leaves the target as it was.
      if (size < 1 || size > 1638) {
        fail(kValueOutOfRange, u"The font size must lie between 1 and 1638 points.");
      }
      c.size = size;
    });
  }
  HRESULT get_Bold(LONG *bold) override {
    return tri(bold, [](const CharFormat &f) { return f.bold; });
  }
  HRESULT put_Bold(LONG bold) override {
    return change([&](CharFormatChange &c) { c.bold = formattingFlag(bold); });
  }
  HRESULT get_Italic(LONG *italic) override {
    return tri(italic, [](const CharFormat &f) { return f.italic; });
  }
  HRESULT put_Italic(LONG italic) override {
    return change([&](CharFormatChange &c) { c.italic = formattingFlag(italic); });
  }
  HRESULT get_Underline(LONG *underline) override {
    return member([&] {
      slot(underline) = common<LONG>(
          target_.formats(), [](const CharFormat &f) { return f.underline; }, wdUndefined);
    });
  }
  HRESULT put_Underline(LONG underline) override {
    // Underline is a kind of line, not a flag, so the number goes through as given and is read
    // back with `common` instead of the tri-state.
    return change([&](CharFormatChange &c) { c.underline = underline; });
  }
  HRESULT get_Hidden(LONG *hidden) override {
    return tri(hidden, [](const CharFormat &f) { return f.hidden; });
  }
  HRESULT put_Hidden(LONG hidden) override {
    return change([&](CharFormatChange &c) { c.hidden = formattingFlag(hidden); });
  }
  HRESULT get_Color(LONG *color) override {
    return member([&] {
      slot(color) = common<LONG>(
          target_.formats(), [](const CharFormat &f) { return f.color; }, wdUndefined);
    });
  }
  HRESULT put_Color(LONG color) override {
    return change([&](CharFormatChange &c) { c.color = color; });
  }
  HRESULT get_Shading(Shading **shading) override {
    // Each call makes a new Shading object. The copied target carries the same two functions, so
    // it stays usable after this Font is released.
    return member(
        [&] { putObject(shading, ComPtr<Shading>(makeComObject<ShadingObject>(target_))); });
  }
  // Back to the default character formatting; the language stays, as it is not formatting.
  HRESULT Reset() override {
    // A change carries just the fields that are filled in, so each attribute has to be assigned
    // here even when its default is false or zero; one left out would survive the reset. The
    // values come from a default-constructed CharFormat, the same one a style's font reads.
    return change([&](CharFormatChange &c) {
      const CharFormat plain;
      c.fontName = plain.fontName;
      c.size = plain.size;
      c.bold = plain.bold;
      c.italic = plain.italic;
      c.underline = plain.underline;
      c.color = plain.color;
      c.hidden = plain.hidden;
      c.shading = plain.shading;
      c.style = plain.style;
    });
  }

private:
  // Shared by the on/off getters; `get` picks the one field to be judged over the target's
  // formats.
  template <class Get> HRESULT tri(LONG *out, Get get) {
    return member([&] { slot(out) = triState(target_.formats(), get); });
  }
  // Shared by the setters and Reset: starts from an empty change, lets `fill` set its fields and
  // applies the result once. When `fill` fails, apply is not reached, so a rejected value changes
  // nothing.
  template <class Fill> HRESULT change(Fill fill) {
    return member([&] {
      CharFormatChange c;
      fill(c);
      target_.apply(c);
    });
  }
  FontTarget target_;
};

// A paragraph style as the model knows it: a name. Its font is the default formatting.
class StyleObject final : public WordObject<Style> {
public:
  explicit StyleObject(std::u16string name) : name_(std::move(name)) {}
  HRESULT get_NameLocal(BSTR *name) override {
    return member([&] { putText(name, name_); });
  }
  HRESULT get_Font(Font **font) override {
    return member([&] {
      // The target needs no document: its formats are one default CharFormat, so the font's
      // getters find nothing mixed. Its apply raises, so the setters and Reset of this font fail,
      // and so does copyFontInto when given this target.
      FontTarget definition{[] { return std::vector<CharFormat>{CharFormat{}}; },
                            [](const CharFormatChange &) {
                              fail(kCommandFailed, u"Style definitions cannot be changed here.");
                            }};
      putObject(font, makeFont(std::move(definition)));
    });
  }

private:
  std::u16string name_;
};

// Keeps the range as plain positions taken when the object was made, and looks the document up
// again on each call, so a call after the document has closed fails.
class ListFormatObject final : public WordObject<ListFormat> {
public:
  ListFormatObject(DocumentRef document, TextRange range)
      : ref_(std::move(document)), range_(range) {}

  // Numbered paragraphs go one level deeper (Word has nine levels); the others are indented one
  // step, as Word indents them.
  HRESULT ListIndent() override {
    return member([&] {
      // The new indent or level is worked out from the paragraph's own format, so paragraphs at
      // different depths keep their distance from one another. A numbered paragraph at level 8
      // goes to 9; one at level 9 is left as it is while the loop carries on with the next.
      forEachParagraph([&](TextRange paragraph, const ParagraphFormat &format) {
        ParagraphFormatChange change;
        if (format.numbering == 0)
          change.keptXml = docx::indentedOneStep(format.keptXml);
        else if (format.listLevel < 9)
          change.listLevel = format.listLevel + 1;
        else
          return;
        ref_.model().setParagraphFormat(paragraph, change);
      });
    });
  }
  HRESULT RemoveNumbers(VARIANT *) override {
    return member([&] {
      forEachParagraph([&](TextRange paragraph, const ParagraphFormat &format) {
        // Number and level are cleared together, since a level has meaning only inside a list.
        // Paragraphs without numbering are passed over and get no change at all.
        if (format.numbering != 0) {
          ParagraphFormatChange change;
          change.numbering = 0;
          change.listLevel = 0;
          ref_.model().setParagraphFormat(paragraph, change);
        }
      });
    });
  }

private:
  // Visits whole paragraphs, including those the range touches only in part. With paragraphs 0-10
  // and 10-25, the range 5-12 visits both, while 5-10 stops after the first because its end is
  // exclusive. The visitor may change formatting but must not change the text length, as the next
  // step starts from the end position read before the visit.
  template <class Visit> void forEachParagraph(Visit visit) {
    ModelDocument &model = ref_.model();
    // A range at the very end of the document has no character of its own, so it is moved back
    // onto the last one.
    Position at = std::min(range_.start, model.length() - 1);
    // The test comes after the visit so that an empty range, a mere insertion point, still handles
    // the paragraph it stands in.
    do {
      TextRange paragraph = model.paragraphBounds(at);
      visit(paragraph, model.paragraphFormatAt(at));
      at = paragraph.end;
    } while (at < range_.end && at < model.length());
  }
  DocumentRef ref_;
  TextRange range_;
};

} // namespace

// Both functions capture the document reference and the range by value, so the target can outlive
// the caller. The formats are collected anew on each call, so a getter sees changes made since the
// Font was created.
FontTarget rangeFontTarget(DocumentRef document, StoryKind story, TextRange range) {
  FontTarget target;
  target.formats = [document, story, range] {
    ModelDocument &model = document.model();
    std::vector<CharFormat> formats;
    if (range.start == range.end) {
      // An insertion point reads the character after it, or the last one at the end of the story:
      // in a story of length 20, position 20 reads 19. For an empty story length - 1 is -1, which
      // the max lifts to 0.
      const Position at = std::min(range.start, model.length(story) - 1);
      formats.push_back(model.charFormatAt(std::max<Position>(at, 0), story));
      return formats;
    }
    for (const StyledRun &run : model.runs(range, story)) {
      const CharFormat &format = model.charFormat(run.style.charFormat);
      // Formats are kept once each, in order of first appearance: runs of bold, plain and bold
      // give two entries. The getters ask whether formats agree, not how often they occur, so
      // duplicates would add nothing but work.
      if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
        formats.push_back(format);
      }
    }
    return formats;
  };
  target.apply = [document, story, range](const CharFormatChange &change) {
    // An empty range has no characters to format, so the change is dropped without an error.
    if (range.start != range.end) {
      document.model().setCharFormat(range, change, story);
    }
  };
  return target;
}

// Reads through the Font interface, so the source may sit on another range or document. What it
// reports as mixed stays unset in the change and the target keeps its own value there. Everything
// is read before the single apply at the end, so a getter that fails leaves the target untouched.
void copyFontInto(Font *font, const FontTarget &target) {
  if (font == nullptr) {
    raiseComError(E_POINTER);
  }
  CharFormatChange change;
  BSTR name = nullptr;
  checkResult(font->get_Name(&name), font, Font::iid);
  // SysStringLen gives 0 for a null string too, so such a name leaves fontName unset. The text is
  // taken over before SysFreeString releases the string, which the caller of a BSTR getter owns.
  if (SysStringLen(name) > 0) {
    change.fontName = textOf(name);
  }
  SysFreeString(name);
  FLOAT size = 0;
  checkResult(font->get_Size(&size), font, Font::iid);
  // The upper bound leaves out the mixed answer of get_Size, and the lower one a size of zero.
  if (size > 0 && size < wdUndefined) {
    change.size = size;
  }
  // Turns a tri-state into an optional: -1 becomes true, 0 false, and wdUndefined leaves `into`
  // empty. Unlike formattingFlag, a mixed value is no error here.
  auto tri = [&](HRESULT (Font::*get)(LONG *), std::optional<bool> &into) {
    LONG value = 0;
    checkResult((font->*get)(&value), font, Font::iid);
    if (value != wdUndefined) {
      into = value != 0;
    }
  };
  tri(&Font::get_Bold, change.bold);
  tri(&Font::get_Italic, change.italic);
  tri(&Font::get_Hidden, change.hidden);
  LONG value = 0;
  checkResult(font->get_Underline(&value), font, Font::iid);
  // Underline and colour are plain numbers, so they are copied as read rather than reduced to true
  // or false.
  if (value != wdUndefined) {
    change.underline = value;
  }
  checkResult(font->get_Color(&value), font, Font::iid);
  if (value != wdUndefined) {
    change.color = value;
  }
  target.apply(change);
}

// Ties the member names to the interface methods. A property given one method is read-only:
// Shading is changed through the object it returns, not by assignment. The table is a local
// static, built on the first call and shared by later ones.
template <> const MemberTable<Font> &memberTable<Font>() {
  using F = Font;
  static const MemberTable<F> table{
      property<&F::get_Name, &F::put_Name>(u"Name"),
      property<&F::get_Size, &F::put_Size>(u"Size"),
      property<&F::get_Bold, &F::put_Bold>(u"Bold"),
      property<&F::get_Italic, &F::put_Italic>(u"Italic"),
      property<&F::get_Underline, &F::put_Underline>(u"Underline"),
      property<&F::get_Hidden, &F::put_Hidden>(u"Hidden"),
      property<&F::get_Color, &F::put_Color>(u"Color"),
      property<&F::get_Shading>(u"Shading"),
      statement<&F::Reset>(u"Reset"),
  };
  return table;
}

template <> const MemberTable<Shading> &memberTable<Shading>() {
  static const MemberTable<Shading> table{
      property<&Shading::get_BackgroundPatternColor, &Shading::put_BackgroundPatternColor>(
          u"BackgroundPatternColor"),
  };
  return table;
}

template <> const MemberTable<Style> &memberTable<Style>() {
  static const MemberTable<Style> table{
      property<&Style::get_NameLocal>(u"NameLocal"),
      property<&Style::get_Font>(u"Font"),
  };
  return table;
}

template <> const MemberTable<ListFormat> &memberTable<ListFormat>() {
  static const MemberTable<ListFormat> table{
      statement<&ListFormat::ListIndent>(u"ListIndent"),
      statement<&ListFormat::RemoveNumbers>(u"RemoveNumbers"),
  };
  return table;
}

ComPtr<Font> makeFont(FontTarget target) { return makeComObject<FontObject>(std::move(target)); }

// The style's name is read once, here. The object keeps no link to the document, so it goes on
// answering with that name after the paragraph gets another style or the document closes. A
// position at the document's end is clamped to the last character.
ComPtr<Style> makeStyle(DocumentRef document, Position position) {
  ModelDocument &model = document.model();
  const Position at = std::clamp<Position>(position, 0, model.length() - 1);
  return makeComObject<StyleObject>(model.paragraphFormatAt(at).style);
}

ComPtr<ListFormat> makeListFormat(DocumentRef document, TextRange range) {
  return makeComObject<ListFormatObject>(std::move(document), range);
}

} // namespace host::word::automation
