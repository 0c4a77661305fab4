// The checks the extension-file builder makes before it applies a block; each failure writes
// one line to standard error and fails the status with the message the user sees.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

// Cuts "DOMAIN.CLASS" at its first dot that is not its first character. A text shorter than
// three characters, or without such a dot, fails the status (with a line on standard error).
bool splitQualifiedClassName(KivoStatus &status, const KivoString &text, KivoString &domainName,
                             KivoString &className);

// Subclasses may only be made of the file-system domain's classes, named as written.
bool checkFileSystemDomain(KivoStatus &status, const KivoString &domainName);

class KivoAbstractDomain;
class KivoAttribute;
class KivoClass;
class KivoDomain;

bool checkDomainDefined(KivoStatus &status, const KivoDomain &domain, const KivoString &name);
bool checkClassDefined(KivoStatus &status, const KivoClass &objectClass, const KivoString &name);
bool checkAttributeDefined(KivoStatus &status, const KivoAttribute &attribute,
                           const KivoString &name);
// A member the block adds must not be there yet.
bool checkAttributeNew(KivoStatus &status, const KivoAttribute &attribute, const KivoString &name);
// Values handed to scripts and cut by keywords are texts.
bool checkTextAttribute(KivoStatus &status, const KivoAttribute &attribute);
// The registered body of the named domain; null (with the registry's status) when none.
KivoAbstractDomain *checkDomainBody(KivoStatus &status, const KivoString &name);
