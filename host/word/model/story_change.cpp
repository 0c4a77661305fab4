#include "host/word/model/story_change.h"

namespace host::word {

namespace {

template <class Item> std::size_t listBytes(const std::vector<Item> &items) {
  return items.capacity() * sizeof(Item);
}

// What a copy holds, near enough to bound the history by: its texts, runs and records. Picture
// bytes are shared with the document and its other copies, so only their records count.
std::size_t fragmentBytes(const Fragment &f) {
  std::size_t bytes = sizeof(Fragment) + f.text.capacity() * sizeof(char16_t) + listBytes(f.runs) +
                      listBytes(f.comments) + listBytes(f.fields) + listBytes(f.bookmarks) +
                      listBytes(f.revisions) + listBytes(f.wrappers) + listBytes(f.pictures) +
                      listBytes(f.objects) + listBytes(f.tables) + listBytes(f.marks) +
                      listBytes(f.charFormats) + listBytes(f.paraFormats);
  for (const auto &comment : f.comments)
    bytes += comment.text.capacity() * sizeof(char16_t) + listBytes(comment.textRuns);
  for (const auto &wrapper : f.wrappers)
    bytes += wrapper.xml.capacity() + wrapper.placeholder.capacity() * sizeof(char16_t);
  for (const auto &object : f.objects)
    bytes += object.payload.capacity();
  for (const auto &table : f.tables)
    for (const auto &row : table.rows)
      bytes += sizeof(row) + row.keptXml.capacity() + row.elementXml.capacity() +
               listBytes(row.cells);
  return bytes;
}

} // namespace

std::size_t leastChangeBytes(Position length) {
  return sizeof(StoryChange) + static_cast<std::size_t>(length) * sizeof(char16_t);
}

StoryChange keepStretch(const Document &document, TextRange range, Position lengthThere) {
  StoryChange change;
  change.start = range.start;
  change.length = lengthThere;
  change.content = document.copyToPutBack(range);
  change.content.bookmarks.clear();
  for (const Bookmark *bookmark : document.bookmarksMeeting(range))
    change.bookmarks.emplace_back(bookmark->name, document.bookmarkRange(*bookmark));
  change.bytes = sizeof(StoryChange) - sizeof(Fragment) + fragmentBytes(change.content) +
                 listBytes(change.bookmarks);
  for (const auto &[name, at] : change.bookmarks)
    change.bytes += name.capacity() * sizeof(char16_t);
  return change;
}

void putBack(Document &document, const StoryChange &change) {
  const TextRange there{change.start, change.start + change.length};
  std::vector<std::u16string> names;
  for (const Bookmark *bookmark : document.bookmarksMeeting(there))
    names.push_back(bookmark->name);
  for (const std::u16string &name : names)
    document.deleteBookmark(name);
  if (there.start == 0 && there.end == document.length() - 1) {
    // The whole story but its final paragraph mark: nothing is left beside the stretch for the
    // copy to find its place by, and tables may stand at its ends.
    (void)document.deleteRange(there);
    (void)document.insertFragment(0, change.content);
  } else {
    // The copy goes in first, so that what lies at either end of the stretch stays outside it.
    const TextRange placed = document.insertFragment(there.start, change.content);
    (void)document.deleteRange({placed.end, placed.end + change.length});
  }
  for (const auto &[name, range] : change.bookmarks)
    (void)document.addBookmark(name, range);
}

} // namespace host::word
