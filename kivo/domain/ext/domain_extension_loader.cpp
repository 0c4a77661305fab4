#include "kivo/domain/ext/domain_extension_loader.h"

#include "kivo/domain/ext/domain_extension_parser.h"
#include "kivo/domain/ext/domain_extension_scanner.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/kivo_directory.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/foundation/text_utilities.h"

#include <iostream>
#include <string>

namespace {

constexpr const char *extensionFileName = "DOMAIN.EXT";

// The first entry of the folder ending in ".ext" that is "DOMAIN.EXT" in any case; empty when
// the folder cannot be listed or holds none.
KivoString findExtensionFile(const KivoString &folder) {
  KivoDirectory directory(folder);
  if (!directory.isOpen())
    return KivoString();
  for (KivoString name; !(name = directory.nextName(".ext")).isEmpty();)
    if (toUpper(name) == extensionFileName)
      return name;
  return KivoString();
}

// Loads the file from the folder when it holds one; true when it did.
bool loadFromFolder(KivoStatus &status, const KivoString &domainFilter, const KivoString &folder,
                    KivoDomainExtensionApplier &applier) {
  KivoString fileName = findExtensionFile(folder);
  if (fileName.isEmpty())
    return false;
  loadDomainExtensionFile(status, domainFilter, folder, fileName, applier);
  return true;
}

} // namespace

KivoDomainExtensionFile::KivoDomainExtensionFile(const KivoString &path)
    : file_(std::fopen(path.c_str(), "rb")) {}

KivoDomainExtensionFile::~KivoDomainExtensionFile() {
  if (file_)
    std::fclose(file_);
}

int KivoDomainExtensionFile::readDomainExtensionChar() {
  if (!file_ || ended_)
    return KivoDomainExtensionScanner::kEndOfInput;
  int c = std::getc(file_);
  if (c == '\r') {
    int next = std::getc(file_);
    if (next == '\n')
      return '\n';
    if (next != EOF)
      std::ungetc(next, file_);
  }
  if (c == EOF || c == 26) {
    ended_ = true;
    return KivoDomainExtensionScanner::kEndOfInput;
  }
  return c;
}

void parseDomainExtensionFile(KivoDomainExtensionBuilder &builder, KivoStatus &status,
                              const KivoString &path) {
  KivoDomainExtensionFile file(path);
  if (!file.isOpen()) {
    std::cerr << "unable to open " << path << std::endl;
    status = KivoStatus(62, kMsgFileNotOpened, path);
    return;
  }
  KivoDomainExtensionScanner scanner([&file] { return file.readDomainExtensionChar(); }, std::cout);
  // A syntax error reaches the builder's status; the parser's own answer adds nothing.
  parseDomainExtension(scanner, builder, std::cerr);
  std::cout.flush();
  status = builder.getStatus();
}

void loadDomainExtensionFile(KivoStatus &status, const KivoString &domainFilter,
                             const KivoString &folder, const KivoString &fileName,
                             KivoDomainExtensionApplier &applier) {
  KivoDomainExtensionBuilder builder(domainFilter, applier);
  KivoString path = folder;
  path += "/";
  path += fileName;
  KivoStatus inner;
  parseDomainExtensionFile(builder, inner, path);
  if (!inner.isOk())
    status = KivoStatus(62, kMsgExtensionFileFailed, path, inner.getMessage());
}

void loadDomainExtensions(KivoStatus &status, const KivoString &domainFilter,
                          KivoDomainExtensionApplier &applier) {
  status = KivoStatus();
  // Without a HOME there is no personal folder: never look at the file-system root instead.
  KivoString home = folderSetting("HOME");
  if (!home.isEmpty()) {
    home += "/kivoinit";
    if (loadFromFolder(status, domainFilter, home, applier))
      return;
  }
  KivoString installed = folderSetting(loadString(kMsgHomeVariable));
  if (installed.isEmpty())
    return;
  installed += "/domains";
  loadFromFolder(status, domainFilter, installed, applier);
}
