// The servers an installation registers: the add-in with the version-information server its
// About box asks (`kivo register`), and the component servers the add-in reaches, the
// repository session ("TALQCore.Session") and the XML generator ("XMLGen.XMLGenerate"). Each is
// a library in the program's lib folder. A program uses its own libraries: a registration that
// names another file is replaced, but a registry that lies in another build tree is never
// written.
#pragma once

#include <iosfwd>
#include <string>

namespace host::app {

// The build tree whose registry is in use when that is not this program's tree (a KIVO_REGISTRY
// naming another tree's); empty otherwise.
[[nodiscard]] std::string registryOwnerElsewhere();

// Registers (or unregisters) the add-in and the version-information server, telling each
// library done on `told` when given; false with the reason when one cannot be.
[[nodiscard]] bool registerAddIn(bool registering, std::ostream *told, std::string &error);

// Registers the add-in when its registration is missing or names another library; false with
// the reason when it cannot be.
[[nodiscard]] bool registerAddInOnFirstUse(std::string &error);

// Registers the component servers that are not registered to this program's libraries.
void registerComponentServers();

} // namespace host::app
