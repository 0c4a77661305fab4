// A library that carries nothing but a version block, built twice with two versions, for the
// About box's list of components.
#include "host/win32/module_version.h"

using namespace host::win32;

namespace {

constexpr ModuleVersionBlock kBlock{
    {VS_FFI_SIGNATURE, VS_FFI_STRUCVERSION, VERSION_MS, VERSION_LS, VERSION_MS, VERSION_LS, 0, 0, 0,
     VFT_DLL, 0},
    "Versioned library",
    "",
    "Versioned",
    "Versioned.so",
    "Versioned library",
    "",
};

} // namespace

extern "C" const ModuleVersionBlock *VersionBlock() { return &kBlock; }
