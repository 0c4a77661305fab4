// An object used as an object of another class: a remote object asked for the members of a
// file-system class becomes the file-system object its first text argument names.
#include "kivo/domain/kivo_object.h"

#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"

#include <iostream>

namespace {

constexpr int kConstructMode = 2;

// Builds the local object from one piece of data: the text of the remote object's first
// constructor argument becomes the value of the target class's first construct attribute. Further
// arguments are not used. Each failed check sets the status and returns an undefined object.
KivoObject convertedToLocal(const KivoClass &objectClass, const KivoObject &object,
                            KivoStatus &status) {
  if (objectClass.getDomain().getName() != "FileSys") {
    status = notLocalClassStatus(objectClass.getName());
    return KivoObject();
  }
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  object.getConstructorArguments(arguments, status);
  if (status.isError())
    return KivoObject();
  if (arguments.IsEmpty()) {
    status = KivoStatus(kDomainNotFoundCode, kMsgNoLocalArguments);
    return KivoObject();
  }
  const KivoAttributeValue &first = arguments.First();
  if (first.getType() != STRING && first.getType() != FILENAME) {
    std::cerr << "Bad status in staticGetLocalObject" << std::endl;
    status = undefinedMemberStatus("FileSys");
    return KivoObject();
  }
  const QX_TUnboundedSequence<KivoAttribute> &construct = objectClass.getConstructAttributes();
  if (construct.IsEmpty()) {
    status = undefinedMemberStatus(objectClass.getName());
    return KivoObject();
  }
  QX_TUnboundedSequence<KivoAttributeValue> local;
  local.Append(KivoAttributeValue(first.getText(), construct.First()));
  return KivoObject(objectClass, local, status, kConstructMode);
}

} // namespace

// Returns the body to work on: the object's own when no conversion is needed, otherwise that of
// `converted`. The caller must therefore keep `converted` alive while it uses the pointer, and
// check the status first, since a failed conversion also returns here.
KivoAbstractObject *KivoObject::localBody(const KivoClass &objectClass, const KivoObject &object,
                                          KivoObject &converted, KivoStatus &status) {
  status = okStatus();
  const KivoClass own = object.getClass(status);
  // Conversion goes one way, from a remote object to a class of a domain that is not remote; other
  // pairings keep their body.
  if (!own.getDomain().isRemote() || objectClass.getDomain().isRemote())
    return object.body;
  converted = convertedToLocal(objectClass, object, status);
  return converted.body;
}

KivoObject KivoObject::staticGetLocalObject(const KivoClass &objectClass, const KivoObject &object,
                                            KivoStatus &status) {
  KivoObject converted;
  // Both tests are needed: an untouched `converted` with the original body means no conversion
  // took place, while a failed conversion must return the undefined object, not the remote one.
  if (localBody(objectClass, object, converted, status) == object.body && converted.isUndefined())
    return object;
  return converted;
}
