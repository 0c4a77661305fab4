/*
 * Stands in for a remote domain without any connection: requests are answered from the arguments
 * passed in, and makeObject() keeps the query text it would have sent for lastQuery(). Objects
 * come from two paths, one that sets an identifier and one that sets argument values, and
 * FakeRemoteObject hands back whichever it was given. Apart from an unknown construction mode, the
 * operations here report success.
 */
#include "fake_remote_domain.h"

FakeRemoteObject::FakeRemoteObject(const KivoClass &objectClass,
                                   const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                   const KivoString &identifier)
    : objectClass(objectClass), arguments(arguments), identifier(identifier) {}

KivoClass FakeRemoteObject::getClass(KivoStatus &status) {
  status = okStatus();
  return objectClass;
}

QX_TUnboundedSequence<KivoAttributeValue> &
FakeRemoteObject::getConstructorArguments(KivoStatus &status,
                                          QX_TUnboundedSequence<KivoAttributeValue> &result) {
  status = okStatus();
  // Replaces whatever the caller's sequence held before.
  result = arguments;
  return result;
}

namespace {

// Lent to the base class constructor, which takes a status by reference before the domain has
// members of its own.
KivoStatus &ignoredStatus() {
  static KivoStatus status;
  return status;
}

} // namespace

FakeRemoteDomain::FakeRemoteDomain(const KivoString &name, int secondList, int repository)
    : KivoAbstractDomain(ignoredStatus(), name, 1, secondList, repository) {}

void FakeRemoteDomain::loadSchema() {
  KivoClassRecord item;
  item.name = "Item";
  item.imageFlag = 1;
  // The attributes are made with an empty class, because the class they belong to is not created
  // until addClass() gets the finished record.
  item.constructAttributes.Append(KivoAttribute("Key", STRING, KivoClass()));
  item.secondConstructAttributes.Append(KivoAttribute("Path", FILENAME, KivoClass()));
  KivoClass itemClass;
  addClass(itemClass, item);

  // A fresh record, so nothing set for Item carries over to Server. The local class that
  // addClass() fills is not needed afterwards.
  KivoClassRecord server;
  server.name = "Server";
  server.connectAttributes.Append(KivoAttribute("Host", STRING, KivoClass()));
  KivoClass serverClass;
  addClass(serverClass, server);
}

QX_TUnboundedSequence<KivoObject> FakeRemoteDomain::getSelectedObjects(KivoStatus &status,
                                                                       KivoString &answer) {
  status = okStatus();
  answer = "selected";
  // The selection is empty, and the fixed answer text is what a test can recognise.
  return {};
}

KivoObject FakeRemoteDomain::getSelectedObject(KivoStatus &status, const KivoClass &objectClass,
                                               const KivoString &identifier) {
  status = okStatus();
  // The leading colons reach the free function, which the member of the same name would otherwise
  // hide. The object has an identifier but no arguments, and the stored query stays as it was.
  return ::makeObject(FakeRemoteObject(objectClass, {}, identifier));
}

KivoObject FakeRemoteDomain::makeObject(KivoStatus &status, const KivoClass &objectClass,
                                        const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                        int mode) {
  static const char *const markers[] = {"#Connect# ", "#Construct# ", "#Construct2# "};
  // The mode is used as an index below, so the check has to come first. A refused mode leaves the
  // previous query in place.
  if (mode < 1 || mode > 3) {
    status = KivoStatus(62, "unknown construction mode");
    return KivoObject();
  }
  // The markers are stored from index 0 and the modes count from 1, so mode 3 takes markers[2],
  // "#Construct2# ".
  query = markers[mode - 1];
  // Each argument image is followed by a blank, the last one too: two images A and B in mode 2
  // give "#Construct# A B ".
  for (std::uint32_t index = 0; index < arguments.Length(); ++index)
    query += arguments[index].writeImage(1).str() + " ";
  status = okStatus();
  // The arguments are kept unchecked against the schema, and the identifier is empty because no
  // identifier was asked for.
  return ::makeObject(FakeRemoteObject(objectClass, arguments, KivoString()));
}

KivoAttributeValue FakeRemoteDomain::getGraphicAttributeValue(KivoStatus &status,
                                                              const KivoAttribute &attribute,
                                                              const KivoGraphic &,
                                                              KivoAbstractObject *) {
  status = okStatus();
  // Carries the requested attribute with an empty value, whatever graphic was asked for.
  return KivoAttributeValue(attribute, KivoValue());
}

KivoAttributeValue FakeRemoteDomain::getAttributeValue(KivoStatus &status,
                                                       const KivoAttribute &attribute,
                                                       KivoAbstractObject *object) {
  status = okStatus();
  // Whatever the attribute, the value is the object's identifier, so an object built from
  // arguments answers with an empty text.
  return KivoAttributeValue(attribute, KivoValue(object->getObjectId(), false));
}

KivoObject FakeRemoteDomain::getUnaryRelatedObject(KivoStatus &status, const KivoRelationship &,
                                                   KivoAbstractObject *) {
  status = okStatus();
  // An undefined object together with a good status means that nothing is related, not that the
  // lookup failed.
  return KivoObject();
}

QX_TUnboundedSequence<KivoObject> &FakeRemoteDomain::getNaryRelatedObjects(
    KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result, const KivoRelationship &,
    KivoAbstractObject *, KivoString &, KivoString &) {
  status = okStatus();
  // The result goes back exactly as it came in: nothing is added, and earlier contents are not
  // cleared.
  return result;
}
