// Structured storage over compound files (compound_file.h): the storage file test, opening and
// creating a storage file with an access mode, and the streams of its root storage with reads,
// writes, seeks and clones. A storage holds the file's tree in memory and writes the whole file
// when committed (at once for a transacted storage, also when released for a direct one), so an
// open storage never holds the file: there is no share locking, and a storage opened for reading
// never writes. Used by the summary information of template documents.
#pragma once

#include "host/com/hresult.h"
#include "host/win32/compound_file.h"

#include <memory>
#include <string>

namespace host::win32 {

using host::com::DWORD;
using host::com::HRESULT;
using host::com::LONGLONG;
using host::com::ULONG;
using host::com::ULONGLONG;

inline constexpr DWORD STGM_READ = 0x0;
inline constexpr DWORD STGM_WRITE = 0x1;
inline constexpr DWORD STGM_READWRITE = 0x2;
inline constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x10;
inline constexpr DWORD STGM_SHARE_DENY_WRITE = 0x20;
inline constexpr DWORD STGM_CREATE = 0x1000;
inline constexpr DWORD STGM_TRANSACTED = 0x10000;

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

inline constexpr HRESULT STG_E_INVALIDFUNCTION = host::com::hresultOf(0x80030001);
inline constexpr HRESULT STG_E_FILENOTFOUND = host::com::hresultOf(0x80030002);
inline constexpr HRESULT STG_E_ACCESSDENIED = host::com::hresultOf(0x80030005);
inline constexpr HRESULT STG_E_WRITEFAULT = host::com::hresultOf(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = host::com::hresultOf(0x8003001E);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = host::com::hresultOf(0x80030050);
inline constexpr HRESULT STG_E_INVALIDHEADER = host::com::hresultOf(0x800300FB);
inline constexpr HRESULT STG_E_INVALIDNAME = host::com::hresultOf(0x800300FC);
inline constexpr HRESULT STG_E_DOCFILECORRUPT = host::com::hresultOf(0x80030109);

struct StorageState;

// A stream of a storage. Clones share the content and keep a position of their own.
class StorageStream {
public:
  StorageStream(std::shared_ptr<StorageState> storage, CompoundEntry *entry, bool writable);

  // S_OK also for a short read at the end; `read` tells how many bytes came.
  HRESULT Read(void *buffer, ULONG count, ULONG *read);
  // STG_E_ACCESSDENIED on a stream opened for reading.
  HRESULT Write(const void *buffer, ULONG count, ULONG *written);
  // Positions before the start are refused; positions after the end are allowed.
  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG *position);
  HRESULT Clone(std::shared_ptr<StorageStream> &clone) const;
  [[nodiscard]] ULONGLONG size() const;

private:
  std::shared_ptr<StorageState> storage_;
  CompoundEntry *entry_;
  bool writable_;
  ULONGLONG position_ = 0;
};

// A storage file's root storage.
class Storage {
public:
  explicit Storage(std::shared_ptr<StorageState> state);
  ~Storage();
  Storage(const Storage &) = delete;
  Storage &operator=(const Storage &) = delete;

  // STG_E_FILENOTFOUND when there is no stream of the name, STG_E_ACCESSDENIED for write
  // access to a storage opened for reading.
  HRESULT OpenStream(const std::u16string &name, DWORD mode,
                     std::shared_ptr<StorageStream> &stream);
  // Replaces a stream of the name with an empty one.
  HRESULT CreateStream(const std::u16string &name, DWORD mode,
                       std::shared_ptr<StorageStream> &stream);
  // Writes the file; STG_E_ACCESSDENIED for a storage opened for reading.
  HRESULT Commit();

private:
  std::shared_ptr<StorageState> state_;
};

// S_OK for a compound file, S_FALSE for another file, STG_E_FILENOTFOUND when it cannot be read.
HRESULT StgIsStorageFile(const std::string &path);
// STG_E_FILENOTFOUND, STG_E_ACCESSDENIED (write access to a file that may not be written),
// STG_E_INVALIDHEADER (not a compound file) or STG_E_DOCFILECORRUPT (damaged).
HRESULT StgOpenStorage(const std::string &path, DWORD mode, std::shared_ptr<Storage> &storage);
// A new, empty storage file; STG_E_FILEALREADYEXISTS for an existing file without STGM_CREATE.
HRESULT StgCreateDocfile(const std::string &path, DWORD mode, std::shared_ptr<Storage> &storage);

// Why the last StgOpenStorage on this thread failed, for messages.
[[nodiscard]] const std::string &lastStorageError();

} // namespace host::win32
