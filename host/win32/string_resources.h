// String resources as the add-in reads them: LoadString from a module, and the current resource
// module that the add-in switches to its resource library once that is loaded.
#pragma once

#include "host/win32/resource_module.h"

#include <filesystem>
#include <string>

namespace host::win32 {

// Copies the text of `id` into the buffer, cut to bufferMax - 1 bytes at a character boundary,
// and ends it with a zero byte. Answers the bytes copied; 0 when the module lacks the id, the
// module is null or the buffer has no room.
int LoadString(HINSTANCE module, UINT id, char *buffer, int bufferMax);

// Loads a resource library file; the process keeps it until FreeResourceLibrary. Null when the
// file cannot be read or is not well formed; `error` (when given) then says where.
[[nodiscard]] HINSTANCE LoadResourceLibrary(const std::filesystem::path &path,
                                            std::string *error = nullptr);
// Releases a loaded library; when it is the current resource module there is none afterwards.
void FreeResourceLibrary(HINSTANCE library);

// The module string resources are read from; null until one is set.
[[nodiscard]] HINSTANCE GetResourceHandle();
void SetResourceHandle(HINSTANCE module);

} // namespace host::win32
