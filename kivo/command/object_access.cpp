/*
 * Walks a relationship path one object at a time, carrying the object reached so far and stopping
 * at the first failure.
 */
#include "kivo/command/object_access.h"

#include "kivo/command/stored_form.h"

KivoStatus noObjectStatus() { return KivoStatus(kNotFoundCode, kMsgPathLeadsNowhere); }

KivoObject followPath(KivoStatus &status, const KivoObject &start, const KivoRelationshipPath &path,
                      FormTag tag) {
  KivoObject object = start;
  for (QX_TSingleListIterator<KivoRelationship> step(path); !step.IsDone(); step.Next()) {
    const KivoRelationship &relationship = *step.CurrentItem();
    if (relationship.getKind() == SUPERCLASS_LINK)
      continue;
    if (relationship.getKind() != UNARY_RELATIONSHIP) {
      fail(status, kWrongKindCode, tag);
      return KivoObject();
    }
    // Leaves the loop for the check below it, which also catches an undefined start with an empty
    // path. Steps after this point are not examined for their kind.
    if (object.isUndefined())
      break;
    KivoStatus stepStatus;
    object = object.getUnaryRelatedObject(relationship, stepStatus);
    if (stepStatus.isError()) {
      status = stepStatus;
      return KivoObject();
    }
  }
  if (object.isUndefined()) {
    status = noObjectStatus();
    return KivoObject();
  }
  status = okStatus();
  return object;
}
