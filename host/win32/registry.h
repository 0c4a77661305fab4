// The registry calls the add-in and the COM runtime make, over the file-backed store of
// registry_file.h. Every call reads the file as it is now (a parse is reused while the file is
// unchanged); every change is written back atomically under the file's lock.
#pragma once

#include "host/win32/registry_file.h"
#include "host/win32/win_types.h"

#include <optional>
#include <string>
#include <vector>

namespace host::win32 {

using HKEY = std::uint32_t;
using REGSAM = DWORD;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens an existing key below an open key (or a root); subKey null or "" reopens the key itself.
[[nodiscard]] LONG RegOpenKeyEx(HKEY key, const char *subKey, DWORD options, REGSAM access,
                                HKEY *result);
// Opens the key, creating it and its missing parents first.
[[nodiscard]] LONG RegCreateKeyEx(HKEY key, const char *subKey, REGSAM access, HKEY *result,
                                  DWORD *disposition = nullptr);
LONG RegCloseKey(HKEY key);

// The size-query protocol: with data null, *size receives the size needed (a text's size counts
// its terminator); with a buffer that is too short, *size receives the size needed and the
// answer is ERROR_MORE_DATA; a name null or "" is the key's default value.
[[nodiscard]] LONG RegQueryValueEx(HKEY key, const char *name, DWORD *reserved, DWORD *type,
                                   BYTE *data, DWORD *size);
// Texts are taken up to their first zero byte; a REG_DWORD must be 4 bytes.
[[nodiscard]] LONG RegSetValueEx(HKEY key, const char *name, DWORD reserved, DWORD type,
                                 const BYTE *data, DWORD size);
[[nodiscard]] LONG RegDeleteValue(HKEY key, const char *name);
// The name of the index-th key directly below an open key; ERROR_NO_MORE_ITEMS past the last.
// *size gives the buffer's size and receives the name's length without its terminator;
// ERROR_MORE_DATA when the name and its terminator do not fit.
[[nodiscard]] LONG RegEnumKeyEx(HKEY key, DWORD index, char *name, DWORD *size);
// Deletes the key together with every key below it.
[[nodiscard]] LONG RegDeleteKey(HKEY key, const char *subKey);

// Holds the registry's lock for the value's lifetime, so that a change made of many calls (a
// registration, with the reads that decide it) reaches other processes as one: they wait, and
// so do the other threads of this process. Nests; the calls of the holding thread go through.
class RegistryLock {
public:
  RegistryLock();
  ~RegistryLock();
  RegistryLock(const RegistryLock &) = delete;
  RegistryLock &operator=(const RegistryLock &) = delete;
};

// What registration scripts write: one value of a key (a null name is the default value),
// creating the key and its parents first. False when either step fails, with the failing
// call's answer as the thread's last error.
[[nodiscard]] bool writeRegistryValue(HKEY root, const std::string &keyPath, const char *name,
                                      const std::string &text);
[[nodiscard]] bool writeRegistryValue(HKEY root, const std::string &keyPath, const char *name,
                                      DWORD number);
// The text of one value (a null name is the default value); nothing when the key or the value is
// missing or holds no text.
[[nodiscard]] std::optional<std::string> readRegistryText(HKEY root, const std::string &keyPath,
                                                          const char *name);
// The names of the keys directly below the key, in the registry's order; none when the key is
// missing. A name too long for a registry key name (over 255 bytes) is passed over.
[[nodiscard]] std::vector<std::string> readRegistrySubKeys(HKEY root, const std::string &keyPath);

} // namespace host::win32
