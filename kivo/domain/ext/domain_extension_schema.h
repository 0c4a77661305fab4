// Applies the finished blocks of the extension file to the registered domains: new subclasses
// of file-system classes, and relationships, script and keyword attributes on existing classes.
#pragma once

#include "kivo/domain/ext/domain_extension_builder.h"

class KivoDomainExtensionSchemaApplier : public KivoDomainExtensionApplier {
public:
  void applySubclassDefinition(KivoStatus &status, const KivoSubclassDefinition &definition,
                               const KivoString &domainName, const KivoString &className) override;
  void applyClassExtension(KivoStatus &status, const KivoClassExtension &extension,
                           const KivoString &domainName, const KivoString &className) override;
};

// Finds the extension file and applies it to the registered domains; an empty filter applies
// the blocks of every domain.
void loadDomainExtensions(KivoStatus &status, const KivoString &domainFilter);
