// The add-in module's own string table: the few texts it has before the resource library is
// loaded (its name, the load failure message and where to look for the library).
#pragma once

#include "host/win32/resource_module.h"

[[nodiscard]] host::win32::HINSTANCE kivoModuleInstance();
