// The facade's relationship operations: related artifacts through a relationship member with an
// optional filter and second query, and the classes of the domain that the artifacts' types name.
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/talq/talq_failures.h"
#include "kivo/domains/talq/talq_facade.h"
#include "kivo/domains/talq/talq_object.h"
#include "kivo/foundation/com_text.h"

using namespace host::com;
using namespace host::talq;

namespace {

// The artifacts related through the relationship; unchanged when its class has no such member.
void getRelatedArtifacts(TALQArtifact *artifact, const KivoRelationship &relationship,
                         const KivoString &filterText, const KivoString &secondQueryText,
                         ComPtr<TALQArtifactCollection> &related) {
  // The member comes from the relationship's source class, not from the type of the artifact
  // handed in.
  const ComPtr<TALQRelationshipMember> member =
      relationshipMemberOf(relationship.getSourceClass(), relationship.getName());
  if (!member)
    return;
  ComPtr<TALQFilter> filter;
  if (!filterText.isEmpty()) {
    checkTALQ(member->get_Filter(filter.put()), member.get());
    checkTALQ(filter->put_Text(kivoStringToBstr(filterText).get()), filter.get());
  }
  // Unlike the filter, the second query is not an argument of GetRelatedArtifacts: its text is put
  // on the object the member hands out, so this has to happen before that call.
  if (!secondQueryText.isEmpty()) {
    ComPtr<TALQSecondQuery> query;
    checkTALQ(member->get_SecondQuery(query.put()), member.get());
    checkTALQ(query->put_Text(kivoStringToBstr(secondQueryText).get()), query.get());
  }
  // Checked only once the member is known: a null artifact with an unknown relationship returns
  // quietly, and raises only when the member exists.
  if (artifact == nullptr)
    raiseComError(E_POINTER);
  checkTALQ(artifact->GetRelatedArtifacts(member.get(), filter.get(), 0, related.put()), artifact);
}

KivoObject objectOver(const KivoClass &objectClass, TALQArtifact *artifact) {
  KivoStatus status;
  return makeObject(KivoTALQObject(status, objectClass, KivoString(), artifact));
}

} // namespace

// Asks the collection itself for the name. A name the type does not have gives null; a class
// without an artifact type raises E_POINTER, where relationshipMemberOf answers null for the same
// case.
ComPtr<TALQAttributeMember> attributeMemberOf(const KivoClass &objectClass,
                                              const KivoString &name) {
  const ComPtr<TALQArtifactType> type = artifactTypeOf(objectClass);
  if (!type)
    raiseComError(E_POINTER);
  ComPtr<TALQAttributeMembers> members;
  checkTALQ(type->get_AttributeMembers(members.put()), type.get());
  ComPtr<TALQAttributeMember> member;
  // Kept rather than checked at once, because DISP_E_BADINDEX is the ordinary answer for an
  // unknown name and must not be raised like the other failures.
  const HRESULT found = members->get_Item(Variant(kivoStringToBstr(name)), member.put());
  if (found == DISP_E_BADINDEX)
    return nullptr;
  checkTALQ(found, members.get());
  return member;
}

// Walks the members from index 0 to count - 1, comparing names, and returns the first match; null
// when there is none.
ComPtr<TALQRelationshipMember> relationshipMemberOf(const KivoClass &objectClass,
                                                    const KivoString &name) {
  const ComPtr<TALQArtifactType> type = artifactTypeOf(objectClass);
  if (!type)
    return nullptr;
  ComPtr<TALQRelationshipMembers> members;
  checkTALQ(type->GetRelationshipMembers(0, members.put()), type.get());
  LONG count = 0;
  checkTALQ(members->get_Count(&count), members.get());
  for (LONG i = 0; i < count; ++i) {
    ComPtr<TALQRelationshipMember> member;
    checkTALQ(members->get_Item(Variant(i), member.put()), members.get());
    Bstr memberName;
    checkTALQ(member->get_Name(memberName.put()), member.get());
    if (bstrToKivoString(memberName.get()) == name)
      return member;
  }
  return nullptr;
}

