// The conversions on which the repository facade rests: COM values as texts, an artifact's key
// locator arguments as constructor-argument values and back, locator texts, the login locator
// under which a login is remembered, and passwords masked in object ids. TALQ calls that fail
// raise the COM error of the interface; the facade operation that called turns it into a status.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/foundation/com_text.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/qx/qx_sequence.h"

#include "host/com/com_ptr.h"
#include "host/com/variant.h"
#include "host/talq/interfaces/talq_interfaces.h"

using KivoArgumentValues = QX_TUnboundedSequence<KivoAttributeValue>;

// Raises the COM error of a failed call with the description the object left.
template <class I> void checkTALQ(host::com::HRESULT code, I *object) {
  host::com::checkResult(code, object, I::iid);
}

// Item, count and name of the collections and named objects of the data-source layer.
template <class Item, class Collection>
host::com::ComPtr<Item> talqItem(Collection *collection, host::com::LONG index) {
  host::com::ComPtr<Item> item;
  checkTALQ(collection->get_Item(host::com::Variant(index), item.put()), collection);
  return item;
}
template <class Collection> host::com::LONG talqCount(Collection *collection) {
  host::com::LONG count = 0;
  checkTALQ(collection->get_Count(&count), collection);
  return count;
}
template <class I> KivoString talqName(I *object) {
  host::com::Bstr name;
  checkTALQ(object->get_Name(name.put()), object);
  return bstrToKivoString(name.get());
}

// The text of a value; a date sets the flag to 1 and gives its text in the form
// "2001-05-31 14:05:00 Thursday" besides.
[[nodiscard]] KivoString variantToText(const host::com::VARIANT &value, int &dateFlag,
                                       KivoString &dateText);

// The class's artifact type, or null when it has none.
[[nodiscard]] host::com::ComPtr<host::talq::TALQArtifactType>
artifactTypeOf(const KivoClass &objectClass);
[[nodiscard]] KivoString nameOfArtifactType(host::talq::TALQArtifactType *type);

// Appends one value per key locator argument of the artifact, in locator order; stops quietly at
// an argument whose type names no class of the object's domain.
void makeTALQConstructorArguments(host::talq::TALQArtifact *artifact, const KivoClass &objectClass,
                                  KivoArgumentValues &arguments);
void fillLocatorArguments(host::talq::TALQLocator *locator, const KivoArgumentValues &arguments,
                          const KivoString &documentFolder, const KivoString &userName,
                          const KivoString &password);
// A new locator of the class's artifact type; E_POINTER when the class has none.
[[nodiscard]] host::com::ComPtr<host::talq::TALQLocator> newLocator(const KivoClass &objectClass,
                                                                    int locatorMode);
[[nodiscard]] KivoString locatorText(host::talq::TALQLocator *locator, int locatorMode);
[[nodiscard]] KivoString makeLocatorText(const KivoClass &objectClass,
                                         const KivoArgumentValues &arguments, int locatorMode,
                                         const KivoString &documentFolder,
                                         const KivoString &userName, const KivoString &password);
// The outermost ancestor locator that carries login arguments, or the locator itself.
[[nodiscard]] host::com::ComPtr<host::talq::TALQLocator>
loginLocator(host::talq::TALQLocator *locator);
[[nodiscard]] KivoString credentialKey(host::talq::TALQLocator *locator, int locatorMode);
// Every argument named "Password" (any letter case) holds "****" afterwards.
void maskPasswordArguments(host::talq::TALQLocator *locator);
// The outermost container of the artifact (the artifact itself when it has no parent).
[[nodiscard]] host::com::ComPtr<host::talq::TALQArtifact>
topContainerOf(host::talq::TALQArtifact *artifact);
// True when the setting "FennmarkGetExtraFields" is "false" (any letter case); read once.
[[nodiscard]] bool fennmarkGetExtraFields();
// The filter of the artifact's relationship of that name; the out parameter stays as it was when
// there is no such relationship.
void findRelationshipFilter(host::talq::TALQArtifact *artifact, const KivoString &name,
                            host::com::ComPtr<host::talq::TALQFilter> &filter);
