// Bookmarks, pictures, kept inline objects and revisions.
#include "host/word/model/document.h"

#include <algorithm>

namespace host::word {

namespace {

// Decodes UTF-8 without ever failing: a sequence that is cut short, has a bad continuation byte or
// exceeds 0x10FFFF yields U+FFFD, and decoding goes on.
std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte < 0x80 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
    // The mask strips the length bits from the lead byte. For E2 82 AC, extra is 2, the mask 0x0F
    // leaves 0x02, and the two continuation bytes shift in six bits each to give 0x20AC.
    char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
    bool valid = extra >= 0 && i + extra < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid || code > 0x10FFFF) {
      out += u'\uFFFD';
      // Only the lead byte is skipped, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // Beyond the 16-bit range a surrogate pair is needed: 0x1F600 leaves 0xF600, whose high ten
      // bits give 0xD83D and low ten bits 0xDE00.
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    i += extra + 1;
  }
  return out;
}

// Produces the key for bookmarks_. Only A to Z are folded, so names that differ in the case of an
// accented letter stay separate bookmarks.
std::u16string foldCase(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t &c : out)
    if (c >= u'A' && c <= u'Z')
      c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

} // namespace

// --- Bookmarks ---

Bookmark &Document::addBookmark(std::u16string_view name, TextRange range) {
  // All position checks come before the map access below, because operator[] creates an entry: a
  // throw after it would leave a null bookmark under the name.
  if (range.start > range.end)
    throw ModelError(ModelErrorCode::BadPosition, "range ends before it starts");
  checkPosition(range.start, false);
  checkPosition(range.end, false);
  auto &slot = bookmarks_[foldCase(name)];
  TextRange changed = range;
  // An existing name moves its bookmark instead of adding one. The object, its id and the spelling
  // first given stay, so pointers held by callers remain good.
  if (slot) {
    const TextRange was = bookmarkRange(*slot);
    // Both the old and the new place count as changed: moving from {10, 20} to {30, 40} reports
    // {10, 40}. The old range must be read before its marks are erased.
    changed = {std::min(was.start, range.start), std::max(was.end, range.end)};
    main_.marks.erase(slot->start_);
    main_.marks.erase(slot->end_);
  } else {
    slot = std::make_unique<Bookmark>();
    slot->id = nextId_++;
    slot->name = name;
  }
  // Both marks carry the same bookmark as payload; a walk over the marks tells start from end by
  // comparing the handle with start_.
  slot->start_ = main_.marks.insertAt(range.start, slot.get());
  slot->end_ = main_.marks.insertAt(range.end, slot.get());
  touchBookmarks(changed);
  return *slot;
}

// Destroys the bookmark, so the pointer is dead afterwards. It reports no change itself;
// deleteBookmark does that around it.
void Document::removeBookmark(Bookmark *bookmark) {
  main_.marks.erase(bookmark->start_);
  main_.marks.erase(bookmark->end_);
  bookmarks_.erase(foldCase(bookmark->name));
}

void Document::deleteBookmark(std::u16string_view name) {
  Bookmark *found = bookmark(name);
  if (!found)
    throw ModelError(ModelErrorCode::NotFound, "no bookmark with that name");
  // Read now, since removeBookmark erases the marks the range is computed from.
  const TextRange was = bookmarkRange(*found);
  removeBookmark(found);
  touchBookmarks(was);
}

Bookmark *Document::bookmark(std::u16string_view name) const {
  auto it = bookmarks_.find(foldCase(name));
  return it == bookmarks_.end() ? nullptr : it->second.get();
}

// The positions come from the marks tree on each call; the bookmark itself holds only handles.
TextRange Document::bookmarkRange(const Bookmark &bookmark) const {
  return {main_.marks.positionOf(bookmark.start_), main_.marks.positionOf(bookmark.end_)};
}

// The order is that of the map's keys, not of positions in the text.
std::vector<Bookmark *> Document::bookmarks() const {
  std::vector<Bookmark *> out;
  for (const auto &[key, bookmark] : bookmarks_)
    out.push_back(bookmark.get());
  return out;
}

// --- Pictures and kept inline objects ---

Picture &Document::insertPicture(Position position, PictureData data) {
  checkPosition(position, true);
  const char16_t character = wch::Picture;
  const std::u16string_view text(&character, 1);
  // The character enters the text before its record is registered, so the position passed to
  // registerChar already holds it.
  rawInsert(position, text, insertionRuns(position, text, std::nullopt));
  auto record = std::make_unique<Picture>();
  Picture &picture = *record;
  picture.id = nextId_++;
  picture.data = std::move(data);
  // Keeps the rule the lookups rely on: the nth entry of pictureChars_ belongs to the nth picture
  // character of the main text.
  picture.char_ = registerChar(pictureChars_, CharClass::Picture, position, &picture);
  pictures_.emplace(picture.id, std::move(record));
  return picture;
}

Picture &Document::insertLinkedPicture(Position position, PictureData data) {
  std::u16string code = u"INCLUDEPICTURE \"";
  // The code holds the file name with its backslashes doubled.
  for (char16_t c : utf8ToUtf16(data.linkedFile)) {
    code += c;
    if (c == u'\\')
      code += u'\\';
  }
  code += u"\"";
  // The \d switch tells Word that the picture's data is not stored in the document.
  if (!data.savedWithDocument)
    code += u" \\d";
  // The field starts with an empty result and the picture is added at its end. linkField later
  // finds the field from the picture's position alone, as no link is stored here.
  Field &field = insertField(position, code, u"");
  return insertPicture(fieldBounds(field).end, std::move(data));
}

