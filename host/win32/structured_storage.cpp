/*
 * Keeps a compound file as a tree in memory and lets streams edit that tree directly. Opening
 * parses the whole file into a state object that the storage and its streams share; a stream write
 * changes an entry's bytes and marks the state dirty. The disk is touched when a file is created,
 * on Commit, or when a dirty, writable, direct storage is destroyed. Streams never write the file
 * themselves, and nothing here locks the shared state.
 */
#include "host/win32/structured_storage.h"

#include "host/win32/atomic_file.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace host::win32 {

// Held by shared pointer because streams keep raw pointers to entries inside root: the tree must
// outlive the Storage while a stream still exists.
struct StorageState {
  std::string path;
  DWORD mode = 0;
  std::unique_ptr<CompoundEntry> root;
  bool dirty = false;
};

namespace {

using host::com::S_FALSE;
using host::com::S_OK;

thread_local std::string storageError;

// STGM_READ is zero and has no bit to test, so reading is the absence of both write bits.
bool writable(DWORD mode) { return (mode & (STGM_WRITE | STGM_READWRITE)) != 0; }

HRESULT failWith(HRESULT result, std::string why) {
  storageError = std::move(why);
  return result;
}

std::unique_ptr<CompoundEntry> emptyRoot() {
  auto root = std::make_unique<CompoundEntry>();
  root->kind = CompoundEntry::Kind::storage;
  root->name = u"Root Entry";
  return root;
}

// Serializes before touching the disk, so a tree that cannot be serialized leaves the file alone.
// The dirty mark goes only after a successful replacement; a direct storage whose Commit failed
// therefore tries once more on destruction.
HRESULT writeFile(StorageState &state) {
  const std::optional<std::string> bytes = serializeCompoundFile(*state.root);
  if (!bytes)
    return STG_E_INVALIDNAME;
  if (!replaceFile(state.path, *bytes))
    return STG_E_WRITEFAULT;
  state.dirty = false;
  return S_OK;
}

} // namespace

StorageStream::StorageStream(std::shared_ptr<StorageState> storage, CompoundEntry *entry,
                             bool writable)
    : storage_(std::move(storage)), entry_(entry), writable_(writable) {}

HRESULT StorageStream::Read(void *buffer, ULONG count, ULONG *read) {
  const std::string &bytes = entry_->bytes;
  ULONG done = 0;
  // The test keeps the unsigned subtraction from wrapping when a seek went past the end; such a
  // read gives 0 bytes. With 10 bytes, position 7 and count 8, the read gives 3.
  if (position_ < bytes.size())
    done = static_cast<ULONG>(std::min<ULONGLONG>(count, bytes.size() - position_));
  if (done > 0)
    std::memcpy(buffer, bytes.data() + position_, done);
  position_ += done;
  if (read != nullptr)
    *read = done;
  return S_OK;
}

HRESULT StorageStream::Write(const void *buffer, ULONG count, ULONG *written) {
  if (written != nullptr)
    *written = 0;
  if (!writable_)
    return STG_E_ACCESSDENIED;
  std::string &bytes = entry_->bytes;
  // A write past the end fills the gap with zeros: 4 bytes, position 10 and count 2 resize to 12,
  // and bytes 4 to 9 are zero. A write inside the content never shortens it.
  if (bytes.size() < position_ + count)
    bytes.resize(static_cast<std::size_t>(position_ + count), '\0');
  if (count > 0)
    std::memcpy(bytes.data() + position_, buffer, count);
  position_ += count;
  storage_->dirty = true;
  if (written != nullptr)
    *written = count;
  return S_OK;
}

HRESULT StorageStream::Seek(LONGLONG move, DWORD origin, ULONGLONG *position) {
  LONGLONG base = 0;
  if (origin == STREAM_SEEK_CUR)
    base = static_cast<LONGLONG>(position_);
  else if (origin == STREAM_SEEK_END)
    base = static_cast<LONGLONG>(entry_->bytes.size());
  else if (origin != STREAM_SEEK_SET)
    return STG_E_INVALIDFUNCTION;
  // Refuses a result below zero before the position changes. From the end of 10 bytes, a move of
  // -10 lands on 0 and -11 is refused.
  if (move < -base)
    return STG_E_INVALIDFUNCTION;
  position_ = static_cast<ULONGLONG>(base + move);
  if (position != nullptr)
    *position = position_;
  return S_OK;
}

// The copy starts at this stream's current position with the same write access; afterwards the two
// positions move apart, while a write through either shows in both.
HRESULT StorageStream::Clone(std::shared_ptr<StorageStream> &clone) const {
  clone = std::make_shared<StorageStream>(*this);
  return S_OK;
}

