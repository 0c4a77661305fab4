/*
 * Turns class metadata into a flat list of entries, and turns lists of aliases back into schema
 * objects. build empties the list, picks one of three listings and puts the shared cursor on the
 * first entry, from where nextEntry reads on. The listings add through append. Listing a level and
 * resolving a path both walk with followUnary, so a name leads to the same class in either case.
 * The two resolve methods touch neither the entries nor the cursor, so they need no build before
 * them.
 */
#include "kivo/wizards/section_schema_list.h"

#include "kivo/domain/domain_registry.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/edit/field_editor.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/message_boxes.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace {

constexpr const char *kGoBackPrefix = "Go back to ";

// Constructor attributes make a class openable in whatever domain it is. In a TALQ domain a
// connector class is openable without them too.
bool isOpenable(const KivoDomain &domain, const KivoClass &candidate) {
  if (candidate.getConstructorAttributes().Length() > 0)
    return true;
  return domain.isTALQDomain() && candidate.isConnector() != 0;
}

// The relationship of the list whose alias is the name, byte for byte; null for none.
const KivoRelationship *relationshipByAlias(const QX_TUnboundedSequence<KivoRelationship> &list,
                                            const KivoString &name) {
  // The first match wins when two relationships share an alias. The answer points into the list
  // passed in, so it is usable only while that list lives unchanged.
  for (std::uint32_t at = 0; at < list.Length(); ++at)
    if (list[at].getAlias() == name)
      return &list[at];
  return nullptr;
}

// The superclass links from the class up to the relationship's own class, then the
// relationship.
void appendStep(KivoRelationshipPath &path, const KivoClass &from,
                const KivoRelationship &relationship) {
  // The chain goes into the path before the relationship, because the relationship may be declared
  // on a superclass of the class the walk has reached.
  from.getInheritanceChain(path, relationship.getSourceClass());
  path.Append(relationship);
}

} // namespace

// Starting at the end makes nextEntry answer null before the first build, instead of reading an
// unset iterator.
KivoSectionSchemaList::KivoSectionSchemaList() : cursor_(entries_.end()) {}

KivoSectionSchemaList::~KivoSectionSchemaList() = default;

int KivoSectionSchemaList::build(const KivoClass &objectClass,
                                 const std::vector<KivoString> &pathNames) {
  // This destroys the entries, so pointers handed out by nextEntry before this call are dead
  // afterwards. A null or undefined class is tested first, and the path names are then ignored.
  entries_.clear();
  if (objectClass.isNull() || objectClass == KivoClass::undefinedClass())
    listOpenableClasses();
  else if (!pathNames.empty())
    listPathLevel(objectClass, pathNames);
  else
    listClassEntries(objectClass);
  // The cursor is set after the listing, since clearing invalidated it and an iterator taken at
  // the end of the empty list would stay at the end as entries are added.
  cursor_ = entries_.begin();
  return 1;
}

KivoSectionSchemaEntry *KivoSectionSchemaList::nextEntry() {
  if (cursor_ == entries_.end())
    return nullptr;
  // The list keeps ownership; the caller gets a plain pointer that lasts until the next build.
  return (cursor_++)->get();
}

// Compares addresses and does not read through the argument. Null is not found, because append
// stores only entries it has made.
bool KivoSectionSchemaList::holds(const KivoSectionSchemaEntry *entry) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [entry](const auto &listed) { return listed.get() == entry; });
}

void KivoSectionSchemaList::append(KivoString text, int kind, KivoString domainName,
                                   KivoString className) {
  auto entry = std::make_unique<KivoSectionSchemaEntry>();
  entry->text = std::move(text);
  entry->kind = kind;
  entry->domainName = std::move(domainName);
  entry->className = std::move(className);
  // Entries are only added at the back, without clearing or moving the cursor. A listing method
  // called outside build therefore extends what is already there.
  entries_.push_back(std::move(entry));
}

// The two aliases are stored beside the joined text, because the text cannot be split back
// reliably when an alias itself contains a space.
void KivoSectionSchemaList::appendOpenable(const KivoDomain &domain, const KivoClass &candidate) {
  KivoString text = domain.getAlias();
  text += " ";
  text += std::string_view(candidate.getAlias());
  append(std::move(text), kSchemaOpenableClass, domain.getAlias(), candidate.getAlias());
}

void KivoSectionSchemaList::listClassEntries(const KivoClass &objectClass) {
  const QX_TUnboundedSequence<KivoAttribute> &attributes = objectClass.getAttributes();
  // The same value type test stands in resolveAttributePath, so an attribute left out here is
  // refused there as well. Relationships are listed without a filter.
  for (std::uint32_t at = 0; at < attributes.Length(); ++at)
    if (displaysValueType(attributes[at].getType()))
      append(attributes[at].getAlias(), kSchemaAttribute);
  const QX_TUnboundedSequence<KivoRelationship> &unary = objectClass.getUnaryRelationships();
  for (std::uint32_t at = 0; at < unary.Length(); ++at)
    append(unary[at].getAlias(), kSchemaUnaryRelationship);
  const QX_TUnboundedSequence<KivoRelationship> &nary = objectClass.getNaryRelationships();
  for (std::uint32_t at = 0; at < nary.Length(); ++at)
    append(nary[at].getAlias(), kSchemaNaryRelationship);
}

bool KivoSectionSchemaList::followUnary(KivoClass &current, const KivoString &name,
                                        KivoRelationshipPath &path) {
  const KivoRelationship *step = relationshipByAlias(current.getUnaryRelationships(), name);
  if (step == nullptr)
    return false;
  // The step is recorded while current is still the class the relationship was found on; replacing
  // current first would start the superclass chain at the wrong class.
  appendStep(path, current, *step);
  current = step->getTargetClass();
  return true;
}

