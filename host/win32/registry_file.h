// The text form of the file-backed registry: one ini section per full key path, one line per
// value ("name=sz:text", "name=dword:0000002a", "name=hex(3):01,ff"), "@" for the default value.
// Key paths and value names are matched without regard to case.
#pragma once

#include "host/win32/win_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace host::win32 {

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

struct RegistryValue {
  std::string name; // empty for the default value
  DWORD type = REG_SZ;
  std::string data; // text without terminator for REG_SZ/REG_EXPAND_SZ; raw bytes otherwise
};

struct RegistryKeyEntry {
  std::string path; // "HKEY_LOCAL_MACHINE\SOFTWARE\..."
  std::vector<RegistryValue> values;

  RegistryValue *findValue(std::string_view name);
};

struct RegistryDocument {
  std::vector<RegistryKeyEntry> keys;

  RegistryKeyEntry *findKey(std::string_view path);
  // A key exists when it has a section or some key below it does.
  bool keyExists(std::string_view path) const;
  RegistryKeyEntry &ensureKey(std::string_view path);
  // The names of the keys right below the key, in the order they first appear.
  std::vector<std::string> subKeyNames(std::string_view path) const;
  // Removes the key and every key below it; false when nothing was there.
  bool removeTree(std::string_view path);
};

RegistryDocument parseRegistry(std::string_view text);
std::string formatRegistry(const RegistryDocument &document);

} // namespace host::win32
