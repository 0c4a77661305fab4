// The schema of a repository domain, read from the repository's artifact types: one class per
// type (base types first), with its constructor arguments, an "Image" attribute when the type
// exports images, and its attribute and relationship members, named, hidden and ordered by the
// domain's alias file.
#include "kivo/domains/talq/talq_domain.h"

#include "kivo/domain/class_body.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/domains/talq/talq_conversions.h"
#include "kivo/domains/talq/talq_failures.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

using namespace host::com;
using namespace host::talq;

namespace {

constexpr int kRepositoryCode = 63;
// What the domain model keeps of a repository class's object image: the object id.
constexpr int kObjectIdImage = 1;

// Shows a failure of one class or member with the line that names it and goes on.
void showAndReset(KivoStatus &status, const KivoString &line) {
  KivoString message = status.getMessage();
  message += "\n";
  message += line;
  status.setMessage(message);
  status.display();
  // The callers go on with the same status: left failed, it would make loadSchema stop after
  // loadMembers.
  status = okStatus();
}

// The third piece is joined without a dot, so the caller brings its own separator: "Holmex",
// "Project" and " Arguments" give "Holmex.Project Arguments", while ".Image" gives
// "Holmex.Project.Image".
KivoString dotted(const KivoString &first, const KivoString &second, const char *third = nullptr) {
  KivoString text = first;
  text += ".";
  text += second;
  if (third != nullptr)
    text += third;
  return text;
}

bool isLoginArgument(const KivoString &name) { return name == "UserName" || name == "Password"; }

ComPtr<TALQArtifactType> baseTypeOf(TALQArtifactType *type) {
  ComPtr<TALQArtifactType> base;
  checkTALQ(type->get_ParentType(base.put()), type);
  return base;
}

ComPtr<TALQLocatorArguments> argumentsOf(TALQLocator *locator) {
  ComPtr<TALQLocatorArguments> arguments;
  checkTALQ(locator->get_Arguments(arguments.put()), locator);
  return arguments;
}

// Plain copies of what a locator argument says, so that the locator can be let go before the
// arguments are used.
struct ArgumentFacts {
  KivoString name;
  KivoString typeName;
  bool key = false;
  LONG kind = 0;
};

ArgumentFacts factsOf(TALQLocatorArgument *argument) {
  ArgumentFacts facts;
  facts.name = talqName(argument);
  Bstr typeName;
  checkTALQ(argument->get_TypeName(typeName.put()), argument);
  facts.typeName = bstrToKivoString(typeName.get());
  VARIANT_BOOL key = VARIANT_FALSE;
  checkTALQ(argument->get_IsKey(&key), argument);
  facts.key = key != VARIANT_FALSE;
  checkTALQ(argument->get_Kind(&facts.kind), argument);
  return facts;
}

// The arguments of the type's new locator of the mode; false when the type has no such locator.
bool locatorArguments(TALQArtifactType *type, LONG mode, std::vector<ArgumentFacts> &facts) {
  // loadConstructorArguments passes the same vector for both locators; without this the second
  // would see the first one's arguments as well.
  facts.clear();
  ComPtr<TALQLocator> locator;
  checkTALQ(type->NewLocator(mode, locator.put()), type);
  if (!locator)
    return false;
  const ComPtr<TALQLocatorArguments> arguments = argumentsOf(locator.get());
  for (LONG index = 0; index < talqCount(arguments.get()); ++index)
    facts.push_back(factsOf(talqItem<TALQLocatorArgument>(arguments.get(), index).get()));
  return true;
}

} // namespace

// Codes 1 to 5 become 7 to 11 and anything else becomes 6: 3 gives 9, while 0 and 8 both give 6.
int KivoTALQDomainManager::argumentKind(int kindCode) {
  return kindCode >= 1 && kindCode <= 5 ? kindCode + 6 : 6;
}

