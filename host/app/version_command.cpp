/*
 * Prints the program's version and, when verbose, the version block of the add-in library it
 * loads.
 */
#include "host/app/commands.h"

#include "host/app/word_host.h"
#include "host/win32/module_version.h"

#include <ostream>

namespace host::app {

int runVersion(PersonStreams &person, const CommandLine &line) {
  // Written before the library is touched, so it appears even when the add-in fails to load and
  // the command returns 1.
  person.out() << "kivo " << KIVO_VERSION << "\n";
  if (!line.verbose)
    return 0;
  std::string error;
  const auto library = AddInLibrary::load(error);
  if (!library) {
    person.err() << "kivo: " << error << "\n";
    return 1;
  }
  const auto version = host::win32::readModuleVersion(library->path());
  if (!version) {
    person.err() << "kivo: the add-in library " << library->path() << " has no version block\n";
    return 1;
  }
  using host::win32::versionText;
  // Both version numbers come from the block's fixed part, as a high and a low 32-bit half holding
  // two 16-bit parts each: a high half of 0x00020001 stands for 2 and 1. The other values are the
  // block's strings.
  person.out() << "the add-in library " << library->path() << ", its version block:\n"
               << "  FileDescription   " << version->fileDescription << "\n"
               << "  FileVersion       "
               << versionText(version->fixed.dwFileVersionMS, version->fixed.dwFileVersionLS)
               << "\n"
               << "  ProductName       " << version->productName << "\n"
               << "  ProductVersion    "
               << versionText(version->fixed.dwProductVersionMS, version->fixed.dwProductVersionLS)
               << "\n"
               << "  InternalName      " << version->internalName << "\n"
               << "  OriginalFilename  " << version->originalFilename << "\n";
  return 0;
}

} // namespace host::app
