#include "kivo/command/object_access.h"

#include "kivo/command/stored_form.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"

KivoStatus noObjectStatus() { return KivoStatus(kNotFoundCode, kMsgPathLeadsNowhere); }

KivoObject followPath(KivoStatus &status, const KivoObject &start, const KivoRelationshipPath &path,
                      const char *tag) {
  KivoObject object = start;
  for (QX_TSingleListIterator<KivoRelationship> step(path); !step.IsDone(); step.Next()) {
    const KivoRelationship &relationship = *step.CurrentItem();
    if (relationship.getKind() == SUPERCLASS_LINK)
      continue;
    if (relationship.getKind() != UNARY_RELATIONSHIP) {
      fail(status, kWrongKindCode, tag);
      return KivoObject();
    }
    if (object.isUndefined()) {
      status = noObjectStatus();
      return KivoObject();
    }
    KivoStatus stepStatus;
    object = relationship.getSourceClass().getDomain().getUnaryRelatedObject(
        relationship, object.getBody(), stepStatus);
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

KivoValue attributeValueOf(KivoStatus &status, const KivoObject &object,
                           const KivoAttribute &attribute) {
  if (object.isUndefined()) {
    status = noObjectStatus();
    return KivoValue();
  }
  return attribute.getClass().getDomain().getAttributeValue(attribute, object.getBody(), status);
}

KivoValue graphicValueOf(KivoStatus &status, const KivoObject &object,
                         const KivoAttribute &attribute, const KivoGraphic &specification) {
  if (object.isUndefined()) {
    status = noObjectStatus();
    return KivoValue();
  }
  return attribute.getClass().getDomain().getGraphicAttributeValue(status, attribute, specification,
                                                                   object.getBody());
}

KivoString objectImage(KivoStatus &status, const KivoObject &object, int escapeFlag) {
  status = okStatus();
  if (object.isUndefined())
    return "Undefined";
  const KivoClass objectClass = object.getClass(status);
  if (status.isError())
    return KivoString();
  KivoString image = objectClass.getDomain().getName();
  image += ':';
  image += std::string_view(objectClass.getName());
  image += ':';
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  object.getConstructorArguments(arguments, status);
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    if (index > 0)
      image += ',';
    image += std::string_view(arguments[index].writeImage(escapeFlag));
  }
  return image;
}
