// The schema dump that the registry writes to the log: every domain of the first list with its
// classes, attributes and relationships.
#include "kivo/domain/domain_registry.h"

#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_relationship.h"

namespace {

// ", alias X" and ", aka Y" for the names that differ from the item's own.
template <class Item> void writeOtherNames(std::ostream &out, const Item &item) {
  if (item.getAlias() != item.getName())
    out << ", alias " << item.getAlias();
  if (item.getAka() != item.getName())
    out << ", aka " << item.getAka();
}

// Writes one line per relationship with its target class, such as "unary_relationship owner,
// Person" after the indent; the keyword is all that tells the two kinds apart.
void writeRelationships(std::ostream &out, const char *keyword,
                        const QX_TUnboundedSequence<KivoRelationship> &relationships) {
  for (std::uint32_t index = 0; index < relationships.Length(); ++index) {
    const KivoRelationship &relationship = relationships[index];
    out << "    " << keyword << ' ' << relationship.getName() << ", "
        << relationship.getTargetClass().getName();
    writeOtherNames(out, relationship);
    out << std::endl;
  }
}

void writeClass(std::ostream &out, const KivoClass &owner) {
  out << "class " << owner.getName();
  const QX_TUnboundedSequence<KivoRelationship> &superclasses = owner.getSuperclassRelationships();
  if (!superclasses.IsEmpty()) {
    // A space follows each name, so a class derived from Item and Part ends its line with ", from
    // Item Part " and not with the last name.
    out << ", from ";
    for (std::uint32_t index = 0; index < superclasses.Length(); ++index)
      out << superclasses[index].getTargetClass().getName() << ' ';
  }
  out << std::endl;
  // The class line has already ended, so its other names get a line of their own, which is blank
  // when there are none. Domains, attributes and relationships keep theirs on the item's line.
  writeOtherNames(out, owner);
  out << std::endl;
  const QX_TUnboundedSequence<KivoAttribute> &attributes = owner.getAttributes();
  for (std::uint32_t index = 0; index < attributes.Length(); ++index) {
    out << "    attribute " << attributes[index].getName();
    writeOtherNames(out, attributes[index]);
    out << std::endl;
  }
  writeRelationships(out, "unary_relationship", owner.getUnaryRelationships());
  writeRelationships(out, "nary_relationship", owner.getNaryRelationships());
}

} // namespace

void KivoDomainRegistry::dumpSchemas(std::ostream &out) {
  for (std::uint32_t index = 0; index < lists[0].Length(); ++index) {
    KivoAbstractDomain &domain = *lists[0][index].getBody();
    out << "domain " << domain.getName();
    writeOtherNames(out, domain);
    out << std::endl;
    // getClasses may load the domain's schema first, which inheritMembers relies on too, so
    // writing the dump can itself cause loading. A domain without classes gives just its domain
    // line.
    const QX_TUnboundedSequence<KivoClass> &classes = domain.getClasses();
    for (std::uint32_t at = 0; at < classes.Length(); ++at)
      writeClass(out, classes[at]);
  }
}
