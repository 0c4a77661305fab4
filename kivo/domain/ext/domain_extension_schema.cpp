/*
 * Resolves the names in a finished block to domains, classes and attributes, then makes the schema
 * changes through the body registered for the domain. A subclass block adds one class and then
 * removes members from it; an extension block adds keyword attributes, script attributes and
 * relationships, in that order. The helpers share one status: the first failure is put there and
 * stops the work that follows. Nothing here undoes earlier additions, so a block that fails midway
 * keeps the members it had already added.
 */
#include "kivo/domain/ext/domain_extension_schema.h"

#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/ext/directory_listing.h"
#include "kivo/domain/ext/domain_extension_checks.h"
#include "kivo/domain/ext/domain_extension_loader.h"
#include "kivo/domain/ext/domain_extension_text.h"
#include "kivo/domain/ext/script_constructor.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_domain.h"

namespace {

// The domain and class of a qualified name that both exist.
bool findClass(KivoStatus &status, const KivoString &domainName, const KivoString &className,
               KivoDomain &domain, KivoClass &objectClass) {
  // Two things can go wrong at both steps: the lookup may fail the status, or it may succeed with
  // an undefined result. Both are tested before the result is used.
  domain.lookup(domainName, status);
  if (!status.isOk() || !checkDomainDefined(status, domain, domainName))
    return false;
  objectClass = domain.getClass(className, status);
  return status.isOk() && checkClassDefined(status, objectClass, className);
}

// The attribute of the class that a variable names; it must hold text.
bool findTextAttribute(KivoStatus &status, const KivoClass &objectClass, const KivoString &variable,
                       KivoAttribute &attribute) {
  // The lookup's own status is dropped; the check on the returned attribute decides, so the
  // failure carries that check's message and the attribute's name.
  const KivoString name = stripVariable(variable);
  KivoStatus lookup;
  attribute = objectClass.findAttribute(name, lookup);
  return checkAttributeDefined(status, attribute, name) && checkTextAttribute(status, attribute);
}

// Stops at the first record for which apply returns false, but does not tell its caller so; the
// callback must leave the failure in a status or flag. An empty list makes no call.
template <class Record, class Apply>
void forEachRecord(const KivoOwnedRecordList<Record> &records, Apply apply) {
  for (QX_TSingleListIterator it(records.items); !it.IsDone(); it.Next())
    if (!apply(**it.CurrentItem()))
      return;
}

void applyKeywordSources(KivoStatus &status, const KivoDomain &domain, const KivoClass &objectClass,
                         const KivoClassExtension &extension) {
  // The body is required even when the block has no keyword sources, so a domain without one fails
  // here, before the scripts and relationships are tried.
  KivoAbstractDomain *body = checkDomainBody(status, domain.getName());
  if (!body)
    return;
  forEachRecord(extension.keywordSources, [&](const KivoKeywordSource &source) {
    KivoAttribute base;
    if (!findTextAttribute(status, objectClass, source.sourceVariable, base))
      return false;
    // Carries a failure out of the inner loop, which returns nothing. Without it the outer loop
    // would go on to the next source after a keyword had failed.
    bool applied = true;
    forEachRecord(source.keywords, [&](const KivoKeywordDefinition &keyword) {
      KivoStatus lookup;
      // Success is the bad case here: it means the name is taken. The separate status keeps the
      // expected "not found" from failing the block.
      objectClass.findAttribute(keyword.attributeName, lookup);
      if (lookup.isOk()) {
        status = KivoStatus(62, kMsgKeywordAttributeExists, keyword.attributeName);
        return applied = false;
      }
      body->addKeywordAttribute(keyword.attributeName, objectClass, base, keyword.keywordText,
                                keyword.terminatorText);
      return true;
    });
    return applied;
  });
}

void applyScriptAttributes(KivoStatus &status, const KivoDomain &domain,
                           const KivoClass &objectClass, const KivoClassExtension &extension) {
  KivoAbstractDomain *body = checkDomainBody(status, domain.getName());
  if (!body)
    return;
  forEachRecord(extension.scriptAttributes, [&](const KivoScriptAttributeDefinition &script) {
    KivoStatus lookup;
    if (!checkAttributeNew(status, objectClass.findAttribute(script.attributeName, lookup),
                           script.attributeName))
      return false;
    // The arguments are all resolved before the attribute is added, so an unknown variable leaves
    // this script attribute out altogether.
    QX_TUnboundedSequence<KivoAttribute> arguments;
    for (std::uint32_t i = 0; i < script.argumentVariables.Length(); ++i) {
      KivoAttribute argument;
      if (!findTextAttribute(status, objectClass, script.argumentVariables[i], argument))
        return false;
      arguments.Append(argument);
    }
    body->addScriptAttribute(script.attributeName, objectClass, script.command, arguments);
    return true;
  });
}

void applyRelationships(KivoStatus &status, const KivoDomain &domain, const KivoClass &objectClass,
                        const KivoClassExtension &extension) {
  KivoAbstractDomain *body = checkDomainBody(status, domain.getName());
  if (!body)
    return;
  forEachRecord(extension.relationships, [&](const KivoRelationshipDefinition &relationship) {
    KivoAttribute source;
    if (!findTextAttribute(status, objectClass, relationship.sourceVariable, source))
      return false;
    KivoString targetDomainName, targetClassName;
    KivoDomain targetDomain;
    KivoClass target;
    // A target "A.B.C" gives domain "A" and class "B.C". The domain must exist before its kind is
    // checked, so an unknown domain is reported as undefined.
    if (!splitQualifiedClassName(status, relationship.targetClass, targetDomainName,
                                 targetClassName))
      return false;
    targetDomain.lookup(targetDomainName, status);
    if (!status.isOk() || !checkDomainDefined(status, targetDomain, targetDomainName) ||
        !checkFileSystemDomain(status, targetDomainName))
      return false;
    target = targetDomain.getClass(targetClassName, status);
    if (!status.isOk() || !checkClassDefined(status, target, targetClassName))
      return false;
    const KivoDirectoryListing listing(source, relationship.pathText);
    if (relationship.kind == 1)
      body->addExtensionUnaryRelationship(relationship.relationshipName, objectClass, target,
                                          listing);
    else
      body->addExtensionNaryRelationship(relationship.relationshipName, objectClass, target,
                                         listing);
    return true;
  });
}

} // namespace

