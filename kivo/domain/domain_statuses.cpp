/*
 * Builds the statuses and messages for names that do not resolve. The unknown-name functions share
 * one path: an empty name gets a message of its own, and any other gets the not-found message
 * followed by a hint from unknownNameHint, which offers close names and ends with where the valid
 * ones are listed. The statuses all carry kDomainNotFoundCode, so the message alone tells the
 * cases apart.
 */
#include "kivo/domain/domain_statuses.h"

#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/closest_names.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

namespace {

// "A B": a message and its hint, or a domain and class name as `kivo schema` takes them.
KivoString withBlank(KivoString first, const KivoString &second) {
  // The blank is written only between two non-empty parts, so a missing part leaves no stray
  // blank.
  if (!first.isEmpty() && !second.isEmpty())
    first += ' ';
  first += second;
  return first;
}

bool hasBlanksAround(const KivoString &name) {
  const std::string &text = name.str();
  // The empty check comes first because front() and back() need at least one character.
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

KivoString commaList(const std::vector<KivoString> &names) {
  KivoString list;
  for (const KivoString &name : names) {
    if (!list.isEmpty())
      list += ", ";
    list += name;
  }
  return list;
}

// What lists a class's members for the person: `kivo schema`, except for a repository's class,
// which only the OPEN of its container reads, so that `kivo schema` answers it does not exist.
KivoString memberListing(KivoMemberKind kind, const KivoString &domainName,
                         const KivoString &className, const std::vector<KivoString> &members) {
  KivoStatus lookup;
  // Only the domain's name is handed in, so it is looked up again to ask whether it is a
  // repository; a failed lookup falls back to the `kivo schema` text.
  const KivoDomain domain(domainName, lookup);
  // An empty member list falls back too, since there would be nothing to show.
  if (lookup.isError() || !domain.isTALQDomain() || members.empty())
    return loadString(kMsgSchemaListsMembers, withBlank(domainName, className));
  return loadString(kind == KivoMemberKind::Attribute ? kMsgRepositoryClassAttributes
                                                      : kMsgRepositoryClassRelationships,
                    commaList(members));
}

// `kivo schema DOMAIN` lists a repository's classes as they are before the OPEN of a container
// reads the rest: the ones known are listed instead.
KivoString classListing(const KivoString &domainName, const std::vector<KivoString> &classes) {
  KivoStatus lookup;
  const KivoDomain domain(domainName, lookup);
  // The known classes are listed only when the domain is found, is a repository and has some.
  if (lookup.isError() || !domain.isTALQDomain() || classes.empty())
    return loadString(kMsgSchemaListsClasses, domainName);
  return loadString(kMsgRepositoryClassesKnown, commaList(classes), domainName);
}

} // namespace

KivoString unknownNameHint(const KivoString &name, const std::vector<KivoString> &candidates,
                           const KivoString &listing) {
  const std::vector<KivoString> closest = closestNames(name, candidates);
  KivoString hint;
  const KivoString unpadded = stripTrailing(stripLeading(name, ' '), ' ');
  // For "Text " the unpadded name is "Text"; when that is the closest candidate, the blanks are
  // the whole mistake, and suggesting the name would look the same as what was typed.
  if (hasBlanksAround(name) && !closest.empty() && closest.front() == unpadded)
    hint = loadString(kMsgNameHasBlanks);
  else if (!closest.empty())
    hint = loadString(kMsgDidYouMean, listOfNames(closest));
  // The listing follows in either case, so a name with nothing close still gets a way on.
  if (!hint.isEmpty())
    hint += ' ';
  hint += listing;
  return hint;
}

KivoStatus unknownDomainStatus(const KivoString &name, const std::vector<KivoString> &domains) {
  // Answered before the hint is built: there is nothing to compare with the candidates.
  if (name.isEmpty())
    return KivoStatus(kDomainNotFoundCode, kMsgDomainNameEmpty);
  const KivoString message = loadString(kMsgNameNotFound, loadString(kMsgUnknownDomainName, name));
  return KivoStatus(
      kDomainNotFoundCode,
      withBlank(message, unknownNameHint(name, domains, loadString(kMsgSchemaListsDomains))));
}

KivoStatus unknownClassStatus(const KivoString &className, const KivoString &domainName,
                              const std::vector<KivoString> &classes) {
  if (className.isEmpty())
    return KivoStatus(kDomainNotFoundCode, kMsgClassNameEmpty);
  const KivoString message = loadString(kMsgClassNotFound, className, domainName);
  return KivoStatus(
      kDomainNotFoundCode,
      withBlank(message, unknownNameHint(className, classes, classListing(domainName, classes))));
}

KivoStatus unknownMemberStatus(KivoMemberKind kind, const KivoString &name,
                               const KivoString &className, const KivoString &domainName,
                               const std::vector<KivoString> &members) {
  if (name.isEmpty())
    return KivoStatus(kDomainNotFoundCode, kMsgMemberNameEmpty);
  // The kind chooses the wording here and the repository listing in memberListing; the candidates
  // are whatever the caller passes, so they have to be of the same kind.
  const KivoMessageId subject =
      kind == KivoMemberKind::Attribute ? kMsgUnknownAttributeName : kMsgUnknownRelationshipName;
  const KivoString message = loadString(kMsgNameNotFound, loadString(subject, name, className));
  const KivoString listing = memberListing(kind, domainName, className, members);
  return KivoStatus(kDomainNotFoundCode,
                    withBlank(message, unknownNameHint(name, members, listing)));
}

namespace {

std::vector<KivoString> attributeNames(const KivoClass &owner) {
  std::vector<KivoString> names;
  const QX_TUnboundedSequence<KivoAttribute> &attributes = owner.getAttributes();
  for (std::uint32_t index = 0; index < attributes.Length(); ++index)
    names.push_back(attributes[index].getName());
  return names;
}

KivoString attributeListing(const KivoClass &owner, const std::vector<KivoString> &names) {
  return memberListing(KivoMemberKind::Attribute, owner.getDomain().getName(), owner.getName(),
                       names);
}

} // namespace

// Gives the hint alone; unknownAttributeMessage puts the not-found text in front of it.
KivoString unknownAttributeHint(const KivoClass &owner, const KivoString &name) {
  const std::vector<KivoString> names = attributeNames(owner);
  return unknownNameHint(name, names, attributeListing(owner, names));
}

// With no name to compare there is no close-name hint, just the message and the listing.
KivoString emptyAttributeOperandMessage(const KivoClass &owner) {
  return withBlank(loadString(kMsgAttributeOperandNamesNone),
                   attributeListing(owner, attributeNames(owner)));
}

KivoString unknownAttributeMessage(const KivoClass &owner, const KivoString &name) {
  // The message takes domain and class as one argument, "Domain Class", the form `kivo schema`
  // reads.
  if (name.isEmpty())
    return loadString(kMsgAttributeNameEmpty,
                      withBlank(owner.getDomain().getName(), owner.getName()));
  return withBlank(loadString(kMsgNoSuchAttribute, name), unknownAttributeHint(owner, name));
}

KivoStatus domainNotFoundStatus(const KivoString &name) {
  // Unlike unknownDomainStatus, this gives the name without a hint, so it needs no list of
  // domains.
  return KivoStatus(kDomainNotFoundCode, kMsgNameNotFound, name);
}

KivoStatus undefinedObjectStatus() { return KivoStatus(kDomainNotFoundCode, kMsgUndefinedObject); }

KivoStatus notLocalClassStatus(const KivoString &className) {
  return KivoStatus(kDomainNotFoundCode, kMsgNotLocalClass, className);
}

KivoStatus undefinedMemberStatus(const KivoString &name) {
  return KivoStatus(kDomainNotFoundCode, kMsgUndefinedMember, name);
}