ULONGLONG StorageStream::size() const { return entry_->bytes.size(); }

Storage::Storage(std::shared_ptr<StorageState> state) : state_(std::move(state)) {}

// Changes to a transacted storage that were not committed are dropped here. A failed write cannot
// be reported from a destructor, so a caller that must know calls Commit first.
Storage::~Storage() {
  // A direct storage keeps its changes without a commit, as a released one does.
  if (state_->dirty && writable(state_->mode) && (state_->mode & STGM_TRANSACTED) == 0)
    (void)writeFile(*state_);
}

HRESULT Storage::OpenStream(const std::u16string &name, DWORD mode,
                            std::shared_ptr<StorageStream> &stream) {
  stream.reset();
  if (writable(mode) && !writable(state_->mode))
    return STG_E_ACCESSDENIED;
  CompoundEntry *entry = state_->root->findChild(name);
  // A nested storage of that name counts as no stream.
  if (entry == nullptr || entry->isStorage())
    return STG_E_FILENOTFOUND;
  stream = std::make_shared<StorageStream>(state_, entry, writable(mode));
  return S_OK;
}

HRESULT Storage::CreateStream(const std::u16string &name, DWORD mode,
                              std::shared_ptr<StorageStream> &stream) {
  stream.reset();
  if (!writable(state_->mode) || !writable(mode))
    return STG_E_ACCESSDENIED;
  if (name.empty() || name.size() > kCompoundNameLimit)
    return STG_E_INVALIDNAME;
  // With STGM_CREATE an existing name is no obstacle, and the entry is emptied below.
  if (CompoundEntry *existing = state_->root->findChild(name);
      existing != nullptr && (mode & STGM_CREATE) == 0)
    return STG_E_FILEALREADYEXISTS;
  CompoundEntry &entry = state_->root->makeChild(name, CompoundEntry::Kind::stream);
  entry.bytes.clear();
  state_->dirty = true;
  stream = std::make_shared<StorageStream>(state_, &entry, true);
  return S_OK;
}

HRESULT Storage::Commit() {
  if (!writable(state_->mode))
    return STG_E_ACCESSDENIED;
  // Writes even when nothing is dirty.
  return writeFile(*state_);
}

HRESULT StgIsStorageFile(const std::string &path) {
  const std::optional<std::string> bytes = readWholeFile(path);
  if (!bytes)
    return STG_E_FILENOTFOUND;
  return hasCompoundSignature(*bytes) ? S_OK : S_FALSE;
}

HRESULT StgOpenStorage(const std::string &path, DWORD mode, std::shared_ptr<Storage> &storage) {
  storage.reset();
  // Cleared first, so after a success the thread's message is empty.
  storageError.clear();
  if (writable(mode)) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
      return failWith(STG_E_FILENOTFOUND, path + " does not exist");
    // A file without write permission is read-only even for a user who could override it.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
      return failWith(STG_E_ACCESSDENIED, path + " may not be written");
  }
  const std::optional<std::string> bytes = readWholeFile(path);
  if (!bytes)
    return failWith(STG_E_FILENOTFOUND, path + " cannot be read");
  // Tested before parsing to tell a file of another kind from a damaged compound file.
  if (!hasCompoundSignature(*bytes))
    return failWith(STG_E_INVALIDHEADER, path + " is not a compound file");
  CompoundParse parsed = parseCompoundFile(*bytes);
  if (!parsed.root)
    return failWith(STG_E_DOCFILECORRUPT, path + ": " + parsed.error);
  auto state = std::make_shared<StorageState>();
  state->path = path;
  state->mode = mode;
  state->root = std::move(parsed.root);
  storage = std::make_shared<Storage>(std::move(state));
  return S_OK;
}

HRESULT StgCreateDocfile(const std::string &path, DWORD mode, std::shared_ptr<Storage> &storage) {
  storage.reset();
  if (::access(path.c_str(), F_OK) == 0 && (mode & STGM_CREATE) == 0)
    return STG_E_FILEALREADYEXISTS;
  auto state = std::make_shared<StorageState>();
  state->path = path;
  // Read and write access is added whatever the caller passed, so that streams can be created in
  // the new storage even with a mode of 0.
  state->mode = mode | STGM_READWRITE;
  state->root = emptyRoot();
  // The empty file is written at once, so a path that cannot be written fails here and not at the
  // first commit.
  if (const HRESULT written = writeFile(*state); host::com::FAILED(written))
    return written;
  storage = std::make_shared<Storage>(std::move(state));
  return S_OK;
}

// The reference is to the thread's own string, which its next StgOpenStorage overwrites; copy it
// to keep it.
const std::string &lastStorageError() { return storageError; }

} // namespace host::win32
