// A library's version block, as a module's version resource is on Windows: the fixed file
// information (the numbers) and the texts of its string table. A library exports its block
// through an entry named kVersionBlockExport; readModuleVersion reads it from the file.
#pragma once

#include "host/win32/win_types.h"

#include <optional>
#include <string>

namespace host::win32 {

inline constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
inline constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
inline constexpr DWORD VFT_APP = 1;
inline constexpr DWORD VFT_DLL = 2;

// Each version is four 16-bit numbers: the high and low words of the most significant double
// word, then those of the least significant one.
struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
};

// The block as a library holds it.
struct ModuleVersionBlock {
  VS_FIXEDFILEINFO fixed;
  const char *fileDescription;
  const char *fileVersion;
  const char *internalName;
  const char *originalFilename;
  const char *productName;
  const char *productVersion;
};

using VersionBlockFunction = const ModuleVersionBlock *(*)();
inline constexpr char kVersionBlockExport[] = "VersionBlock";

// The block as read from a file.
struct ModuleVersion {
  VS_FIXEDFILEINFO fixed{};
  std::string fileDescription;
  std::string fileVersion;
  std::string internalName;
  std::string originalFilename;
  std::string productName;
  std::string productVersion;
};

// The version block of the library at the path; nothing when the file does not load, exports
// no block or its block is not one.
[[nodiscard]] std::optional<ModuleVersion> readModuleVersion(const std::string &path);

// The file of the loaded library or program that holds the address; empty when none does.
[[nodiscard]] std::string moduleFileHolding(const void *address);

// "1.0.0.1": the four numbers of a version.
[[nodiscard]] std::string versionText(DWORD mostSignificant, DWORD leastSignificant);

} // namespace host::win32
