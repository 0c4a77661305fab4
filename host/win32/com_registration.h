// Connects the COM runtime's class lookup to the registry, so that CLSIDFromProgID and
// CoCreateInstance find classes under HKEY_CLASSES_ROOT as registration wrote them.
#pragma once

namespace host::win32 {

// Called once at start-up by the host program and by tests that create registered classes.
void installComClassRegistry();

} // namespace host::win32