// Works in two passes: first the collected types become classes, then the built classes get their
// members. The passes cannot be merged, because a relationship looks its target class up by name
// and the target may come later in the list. A class that fails to build is shown and left out; a
// null type collection is thrown as a KivoStatus.
void KivoTALQDomainManager::loadSchema(KivoTALQDomain *domain, KivoStatus &status) {
  const KivoString name = domain->getName();
  const ComPtr<TALQArtifactTypes> types = domain->getArtifactTypes();
  if (!types)
    throw KivoStatus(kRepositoryCode, "theArtifactTypes is NULL, domain:", name);
  // A repository nobody has written to has no types yet: a domain without classes, no failure.
  if (talqCount(types.get()) < 1)
    return;
  setCurrentDomain(domain);
  std::vector<TypePtr> collected;
  collectArtifactTypes(types.get(), collected, status);
  if (!status.isOk())
    return;
  std::vector<KivoClass> built;
  for (const TypePtr &type : collected) {
    KivoClass result;
    buildClass(type.get(), result, status);
    if (status.isOk()) {
      built.push_back(result);
      continue;
    }
    KivoString typeName;
    try {
      typeName = talqName(type.get());
    } catch (...) {
      // The line names the domain alone.
    }
    showAndReset(status, dotted(name, typeName));
  }
  if (collected.empty())
    throw KivoStatus(kRepositoryCode, "No classes loaded, domain", name);
  // loadMembers shows and clears the failures of single members itself, so a failed status here
  // means that a member list could not be collected, and the load ends.
  for (const KivoClass &objectClass : built) {
    loadMembers(domain, objectClass, status);
    if (!status.isOk())
      return;
  }
  // The order must be read before the sort: classBefore has no object of its own and finds
  // sectionOrder through instance().
  domain->getAliasFile().getSectionOrder(sectionOrder);
  domain->sortClasses(classBefore);
  resetCurrentDomain();
}

void KivoTALQDomainManager::collectArtifactTypes(TALQArtifactTypes *types,
                                                 std::vector<TypePtr> &list, KivoStatus &status) {
  guardTALQStep(status, kMsgTalqTypesNotCollected, currentDomain->getName(), [&] {
    std::map<KivoString, TypePtr> seen;
    for (LONG index = 0; index < talqCount(types); ++index)
      addTypeWithBases(talqItem<TALQArtifactType>(types, index).get(), seen, list);
  });
}

// Appends the bases before the type itself, so that buildClass can look up a superclass made
// earlier. If Child with base Base comes first in the repository, Child is marked as seen, Base is
// appended, then Child; when Base turns up later it is passed over. Marking before the climb also
// stops a chain of bases that comes back to a name already met.
void KivoTALQDomainManager::addTypeWithBases(TALQArtifactType *type,
                                             std::map<KivoString, TypePtr> &seen,
                                             std::vector<TypePtr> &list) {
  if (!seen.emplace(talqName(type), TypePtr(type)).second)
    return;
  if (const TypePtr base = baseTypeOf(type))
    addTypeWithBases(base.get(), seen, list);
  list.emplace_back(type);
}

void KivoTALQDomainManager::buildClass(TALQArtifactType *type, KivoClass &result,
                                       KivoStatus &status) {
  KivoString name;
  guardTALQStep(status, kMsgTalqClassNotBuilt, name, [&] {
    name = talqName(type);
    KivoClassRecord record;
    record.name = name;
    if (const TypePtr base = baseTypeOf(type)) {
      // The base was collected ahead of this type, so its class has had its turn. If the lookup
      // fails all the same, this class is not built either.
      const KivoClass superclass(KivoDomain(currentDomain), talqName(base.get()), status);
      if (!status.isOk())
        return;
      record.superclasses.Append(superclass);
    }
    KivoAliasFile &aliases = currentDomain->getAliasFile();
    record.alias = aliases.getAlias(name, {});
    record.aka = aliases.getAka(name, {});
    record.imageFlag = kObjectIdImage;
    record.artifactType = ComPtr<IDispatch>(type);
    currentDomain->addClassFromType(result, record);
  });
}

