// Finds the domain extension file, runs the parser over it with a fresh builder and reports the
// load's one failure. Start-up loads it for every domain; a domain that has just extended its
// schema loads it again for itself alone.
#pragma once

#include "kivo/domain/ext/domain_extension_builder.h"
#include "kivo/foundation/kivo_status.h"

#include <cstdio>

// The open extension file as the scanner's character source, read as text: a carriage return
// before a line feed is dropped and a byte 26 ends the input.
class KivoDomainExtensionFile {
public:
  explicit KivoDomainExtensionFile(const KivoString &path);
  KivoDomainExtensionFile(const KivoDomainExtensionFile &) = delete;
  KivoDomainExtensionFile &operator=(const KivoDomainExtensionFile &) = delete;
  ~KivoDomainExtensionFile();

  bool isOpen() const { return file_ != nullptr; }
  // The next byte as 0 to 255, or the scanner's end-of-input mark.
  int readDomainExtensionChar();

private:
  std::FILE *file_;
  bool ended_ = false;
};

// Looks for "DOMAIN.EXT" (in any case) in "kivoinit" under the HOME setting, then in "domains"
// under KIVO_HOME, and loads the first found; no file is no failure.
void loadDomainExtensions(KivoStatus &status, const KivoString &domainFilter,
                          KivoDomainExtensionApplier &applier);
// Loads one file with a fresh builder; a failure names the file.
void loadDomainExtensionFile(KivoStatus &status, const KivoString &domainFilter,
                             const KivoString &folder, const KivoString &fileName,
                             KivoDomainExtensionApplier &applier);
// Parses the file with the builder; the status becomes the builder's.
void parseDomainExtensionFile(KivoDomainExtensionBuilder &builder, KivoStatus &status,
                              const KivoString &path);
