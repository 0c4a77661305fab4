#include "kivo/domain/filesys/delimited_index.h"

#include "host/win32/atomic_file.h"
#include "kivo/foundation/platform/folder_stream.h"
#include "kivo/foundation/platform/held_file_stamps.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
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
};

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
  if (index) {
    if (first == last)
      return std::nullopt;
    std::lock_guard<std::mutex> lock(index->readerMutex);
    KivoDelimitedFile &reader = index->reader;
    for (auto candidate = first; candidate != last; ++candidate) {
      const bool placed = reader.isOpen()
                              ? reader.seekRecord(candidate->offset)
                              : reader.openAt(fileName, index->layout, candidate->offset);
      if (placed && reader.currentRecord().getKey() == key)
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