// Removes the one character standing for the picture through deleteRange, rather than erasing the
// record directly.
void Document::deletePicture(const Picture &picture) {
  Position at = picturePosition(picture);
  deleteRange({at, at + 1});
}

// Indexes count from 1 in text order, while tree ranks count from 0.
Picture &Document::pictureByIndex(std::size_t index) const {
  if (index < 1 || index > pictureCount())
    throw ModelError(ModelErrorCode::NotFound, "no picture with that index");
  return *static_cast<Picture *>(AnchorTree::payload(pictureChars_.at(index - 1)));
}

Position Document::picturePosition(const Picture &picture) const {
  return markPosition(pictureChars_, CharClass::Picture, picture.char_);
}

Picture *Document::pictureById(std::uint64_t id) const {
  auto it = pictures_.find(id);
  return it == pictures_.end() ? nullptr : it->second.get();
}

Picture *Document::pictureAt(Position position) const {
  if (position < 0 || position >= length() || main_.text.at(position) != wch::Picture)
    return nullptr;
  // The number of picture characters before the position is this one's rank: with two earlier
  // pictures, at(2) is the third entry.
  return static_cast<Picture *>(
      AnchorTree::payload(pictureChars_.at(main_.text.countBefore(CharClass::Picture, position))));
}

Picture *Document::firstPictureIn(TextRange range) const {
  if (range.start < 0 || range.start >= range.end)
    return nullptr;
  // The count before the start is the rank of the first picture at or after it. A null handle
  // means no picture follows, and the last line rejects one at or beyond the range's end.
  auto handle = pictureChars_.at(main_.text.countBefore(CharClass::Picture, range.start));
  if (!handle)
    return nullptr;
  auto *picture = static_cast<Picture *>(AnchorTree::payload(handle));
  return picturePosition(*picture) < range.end ? picture : nullptr;
}

// Only the innermost field around the picture is considered; if that is of another type the result
// is null, even when an outer field is a picture link.
Field *Document::linkField(const Picture &picture) const {
  Field *field = innermostFieldAt(picturePosition(picture));
  return field && fieldType(*field) == field_type::IncludePicture ? field : nullptr;
}

InlineObject &Document::insertInlineObject(Position position, char16_t character,
                                           std::string payload) {
  // Refused before anything is inserted, because the character must belong to the class by which
  // objectChars_ is ranked.
  if (!inClass(character, CharClass::InlineObject))
    throw ModelError(ModelErrorCode::BadCharacter, "not a kept object's character");
  checkPosition(position, true);
  const std::u16string_view text(&character, 1);
  rawInsert(position, text, insertionRuns(position, text, std::nullopt));
  auto record = std::make_unique<InlineObject>();
  InlineObject &object = *record;
  object.id = nextId_++;
  object.character = character;
  object.payload = std::move(payload);
  // As with pictures, the entry's rank in objectChars_ must match the character's rank in the
  // text.
  object.char_ = registerChar(objectChars_, CharClass::InlineObject, position, &object);
  inlineObjects_.emplace(object.id, std::move(record));
  return object;
}

InlineObject &Document::inlineObjectByIndex(std::size_t index) const {
  if (index < 1 || index > inlineObjectCount())
    throw ModelError(ModelErrorCode::NotFound, "no object with that index");
  return *static_cast<InlineObject *>(AnchorTree::payload(objectChars_.at(index - 1)));
}

Position Document::inlineObjectPosition(const InlineObject &object) const {
  return markPosition(objectChars_, CharClass::InlineObject, object.char_);
}

// --- Revisions ---

Revision &Document::addRevision(RevisionKind kind, TextRange range, std::u16string_view author,
                                OleDate date) {
  if (range.start > range.end)
    throw ModelError(ModelErrorCode::BadPosition, "range ends before it starts");
  checkPosition(range.start, false);
  checkPosition(range.end, false);
  auto record = std::make_unique<Revision>();
  Revision &revision = *record;
  revision.id = nextId_++;
  revision.kind = kind;
  revision.author = author;
  revision.date = date;
  // Both ends carry the revision as payload, which lets revisions() get from a handle back to its
  // record. Overlapping or equal ranges are not merged; each call makes a new revision.
  revision.start_ = main_.revisions.insertAt(range.start, &revision);
  revision.end_ = main_.revisions.insertAt(range.end, &revision);
  revisions_.emplace(revision.id, std::move(record));
  touch(range);
  return revision;
}

// The handles are read from the record, so they must be erased first; the reference is dead once
// the record goes.
void Document::deleteRevision(const Revision &revision) {
  main_.revisions.erase(revision.start_);
  main_.revisions.erase(revision.end_);
  revisions_.erase(revision.id);
}

std::vector<Revision *> Document::revisions() const {
  std::vector<Revision *> out;
  for (auto h = main_.revisions.empty() ? nullptr : main_.revisions.at(0); h;
       h = main_.revisions.next(h)) {
    auto *revision = static_cast<Revision *>(AnchorTree::payload(h));
    // Each revision is met twice in the walk, once per end. Taking it only at its start lists it
    // once, in order of start position.
    if (revision->start_ == h)
      out.push_back(revision);
  }
  return out;
}

Revision *Document::revisionById(std::uint64_t id) const {
  auto it = revisions_.find(id);
  return it == revisions_.end() ? nullptr : it->second.get();
}

TextRange Document::revisionRange(const Revision &revision) const {
  return {main_.revisions.positionOf(revision.start_), main_.revisions.positionOf(revision.end_)};
}

} // namespace host::word
