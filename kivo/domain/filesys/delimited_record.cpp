/*
 * Packs a record into one heap block and reads it back through offsets worked out from the block's
 * counts. The constructor first builds a block without a key, because getField reads through
 * block_, and returns early when the first field can serve as the key. Otherwise it makes the key
 * from that block and replaces the block with a second one that keeps the key. A record built by
 * default has no block, so its accessors answer with empty views, an empty key and a blank
 * delimiter.
 */
#include "kivo/domain/filesys/delimited_record.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

struct KivoDelimitedRecord::Block {
  std::atomic<std::uint32_t> holders;
  std::uint32_t textLength;
  std::uint32_t droppedCount;
  // A record keeps at most KivoDelimitedLayout::maxFields fields.
  std::uint16_t fieldCount;
  bool keyKept;
  // Fits the header's padding.
  char fieldDelimiter;

  // A block of one holder with room for its parts, which the caller fills.
  static Block *make(std::size_t fieldCount, std::size_t droppedCount, std::size_t textLength,
                     std::size_t keyLength, bool keyKept, char fieldDelimiter) {
    // Must agree with the offset methods below. Three fields, two dropped quotes and 20 bytes of
    // text take 24 + 8 + 20 bytes after the header with 4-byte ints; a kept key of 5 bytes adds 4
    // + 5.
    const std::size_t size = sizeof(Block) + fieldCount * sizeof(Bounds) +
                             droppedCount * sizeof(int) +
                             (keyKept ? sizeof(std::uint32_t) + keyLength : 0) + textLength;
    return new (::operator new(size)) Block{{1},
                                            static_cast<std::uint32_t>(textLength),
                                            static_cast<std::uint32_t>(droppedCount),
                                            static_cast<std::uint16_t>(fieldCount),
                                            keyKept,
                                            fieldDelimiter};
  }

  char *bytes() { return reinterpret_cast<char *>(this); }
  const char *bytes() const { return reinterpret_cast<const char *>(this); }
  // The bounds and dropped quotes come before the text, whose length can be any number, so both
  // stay aligned for int.
  std::size_t droppedAt() const { return sizeof(Block) + fieldCount * sizeof(Bounds); }
  std::size_t keyLengthAt() const { return droppedAt() + droppedCount * sizeof(int); }
  std::size_t textAt() const { return keyLengthAt() + (keyKept ? sizeof(std::uint32_t) : 0); }

  std::span<const Bounds> bounds() const {
    return {reinterpret_cast<const Bounds *>(bytes() + sizeof(Block)), fieldCount};
  }
  std::span<const int> dropped() const {
    return {reinterpret_cast<const int *>(bytes() + droppedAt()), droppedCount};
  }
  std::string_view text() const { return {bytes() + textAt(), textLength}; }
  // Valid only when keyKept is set; without it the bytes read here as a length belong to the text,
  // so callers test the flag first. The length is copied out with memcpy and the key's bytes
  // follow the text.
  std::string_view key() const {
    std::uint32_t length = 0;
    std::memcpy(&length, bytes() + keyLengthAt(), sizeof length);
    return {bytes() + textAt() + textLength, length};
  }
};

namespace {

// FNV-1a over the bytes: the same in every run, so a shortened key finds its record again.
std::uint64_t stableHash(const std::string &bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const char byte : bytes) {
    // Without the cast, a byte above 0x7F would be sign-extended where char is signed and would
    // change the upper bits of the hash.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001B3ULL;
  }
  return hash;
}

// The key is the record's name in every image of its object, which is copied and hashed at each
// use: a key longer than the limit keeps its start and, to stay unique, the hash of the whole.
KivoString shortened(KivoString key) {
  if (key.str().size() <= kMaxRecordKeyBytes)
    return key;
  // Leaves room for "#" and sixteen hex digits: 256 - 17 = 239 bytes of the key's start.
  constexpr std::size_t kKept = kMaxRecordKeyBytes - 17;
  std::string start = key.str().substr(0, kKept);
  // Never end the kept start inside a UTF-8 character.
  while (!start.empty() && (static_cast<unsigned char>(key.str()[start.size()]) & 0xC0) == 0x80)
    start.pop_back();
  char hash[18];
  std::snprintf(hash, sizeof hash, "#%016llx",
                static_cast<unsigned long long>(stableHash(key.str())));
  return KivoString(start + hash);
}

} // namespace

