/*
 * Reads and changes the real process environment under names that ignore case. Reading and setting
 * try the exact spelling first and scan environ only when that finds nothing, while removal scans
 * for every spelling. The buffer-filling lookup builds on the optional-returning one, which keeps
 * a missing variable apart from an empty one.
 */
#include "host/win32/environment.h"

#include "host/win32/last_error.h"
#include "host/win32/text_case.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace host::win32 {

namespace {

// Names of the environment that equal the name without regard to case, in environment order.
std::vector<std::string> spellingsOf(std::string_view name) {
  // The names are copied because unsetenv changes environ, so removal must finish this scan before
  // it deletes anything.
  std::vector<std::string> found;
  for (char **entry = environ; entry && *entry; ++entry) {
    std::string_view text(*entry);
    size_t equals = text.find('=');
    if (equals != std::string_view::npos && equalsIgnoringCase(text.substr(0, equals), name))
      found.emplace_back(text.substr(0, equals));
  }
  return found;
}

bool validName(const char *name) {
  return name != nullptr && *name != '\0' && std::strchr(name, '=') == nullptr;
}

} // namespace

std::optional<std::string> environmentVariable(const std::string &name) {
  if (!validName(name.c_str()))
    return std::nullopt;
  if (const char *exact = std::getenv(name.c_str()))
    return std::string(exact);
  for (const std::string &spelling : spellingsOf(name))
    if (const char *value = std::getenv(spelling.c_str()))
      return std::string(value);
  return std::nullopt;
}

DWORD GetEnvironmentVariable(const char *name, char *buffer, DWORD size) {
  std::optional<std::string> value = name ? environmentVariable(name) : std::nullopt;
  if (!value) {
    SetLastError(static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
    return 0;
  }
  SetLastError(0);
  // For the value "abc", size 3 copies nothing and answers 4, while size 4 copies the terminator
  // too and answers 3.
  if (buffer == nullptr || size < value->size() + 1)
    return static_cast<DWORD>(value->size() + 1);
  std::memcpy(buffer, value->c_str(), value->size() + 1);
  return static_cast<DWORD>(value->size());
}

bool SetEnvironmentVariable(const char *name, const char *value) {
  if (!validName(name)) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    return false;
  }
  if (value == nullptr) {
    for (const std::string &spelling : spellingsOf(name))
      ::unsetenv(spelling.c_str());
    return true;
  }
  // Setting a variable that exists under another spelling replaces that one, as Windows has
  // only one variable per name.
  std::string target = name;
  // With only "Path" defined, setting "PATH" writes to "Path"; if several other spellings exist,
  // the first in environment order is written.
  if (std::getenv(name) == nullptr) {
    std::vector<std::string> spellings = spellingsOf(name);
    if (!spellings.empty())
      target = spellings.front();
  }
  return ::setenv(target.c_str(), value, 1) == 0;
}

} // namespace host::win32
