#include "host/win32/known_folders.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace host::win32 {

namespace fs = std::filesystem;

namespace {

std::string environmentText(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

// The user's base folder followed by the path below it; empty when neither the variable nor
// HOME names a folder, so that nothing lands at the root of the file system.
std::string belowUserBase(const char *variable, const char *fallbackBelowHome, const char *below) {
  std::string base = environmentText(variable);
  if (base.empty()) {
    std::string home = environmentText("HOME");
    if (home.empty())
      return "";
    base = home + "/" + fallbackBelowHome;
  }
  return base + below;
}

// A home folder is recognised by its "domains" folder, where the resource library lives. The
// search stays close to the binary (build/lib, <prefix>/lib) so it never wanders into /home.
std::string homeAbove(fs::path dir) {
  std::error_code error;
  for (int level = 0; level < 3 && !dir.empty(); ++level, dir = dir.parent_path()) {
    for (const fs::path &candidate : {dir / "home", dir / "share" / "kivo" / "home"})
      if (fs::is_directory(candidate / "domains", error))
        return candidate.lexically_normal().string();
    if (dir == dir.parent_path())
      break;
  }
  return "";
}

fs::path thisLibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void *>(&installedHomeFolder), &info) == 0 ||
      info.dli_fname == nullptr)
    return {};
  std::error_code error;
  fs::path library = fs::canonical(info.dli_fname, error);
  return error ? fs::path() : library.parent_path();
}

fs::path programFolder() {
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

} // namespace

std::string buildTreeFolder() {
  const fs::path libraries = thisLibraryFolder();
  std::error_code error;
  if (libraries.empty() || !fs::is_regular_file(libraries.parent_path() / "CMakeCache.txt", error))
    return "";
  return libraries.parent_path().string();
}

std::string registryFilePath() {
  std::string overridden = environmentText("KIVO_REGISTRY");
  if (!overridden.empty())
    return overridden;
  const std::string tree = buildTreeFolder();
  return tree.empty() ? userRegistryFilePath() : tree + "/home/registry.ini";
}

std::string userRegistryFilePath() {
  return belowUserBase("XDG_CONFIG_HOME", ".config", "/kivo/registry.ini");
}

std::string windowsFolder() {
  std::string overridden = environmentText("KIVO_WINDIR");
  if (!overridden.empty())
    return overridden;
  return belowUserBase("XDG_CONFIG_HOME", ".config", "/kivo");
}

std::string installedHomeFolder() {
  for (const fs::path &start : {thisLibraryFolder(), programFolder()}) {
    if (start.empty())
      continue;
    std::string home = homeAbove(start);
    if (!home.empty())
      return home;
  }
  return "";
}

std::string defaultUserDataFolder() {
  return belowUserBase("XDG_DATA_HOME", ".local/share", "/kivo");
}

} // namespace host::win32
