/*
 * Answers the profile calls by turning the file name into a path, getting a parsed ProfileFile and
 * copying the result into the caller's buffer. Reads share a small cache of parses, guarded by one
 * mutex and checked against the file's stamp on each call. Writes go past the cache: they lock the
 * file, read it, edit the parse and replace the file, and later reads notice the change by its
 * stamp. The win.ini calls are the same calls with a fixed file name.
 */
#include "host/win32/profile.h"

#include "host/win32/atomic_file.h"
#include "host/win32/known_folders.h"
#include "host/win32/last_error.h"
#include "host/win32/profile_file.h"
#include "host/win32/utf8_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace host::win32 {

namespace {

constexpr const char *windowsProfile = "win.ini";

// Settings are read far more often than written: the parse of a profile is kept with the
// file's stamp and used again while the file is unchanged.
struct ParsedProfile {
  FileStamp stamp;
  // Shared and const, so a caller can go on reading its parse after the cache has dropped or
  // replaced it.
  std::shared_ptr<const ProfileFile> profile;
};

struct ProfileCache {
  static constexpr std::size_t maxFiles = 16;
  std::mutex mutex;
  std::map<std::string, ParsedProfile> files;
};

ProfileCache &profileCache() {
  static ProfileCache cache;
  return cache;
}

std::shared_ptr<const ProfileFile> readProfile(const char *file) {
  std::string path = profilePath(file);
  if (path.empty())
    return nullptr;
  // The stamp is taken before the text is read. If the file changes in between, the newer text is
  // kept under the older stamp, so the next call sees a difference and reads again.
  const FileStamp stamp = stampOf(path);
  ProfileCache &cache = profileCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto found = cache.files.find(path);
  if (found != cache.files.end() && found->second.stamp == stamp)
    return found->second.profile;
  std::optional<std::string> text = readWholeFile(path);
  if (!text) {
    if (found != cache.files.end())
      cache.files.erase(found);
    return nullptr;
  }
  auto profile = std::make_shared<const ProfileFile>(*text);
  // A parse is kept only when isSettled accepts its stamp; otherwise an older entry for the path
  // is dropped and the next call parses again.
  if (isSettled(stamp)) {
    // A seventeenth file empties the whole cache. This happens only when the path has no entry, so
    // no iterator in use is lost.
    if (found == cache.files.end() && cache.files.size() >= ProfileCache::maxFiles)
      cache.files.clear();
    cache.files[path] = {stamp, profile};
  } else if (found != cache.files.end()) {
    cache.files.erase(found);
  }
  return profile;
}

DWORD copyText(std::string_view text, char *buffer, DWORD size) {
  if (buffer == nullptr || size == 0)
    return 0;
  // One byte is set aside for the closing zero, so a size of 1 gives an empty text and the answer
  // 0.
  size_t length = utf8CutLength(text, size - 1);
  if (length > 0)
    std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<DWORD>(length);
}

DWORD copyList(const std::vector<std::string> &items, char *buffer, DWORD size) {
  if (buffer == nullptr || size == 0)
    return 0;
  std::string list;
  for (const std::string &item : items)
    list.append(item).push_back('\0');
  // The items "a" and "bc" make 5 bytes with their zeros, and the list's own zero makes 6. A
  // buffer of 6 takes it all and the answer is 5.
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    // An empty list still ends in two zeros where there is room, for callers that look for the
    // double zero.
    if (list.empty() && size > 1)
      buffer[1] = '\0';
    return static_cast<DWORD>(list.size());
  }
  // Without this, size - 2 would wrap around for a size of 1.
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  // With "a" and "bc" and a size of 5, three bytes are copied, two zeros follow and the answer is
  // 3.
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

std::string_view trimTrailingBlanks(std::string_view text) {
  size_t last = text.find_last_not_of(" \t");
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

bool breaksLine(const char *text, const char *alsoForbidden) {
  return text != nullptr && std::strpbrk(text, alsoForbidden) != nullptr;
}

// Reads up to the first character that is no digit: "12abc" gives 12, "0x1F" gives 31 and "abc"
// gives 0. A negative number wraps, so "-1" becomes the largest unsigned value, which a caller can
// cast back to -1.
unsigned long parseLeadingInteger(std::string_view text) {
  std::string digits(text);
  bool negative = !digits.empty() && digits[0] == '-';
  const char *start = digits.c_str() + (negative ? 1 : 0);
  int base = (start[0] == '0' && (start[1] == 'x' || start[1] == 'X')) ? 16 : 10;
  unsigned long value = std::strtoul(base == 16 ? start + 2 : start, nullptr, base);
  return negative ? 0UL - value : value;
}

} // namespace

std::string profilePath(const char *file) {
  if (file == nullptr || *file == '\0')
    return "";
  std::string path(file);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.find('/') == std::string::npos) {
    std::string folder = windowsFolder();
    path = folder.empty() ? "" : folder + "/" + path;
  }
  return path;
}

