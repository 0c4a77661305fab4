// KivoDelimitedRecord: one record of a delimited text file, its text, the positions of its
// fields and its unique key. Made by KivoDelimitedFile; held by file-record objects.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/shared_block.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

// Byte offsets into the record's text, both inclusive; end before start marks an empty field.
struct KivoFieldSpan {
  KivoFieldSpan() = default;
  KivoFieldSpan(int start, int end) : start(start), end(end) {}

  int start = 0;
  int end = -1;
  // The second quote of each doubled quote in a quoted field, left out of the value.
  std::vector<int> droppedQuotes;
  bool operator==(const KivoFieldSpan &) const = default;
};

class KivoDelimitedRecord {
public:
  KivoDelimitedRecord();
  // Builds the key from the fields the key list names (counted from 0), joined by the field
  // delimiter; without a key list the key is the first field. A key longer than
  // kMaxRecordKeyBytes is cut and ends in "#" and sixteen hex digits of its whole text's hash.
  KivoDelimitedRecord(const KivoString &text, char fieldDelimiter,
                      const std::vector<KivoFieldSpan> &fields, const std::vector<int> *keyList);
  // Copies share the record, which never changes.
  KivoDelimitedRecord(const KivoDelimitedRecord &other) noexcept;
  KivoDelimitedRecord &operator=(const KivoDelimitedRecord &other) noexcept;
  KivoDelimitedRecord(KivoDelimitedRecord &&other) noexcept;
  KivoDelimitedRecord &operator=(KivoDelimitedRecord &&other) noexcept;
  ~KivoDelimitedRecord();

  // The field without its trailing blanks; outside the fields, the text
  // "<FIELD INDEX OUT OF RANGE>". The record does not warn: the file's reader and its objects,
  // which know the file's name, tell the person once a file.
  KivoString getField(int index) const;
  KivoString getText() const { return KivoString(std::string(text())); }
  KivoString getKey() const;
  int getFieldCount() const { return static_cast<int>(bounds().size()); }
  // The delimiter the record was split at.
  char getFieldDelimiter() const;
  // Whether the key list named a field the record lacks, so that its key is
  // "<INVALID UNIQUE KEY>".
  bool hasInvalidKey() const;

  // Records are the same record when their keys are equal.
  bool operator==(const KivoDelimitedRecord &other) const { return getKey() == other.getKey(); }
  bool operator!=(const KivoDelimitedRecord &other) const { return !(*this == other); }

private:
  // A field's first and last byte, as in KivoFieldSpan.
  struct Bounds {
    int start = 0;
    int end = -1;
  };
  // A file's records stay alive for a whole generation, a million of them at a time: each is one
  // block, shared by its copies, that holds after this header the fields' bounds, the few dropped
  // quotes of all fields in text order, the key's length when the key is kept, the text and the
  // kept key. The usual key, the first field whole, is not kept: the text holds it.
  struct Block;

  std::string_view text() const;
  std::span<const Bounds> bounds() const;
  std::span<const int> droppedQuotes() const;

  KivoSharedBlock<Block> block_;
};

// The longest key a record keeps whole.
inline constexpr std::size_t kMaxRecordKeyBytes = 256;
// The text given for a field index outside a record's fields.
inline constexpr const char *kFieldIndexOutOfRange = "<FIELD INDEX OUT OF RANGE>";
// The key of a record that lacks a field the key list names.
inline constexpr const char *kInvalidUniqueKey = "<INVALID UNIQUE KEY>";
