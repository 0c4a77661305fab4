// Where the platform keeps what Windows keeps in fixed places: the registry file, the "Windows
// folder" of win.ini, and the defaults of the installation and per-user data folders.
#pragma once

#include <string>

namespace host::win32 {

// Each folder below the user's own folders is empty when neither its variable nor HOME is set.

// KIVO_REGISTRY, else the registry of the build tree when this library lies in one (so that a
// tree's programs register and load that tree's libraries only), else the user's registry.
std::string registryFilePath();

// $XDG_CONFIG_HOME/kivo/registry.ini (XDG_CONFIG_HOME defaults to ~/.config): the registry of an
// installed program.
std::string userRegistryFilePath();

// The build tree holding this platform library (the folder of its CMakeCache.txt, above the lib
// folder); empty for an installed library.
std::string buildTreeFolder();

// KIVO_WINDIR, else $XDG_CONFIG_HOME/kivo: where profile files named without a folder live.
std::string windowsFolder();

// The installed home folder, found beside the platform library or the running program (the
// build tree's own home/ when run from a build tree, <prefix>/share/kivo/home when installed);
// empty when none is found.
std::string installedHomeFolder();

// $XDG_DATA_HOME/kivo (XDG_DATA_HOME defaults to ~/.local/share).
std::string defaultUserDataFolder();

} // namespace host::win32
