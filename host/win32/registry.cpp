/*
 * Keeps the registry in one text file and serves the Windows registry calls from it. A handle is a
 * number that leads to a key's path and rights, and each call looks the path up in the document,
 * so handles outlive any single parse. Reads use a cached document that is parsed again when the
 * file's stamp changes. Changes go through modify(), which reads, edits and replaces the file
 * under its lock. One recursive mutex guards the shared state, and a RegistryLock holds both locks
 * over several calls. The helpers at the end wrap open, use and close into one call.
 */
#include "host/win32/registry.h"

#include "host/win32/atomic_file.h"
#include "host/win32/known_folders.h"
#include "host/win32/last_error.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

namespace host::win32 {

namespace {

// Holds the path and no pointer into a document, because the document is replaced whenever the
// file is parsed again. A key deleted meanwhile is noticed when the handle is next used.
struct OpenKey {
  std::string path;
  REGSAM access = 0;
  bool isRoot = false;
};

// One registry per process: open handles and the parse of the file as last seen.
struct RegistryState {
  // Recursive: a thread holding the registry's lock makes further calls.
  std::recursive_mutex mutex;
  // The file's lock while a RegistryLock holds it, with how many hold it.
  std::unique_ptr<FileLock> held;
  // Counts RegistryLock objects even when the file's lock could not be taken, so that each
  // destructor has a matching count.
  int holders = 0;
  std::map<HKEY, OpenKey> handles;
  // Starts at 1 because 0 is what a failed open or create leaves in the caller's handle. Numbers
  // are not used again after a close.
  HKEY nextHandle = 1;
  std::string cachedFile;
  FileStamp cachedStamp;
  // Belongs to cachedFile and cachedStamp; the three are set together.
  RegistryDocument cached;
};

RegistryState &state() {
  static RegistryState registry;
  return registry;
}

const char *rootName(HKEY key) {
  switch (key) {
  case HKEY_CLASSES_ROOT:
    return "HKEY_CLASSES_ROOT";
  case HKEY_CURRENT_USER:
    return "HKEY_CURRENT_USER";
  case HKEY_LOCAL_MACHINE:
    return "HKEY_LOCAL_MACHINE";
  }
  return nullptr;
}

// The open key's path and rights, checked for the rights the call needs; roots are always open
// with every right.
LONG lookUp(RegistryState &registry, HKEY key, REGSAM needed, OpenKey &open) {
  if (const char *name = rootName(key)) {
    open = {name, KEY_ALL_ACCESS, true};
    return ERROR_SUCCESS;
  }
  auto found = registry.handles.find(key);
  if (found == registry.handles.end())
    return ERROR_INVALID_HANDLE;
  open = found->second;
  // Every right the call needs must be among those given when the key was opened, not just one of
  // them.
  return (open.access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Joins a relative key path; empty components (a leading or doubled backslash) are refused,
// a trailing backslash is ignored.
bool joinPath(const std::string &base, const char *subKey, std::string &path) {
  // From the base "HKEY_CURRENT_USER", the sub key "A\B\" gives "HKEY_CURRENT_USER\A\B", while
  // "\A" fails on its empty first part. A null or empty sub key gives the base path itself.
  path = base;
  std::string_view rest = subKey ? subKey : "";
  if (!rest.empty() && rest.back() == '\\')
    rest.remove_suffix(1);
  while (!rest.empty()) {
    size_t separator = rest.find('\\');
    std::string_view part = rest.substr(0, separator);
    if (part.empty())
      return false;
    path += "\\";
    path += part;
    rest = separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
  }
  return true;
}

// The result refers to the shared cache, so it may be used only while the mutex is held and before
// the next call that can replace it.
RegistryDocument &current(RegistryState &registry) {
  std::string file = registryFilePath();
  // Taken before the read, so a change in between leaves an older stamp with the newer text and
  // the next call reads again.
  FileStamp stamp = stampOf(file);
  if (file != registry.cachedFile || !(stamp == registry.cachedStamp)) {
    std::optional<std::string> text = readWholeFile(file);
    // A file that cannot be read counts as an empty registry.
    registry.cached = parseRegistry(text ? *text : std::string());
    registry.cachedFile = file;
    registry.cachedStamp = stamp;
  }
  return registry.cached;
}

// A lock that could not be taken because the folder refuses this user is an access denied;
// anything else is a registry that cannot be written.
LONG lockFailure() {
  // Reads errno as the failed lock left it, so no call that could change errno may come between
  // the two.
  return errno == EACCES || errno == EPERM || errno == EROFS ? ERROR_ACCESS_DENIED
                                                             : ERROR_CANTWRITE;
}

// Reads the file afresh under its lock, applies the change and writes the file back; the
// change answers whether it changed anything.
LONG modify(RegistryState &registry, const std::function<LONG(RegistryDocument &)> &change) {
  std::string file = registryFilePath();
  if (file.empty())
    return ERROR_CANTWRITE;
  // The holder of a RegistryLock has the file's lock already; taking it again would wait for
  // itself.
  std::optional<FileLock> lock;
  if (!registry.held)
    lock.emplace(file);
  if (lock && !lock->held())
    return lockFailure();
  // Read from the file and not from the cache, so that changes written by other processes before
  // the lock was taken are kept.
  std::optional<std::string> text = readWholeFile(file);
  RegistryDocument document = parseRegistry(text ? *text : std::string());
  // The change works on a local document. When it answers an error, neither the file nor the cache
  // has been touched, which lets a change give up halfway.
  LONG result = change(document);
  if (result != ERROR_SUCCESS)
    return result;
  if (!replaceFile(file, formatRegistry(document)))
    return ERROR_CANTWRITE;
  // Only after the file has been replaced does the document become the cache. Its stamp is read
  // while the file's lock is still held, so the next read need not parse what was just written.
  registry.cached = std::move(document);
  registry.cachedFile = file;
  registry.cachedStamp = stampOf(file);
  return ERROR_SUCCESS;
}

HKEY addHandle(RegistryState &registry, std::string path, REGSAM access) {
  HKEY handle = registry.nextHandle++;
  registry.handles[handle] = {std::move(path), access, false};
  return handle;
}

std::string storedData(DWORD type, const BYTE *data, DWORD size) {
  const char *bytes = reinterpret_cast<const char *>(data);
  if (data == nullptr)
    return {};
  // Texts are stored without their closing zero: "ab" given as 3 bytes is kept as 2, and a text
  // given without a zero is kept whole. RegQueryValueEx adds the zero again.
  if (type == REG_SZ || type == REG_EXPAND_SZ)
    return std::string(bytes, strnlen(bytes, size));
  return std::string(bytes, size);
}

// The full path of a key below an open key.
LONG pathBelow(RegistryState &registry, HKEY key, const char *subKey, OpenKey &base,
               std::string &path) {
  // Asks for no rights, as the handle serves only as the start of a path here.
  if (LONG status = lookUp(registry, key, 0, base); status != ERROR_SUCCESS)
    return status;
  return joinPath(base.path, subKey, path) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

} // namespace

LONG RegOpenKeyEx(HKEY key, const char *subKey, DWORD, REGSAM access, HKEY *result) {
  if (result == nullptr)
    return ERROR_INVALID_PARAMETER;
  *result = 0;
  RegistryState &registry = state();
  const std::lock_guard guard(registry.mutex);
  OpenKey base;
  std::string path;
  if (LONG status = pathBelow(registry, key, subKey, base, path); status != ERROR_SUCCESS)
    return status;
  // An empty sub key opens the base once more without a look at the document. This lets a root be
  // opened when the file says nothing of it.
  if (path != base.path && !current(registry).keyExists(path))
    return ERROR_FILE_NOT_FOUND;
  *result = addHandle(registry, path, access);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY key, const char *subKey, REGSAM access, HKEY *result, DWORD *disposition) {
  if (result == nullptr)
    return ERROR_INVALID_PARAMETER;
  *result = 0;
  RegistryState &registry = state();
  const std::lock_guard guard(registry.mutex);
  OpenKey base;
  std::string path;
  if (LONG status = pathBelow(registry, key, subKey, base, path); status != ERROR_SUCCESS)
    return status;
  // A root cannot be created. Any other handle with an empty sub key goes on and has its own key
  // ensured.
  if (path == base.path && base.isRoot)
    return ERROR_INVALID_PARAMETER;
  bool existed = false;
  // Whether the key existed is asked inside the change, so the answer comes from the same document
  // that is then written, not from an older read.
  LONG status = modify(registry, [&](RegistryDocument &document) {
    existed = document.keyExists(path);
    document.ensureKey(path);
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS)
    return status;
  if (disposition)
    *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = addHandle(registry, path, access);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  // Roots have no entry among the handles, so there is nothing to release.
  if (rootName(key) != nullptr)
    return ERROR_SUCCESS;
  RegistryState &registry = state();
  const std::lock_guard guard(registry.mutex);
  return registry.handles.erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, const char *name, DWORD *, DWORD *type, BYTE *data, DWORD *size) {
  RegistryState &registry = state();
  const std::lock_guard guard(registry.mutex);
  OpenKey open;
  if (LONG status = lookUp(registry, key, KEY_QUERY_VALUE, open); status != ERROR_SUCCESS)
    return status;
  if (data != nullptr && size == nullptr)
    return ERROR_INVALID_PARAMETER;
  RegistryDocument &document = current(registry);
  RegistryKeyEntry *entry = document.findKey(open.path);
  // A missing entry alone does not mean that the key is gone: when keyExists() still finds it, or
  // for a root, the call goes on and reports the value as missing.
  if (entry == nullptr && !document.keyExists(open.path) && !open.isRoot)
    return ERROR_KEY_DELETED;
  const RegistryValue *value = entry ? entry->findValue(name ? name : "") : nullptr;
  if (value == nullptr)
    return ERROR_FILE_NOT_FOUND;
  bool isText = value->type == REG_SZ || value->type == REG_EXPAND_SZ;
  // The text "abc" needs 4 bytes, with the zero that is not stored; other types need just their
  // data.
  DWORD needed = static_cast<DWORD>(value->data.size() + (isText ? 1 : 0));
  if (type)
    *type = value->type;
  if (size == nullptr)
    return ERROR_SUCCESS;
  // The buffer's size is saved before the needed size takes its place. The caller learns the
  // needed size even when the buffer is too small, and can come back with a larger one.
  DWORD available = *size;
  *size = needed;
  if (data == nullptr)
    return ERROR_SUCCESS;
  if (available < needed)
    return ERROR_MORE_DATA;
  std::memcpy(data, value->data.data(), value->data.size());
  if (isText)
    data[value->data.size()] = 0;
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const char *name, DWORD, DWORD type, const BYTE *data, DWORD size) {
  RegistryState &registry = state();
  const std::lock_guard guard(registry.mutex);
  OpenKey open;
  if (LONG status = lookUp(registry, key, KEY_SET_VALUE, open); status != ERROR_SUCCESS)
    return status;
  // Null data is accepted with a size of 0 and stores an empty value.
  if ((type == REG_DWORD && size != 4) || (data == nullptr && size != 0))
    return ERROR_INVALID_PARAMETER;
  RegistryValue value{name ? name : "", type, storedData(type, data, size)};
  return modify(registry, [&](RegistryDocument &document) {
    // A key deleted since the handle was opened is not brought back by a write. A root may be
    // missing from the file and is then made.
    if (!document.keyExists(open.path) && !open.isRoot)
      return ERROR_KEY_DELETED;
    RegistryKeyEntry &entry = document.ensureKey(open.path);
    // An existing value is changed where it stands, so the order of the values stays the same.
    if (RegistryValue *existing = entry.findValue(value.name)) {
      existing->type = value.type;
      existing->data = value.data;
    } else {
      entry.values.push_back(value);
    }
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValue(HKEY key, const char *name) {
  RegistryState &registry = state();
  const std::lock_guard guard(registry.mutex);
  OpenKey open;
  if (LONG status = lookUp(registry, key, KEY_SET_VALUE, open); status != ERROR_SUCCESS)
    return status;
  std::string valueName = name ? name : "";
  return modify(registry, [&](RegistryDocument &document) {
    RegistryKeyEntry *entry = document.findKey(open.path);
    RegistryValue *value = entry ? entry->findValue(valueName) : nullptr;
    if (value == nullptr)
      return ERROR_FILE_NOT_FOUND;
    // findValue() points into the vector itself, so the difference of the two pointers is the
    // index to erase.
    entry->values.erase(entry->values.begin() + (value - entry->values.data()));
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char *name, DWORD *size) {
  if (size == nullptr)
    return ERROR_INVALID_PARAMETER;
  RegistryState &registry = state();
  const std::lock_guard guard(registry.mutex);
  OpenKey open;
  if (LONG status = lookUp(registry, key, KEY_ENUMERATE_SUB_KEYS, open); status != ERROR_SUCCESS)
    return status;
  // The list is built anew on each call, so keys added or deleted between two calls can shift the
  // indexes that follow.
  const std::vector<std::string> names = current(registry).subKeyNames(open.path);
  if (index >= names.size())
    return ERROR_NO_MORE_ITEMS;
  const std::string &found = names[index];
  // The size goes in with room for the zero and comes out without it: "abc" needs 4 and answers 3.
  // A caller told ERROR_MORE_DATA must therefore add one to the size it gets back.
  if (name == nullptr || *size < found.size() + 1) {
    *size = static_cast<DWORD>(found.size());
    return ERROR_MORE_DATA;
  }
  std::memcpy(name, found.c_str(), found.size() + 1);
  *size = static_cast<DWORD>(found.size());
  return ERROR_SUCCESS;
}

LONG RegDeleteKey(HKEY key, const char *subKey) {
  // A root cannot be deleted, and a key is deleted through its parent.
  if (subKey == nullptr || *subKey == '\0')
    return ERROR_INVALID_PARAMETER;
  RegistryState &registry = state();
  const std::lock_guard guard(registry.mutex);
  OpenKey base;
  std::string path;
  if (LONG status = pathBelow(registry, key, subKey, base, path); status != ERROR_SUCCESS)
    return status;
  return modify(registry, [&](RegistryDocument &document) {
    return document.removeTree(path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

RegistryLock::RegistryLock() {
  RegistryState &registry = state();
  // Stays locked until the destructor runs. Other threads wait for all that time, while calls from
  // this thread pass because the mutex is recursive.
  registry.mutex.lock();
  const std::string file = registryFilePath();
  // Only the outermost lock takes the file's lock; a nested one just adds to the count.
  if (registry.holders++ == 0 && !file.empty()) {
    auto lock = std::make_unique<FileLock>(file);
    // Without the file's lock each call still takes it for itself.
    if (lock->held())
      registry.held = std::move(lock);
  }
}

// Must run on the thread that made the lock, since that thread owns the mutex. The file's lock is
// let go first, while the mutex still guards it.
RegistryLock::~RegistryLock() {
  RegistryState &registry = state();
  if (--registry.holders == 0)
    registry.held.reset();
  registry.mutex.unlock();
}

namespace {

bool writeValue(HKEY root, const std::string &keyPath, const char *name, DWORD type,
                const BYTE *data, DWORD size) {
  HKEY key = 0;
  // Creating the key and setting the value are two separate rewrites of the file. A RegistryLock
  // held by the caller keeps other threads from coming between them.
  LONG status = RegCreateKeyEx(root, keyPath.c_str(), KEY_ALL_ACCESS, &key);
  if (status == ERROR_SUCCESS) {
    status = RegSetValueEx(key, name, 0, type, data, size);
    RegCloseKey(key);
  }
  // The registry calls return their status, while callers of these helpers get true or false and
  // find the reason in GetLastError().
  if (status != ERROR_SUCCESS)
    SetLastError(static_cast<DWORD>(status));
  return status == ERROR_SUCCESS;
}

} // namespace

bool writeRegistryValue(HKEY root, const std::string &keyPath, const char *name,
                        const std::string &text) {
  // The size counts the closing zero, as a Windows caller would pass it; storedData() takes it off
  // again.
  return writeValue(root, keyPath, name, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                    static_cast<DWORD>(text.size() + 1));
}

bool writeRegistryValue(HKEY root, const std::string &keyPath, const char *name, DWORD number) {
  return writeValue(root, keyPath, name, REG_DWORD, reinterpret_cast<const BYTE *>(&number),
                    sizeof number);
}

std::optional<std::string> readRegistryText(HKEY root, const std::string &keyPath,
                                            const char *name) {
  HKEY key = 0;
  if (RegOpenKeyEx(root, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::nullopt;
  std::optional<std::string> text;
  DWORD type = REG_NONE;
  DWORD size = 0;
  // The first call has no buffer and asks only for the type and size, so values that are not text
  // are turned away before anything is copied.
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::string data(size, '\0');
    // Another process may change the value between the two calls. A longer one no longer fits and
    // gives no result; a shorter one lowers the size, which the resize below follows.
    if (RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE *>(data.data()),
                        &size) == ERROR_SUCCESS) {
      data.resize(std::min<std::size_t>(size, data.size()));
      // Cuts off the closing zero that was counted in the size: 4 bytes for "abc" become 3.
      text = data.substr(0, data.find('\0'));
    }
  }
  RegCloseKey(key);
  return text;
}

std::vector<std::string> readRegistrySubKeys(HKEY root, const std::string &keyPath) {
  std::vector<std::string> names;
  HKEY key = 0;
  if (RegOpenKeyEx(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return names;
  // Takes names of up to 255 bytes with their zero; a longer one answers ERROR_MORE_DATA and is
  // left out of the list.
  char name[256];
  for (DWORD index = 0;; ++index) {
    // Set again in each round, because the call overwrites it with the length of the name found.
    DWORD size = sizeof name;
    const LONG status = RegEnumKeyEx(key, index, name, &size);
    if (status == ERROR_NO_MORE_ITEMS)
      break;
    if (status == ERROR_SUCCESS)
      names.emplace_back(name, size);
  }
  RegCloseKey(key);
  return names;
}

} // namespace host::win32
