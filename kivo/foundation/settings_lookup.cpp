/*
 * Finds named settings by asking one source after another until one gives a non-empty text. Both
 * search chains begin at the registry: folderSetting goes on to the environment and the platform
 * default, lookupSetting to the profile file. Reading that file needs its folder first, which
 * readProfileSetting gets from folderSetting, so the calls run one way and never circle back. An
 * empty text means missing throughout, so a value stored empty lets the next source answer.
 */
#include "kivo/foundation/settings_lookup.h"

#include "host/win32/environment.h"
#include "host/win32/known_folders.h"
#include "host/win32/profile.h"
#include "host/win32/registry.h"
#include "host/win32/text_case.h"
#include "kivo/foundation/messages.h"

#include <cstring>
#include <vector>

using namespace host::win32;

namespace {

constexpr DWORD profileBufferSize = 4096;

// The file name of the profile in a folder; the separator written is '/'.
KivoString profileFileIn(const KivoString &folder) {
  KivoString file = folder;
  file += "/";
  file += std::string_view(loadString(kMsgIniFileName));
  return file;
}

} // namespace

KivoString readRegistrySetting(const KivoString &name) {
  HKEY key = 0;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, loadString(kMsgRegistryKey).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return KivoString();
  KivoString value;
  DWORD size = 0;
  // With no data buffer this call only reports the size, which the second call needs for its
  // buffer. A value of size 0 still gets one byte and comes out as the empty text.
  if (RegQueryValueEx(key, name.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
    // One byte more than the data, terminated, whatever the value's type: data that is not a
    // terminated text is never read past its end.
    std::vector<char> data(size + 1, '\0');
    // Goes in as the room offered and comes back as the bytes stored. The extra byte is not
    // offered, so the final zero stays. Stored text that counts its terminator, such as 4 bytes
    // for "abc", is cut by strnlen to 3.
    DWORD got = size;
    if (RegQueryValueEx(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE *>(data.data()),
                        &got) == ERROR_SUCCESS)
      value = KivoString(std::string_view(data.data(), strnlen(data.data(), got)));
  }
  RegCloseKey(key);
  return value;
}

KivoString defaultSetting(const KivoString &name) {
  if (host::win32::equalsIgnoringCase(name.str(), "KIVO_HOME"))
    return KivoString(installedHomeFolder());
  if (host::win32::equalsIgnoringCase(name.str(), "USER_DATA"))
    return KivoString(defaultUserDataFolder());
  return KivoString();
}

KivoString folderSetting(const KivoString &name) {
  if (name.isEmpty())
    return KivoString();
  KivoString value = readRegistrySetting(name);
  if (!value.isEmpty())
    return value;
  if (std::optional<std::string> environment = environmentVariable(name.str());
      environment && !environment->empty())
    return KivoString(*environment);
  return defaultSetting(name);
}

KivoString readProfileSetting(const KivoString &section, const KivoString &key) {
  KivoString folder = folderSetting(loadString(kMsgUserDataVariable));
  if (folder.isEmpty())
    return KivoString();
  char buffer[profileBufferSize];
  DWORD length = GetPrivateProfileString(section.c_str(), key.c_str(), "", buffer,
                                         profileBufferSize, profileFileIn(folder).c_str());
  return KivoString(std::string_view(buffer, length));
}

KivoString lookupSetting(const KivoString &name) {
  KivoString value = readRegistrySetting(name);
  KivoString section = loadString(kMsgSettingsSection);
  if (value.isEmpty() && !section.isEmpty())
    value = readProfileSetting(section, name);
  return value;
}

bool writeProfileSetting(const KivoString &section, const KivoString &key,
                         const KivoString &value) {
  // This lookup may read the profile file itself, so a folder named there wins over the
  // environment and the default, which folderSetting brings in only afterwards.
  KivoString folder = lookupSetting("USER_DATA");
  // Never a profile file at the root of the file system when the folder is configured nowhere.
  if (folder.isEmpty())
    folder = folderSetting("USER_DATA");
  return WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(),
                                   profileFileIn(folder).c_str());
}

bool readProfileFlag(const KivoString &key) {
  return GetPrivateProfileInt(loadString(kMsgSettingsSection).c_str(), key.c_str(), 0,
                              loadString(kMsgIniFileName).c_str()) != 0;
}
