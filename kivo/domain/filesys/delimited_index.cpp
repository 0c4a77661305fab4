#include "kivo/domain/filesys/delimited_index.h"

#include "host/win32/atomic_file.h"
#include "kivo/foundation/platform/folder_stream.h"
#include "kivo/foundation/platform/held_file_stamps.h"

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// The files searched last; a search in another file drops the oldest.
constexpr std::size_t kFilesKept = 8;

struct KeyIndex {
  std::string fileName;
  host::win32::FileStamp stamp;
  KivoDelimitedLayout layout;
  std::unordered_map<std::string, long> firstOffsets;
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
    index->firstOffsets.emplace(file.currentRecord().getKey().str(), file.currentOffset());
  if (!file.isOpen())
    return nullptr;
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
  // A run holds the file's stamp: a key its index lacks may be a record added since.
  if (index && !index->firstOffsets.contains(key.str()))
    if (const host::win32::FileStamp now = freshFileStampOf(path); now != index->stamp)
      index = indexOf(fileName, now);
  if (index) {
    const auto found = index->firstOffsets.find(key.str());
    if (found == index->firstOffsets.end())
      return std::nullopt;
    std::lock_guard<std::mutex> lock(index->readerMutex);
    KivoDelimitedFile &reader = index->reader;
    const bool placed = reader.isOpen() ? reader.seekRecord(found->second)
                                        : reader.openAt(fileName, index->layout, found->second);
    if (placed && reader.currentRecord().getKey() == key)
      return reader.currentRecord();
  }
  // A file that cannot be read through is searched as far as it reads; one that changed under
  // its index is searched from its start.
  KivoDelimitedFile file;
  if (file.open(fileName) && file.findRecord(key))
    return file.currentRecord();
  return std::nullopt;
}