// Adds the constructor arguments, the image attribute, the attributes and the relationships, in
// that order. A failed status from a single addition is shown and the rest goes on; one from
// collecting a member list is returned to the caller.
void KivoTALQDomainManager::loadMembers(KivoTALQDomain *domain, const KivoClass &objectClass,
                                        KivoStatus &status) {
  // Needed on each call: the previous class's call reset the current domain on its way out, and
  // the steps below read it.
  setCurrentDomain(domain);
  const ComPtr<TALQArtifactType> type = artifactTypeOf(objectClass);
  const KivoString className = objectClass.getName();
  const KivoString domainName = domain->getName();

  loadConstructorArguments(className, type.get(), status);
  if (!status.isOk())
    showAndReset(status, dotted(domainName, className, " Arguments"));

  ComPtr<TALQImageFormats> formats;
  checkTALQ(type->get_ImageFormats(formats.put()), type.get());
  if (!formats)
    raiseComError(E_POINTER);
  if (talqCount(formats.get()) > 0) {
    addNamedAttribute(className, "Image", objectClass, GRAPHIC, status);
    if (!status.isOk())
      showAndReset(status, dotted(domainName, className, ".Image"));
  }

  ComPtr<TALQAttributeMembers> attributes;
  checkTALQ(type->get_AttributeMembers(attributes.put()), type.get());
  std::vector<ComPtr<TALQAttributeMember>> orderedAttributes;
  collectMembers(className, attributes.get(), orderedAttributes, status);
  if (!status.isOk())
    return;
  for (const auto &member : orderedAttributes) {
    addMemberAttribute(objectClass, type.get(), member.get(), STRING, status);
    if (!status.isOk())
      showAndReset(status, dotted(dotted(domainName, className), talqName(member.get())));
  }

  ComPtr<TALQRelationshipMembers> relationships;
  checkTALQ(type->GetRelationshipMembers(0, relationships.put()), type.get());
  std::vector<ComPtr<TALQRelationshipMember>> orderedRelationships;
  collectMembers(className, relationships.get(), orderedRelationships, status);
  if (!status.isOk())
    return;
  for (const auto &member : orderedRelationships) {
    addMemberRelationship(objectClass, type.get(), member.get(), status);
    if (!status.isOk())
      showAndReset(status, dotted(dotted(domainName, className), talqName(member.get())));
  }
  resetCurrentDomain();
}

// Puts the members named by the alias file first, in its order, then the others sorted by
// lower-cased name. With members Beta, alpha and Gamma, and the keys gamma and a hidden beta, the
// list becomes Gamma, alpha. Members whose names differ only in case share one slot, and the last
// one read takes it.
template <class Members, class Member>
void KivoTALQDomainManager::collectMembers(const KivoString &className, Members *members,
                                           std::vector<ComPtr<Member>> &list, KivoStatus &status) {
  guardTALQStep(status, kMsgTalqMembersNotOrdered, className, [&] {
    std::map<KivoString, ComPtr<Member>> byName;
    for (LONG index = 0; index < talqCount(members); ++index) {
      ComPtr<Member> member = talqItem<Member>(members, index);
      byName[toLower(talqName(member.get()))] = member;
    }
    for (const KivoString &key : currentDomain->getAliasFile().getKeys(className)) {
      KivoString memberName = key;
      const bool hidden = KivoAliasFile::stripHidePrefix(memberName);
      const auto found = byName.find(toLower(memberName));
      // A key that names no member, or one already taken by an earlier key, is passed over.
      if (found == byName.end())
        continue;
      if (!hidden)
        list.push_back(found->second);
      // Taken out whether listed or hidden: the loop below would otherwise add a hidden member
      // after all, or a listed one twice.
      byName.erase(found);
    }
    for (auto &[name, member] : byName)
      list.push_back(member);
  });
}