// Climbs from the type through its parents until the domain has a class of that name. With type C
// under B under A and only A known, C and B fail and objectClass becomes A. When the chain ends
// without a match, objectClass is untouched and status keeps what the last lookup wrote; a null
// type changes neither.
void classForArtifactType(TALQArtifactType *type, const KivoDomain &domain, KivoClass &objectClass,
                          KivoStatus &status) {
  ComPtr<TALQArtifactType> current(type);
  while (current) {
    const KivoClass found(domain, nameOfArtifactType(current.get()), status);
    if (status.isOk()) {
      objectClass = found;
      return;
    }
    // The parent needs its own pointer because current is still used for the call and its check. A
    // null parent ends the loop.
    ComPtr<TALQArtifactType> parent;
    checkTALQ(current->get_ParentType(parent.put()), current.get());
    current = std::move(parent);
  }
}

void classForArtifact(TALQArtifact *artifact, const KivoDomain &domain, KivoClass &objectClass,
                      KivoStatus &status) {
  ComPtr<TALQArtifactType> type;
  checkTALQ(artifact->get_ArtifactType(type.put()), artifact);
  classForArtifactType(type.get(), domain, objectClass, status);
}

// Succeeds only for exactly one related artifact. None, several, or a relationship that the source
// class does not have all end in status 54.
void KivoTALQFacade::getUnaryRelatedObject(TALQArtifact *artifact,
                                           const KivoRelationship &relationship,
                                           KivoObject &object, KivoStatus &status) {
  guardTALQ(status, kMsgTalqUnaryFailed, false, [&] {
    ComPtr<TALQArtifactCollection> related;
    getRelatedArtifacts(artifact, relationship, {}, {}, related);
    LONG count = 0;
    if (related)
      checkTALQ(related->get_Count(&count), related.get());
    if (count != 1) {
      // A null artifact gets this far only when the relationship member is missing, since
      // getRelatedArtifacts raises otherwise; hence the test before its name is read.
      Bstr name;
      if (artifact != nullptr)
        checkTALQ(artifact->get_Name(name.put()), artifact);
      status = KivoStatus(54, kMsgNoRelatedObject, bstrToKivoString(name.get()),
                          relationship.getName());
      return;
    }
    ComPtr<TALQArtifact> item;
    checkTALQ(related->get_Item(Variant(LONG{0}), item.put()), related.get());
    KivoClass itemClass;
    classForArtifact(item.get(), relationship.getTargetClass().getDomain(), itemClass, status);
    if (status.isOk())
      object = objectOver(itemClass, item.get());
  });
}

// Objects are appended as the walk goes, so those found before a failure stay in the sequence. An
// empty collection adds nothing and is no failure, but a missing relationship member leaves
// related null and raises E_POINTER, where the unary call reports status 54.
void KivoTALQFacade::getNaryRelatedObjects(TALQArtifact *artifact,
                                           const KivoRelationship &relationship,
                                           const KivoString &filterText,
                                           const KivoString &secondQueryText,
                                           QX_TUnboundedSequence<KivoObject> &objects,
                                           KivoStatus &status) {
  guardTALQ(status, kMsgTalqNaryFailed, false, [&] {
    const KivoDomain domain = relationship.getTargetClass().getDomain();
    ComPtr<TALQArtifactCollection> related;
    getRelatedArtifacts(artifact, relationship, filterText, secondQueryText, related);
    if (!related)
      raiseComError(E_POINTER);
    ComPtr<TALQArtifactEnumerator> items;
    checkTALQ(related->GetEnumerator(items.put()), related.get());
    for (;;) {
      VARIANT_BOOL more = VARIANT_FALSE;
      checkTALQ(items->HasNext(&more), items.get());
      if (more == VARIANT_FALSE)
        return;
      ComPtr<TALQArtifact> item;
      checkTALQ(items->Next(item.put()), items.get());
      KivoClass itemClass;
      classForArtifact(item.get(), domain, itemClass, status);
      if (!status.isOk())
        return;
      objects.Append(objectOver(itemClass, item.get()));
    }
  });
}