KivoDelimitedRecord::KivoDelimitedRecord(const KivoString &text, char fieldDelimiter,
                                         const std::vector<KivoFieldSpan> &fields,
                                         const std::vector<int> *keyList) {
  std::size_t droppedCount = 0;
  for (const KivoFieldSpan &field : fields)
    droppedCount += field.droppedQuotes.size();
  const std::string_view bytes(text);
  // Set before the key is made, since getField and getFieldCount below read through it.
  block_ = KivoSharedBlock<Block>(
      Block::make(fields.size(), droppedCount, bytes.size(), 0, false, fieldDelimiter));
  char *to = block_->bytes() + sizeof(Block);
  for (const KivoFieldSpan &field : fields) {
    const Bounds bounds{field.start, field.end};
    std::memcpy(to, &bounds, sizeof bounds);
    to += sizeof bounds;
  }
  // Appended field by field in text order, which leaves one ascending list; the binary search in
  // getField depends on that.
  for (const KivoFieldSpan &field : fields) {
    if (field.droppedQuotes.empty())
      continue;
    std::memcpy(to, field.droppedQuotes.data(), field.droppedQuotes.size() * sizeof(int));
    to += field.droppedQuotes.size() * sizeof(int);
  }
  std::memcpy(to, bytes.data(), bytes.size());
  // The first field whole needs no copy of its own; any other key does, and is rare.
  if (keyList == nullptr && !fields.empty() &&
      static_cast<std::size_t>(fields[0].end - fields[0].start + 1) <= kMaxRecordKeyBytes)
    return;
  KivoString key;
  if (keyList == nullptr) {
    // Reached when the first field's raw span is over the limit, or when there are no fields,
    // where getField gives its out-of-range text as the key. The span counts trailing blanks and
    // dropped quotes, so the value itself may still fit and be kept whole.
    key = getField(0);
  } else {
    // A record with fewer fields than the list names uses as many key fields as it has.
    const int usable = std::min(getFieldCount(), static_cast<int>(keyList->size()));
    for (int i = 0; i < usable; ++i) {
      const int field = (*keyList)[i];
      // One missing field replaces the whole key, including the parts already joined. With three
      // fields, the list {0, 2, 5} gives the invalid key, while with two fields the list {0, 1, 2}
      // stops after fields 0 and 1.
      if (field >= getFieldCount()) {
        key = kInvalidUniqueKey;
        break;
      }
      if (i > 0)
        key += fieldDelimiter;
      key += getField(field);
    }
  }
  key = shortened(std::move(key));
  const std::string_view kept(key);
  Block *withKey =
      Block::make(fields.size(), droppedCount, bytes.size(), kept.size(), true, fieldDelimiter);
  char *into = withKey->bytes();
  // Both blocks have the same field and dropped-quote counts, so the two parts lie at the same
  // offsets and are copied in one piece.
  std::memcpy(into + sizeof(Block), block_->bytes() + sizeof(Block),
              block_->keyLengthAt() - sizeof(Block));
  const auto keyLength = static_cast<std::uint32_t>(kept.size());
  std::memcpy(into + withKey->keyLengthAt(), &keyLength, sizeof keyLength);
  std::memcpy(into + withKey->textAt(), bytes.data(), bytes.size());
  std::memcpy(into + withKey->textAt() + bytes.size(), kept.data(), kept.size());
  block_ = KivoSharedBlock<Block>(withKey);
}

// Defaulted here, where Block is complete; the header only declares it.
KivoDelimitedRecord::KivoDelimitedRecord() = default;
KivoDelimitedRecord::KivoDelimitedRecord(const KivoDelimitedRecord &other) noexcept = default;
KivoDelimitedRecord &
KivoDelimitedRecord::operator=(const KivoDelimitedRecord &other) noexcept = default;
KivoDelimitedRecord::KivoDelimitedRecord(KivoDelimitedRecord &&other) noexcept = default;
KivoDelimitedRecord &KivoDelimitedRecord::operator=(KivoDelimitedRecord &&other) noexcept = default;
KivoDelimitedRecord::~KivoDelimitedRecord() = default;

std::string_view KivoDelimitedRecord::text() const {
  return block_ ? block_->text() : std::string_view();
}

std::span<const KivoDelimitedRecord::Bounds> KivoDelimitedRecord::bounds() const {
  return block_ ? block_->bounds() : std::span<const Bounds>();
}

std::span<const int> KivoDelimitedRecord::droppedQuotes() const {
  return block_ ? block_->dropped() : std::span<const int>();
}

KivoString KivoDelimitedRecord::getKey() const {
  if (!block_)
    return KivoString();
  // An unkept key is made anew from the first field at each call, with its trailing blanks and
  // dropped quotes left out.
  return block_->keyKept ? KivoString(block_->key()) : getField(0);
}

char KivoDelimitedRecord::getFieldDelimiter() const {
  return block_ ? block_->fieldDelimiter : ' ';
}

bool KivoDelimitedRecord::hasInvalidKey() const {
  // Only the key-list path of the constructor writes the marker, and that path always keeps its
  // key, so an unkept key needs no comparison.
  return block_ && block_->keyKept && block_->key() == kInvalidUniqueKey;
}

KivoString KivoDelimitedRecord::getField(int index) const {
  if (index < 0 || index >= getFieldCount())
    return kFieldIndexOutOfRange;
  const Bounds &span = bounds()[static_cast<std::size_t>(index)];
  const std::string_view text = this->text();
  int end = span.end;
  // Only blanks at the end are cut; leading blanks and tabs stay in the value. A field of blanks
  // alone ends with end before start and gives an empty string.
  while (end >= span.start && text.at(static_cast<std::size_t>(end)) == ' ')
    --end;
  if (end < span.start)
    return KivoString();
  std::string value;
  int from = span.start;
  // Fields never overlap: the dropped quotes within the field's bounds are its own.
  const std::span<const int> dropped = droppedQuotes();
  // Starts at the first dropped quote inside this field and copies the stretches between them. For
  // the text "a""b",c the first field spans 1 to 4 with the quote at 3 dropped: bytes 1 to 2 are
  // copied, then byte 4, giving a"b.
  for (auto quote = std::lower_bound(dropped.begin(), dropped.end(), span.start);
       quote != dropped.end() && *quote <= end; ++quote) {
    value.append(
        text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(*quote - from)));
    from = *quote + 1;
  }
  // When the field's last byte is a dropped quote, from is end + 1 and this appends nothing.
  value.append(
      text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from + 1)));
  return KivoString(std::move(value));
}