// Reads the arguments of two locators into the class body: the key locator fills
// secondConstructAttributes and connectAttributes, the identity locator constructAttributes.
// Either may be absent, and its flag is then not set here. An argument whose type cannot be looked
// up as a class of the domain ends the step at once, before the login flag is written.
void KivoTALQDomainManager::loadConstructorArguments(const KivoString &className,
                                                     TALQArtifactType *type, KivoStatus &status) {
  if (!status.isOk())
    return;
  guardTALQStep(status, kMsgTalqArgumentsNotLoaded, className, [&] {
    const KivoDomain domain(currentDomain);
    KivoClass objectClass(domain, className, status);
    if (!status.isOk())
      return;
    KivoClassBody &body = *objectClass.getBody();
    body.connectAttributes = QX_TUnboundedSequence<KivoAttribute>();
    bool login = false;
    KivoAliasFile &aliases = currentDomain->getAliasFile();

    std::vector<ArgumentFacts> arguments;
    if (locatorArguments(type, kKeyLocator, arguments)) {
      objectClass.setConnector(1);
      for (const ArgumentFacts &facts : arguments) {
        status = okStatus();
        const KivoClass owner(domain, facts.typeName, status);
        if (!status.isOk())
          return;
        KivoAttribute attribute(facts.name, STRING, owner);
        // The names come from the section of the argument's type, not of this class: an argument
        // Path of type Project is looked up as ARG.Path under Project. The prefix keeps it apart
        // from a member called Path.
        const KivoString argumentKey = dotted("ARG", facts.name);
        attribute.setAlias(aliases.getAlias(facts.typeName, argumentKey));
        attribute.setAka(aliases.getAka(facts.typeName, argumentKey));
        attribute.setKind(argumentKind(facts.kind));
        // A key such as Path goes into both lists; UserName goes into secondConstructAttributes
        // alone and sets the login flag; an argument that is neither key nor login is dropped.
        const bool loginArgument = isLoginArgument(facts.name);
        if (!facts.key && !loginArgument)
          continue;
        body.secondConstructAttributes.Append(attribute);
        if (loginArgument)
          login = true;
        else
          body.connectAttributes.Append(attribute);
      }
    }

    body.constructAttributes = QX_TUnboundedSequence<KivoAttribute>();
    if (locatorArguments(type, kIdentityLocator, arguments)) {
      objectClass.setArtifactFlag(1);
      for (const ArgumentFacts &facts : arguments) {
        // Tested before the type is looked up, so a login argument needs no class for its type
        // here, unlike in the loop above.
        if (isLoginArgument(facts.name)) {
          login = true;
          continue;
        }
        if (!facts.key)
          continue;
        const KivoClass owner(domain, facts.typeName, status);
        if (!status.isOk())
          return;
        body.constructAttributes.Append(KivoAttribute(facts.name, STRING, owner));
      }
    }
    objectClass.setLoginArguments(login ? 1 : 0);
  });
}

// Looks for the alias and the aka separately, first under the class, then under its direct base
// for whichever is still empty. A class with its own alias but no aka keeps the alias and takes
// the base's aka. Bases further up are not asked, so a name given only two levels up is not found.
void KivoTALQDomainManager::memberNames(const KivoString &className, TALQArtifactType *type,
                                        const KivoString &memberName, KivoString &alias,
                                        KivoString &aka) {
  KivoAliasFile &aliases = currentDomain->getAliasFile();
  alias = aliases.getAlias(className, memberName);
  aka = aliases.getAka(className, memberName);
  if (!alias.isEmpty() && !aka.isEmpty())
    return;
  const TypePtr base = baseTypeOf(type);
  if (!base)
    return;
  const KivoString baseName = talqName(base.get());
  if (alias.isEmpty())
    alias = aliases.getAlias(baseName, memberName);
  if (aka.isEmpty())
    aka = aliases.getAka(baseName, memberName);
}

