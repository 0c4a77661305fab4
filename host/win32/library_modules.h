// Libraries loaded into the process and their exports, as LoadLibrary and GetProcAddress give
// them on Windows. An export whose Windows name carries a decoration ("_CommandsVisible@0") is a
// plain C symbol here; the library lists such names in a name table that GetProcAddress reads.
#pragma once

#include <string>

namespace host::win32 {

using HMODULE = void *;

// One row of a library's name table: the Windows name and the C symbol that serves it. The
// table is exported under kExportNameTable and ends with a row of null names.
struct ExportedName {
  const char *windowsName;
  const char *symbol;
};
inline constexpr char kExportNameTable[] = "ExportNameTable";

// Loads the library with its symbols kept to itself; null with `error` set when it cannot be
// loaded.
[[nodiscard]] HMODULE LoadLibrary(const std::string &path, std::string *error = nullptr);
void FreeLibrary(HMODULE module);
// The export of that name: a plain symbol, else the symbol the name table gives for it. A null
// module searches every library of the process. Null when none exports it.
[[nodiscard]] void *GetProcAddress(HMODULE module, const char *name);

} // namespace host::win32
