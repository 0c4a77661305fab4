#include "kivo/foundation/options_settings.h"

#include "host/win32/profile.h"
#include "kivo/foundation/settings_lookup.h"

using namespace host::win32;

namespace {

constexpr const char *productKey = "SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD";
constexpr DWORD valueBufferSize = 255;

KivoString optionsProfileFile() {
  KivoString file = settingsFolder();
  file += "/kivo.ini";
  return file;
}

} // namespace

bool openRegistryKey(HKEY root, const KivoString &subKey, HKEY &key) {
  return RegOpenKeyEx(root, subKey.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS;
}

bool readRegistryValue(HKEY root, const KivoString &subKey, const KivoString &valueName,
                       char *buffer, DWORD bufferSize) {
  HKEY key = 0;
  if (RegOpenKeyEx(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  DWORD size = bufferSize;
  bool read = RegQueryValueEx(key, valueName.c_str(), nullptr, nullptr,
                              reinterpret_cast<BYTE *>(buffer), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return read;
}

KivoString readKivoRegistryValue(const KivoString &name) {
  // One byte beyond the buffer stays zero, so data that is not a text still ends.
  char buffer[valueBufferSize + 1] = {};
  if (!readRegistryValue(HKEY_LOCAL_MACHINE, productKey, name, buffer, valueBufferSize))
    return KivoString();
  return KivoString(buffer);
}

KivoString settingsFolder() {
  // Both folders resolve as every other lookup does, so a fresh machine has a settings folder;
  // without a per-user folder the installation folder serves, never the file-system root.
  KivoString home = folderSetting("KIVO_HOME");
  KivoString user = folderSetting("USER_DATA");
  if (!user.isEmpty() && user != home)
    return user;
  return home;
}

KivoString getIniSetting(const KivoString &section, const KivoString &key) {
  char buffer[valueBufferSize];
  DWORD length = GetPrivateProfileString(section.c_str(), key.c_str(), "", buffer, valueBufferSize,
                                         optionsProfileFile().c_str());
  return KivoString(std::string_view(buffer, length));
}

bool setIniSetting(const KivoString &section, const KivoString &key, const KivoString &value) {
  return WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(),
                                   optionsProfileFile().c_str());
}