void KivoSectionSchemaList::listPathLevel(const KivoClass &objectClass,
                                          const std::vector<KivoString> &pathNames) {
  // A copy, because followUnary overwrites the class it is given. Only the class reached matters
  // here, so the path it also fills is thrown away.
  KivoClass current = objectClass;
  KivoRelationshipPath ignored;
  for (const KivoString &name : pathNames)
    followUnary(current, name, ignored);
  // The level one step up: the class, then every name but the last.
  KivoString text(kGoBackPrefix);
  text += std::string_view(objectClass.getAlias());
  // For class Order with the names lines and product the text is "Go back to Order.lines"; with
  // lines alone it is "Go back to Order". Writing at + 1 < size() rather than size() - 1 keeps the
  // unsigned arithmetic from wrapping when there are no names.
  for (std::size_t at = 0; at + 1 < pathNames.size(); ++at) {
    text += ".";
    text += std::string_view(pathNames[at]);
  }
  append(std::move(text), kSchemaGoBack);
  listClassEntries(current);
}

void KivoSectionSchemaList::listOpenableClasses() {
  QX_TUnboundedSequence<KivoDomain> &domains = getDomainRegistry().getList(0);
  // The classes of each domain, read once; a domain whose schema cannot be read (a repository
  // whose store is not there) offers none and is told in the log.
  std::vector<QX_TUnboundedSequence<KivoClass>> classLists(domains.Length());
  for (std::uint32_t d = 0; d < domains.Length(); ++d) {
    try {
      classLists[d] = domains[d].getClasses();
    } catch (const KivoStatus &status) {
      std::cerr << "Section Wizard: the schema of " << domains[d].getName().str()
                << " cannot be read: " << status.getMessage().str() << std::endl;
    } catch (const std::exception &error) {
      std::cerr << "Section Wizard: the schema of " << domains[d].getName().str()
                << " cannot be read: " << error.what() << std::endl;
    }
  }
  // The class listed first for each domain, by the domain's place in the registry; as many
  // places as there are domains.
  std::vector<std::int64_t> first(domains.Length(), -1);
  // With classes x, y, z in the first domain, x not openable, and an openable w in the second,
  // first becomes {1, 0}. This pass lists y and w, and the next one adds z. A domain without an
  // openable class keeps -1.
  for (std::uint32_t d = 0; d < domains.Length(); ++d) {
    const KivoDomain &domain = domains[d];
    const QX_TUnboundedSequence<KivoClass> &classes = classLists[d];
    for (std::uint32_t c = 0; c < classes.Length(); ++c) {
      if (!isOpenable(domain, classes[c]))
        continue;
      appendOpenable(domain, classes[c]);
      first[d] = c;
      break;
    }
  }
  for (std::uint32_t d = 0; d < domains.Length(); ++d) {
    const KivoDomain &domain = domains[d];
    const QX_TUnboundedSequence<KivoClass> &classes = classLists[d];
    // The index is widened to the signed type so that -1 differs from every possible class index.
    for (std::uint32_t c = 0; c < classes.Length(); ++c)
      if (static_cast<std::int64_t>(c) != first[d] && isOpenable(domain, classes[c]))
        appendOpenable(domain, classes[c]);
  }
}

bool KivoSectionSchemaList::resolveAttributePath(const KivoClass &start,
                                                 const KivoString &attributeName,
                                                 const std::vector<KivoString> &relationshipNames,
                                                 KivoAttribute &attribute,
                                                 KivoRelationshipPath &path) {
  KivoClass current = start;
  // The steps are gathered in a local path, so the caller's attribute and path stay untouched on
  // failure. On success the path is replaced, not extended.
  KivoRelationshipPath steps;
  for (const KivoString &name : relationshipNames)
    followUnary(current, name, steps);
  const QX_TUnboundedSequence<KivoAttribute> &attributes = current.getAttributes();
  for (std::uint32_t at = 0; at < attributes.Length(); ++at) {
    // An attribute with the right alias but a type that cannot be shown does not end the search; a
    // later one of the same alias can still match.
    if (attributes[at].getAlias() != attributeName ||
        !displaysValueType(attributes[at].getType()))
      continue;
    attribute = attributes[at];
    path = steps;
    return true;
  }
  warningMessage(kMsgAttributeNotDisplayable, attributeName);
  return false;
}

bool KivoSectionSchemaList::resolveRelationshipPath(
    const KivoClass &start, const std::vector<KivoString> &relationshipNames, KivoClass &target,
    KivoRelationshipPath &path) {
  // Must come before back(), which is undefined on an empty vector.
  if (relationshipNames.empty()) {
    warningMessage(kMsgRelationshipNotRepeatable, KivoString());
    return false;
  }
  KivoClass current = start;
  KivoRelationshipPath steps;
  // For the names a, b, c this follows a and b as unary relationships and leaves c to be looked up
  // among the n-ary ones of the class reached.
  for (std::size_t at = 0; at + 1 < relationshipNames.size(); ++at)
    followUnary(current, relationshipNames[at], steps);
  const KivoString &last = relationshipNames.back();
  const KivoRelationship *nary = relationshipByAlias(current.getNaryRelationships(), last);
  if (nary == nullptr) {
    warningMessage(kMsgRelationshipNotRepeatable, last);
    return false;
  }
  appendStep(steps, current, *nary);
  target = nary->getTargetClass();
  path = steps;
  return true;
}
