// The library's version block: file and product version 1.0.0.1 of "KivoWord Module".
#include "host/win32/module_version.h"

using namespace host::win32;

namespace {

constexpr DWORD kVersionMS = (1u << 16) | 0u; // 1.0
constexpr DWORD kVersionLS = (0u << 16) | 1u; // .0.1

constexpr ModuleVersionBlock kVersionBlock{
    {VS_FFI_SIGNATURE, VS_FFI_STRUCVERSION, kVersionMS, kVersionLS, kVersionMS, kVersionLS, 0, 0, 0,
     VFT_DLL, 0},
    "KivoWord Module",
    "1.0.0.1",
    "KivoWord",
    "KivoWord.DLL",
    "KivoWord Module",
    "1.0.0.1",
};

} // namespace

extern "C" const ModuleVersionBlock *VersionBlock() { return &kVersionBlock; }
