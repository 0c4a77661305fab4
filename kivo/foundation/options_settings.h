// Registry and profile helpers of the options dialogs: reading registry values (Word's class
// and folder keys, the product key) and the settings of the options profile file.
#pragma once

#include "host/win32/registry.h"
#include "kivo/foundation/kivo_string.h"

// Opens the key with all access rights; the caller closes it.
[[nodiscard]] bool openRegistryKey(host::win32::HKEY root, const KivoString &subKey,
                                   host::win32::HKEY &key);
// Reads the value's data into the caller's buffer of bufferSize bytes; false when the key or
// value is missing or the data does not fit.
[[nodiscard]] bool readRegistryValue(host::win32::HKEY root, const KivoString &subKey,
                                     const KivoString &valueName, char *buffer,
                                     host::win32::DWORD bufferSize);
// The value under the product key; empty when missing or longer than 254 bytes.
[[nodiscard]] KivoString readKivoRegistryValue(const KivoString &name);
// The folder of the options profile file: the per-user data folder when it is set and differs
// from the installation folder, else the installation folder.
[[nodiscard]] KivoString settingsFolder();
// The key of the options profile file; empty when absent. Values are cut to 254 bytes.
[[nodiscard]] KivoString getIniSetting(const KivoString &section, const KivoString &key);
bool setIniSetting(const KivoString &section, const KivoString &key, const KivoString &value);
