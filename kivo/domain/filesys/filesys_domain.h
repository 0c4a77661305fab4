// KivoFileSysDomain: the built-in domain "FileSys" (templates may also write "Unix"). Its
// classes DirectoryObject, Directory, File and FileRecord let a template open a file or folder by
// name and walk folders, entries, file texts, pictures and the records of delimited files.
#pragma once

#include "kivo/domain/standard_domain.h"

class KivoFileSysDomain : public KivoStandardDomain {
public:
  // Registers the domain.
  explicit KivoFileSysDomain(KivoStatus &status);
  ~KivoFileSysDomain() override;

  void loadSchema() override;
};

// Start-up: constructs and registers the one file-system domain, before DOMAIN.EXT is loaded
// (DOMAIN.EXT derives classes from it). Does nothing when a domain named "FileSys" is registered.
void registerFileSysDomain(KivoStatus &status);

// The registered file-system domain. Looked up anew after every change of the registry.
KivoDomain getFileSysDomainHandle(KivoStatus &status);

// The classes of the registered domain; the undefined class (with the lookup's status) while no
// such domain is registered. Looked up anew after every change of the domains, so that nothing
// stale is kept: a lookup made before the domain was registered, or a domain deleted and
// registered again, is found as it now is.
KivoClass getFileSysClass(const char *name, KivoStatus &status);
KivoClass getDirectoryObjectClass(KivoStatus &status);
KivoClass getDirectoryClass(KivoStatus &status);
KivoClass getFileClass(KivoStatus &status);

// The one argument ("Filename", a file name of no class) from which DirectoryObject, Directory
// and File objects are made; other domains build their file classes on it too.
const QX_TUnboundedSequence<KivoAttribute> &fileSysConstructorArguments();
