/*
 * Copies string resources into caller buffers and keeps the process's loaded resource libraries.
 * One mutex guards both the list and the current module. A handle is the plain address of a
 * library the list owns, so it is valid only until that library is freed. LoadString works on the
 * module it is given and uses neither the lock nor the current module.
 */
#include "host/win32/string_resources.h"

#include "host/win32/resource_library.h"
#include "host/win32/utf8_text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace host::win32 {
namespace {

struct LoadedLibraries {
  std::mutex lock;
  std::vector<std::unique_ptr<ResourceLibrary>> libraries;
  HINSTANCE current = nullptr;
};

LoadedLibraries &loaded() {
  static LoadedLibraries state;
  return state;
}

} // namespace

int LoadString(HINSTANCE module, UINT id, char *buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax < 1)
    return 0;
  // Set before the lookups, so that a failed one leaves an empty string.
  buffer[0] = '\0';
  if (module == nullptr)
    return 0;
  auto text = module->findString(id);
  if (!text)
    return 0;
  std::size_t length = utf8CutLength(*text, static_cast<std::size_t>(bufferMax - 1));
  std::memcpy(buffer, text->data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

HINSTANCE LoadResourceLibrary(const std::filesystem::path &path, std::string *error) {
  std::string fault;
  // Loaded before the lock is taken, so a slow file does not block other threads.
  auto library = ResourceLibrary::load(path, fault);
  if (!library) {
    if (error != nullptr)
      *error = fault;
    return nullptr;
  }
  auto &state = loaded();
  std::lock_guard guard(state.lock);
  state.libraries.push_back(std::move(library));
  // A growing vector moves the pointers, not the libraries, so earlier handles stay valid.
  return state.libraries.back().get();
}

void FreeResourceLibrary(HINSTANCE library) {
  auto &state = loaded();
  std::lock_guard guard(state.lock);
  if (state.current == library)
    state.current = nullptr;
  std::erase_if(state.libraries, [&](const auto &held) { return held.get() == library; });
}

HINSTANCE GetResourceHandle() {
  auto &state = loaded();
  std::lock_guard guard(state.lock);
  return state.current;
}

void SetResourceHandle(HINSTANCE module) {
  auto &state = loaded();
  std::lock_guard guard(state.lock);
  state.current = module;
}

} // namespace host::win32
