/*
 * Registers server libraries by loading them and calling their own registration entry points, and
 * works out whether the registry already points at this program's copies. That check goes from
 * ProgID to CLSID to library path, then compares the path with one derived from the running
 * executable. Registry changes are made under the registry lock and are refused when the registry
 * belongs to another build tree. The add-in route reports why it failed, while the component route
 * stays silent.
 */
#include "host/app/component_servers.h"

#include "host/app/com_road.h"
#include "host/com/hresult.h"
#include "host/win32/known_folders.h"
#include "host/win32/library_modules.h"
#include "host/win32/registry.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace host::app {

namespace {

namespace fs = std::filesystem;
using host::win32::HKEY_CLASSES_ROOT;
using host::win32::readRegistryText;

struct ServerLibrary {
  const char *progId;
  const char *file;
};

// The add-in first: `kivo register` tells them in this order.
constexpr ServerLibrary kAddInServers[] = {
    {"KivoWord.AddIn", "libkivoword.so"},
    {"Corvane.VersionInfo", "libhost_version_info.so"},
};
constexpr ServerLibrary kComponentServers[] = {
    {"TALQCore.Session", "libhost_talq.so"},
    {"XMLGen.XMLGenerate", "libxmlgen.so"},
};

// With the program at /opt/k/bin/kivo this gives /opt/k/lib; the "bin/.." pair is removed
// textually. Empty when the link cannot be read.
fs::path libraryFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : (program.parent_path() / ".." / "lib").lexically_normal();
}

// Paths, not files, are compared: two trees may hold the same file under different names.
bool samePath(const fs::path &one, const fs::path &other) {
  // weakly_canonical accepts paths whose last parts do not exist, so a stale registration can
  // still be compared. The second call reuses `error`, hence the test on each side of it; a
  // failure on either path counts as different.
  std::error_code error;
  const fs::path first = fs::weakly_canonical(one, error);
  return !error && first == fs::weakly_canonical(other, error) && !error;
}

// True when the ProgID's class is served by this program's own copy of the library.
bool registeredHere(const ServerLibrary &server) {
  const auto clsid =
      readRegistryText(HKEY_CLASSES_ROOT, std::string(server.progId) + "\\CLSID", nullptr);
  if (!clsid)
    return false;
  // A class without a library path reads as empty text and so counts as not registered here.
  const std::string file =
      readRegistryText(HKEY_CLASSES_ROOT, "CLSID\\" + *clsid + "\\InprocServer32", nullptr)
          .value_or("");
  return !file.empty() && samePath(file, libraryFolder() / server.file);
}

// Runs the library's DllRegisterServer or DllUnregisterServer; false with the reason.
bool callRegistration(const fs::path &library, bool registering, std::string &error) {
  std::error_code missing;
  if (!fs::is_regular_file(library, missing)) {
    error = library.string() + " does not exist";
    return false;
  }
  // On a failed load the reason is the one LoadLibrary was handed `error` for; nothing is added
  // here.
  const host::win32::HMODULE module = host::win32::LoadLibrary(library.string(), &error);
  if (module == nullptr)
    return false;
  using Entry = host::com::HRESULT (*)();
  const auto entry = reinterpret_cast<Entry>(host::win32::GetProcAddress(
      module, registering ? "DllRegisterServer" : "DllUnregisterServer"));
  // A library without the entry point is reported like one whose entry point failed. Only S_OK
  // passes, so another success code such as S_FALSE is a failure too.
  const host::com::HRESULT result = entry != nullptr ? entry() : host::com::E_FAIL;
  if (result == host::com::S_OK)
    return true;
  error = std::string(registering ? "registering " : "unregistering ") + library.string() +
          " failed: " + host::com::hresultText(result);
  return false;
}

} // namespace

std::string registryOwnerElsewhere() {
  const fs::path file = host::win32::registryFilePath();
  // A registry at /work/b/home/reg gives the tree /work/b. It counts as a build tree only if the
  // folder is named "home" and the tree holds a CMakeCache.txt.
  const fs::path tree = file.parent_path().parent_path();
  std::error_code error;
  if (file.parent_path().filename() != "home" ||
      !fs::is_regular_file(tree / "CMakeCache.txt", error))
    return "";
  const std::string own = host::win32::buildTreeFolder();
  // A program with no build tree of its own skips the comparison, so it regards a build tree's
  // registry as someone else's.
  if (!own.empty() && samePath(tree, own))
    return "";
  return fs::absolute(tree).lexically_normal().string();
}

bool registerAddIn(bool registering, std::ostream *told, std::string &error) {
  // Runs that start at once on one registry register one after the other, each seeing the
  // registration the one before it finished.
  const host::win32::RegistryLock lock;
  if (const std::string owner = registryOwnerElsewhere(); !owner.empty()) {
    error = "the registry " + host::win32::registryFilePath() + " belongs to the build tree " +
            owner + "; this program registers only in its own (unset KIVO_REGISTRY)";
    return false;
  }
  // The first failure ends the loop; libraries handled before it keep their new state.
  for (const ServerLibrary &server : kAddInServers) {
    const fs::path library = libraryFolder() / server.file;
    if (!callRegistration(library, registering, error))
      return false;
    if (told != nullptr)
      *told << (registering ? "registered " : "unregistered ") << library.string() << "\n";
  }
  return true;
}

bool registerAddInOnFirstUse(std::string &error) {
  const host::win32::RegistryLock lock;
  const auto addIns =
      host::win32::readRegistrySubKeys(host::win32::HKEY_CURRENT_USER, kWordAddInsKey);
  // Both halves are needed: the add-in must be listed under the add-ins key, and both servers must
  // resolve to this program's files. If either fails, both are registered again. registerAddIn
  // takes the lock while this function holds it, so the lock has to allow nesting.
  const bool registered =
      std::find(addIns.begin(), addIns.end(), kAddInServers[0].progId) != addIns.end() &&
      std::all_of(std::begin(kAddInServers), std::end(kAddInServers), registeredHere);
  return registered || registerAddIn(true, nullptr, error);
}

void registerComponentServers() {
  if (!registryOwnerElsewhere().empty())
    return;
  const host::win32::RegistryLock lock;
  for (const ServerLibrary &server : kComponentServers) {
    // The reason is dropped and the loop goes on, so one failing server does not keep the other
    // from being registered.
    std::string error;
    if (!registeredHere(server))
      (void)callRegistration(libraryFolder() / server.file, true, error);
  }
}

} // namespace host::app