void KivoDomainExtensionSchemaApplier::applySubclassDefinition(
    KivoStatus &status, const KivoSubclassDefinition &definition, const KivoString &domainName,
    const KivoString &className) {
  KivoDomain domain;
  KivoClass base;
  if (!findClass(status, domainName, className, domain, base) ||
      !checkFileSystemDomain(status, domainName))
    return;
  KivoAbstractDomain *body = checkDomainBody(status, domain.getName());
  if (!body)
    return;
  QX_TUnboundedSequence<KivoAttribute> arguments;
  // Keeps the stored order, which is last written first: "%a% %b%" is stored as b, a and reaches
  // the script constructor as b, a. Variables are looked up in the base class, since the subclass
  // does not exist yet.
  for (std::uint32_t i = 0; i < definition.scriptArguments.Length(); ++i) {
    KivoAttribute argument;
    if (!findTextAttribute(status, base, definition.scriptArguments[i], argument))
      return;
    arguments.Append(argument);
  }
  const KivoScriptConstructor constructor(definition.scriptName, arguments, definition.criteria);
  QX_TUnboundedSequence<KivoClass> superclasses;
  superclasses.Append(base);
  KivoClass subclass;
  // The new class takes its constructor attributes and constructor function from the base, its
  // only superclass here. It has to be added before the loop below can search it.
  body->addClass(subclass, definition.subclassName, base.getConstructorAttributes(), superclasses,
                 base.getConstructorFunction(), constructor);
  // A failed removal leaves the class defined with the removals made before it.
  for (std::uint32_t i = 0; i < definition.namesToRemove.Length(); ++i) {
    KivoStatus lookup;
    const KivoAttribute attribute = subclass.findAttribute(definition.namesToRemove[i], lookup);
    if (!checkAttributeDefined(status, attribute, definition.namesToRemove[i]))
      return;
    body->removeAttribute(attribute, subclass);
  }
}

void KivoDomainExtensionSchemaApplier::applyClassExtension(KivoStatus &status,
                                                           const KivoClassExtension &extension,
                                                           const KivoString &domainName,
                                                           const KivoString &className) {
  KivoDomain domain;
  KivoClass objectClass;
  if (!findClass(status, domainName, className, domain, objectClass))
    return;
  // Each later step runs only while the status is still good, and looks up its variables after the
  // keyword attributes have been added.
  applyKeywordSources(status, domain, objectClass, extension);
  if (status.isOk())
    applyScriptAttributes(status, domain, objectClass, extension);
  if (status.isOk())
    applyRelationships(status, domain, objectClass, extension);
}

// The applier lives just for this call. The three-argument overload resets the status first, so an
// earlier failure held by the caller is lost.
void loadDomainExtensions(KivoStatus &status, const KivoString &domainFilter) {
  KivoDomainExtensionSchemaApplier applier;
  loadDomainExtensions(status, domainFilter, applier);
}