void KivoTALQDomainManager::addMemberAttribute(const KivoClass &objectClass, TALQArtifactType *type,
                                               TALQAttributeMember *member, int valueType,
                                               KivoStatus &status) {
  // Filled inside the guarded step, because reading the member's name can itself fail.
  KivoString name;
  guardTALQStep(status, kMsgTalqAttributeNotAdded, name, [&] {
    name = talqName(member);
    KivoString alias;
    KivoString aka;
    memberNames(objectClass.getName(), type, name, alias, aka);
    currentDomain->addTALQAttribute(name, objectClass, valueType, alias, aka);
  });
}

// Serves an attribute that is no member of the type: its names come from the class's own section,
// without the step to the base that memberNames takes.
void KivoTALQDomainManager::addNamedAttribute(const KivoString &className,
                                              const KivoString &attributeName,
                                              const KivoClass &objectClass, int valueType,
                                              KivoStatus &status) {
  guardTALQStep(status, kMsgTalqAttributeNotAdded, attributeName, [&] {
    KivoAliasFile &aliases = currentDomain->getAliasFile();
    currentDomain->addTALQAttribute(attributeName, objectClass, valueType,
                                    aliases.getAlias(className, attributeName),
                                    aliases.getAka(className, attributeName));
  });
}

void KivoTALQDomainManager::addMemberRelationship(const KivoClass &objectClass,
                                                  TALQArtifactType *type,
                                                  TALQRelationshipMember *member,
                                                  KivoStatus &status) {
  KivoString name;
  guardTALQStep(status, kMsgTalqRelationshipNotAdded, name, [&] {
    name = talqName(member);
    KivoString alias;
    KivoString aka;
    memberNames(objectClass.getName(), type, name, alias, aka);
    LONG cardinality = 0;
    checkTALQ(member->get_Cardinality(&cardinality), member);
    // Members of another cardinality are left out with the status still good, so nothing is shown
    // for them.
    if (cardinality != kUnaryRelationship && cardinality != kNaryRelationship)
      return;
    TypePtr target;
    checkTALQ(member->get_TargetType(target.put()), member);
    if (!target)
      raiseComError(E_POINTER);
    // Relies on loadSchema having built the classes before it loads any members.
    const KivoClass targetClass(KivoDomain(currentDomain), talqName(target.get()), status);
    if (!status.isOk())
      return;
    if (cardinality == kUnaryRelationship)
      currentDomain->addTALQUnaryRelationship(name, objectClass, targetClass, alias, aka);
    else
      currentDomain->addTALQNaryRelationship(name, objectClass, targetClass, alias, aka);
  });
}

// Minus one means that the alias file gave no position for the class; classBefore counts on real
// positions being 0 or more.
int KivoTALQDomainManager::sectionPosition(const KivoClass &objectClass) const {
  const auto found = sectionOrder.find(toLower(objectClass.getName()));
  return found == sectionOrder.end() ? -1 : found->second;
}

// Answers 1 when the first class sorts ahead of the second. Classes with a position come first, in
// that order, and the others follow by name: with Zeta at 0, Mu at 2 and Alpha without a position,
// the result is Zeta, Mu, Alpha. Equal classes give 0 both ways, as a sort needs.
int KivoTALQDomainManager::classBefore(const KivoClass &first, const KivoClass &second) {
  const KivoTALQDomainManager &manager = instance();
  const int firstPosition = manager.sectionPosition(first);
  const int secondPosition = manager.sectionPosition(second);
  if (firstPosition >= 0 || secondPosition >= 0) {
    if (firstPosition < 0 || secondPosition < 0)
      return firstPosition >= 0 ? 1 : 0;
    return firstPosition < secondPosition ? 1 : 0;
  }
  return first.getName() < second.getName() ? 1 : 0;
}
