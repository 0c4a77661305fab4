#include "kivo/domain/filesys/delimited_index.h"

#include "host/win32/atomic_file.h"
#include "kivo/foundation/platform/folder_stream.h"
#include "kivo/foundation/platform/held_file_stamps.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <iostream>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// The files searched last; a search in another file drops the oldest.
constexpr std::size_t kFilesKept = 8;

// A record's key as its hash, with where the record starts.
struct KeyedOffset {
  std::uint64_t hash;
  long offset;
  auto operator<=>(const KeyedOffset &) const = default;
};

std::uint64_t keyHash(const KivoString &key) { return std::hash<std::string_view>{}(key.str()); }

struct KeyIndex {
  std::string fileName;
  host::win32::FileStamp stamp;
  KivoDelimitedLayout layout;
  // Every record, by key hash and then offset: sixteen bytes a record where a table of the keys
  // themselves took four times as much. Records of one hash are told apart by reading them, in
  // file order, so that the first record of a key is the one found.
  std::vector<KeyedOffset> offsets;
  using Candidates =
      std::pair<std::vector<KeyedOffset>::const_iterator, std::vector<KeyedOffset>::const_iterator>;
  Candidates candidates(const KivoString &key) const {
    const std::uint64_t hash = keyHash(key);
    return {std::lower_bound(offsets.begin(), offsets.end(), KeyedOffset{hash, LONG_MIN}),
            std::upper_bound(offsets.begin(), offsets.end(), KeyedOffset{hash, LONG_MAX})};
  }
  // The file kept open for the searches that follow: a report reads one record after another,
  // and opening the file again for each cost more than reading the record.
  mutable std::mutex readerMutex;
  mutable KivoDelimitedFile reader;
  // The lines of the first two records that share a key, in file order, when two do.
  std::optional<std::pair<long, long>> sharedKeyLines;
};

// Makes the record at the offset current, the file opened there at the first record asked.
bool placeReader(KivoDelimitedFile &reader, const KivoString &fileName,
                 const KivoDelimitedLayout &layout, long offset) {
  return reader.isOpen() ? reader.seekRecord(offset) : reader.openAt(fileName, layout, offset);
}

// Of the records that share a key hash, the first two of each key: the pair whose second record
// comes first in the file is the first repetition a reader meets. Only those records are read
// again, and only until one pair's keys prove equal.
std::optional<std::pair<long, long>> firstSharedKey(const KeyIndex &index) {
  std::vector<std::pair<long, long>> pairs;
  for (auto run = index.offsets.begin(); run != index.offsets.end();) {
    const auto next = std::upper_bound(run, index.offsets.end(),
                                       KeyedOffset{run->hash, LONG_MAX});
    if (next - run >= 2)
      pairs.emplace_back(run->offset, std::next(run)->offset);
    run = next;
  }
  std::sort(pairs.begin(), pairs.end(),
            [](const auto &a, const auto &b) { return a.second < b.second; });
  KivoDelimitedFile file;
  const auto keyAt = [&](long offset) -> std::optional<KivoString> {
    return placeReader(file, KivoString(index.fileName), index.layout, offset)
               ? std::optional(file.currentRecord().getKey())
               : std::nullopt;
  };
  for (const auto &[first, second] : pairs) {
    const std::optional<KivoString> key = keyAt(first);
    // Records with no key at all (empty lines) are found by no link.
    if (key && !key->isEmpty() && key == keyAt(second))
      return std::pair(file.lineAt(first), file.lineAt(second));
  }
  return std::nullopt;
}

struct IndexCache {
  std::mutex mutex;
  std::list<std::shared_ptr<const KeyIndex>> files; // the most recent first
};

IndexCache &cache() {
  static IndexCache indexes;
  return indexes;
}

// Null when the file cannot be read through.
std::shared_ptr<const KeyIndex> readIndex(const KivoString &fileName,
                                          const host::win32::FileStamp &stamp) {
  KivoDelimitedFile file;
  if (!file.open(fileName))
    return nullptr;
  auto index = std::make_shared<KeyIndex>();
  index->fileName = fileName.str();
  index->stamp = stamp;
  index->layout = file.layout();
  for (; !file.atEnd(); file.readRecord())
    index->offsets.push_back({keyHash(file.currentRecord().getKey()), file.currentOffset()});
  if (!file.isOpen())
    return nullptr;
  std::sort(index->offsets.begin(), index->offsets.end());
  index->offsets.shrink_to_fit();
  index->sharedKeyLines = firstSharedKey(*index);
  return index;
}

std::shared_ptr<const KeyIndex> indexOf(const KivoString &fileName,
                                        const host::win32::FileStamp &stamp) {
  IndexCache &indexes = cache();
  std::lock_guard<std::mutex> lock(indexes.mutex);
  for (auto entry = indexes.files.begin(); entry != indexes.files.end(); ++entry) {
    if ((*entry)->fileName != fileName.str())
      continue;
    if ((*entry)->stamp == stamp) {
      indexes.files.splice(indexes.files.begin(), indexes.files, entry);
      return indexes.files.front();
    }
    indexes.files.erase(entry);
    break;
  }
  std::shared_ptr<const KeyIndex> index = readIndex(fileName, stamp);
  // A file changed a moment ago could change again unseen in its stamp: read it again next time.
  if (!index || !host::win32::isSettled(stamp))
    return index;
  indexes.files.push_front(index);
  if (indexes.files.size() > kFilesKept)
    indexes.files.pop_back();
  return index;
}

// Regions of a report generated again find their record by its key: of two records that share
// it, both regions show the first.
void warnSharedKey(const KeyIndex &index) {
  std::cerr << "*** Warning: the key of " << index.fileName << " is not unique (lines "
            << index.sharedKeyLines->first << " and " << index.sharedKeyLines->second
            << "): a report generated again shows the first of them for both; a #KEY_FIELDS "
               "header line naming the fields that tell its records apart makes the key unique"
            << std::endl;
}

} // namespace

std::optional<KivoDelimitedRecord> recordWithKey(const KivoString &fileName,
                                                 const KivoString &key) {
  const std::string path = platformPath(fileName.str());
  std::shared_ptr<const KeyIndex> index = indexOf(fileName, fileStampOf(path));
  auto [first, last] = index ? index->candidates(key) : KeyIndex::Candidates();
  // A run holds the file's stamp: a key its index lacks may be a record added since.
  if (index && first == last)
    if (const host::win32::FileStamp now = freshFileStampOf(path); now != index->stamp) {
      index = indexOf(fileName, now);
      if (index)
        std::tie(first, last) = index->candidates(key);
    }
  if (index && index->sharedKeyLines && isFirstNoticeOfRun("shared key " + index->fileName))
    warnSharedKey(*index);
  if (index) {
    if (first == last)
      return std::nullopt;
    std::lock_guard<std::mutex> lock(index->readerMutex);
    KivoDelimitedFile &reader = index->reader;
    for (auto candidate = first; candidate != last; ++candidate) {
      if (placeReader(reader, fileName, index->layout, candidate->offset) &&
          reader.currentRecord().getKey() == key)
        return reader.takeRecord();
    }
  }
  // A file that cannot be read through is searched as far as it reads; one that changed under
  // its index is searched from its start.
  KivoDelimitedFile file;
  if (file.open(fileName) && file.findRecord(key))
    return file.takeRecord();
  return std::nullopt;
}