DWORD GetPrivateProfileString(const char *section, const char *key, const char *defaultValue,
                              char *buffer, DWORD size, const char *file) {
  std::shared_ptr<const ProfileFile> profile = readProfile(file);
  if (section == nullptr)
    return copyList(profile ? profile->sectionNames() : std::vector<std::string>(), buffer, size);
  if (key == nullptr) {
    auto names = profile ? profile->keyNames(section) : std::nullopt;
    return copyList(names ? *names : std::vector<std::string>(), buffer, size);
  }
  // A key that is present with an empty value counts as found, so the default is not used for it.
  std::optional<std::string> found = profile ? profile->value(section, key) : std::nullopt;
  if (found)
    return copyText(*found, buffer, size);
  return copyText(trimTrailingBlanks(defaultValue ? defaultValue : ""), buffer, size);
}

UINT GetPrivateProfileInt(const char *section, const char *key, int defaultValue,
                          const char *file) {
  std::shared_ptr<const ProfileFile> profile = readProfile(file);
  std::optional<std::string> found =
      profile && section && key ? profile->value(section, key) : std::nullopt;
  if (!found)
    return static_cast<UINT>(defaultValue);
  return static_cast<UINT>(parseLeadingInteger(*found));
}

DWORD GetPrivateProfileSection(const char *section, char *buffer, DWORD size, const char *file) {
  std::shared_ptr<const ProfileFile> profile = readProfile(file);
  auto entries = profile && section ? profile->entries(section) : std::nullopt;
  return copyList(entries ? *entries : std::vector<std::string>(), buffer, size);
}

DWORD GetPrivateProfileSectionNames(char *buffer, DWORD size, const char *file) {
  return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, file);
}

bool WritePrivateProfileString(const char *section, const char *key, const char *value,
                               const char *file) {
  std::string path = profilePath(file);
  // Each set holds what would end that part early when the file is parsed again: "]" closes a
  // section name and "=" a key. A value may hold "=", as an entry is split at its first one. Null
  // texts pass, since they ask for a deletion.
  if (section == nullptr || path.empty() || breaksLine(section, "]\r\n") ||
      breaksLine(key, "=\r\n") || breaksLine(value, "\r\n")) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Held until the return, so the read, the edit and the replacement are one step for writers that
  // take the same lock.
  FileLock lock(path);
  if (!lock.held()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::optional<std::string> text = readWholeFile(path);
  if (!text && (key == nullptr || value == nullptr))
    return true; // nothing to delete; a deletion never creates the file
  ProfileFile profile(text ? *text : std::string());
  // The key is tested first: with a null key the whole section goes, whatever the value is.
  if (key == nullptr)
    profile.removeSection(section);
  else if (value == nullptr)
    profile.removeKey(section, key);
  else
    profile.setValue(section, key, value);
  if (!replaceFile(path, profile.text())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

DWORD GetProfileString(const char *section, const char *key, const char *defaultValue, char *buffer,
                       DWORD size) {
  return GetPrivateProfileString(section, key, defaultValue, buffer, size, windowsProfile);
}

UINT GetProfileInt(const char *section, const char *key, int defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, windowsProfile);
}

bool WriteProfileString(const char *section, const char *key, const char *value) {
  return WritePrivateProfileString(section, key, value, windowsProfile);
}

} // namespace host::win32
