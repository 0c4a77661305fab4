/*
 * Keeps a domain's classes as a list of handles and a map from each name, alias and aka to its
 * class. Both are filled by the derived domain's loadSchema, which runs on the first question and
 * not at construction. Dropping the schema, by deleting or by retiring it, sets the domain back to
 * unloaded, so the next question declares it again. Changes to names and schema are noted in the
 * registry, whose count tells others that a lookup they kept may be out of date.
 */
#include "kivo/domain/abstract_domain.h"

#include "kivo/domain/class_body.h"
#include "kivo/domain/domain_registry.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/foundation/qx/qx_quick_sort.h"

#include <iostream>

KivoAbstractDomain::KivoAbstractDomain(KivoStatus &status, const KivoString &name, int remote,
                                       int secondList, int repository)
    : name(name), remote(remote), repository(repository) {
  status = okStatus();
  // The name is already set here, and it must be: the registry reads it to leave out "Undefined".
  KivoDomainRegistry::instance().registerDomain(this, secondList);
}

KivoAbstractDomain::~KivoAbstractDomain() {
  // Deletes the classes still in use; the retired ones are no longer in that list and are deleted
  // in the loop below.
  clearSchema();
  for (const auto &retired : retiredClasses)
    for (std::uint32_t index = 0; index < retired->Length(); ++index)
      delete (*retired)[index].getBody();
  // A handle left in the registry would dangle.
  KivoDomainRegistry::instance().unregisterDomain(this);
}

void KivoAbstractDomain::refreshDomain() {
  std::cerr << "KivoAbstractDomain: In default refresh for domain " << name << std::endl;
}

void KivoAbstractDomain::cleanDomain() {
  std::cerr << "KivoAbstractDomain: In default clean for domain " << name << std::endl;
}

void KivoAbstractDomain::setAlias(const KivoString &text) {
  alias = text;
  KivoDomainRegistry::noteChange();
}

void KivoAbstractDomain::setAka(const KivoString &text) {
  aka = text;
  KivoDomainRegistry::noteChange();
}

QX_TUnboundedSequence<KivoClass> &KivoAbstractDomain::getClasses() {
  loadClasses();
  return *classes;
}

void KivoAbstractDomain::loadClasses() {
  if (classes)
    return;
  // The list exists before the schema is declared, so the declarations do not load it again.
  classes = std::make_unique<QX_TUnboundedSequence<KivoClass>>();
  loadSchema();
}

KivoClassBody *KivoAbstractDomain::findClassBody(const KivoString &className) {
  loadClasses();
  const auto found = nameMap.find(className);
  return found == nameMap.end() ? nullptr : found->second.getBody();
}

void KivoAbstractDomain::getClass(KivoClass &result, KivoStatus &status,
                                  const KivoString &className) {
  if (KivoClassBody *body = findClassBody(className)) {
    status = okStatus();
    result = KivoClass(body);
    return;
  }
  // The map's keys hold aliases and akas too, so the hint can offer those as well.
  std::vector<KivoString> classNames;
  for (const auto &[named, owner] : nameMap)
    classNames.push_back(named);
  status = unknownClassStatus(className, name, classNames);
  result = KivoClass::undefinedClass();
}

void KivoAbstractDomain::addClassNames(const KivoClass &owner) {
  addClassName(owner.getName(), owner);
  if (owner.hasAlias())
    addClassName(owner.getAlias(), owner);
  if (owner.hasAka())
    addClassName(owner.getAka(), owner);
}

void KivoAbstractDomain::addClassName(const KivoString &text, const KivoClass &owner) {
  // try_emplace keeps the first owner: a second class with the same name or alias does not take it
  // over.
  nameMap.try_emplace(text, owner);
  KivoDomainRegistry::noteChange();
}

void KivoAbstractDomain::removeClassName(const KivoString &text) {
  nameMap.erase(text);
  KivoDomainRegistry::noteChange();
}

void KivoAbstractDomain::clearSchema() {
  KivoDomainRegistry::noteChange();
  nameMap.clear();
  if (!classes)
    return;
  // The bodies are deleted by hand, before the list with the handles that lead to them goes.
  for (std::uint32_t index = 0; index < classes->Length(); ++index)
    delete (*classes)[index].getBody();
  classes.reset();
}

void KivoAbstractDomain::retireSchema() {
  KivoDomainRegistry::noteChange();
  nameMap.clear();
  // Moving the pointer leaves classes null, which is what makes loadClasses load again.
  if (classes)
    retiredClasses.push_back(std::move(classes));
}

void KivoAbstractDomain::sortClasses(int (*isLessThan)(const KivoClass &, const KivoClass &)) {
  QX_TQuickSort<KivoClass>(isLessThan).Sort(getClasses());
}
