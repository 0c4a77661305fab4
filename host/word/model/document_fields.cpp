// Fields and hyperlinks: begin, separator and end characters ranked in three lists.
#include "host/word/model/document.h"

#include <algorithm>
#include <cctype>

namespace host::word {

namespace {

// Keeps a field as special characters in the main text (begin, optional separator, end) plus a
// Field record anchored to them in three ranked lists. Making a field puts the characters into the
// text first, then addFieldRecord ties a record to them; removing one goes through deleteRange,
// which drops the record. Positions, code, result and type are not stored but worked out from the
// anchors and the text on request, so they follow edits. Nesting lives in the parent pointers,
// which the inserting methods set and innermostFieldAt climbs. A hyperlink is a field whose code
// starts with HYPERLINK.
const std::pair<const char *, int> kFieldKeywords[] = {
    {"REF", field_type::Ref},
    {"IF", field_type::If},
    {"SEQ", field_type::Sequence},
    {"TOC", field_type::TableOfContents},
    {"TITLE", field_type::Title},
    {"AUTHOR", field_type::Author},
    {"COMMENTS", field_type::Comments},
    {"CREATEDATE", field_type::CreateDate},
    {"SAVEDATE", field_type::SaveDate},
    {"PRINTDATE", field_type::PrintDate},
    {"NUMPAGES", field_type::NumPages},
    {"FILENAME", field_type::FileName},
    {"DATE", field_type::Date},
    {"TIME", field_type::Time},
    {"PAGE", field_type::Page},
    {"QUOTE", field_type::Quote},
    {"PAGEREF", field_type::PageRef},
    {"MERGEFIELD", field_type::MergeField},
    {"INCLUDEPICTURE", field_type::IncludePicture},
    {"DOCPROPERTY", field_type::DocProperty},
    {"HYPERLINK", field_type::Hyperlink},
};

} // namespace

// The first word decides, in upper or lower case, ended by a blank, a backslash or a quote: "
// ref\h x" gives REF. A character beyond ASCII becomes '?', which no keyword holds, so the lookup
// fails. Blank codes and unknown keywords both give Empty.
int fieldTypeOfCode(std::u16string_view code) {
  std::size_t start = code.find_first_not_of(u" \t");
  if (start == std::u16string_view::npos)
    return field_type::Empty;
  std::size_t end = code.find_first_of(u" \t\\\"", start);
  std::string word;
  for (char16_t c : code.substr(start, end == std::u16string_view::npos ? end : end - start))
    word += c < 128 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '?';
  for (auto [name, type] : kFieldKeywords)
    if (word == name)
      return type;
  return field_type::Empty;
}

// Reads the same table backwards; a type without an entry gives an empty string.
std::u16string fieldTypeKeyword(int type) {
  for (auto [name, t] : kFieldKeywords)
    if (t == type)
      return std::u16string(name, name + std::char_traits<char>::length(name));
  return {};
}

// Splits at blanks, but a word that opens with a quote runs to the next quote and loses both:
// HYPERLINK "a b" \l c gives HYPERLINK, a b, \l and c. An empty pair of quotes gives an empty
// word, an unclosed quote takes the rest of the code, and a backslash does not escape a quote.
std::vector<std::u16string> fieldCodeWords(std::u16string_view code) {
  std::vector<std::u16string> words;
  std::size_t i = 0;
  while (i < code.size()) {
    if (code[i] == u' ' || code[i] == u'\t') {
      ++i;
      continue;
    }
    std::u16string word;
    if (code[i] == u'"') {
      std::size_t close = code.find(u'"', i + 1);
      word = code.substr(i + 1, close == std::u16string_view::npos ? close : close - i - 1);
      i = close == std::u16string_view::npos ? code.size() : close + 1;
    } else {
      std::size_t stop = code.find_first_of(u" \t", i);
      word = code.substr(i, stop == std::u16string_view::npos ? stop : stop - i);
      i = stop == std::u16string_view::npos ? code.size() : stop;
    }
    words.push_back(std::move(word));
  }
  return words;
}

// The characters must already stand in the text at these positions; a negative separator means
// none. The lists hold the record's address, which stays good because only its owning pointer
// moves into fields_. Setting the parent is left to the caller.
Field &Document::addFieldRecord(Position begin, Position separator, Position end) {
  auto record = std::make_unique<Field>();
  Field &field = *record;
  field.id = nextId_++;
  field.begin_ = registerChar(fieldBegins_, CharClass::FieldBegin, begin, &field);
  if (separator >= 0)
    field.separator_ = registerChar(fieldSeparators_, CharClass::FieldSeparator, separator, &field);
  field.end_ = registerChar(fieldEnds_, CharClass::FieldEnd, end, &field);
  fields_.emplace(field.id, std::move(record));
  return field;
}

Field &Document::insertField(Position position, std::u16string_view code,
                             std::u16string_view result, const std::optional<CharFormat> &format) {
  checkPosition(position, true);
  refuseObjectChars(code);
  refuseObjectChars(result);
  // Looked up before the insertion: afterwards the text holds field characters the lists do not
  // know yet, and the ranks of the two no longer match.
  Field *parent = innermostFieldAt(position);
  std::u16string text;
  text.reserve(code.size() + result.size() + 3);
  text += wch::FieldBegin;
  text += code;
  text += wch::FieldSeparator;
  text += result;
  text += wch::FieldEnd;
  rawInsert(position, text, insertionRuns(position, text, format));
  // With position 10, code PAGE and result 3, the begin is at 10, the separator at 15 and the end
  // at 17.
  Position separator = position + 1 + static_cast<Position>(code.size());
  Field &field =
      addFieldRecord(position, separator, separator + 1 + static_cast<Position>(result.size()));
  field.parent = parent;
  return field;
}

// The content of the range becomes the new field's result. The range checks come before the first
// insertion, so a refused range leaves the text as it was.
Field &Document::wrapInField(TextRange range, std::u16string_view code) {
  checkPosition(range.start, true);
  checkPosition(range.end, true);
  refuseObjectChars(code);
  if (range.start > range.end)
    throw ModelError(ModelErrorCode::BadRange, "range ends before it starts");
  // The range must hold whole fields and lie within one cell.
  for (Field *f : fieldsIn(range)) {
    FieldBounds b = fieldBounds(*f);
    bool inside = b.begin >= range.start && b.end < range.end;
    // A range inside another field must lie all in its code or all in its result, so that field's
    // separator may not fall within the range. A missing separator is negative and passes.
    bool around = b.begin < range.start && b.end >= range.end &&
                  (b.separator < range.start || b.separator >= range.end);
    if (!inside && !around)
      throw ModelError(ModelErrorCode::BadRange, "the range breaks a field apart");
  }
  if (!withinOneCell(range))
    throw ModelError(ModelErrorCode::BadRange, "the range crosses table cells");

  Field *parent = innermostFieldAt(range.start);
  // Fields directly below the parent that begin in the range will hang from the new field; deeper
  // ones keep their parents. They are collected now, while lists and text still agree.
  std::vector<Field *> children;
  for (Field *f : fieldsIn(range))
    if (f->parent == parent && fieldRange(*f).start >= range.start)
      children.push_back(f);

  // The end goes in first, so that range.start still holds for the head.
  const char16_t end = wch::FieldEnd;
  const std::u16string_view endText(&end, 1);
  rawInsert(range.end, endText, insertionRuns(range.end, endText, std::nullopt));
  std::u16string head;
  head += wch::FieldBegin;
  head += code;
  head += wch::FieldSeparator;
  rawInsert(range.start, head, insertionRuns(range.start, head, std::nullopt));
  // With range 5 to 9 and code QUOTE the head has 7 characters: begin at 5, separator at 11, and
  // the end, put in at 9, is pushed to 16.
  Position separator = range.start + 1 + static_cast<Position>(code.size());
  Field &field =
      addFieldRecord(range.start, separator, range.end + static_cast<Position>(head.size()));
  field.parent = parent;
  for (Field *child : children)
    child->parent = &field;
  return field;
}

// Fields nested in it go too, and the record is destroyed, so the reference is dead afterwards.
void Document::deleteField(const Field &field) { deleteRange(fieldRange(field)); }

// Indexes count from 1 in the order of the begin characters; 0 is refused like an index past the
// count.
Field &Document::fieldByIndex(std::size_t index) const {
  if (index < 1 || index > fieldCount())
    throw ModelError(ModelErrorCode::NotFound, "no field with that index");
  return *static_cast<Field *>(AnchorTree::payload(fieldBegins_.at(index - 1)));
}

std::size_t Document::fieldIndex(const Field &field) const {
  return fieldBegins_.rankOf(field.begin_) + 1;
}

// Looked up from the anchors at each call, so bounds held across an edit go stale. Without a
// separator that bound is left unset, which callers test as negative.
FieldBounds Document::fieldBounds(const Field &field) const {
  FieldBounds bounds;
  bounds.begin = markPosition(fieldBegins_, CharClass::FieldBegin, field.begin_);
  if (field.separator_)
    bounds.separator = markPosition(fieldSeparators_, CharClass::FieldSeparator, field.separator_);
  bounds.end = markPosition(fieldEnds_, CharClass::FieldEnd, field.end_);
  return bounds;
}

TextRange Document::fieldRange(const Field &field) const {
  FieldBounds bounds = fieldBounds(field);
  return {bounds.begin, bounds.end + 1};
}

// Without a separator everything up to the end character is code. Nested fields come along as raw
// text, special characters included.
std::u16string Document::fieldCode(const Field &field) const {
  FieldBounds b = fieldBounds(field);
  return main_.text.text(b.begin + 1, b.separator >= 0 ? b.separator : b.end);
}

// Empty both for a field without a separator and for one with an empty result.
std::u16string Document::fieldResult(const Field &field) const {
  FieldBounds b = fieldBounds(field);
  return b.separator >= 0 ? main_.text.text(b.separator + 1, b.end) : std::u16string();
}

int Document::fieldType(const Field &field) const { return fieldTypeOfCode(fieldCode(field)); }

// Only text behind the begin character goes, so begin + 1 is still the place to insert after the
// deletion. Fields nested in the old code go with it.
void Document::setFieldCode(const Field &field, std::u16string_view code) {
  refuseObjectChars(code);
  FieldBounds b = fieldBounds(field);
  deleteRange({b.begin + 1, b.separator >= 0 ? b.separator : b.end});
  insertText(b.begin + 1, code);
}

void Document::setFieldResult(const Field &field, std::u16string_view result) {
  refuseObjectChars(result);
  FieldBounds b = fieldBounds(field);
  if (b.separator < 0) {
    const char16_t separator = wch::FieldSeparator;
    // With begin 4, code PAGE and end 9, the separator takes 9 and pushes the end to 10. The
    // bounds are read again for that reason, and the deletion below then gets an empty range.
    rawInsert(b.end, std::u16string_view(&separator, 1), {{1, main_.text.styleAt(b.end)}});
    const_cast<Field &>(field).separator_ = registerChar(
        fieldSeparators_, CharClass::FieldSeparator, b.end, const_cast<Field *>(&field));
    b = fieldBounds(field);
  }
  deleteRange({b.separator + 1, b.end});
  insertText(b.separator + 1, result);
}

// Starts at the field that began last before the position and climbs its parents until one has not
// ended yet. With an outer field 2 to 20 and an inner one 5 to 9, position 12 starts at the inner
// and finds the outer. A position on the begin character is outside the field, one on the end
// character still inside.
Field *Document::innermostFieldAt(Position position) const {
  // Most reports hold no field: no search for them.
  if (fieldBegins_.empty())
    return nullptr;
  std::size_t rank = main_.text.countBefore(CharClass::FieldBegin, position);
  if (rank == 0)
    return nullptr;
  for (auto *f = static_cast<Field *>(AnchorTree::payload(fieldBegins_.at(rank - 1))); f;
       f = f->parent)
    if (fieldBounds(*f).end >= position)
      return f;
  return nullptr;
}

// The number of begins before the position is the rank of the next one. Null when none follows.
Field *Document::fieldBeginningAtOrAfter(Position position) const {
  auto h = fieldBegins_.at(
      main_.text.countBefore(CharClass::FieldBegin, std::max<Position>(position, 0)));
  return h ? static_cast<Field *>(AnchorTree::payload(h)) : nullptr;
}

// An end character at the position itself does not count.
Field *Document::fieldEndingBefore(Position position) const {
  std::size_t rank = main_.text.countBefore(CharClass::FieldEnd, std::max<Position>(position, 0));
  return rank == 0 ? nullptr : static_cast<Field *>(AnchorTree::payload(fieldEnds_.at(rank - 1)));
}

// First the fields open at the start, outermost first, then those beginning in the range: together
// in begin order, none twice. A field may reach beyond the range, so callers that need whole ones
// compare bounds, as wrapInField does.
std::vector<Field *> Document::fieldsIn(TextRange range) const {
  std::vector<Field *> out;
  for (Field *f = innermostFieldAt(range.start); f; f = f->parent)
    out.push_back(f);
  std::reverse(out.begin(), out.end());
  std::size_t first = main_.text.countBefore(CharClass::FieldBegin, range.start);
  std::size_t last = main_.text.countBefore(CharClass::FieldBegin, range.end);
  for (auto h = first < last ? fieldBegins_.at(first) : nullptr; h && first < last;
       h = fieldBegins_.next(h), ++first)
    out.push_back(static_cast<Field *>(AnchorTree::payload(h)));
  return out;
}

Field *Document::fieldById(std::uint64_t id) const {
  auto it = fields_.find(id);
  return it == fields_.end() ? nullptr : it->second.get();
}

// --- Hyperlinks ---

namespace {

// The quotes keep a text with blanks one word when fieldCodeWords reads the code back.
std::u16string quoted(std::u16string_view text) {
  std::u16string out = u"\"";
  out += text;
  out += u"\"";
  return out;
}

} // namespace

// Builds a code such as HYPERLINK "a" \l "b" \o "c", leaving out empty parts, and wraps the anchor
// in it, so the range rules of wrapInField apply. An empty anchor without an address shows the
// subaddress; with neither, the result stays empty.
Field &Document::addHyperlink(TextRange anchor, std::u16string_view address,
                              std::u16string_view subAddress, std::u16string_view screenTip) {
  std::u16string code = u"HYPERLINK";
  if (!address.empty())
    code += u" " + quoted(address);
  if (!subAddress.empty())
    code += u" \\l " + quoted(subAddress);
  if (!screenTip.empty())
    code += u" \\o " + quoted(screenTip);
  if (anchor.start == anchor.end) {
    // Word shows the address when the anchor holds no text.
    std::u16string_view shown = address.empty() ? subAddress : address;
    insertText(anchor.start, shown);
    anchor.end = anchor.start + static_cast<Position>(shown.size());
  }
  return wrapInField(anchor, code);
}

// The first word is skipped as the keyword, unchecked. The value of \t is stepped over so that it
// is not taken for the address, which is the first non-empty word that is neither a switch nor the
// value of one of these three. Other switches are ignored.
Document::HyperlinkTarget Document::hyperlinkTarget(std::u16string_view code) {
  HyperlinkTarget target;
  std::vector<std::u16string> words = fieldCodeWords(code);
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::u16string &w = words[i];
    if (w == u"\\l" && i + 1 < words.size())
      target.subAddress = words[++i];
    else if (w == u"\\o" && i + 1 < words.size())
      target.screenTip = words[++i];
    else if (w == u"\\t" && i + 1 < words.size())
      ++i;
    else if (!w.empty() && w[0] != u'\\' && target.address.empty())
      target.address = w;
  }
  return target;
}

// Reads and parses the code of every field, in begin order, since no type is stored.
std::vector<Field *> Document::hyperlinks() const {
  std::vector<Field *> out;
  for (auto h = fieldBegins_.empty() ? nullptr : fieldBegins_.at(0); h; h = fieldBegins_.next(h)) {
    auto *f = static_cast<Field *>(AnchorTree::payload(h));
    if (fieldType(*f) == field_type::Hyperlink)
      out.push_back(f);
  }
  return out;
}

} // namespace host::word
