#include "kivo/domain/filesys/delimited_record.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

namespace {

void warnIndexOutOfRange() { std::cerr << "*** Warning: " << kFieldIndexOutOfRange << std::endl; }

// FNV-1a over the bytes: the same in every run, so a shortened key finds its record again.
std::uint64_t stableHash(const std::string &bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const char byte : bytes) {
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

KivoDelimitedRecord::KivoDelimitedRecord(KivoString text, char fieldDelimiter,
                                         const std::vector<KivoFieldSpan> &fields,
                                         const std::vector<int> *keyList)
    : text_(std::move(text)) {
  bounds_.reserve(fields.size());
  std::size_t dropped = 0;
  for (const KivoFieldSpan &field : fields) {
    bounds_.push_back({field.start, field.end});
    dropped += field.droppedQuotes.size();
  }
  droppedQuotes_.reserve(dropped);
  for (const KivoFieldSpan &field : fields)
    droppedQuotes_.insert(droppedQuotes_.end(), field.droppedQuotes.begin(),
                          field.droppedQuotes.end());
  buildKey(fieldDelimiter, keyList);
  key_ = shortened(std::move(key_));
}

void KivoDelimitedRecord::buildKey(char fieldDelimiter, const std::vector<int> *keyList) {
  if (!keyList) {
    key_ = getField(0);
    return;
  }
  // A record with fewer fields than the list names uses as many key fields as it has.
  const int usable = std::min(getFieldCount(), static_cast<int>(keyList->size()));
  for (int i = 0; i < usable; ++i) {
    const int field = (*keyList)[i];
    if (field >= getFieldCount()) {
      warnIndexOutOfRange();
      key_ = kInvalidUniqueKey;
      return;
    }
    if (i > 0)
      key_ += fieldDelimiter;
    key_ += getField(field);
  }
}

KivoDelimitedRecord::~KivoDelimitedRecord() = default;

KivoString KivoDelimitedRecord::getField(int index) const {
  if (index < 0 || index >= getFieldCount()) {
    warnIndexOutOfRange();
    return kFieldIndexOutOfRange;
  }
  const Bounds &span = bounds_[static_cast<std::size_t>(index)];
  int end = span.end;
  while (end >= span.start && text_.charAt(end) == ' ')
    --end;
  if (end < span.start)
    return KivoString();
  const std::string_view text(text_);
  std::string value;
  int from = span.start;
  // Fields never overlap: the dropped quotes within the field's bounds are its own.
  for (auto dropped = std::lower_bound(droppedQuotes_.begin(), droppedQuotes_.end(), span.start);
       dropped != droppedQuotes_.end() && *dropped <= end; ++dropped) {
    value.append(
        text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(*dropped - from)));
    from = *dropped + 1;
  }
  value.append(
      text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from + 1)));
  return KivoString(std::move(value));
}
