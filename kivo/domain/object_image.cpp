/*
 * Converts objects to their one-line images and back. Reading cuts the domain and class names off
 * the front, then treats the rest either as an identifier to look up or as arguments, tried
 * against the class's two construct lists in turn. Writing makes the same choice from the class's
 * image flag. The splitting and joining functions work on the parts without making an object,
 * sharing the same head and prefix helpers.
 */
#include "kivo/domain/object_image.h"

#include "kivo/domain/argument_images.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/foundation/text_utilities.h"

#include <iostream>

namespace {

using ArgumentList = QX_TUnboundedSequence<KivoAttributeValue>;

constexpr int kMalformedCode = 62;
constexpr int kNoImageArgumentsCode = 62;
constexpr int kFitsNoListCode = 50;
constexpr int kConstructMode = 2;
constexpr int kSecondConstructMode = 3;

KivoString imagePrefix(const KivoDomain &domain, const KivoClass &objectClass) {
  return domain.getName().str() + ":" + objectClass.getName().str() + ":";
}

// Reads the domain and the class off the front of the image; the rest is left in `rest`.
bool readHead(const KivoString &image, KivoDomain &domain, KivoClass &objectClass, KivoString &rest,
              KivoStatus &status) {
  status = okStatus();
  // Two cuts are made at the first colon found: "D:C:a:b" gives "D", then "C", and leaves "a:b",
  // so colons further on belong to the arguments or identifier.
  rest = image;
  KivoString name;
  if (!cutAtFirst(rest, name, ':')) {
    status = KivoStatus(kMalformedCode, kMsgBadObjectImage);
    return false;
  }
  domain.lookup(name, status);
  if (status.isError())
    return false;
  if (!cutAtFirst(rest, name, ':')) {
    status = KivoStatus(kMalformedCode, kMsgBadObjectImage);
    return false;
  }
  objectClass = domain.getClass(name, status);
  return status.isOk();
}

bool namedByIdentifier(const KivoClass &objectClass, const KivoString &rest) {
  // The flag alone is not enough: without a '|' in the rest, an image of a flagged class is read
  // as arguments.
  return objectClass.getImageFlag() && rest.find('|') >= 0;
}

// The items of the text as values of the list's attributes, in order; false when an item does
// not fit.
bool readArguments(KivoString text, const QX_TUnboundedSequence<KivoAttribute> &attributes,
                   ArgumentList &arguments) {
  // The text is taken by value because making each value consumes its item; a failed try with one
  // list thus leaves the caller's rest whole for the next. The end is tested after an item is
  // read, so even an empty text is tried as one item.
  arguments.Clear();
  for (int index = 0;; ++index) {
    KivoAttributeValue value(text, attributes, index, 1);
    if (!value.hasAttribute())
      return false;
    arguments.Append(value);
    if (text.isEmpty())
      return true;
  }
}

} // namespace

KivoString KivoObject::writeImage(KivoStatus &status) const {
  status = okStatus();
  if (!body) {
    std::cerr << "***ERROR - writeImage called with undefined object" << std::endl;
    status = undefinedObjectStatus();
    return "Undefined";
  }
  const KivoClass objectClass = getClass(status);
  KivoString image = imagePrefix(objectClass.getDomain(), objectClass);
  if (objectClass.getImageFlag())
    return image.str() + getObjectId().str();
  status = okStatus();
  ArgumentList made;
  // The returned reference may refer to the list passed in, so `made` has to live as long as
  // `arguments` is used.
  const ArgumentList &arguments = body->constructorArguments(status, made);
  if (status.isError())
    return "Undefined";
  if (arguments.IsEmpty()) {
    status = KivoStatus(kNoImageArgumentsCode, kMsgNoImageArguments);
    return image;
  }
  return image.str() + argumentImages(arguments, 1).str();
}

KivoObject::KivoObject(const KivoString &image, KivoStatus &status) {
  KivoDomain domain;
  KivoClass objectClass;
  KivoString rest;
  if (!readHead(image, domain, objectClass, rest, status))
    return;
  if (namedByIdentifier(objectClass, rest)) {
    *this = domain.getSelectedObject(objectClass, rest, status);
    return;
  }
  ArgumentList arguments;
  // The first list wins when an image fits both. Once the items fit, the outcome of construction
  // is final: a failure there does not lead on to the second list.
  if (readArguments(rest, objectClass.getConstructAttributes(), arguments)) {
    *this = KivoObject(objectClass, arguments, status, kConstructMode);
    return;
  }
  if (readArguments(rest, objectClass.getSecondConstructAttributes(), arguments)) {
    *this = KivoObject(objectClass, arguments, status, kSecondConstructMode);
    return;
  }
  status = KivoStatus(kFitsNoListCode, kMsgImageFitsNoArguments);
}

// Sets either the identifier or the arguments and leaves the other as it was, so callers should
// pass both in empty. When the head cannot be read, neither is touched.
void parseObjectImage(const KivoString &image, KivoDomain &domain, KivoClass &objectClass,
                      ArgumentList &arguments, KivoString &identifier, KivoStatus &status) {
  KivoString rest;
  if (!readHead(image, domain, objectClass, rest, status))
    return;
  if (namedByIdentifier(objectClass, rest)) {
    identifier = rest;
    return;
  }
  // Items that do not fit are kept as values without attribute, so the caller sees every item.
  ArgumentList parsed;
  for (int index = 0; !rest.isEmpty(); ++index)
    parsed.Append(KivoAttributeValue(rest, objectClass.getConstructAttributes(), index, 1));
  arguments = parsed;
}

KivoString makeObjectImage(const KivoDomain &domain, const KivoClass &objectClass,
                           ArgumentList &arguments, const KivoString &identifier) {
  const KivoString image = imagePrefix(domain, objectClass);
  // A flagged class without an identifier falls through to the argument form.
  if (objectClass.getImageFlag() && !identifier.isEmpty())
    return image.str() + identifier.str();
  adjustFileArgumentValues(arguments, 1);
  return image.str() + argumentImages(arguments, 1).str();
}

// The status is dropped, so undefined objects share the hash of the text "Undefined".
std::uint32_t hashObject(const KivoObject &object) {
  KivoStatus status;
  return hashString(object.writeImage(status));
}
