/*
 * Turns a source object and a path tail into the file-system objects at that path. Both lookups
 * first build the path through relatedPath, which also reports a relationship without a source
 * attribute. The single lookup makes one object of the target class from that path; the listing
 * reads the folder's entries, makes each a directory object and keeps those whose final class is
 * of the target's kind. The status runs through every step, and the first failure ends the lookup.
 */
#include "kivo/domain/ext/directory_listing.h"

#include "kivo/domain/ext/domain_extension_checks.h"
#include "kivo/domain/ext/folder_listing.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/foundation/platform/path_names.h"

#include <vector>

namespace {

// An object of the class from its one file-name argument, made as the object layer makes
// objects: through the class's constructor object when it has one.
KivoObject fileObject(KivoStatus &status, const KivoClass &objectClass, const KivoString &path) {
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  arguments.Append(KivoAttributeValue(KivoAttribute("Filename", FILENAME, objectClass), path));
  return KivoObject(objectClass, arguments, status, 2);
}

} // namespace

KivoDirectoryListing::KivoDirectoryListing(const KivoAttribute &sourceAttribute,
                                           const KivoString &pathText)
    : KivoExtensionRelationship(sourceAttribute, pathText) {}

bool KivoDirectoryListing::relatedPath(KivoStatus &status, const KivoRelationship &relationship,
                                       const KivoObject &source, KivoString &path) const {
  if (getSourceAttribute().getType() == UNDEFINED) {
    status = KivoStatus(62, kMsgExtensionSourceUndefined, relationship.getName());
    return false;
  }
  KivoAttributeValue value = source.getAttributeValue(getSourceAttribute(), status);
  if (!status.isOk())
    return false;
  path = value.getText();
  // No separator is put in between, so the tail must bring its own: "/home/a" and "/src" give
  // "/home/a/src", but "src" would give "/home/asrc".
  path += getText();
  return true;
}

void KivoDirectoryListing::getUnaryRelatedObject(KivoStatus &status,
                                                 const KivoRelationship &relationship,
                                                 const KivoObject &source,
                                                 KivoObject &result) const {
  // Reset first, so that a failed path leaves a default object and not what the caller passed in.
  result = KivoObject();
  KivoString path;
  if (!relatedPath(status, relationship, source, path))
    return;
  result = fileObject(status, relationship.getTargetClass(), path);
}

void KivoDirectoryListing::getNaryRelatedObjects(KivoStatus &status,
                                                 const KivoRelationship &relationship,
                                                 const KivoObject &source,
                                                 QX_TUnboundedSequence<KivoObject> &result) const {
  // Only this failure empties the collection; relatedPath then sets the status for it.
  if (getSourceAttribute().getType() == UNDEFINED)
    result.Clear();
  KivoString path;
  if (!relatedPath(status, relationship, source, path))
    return;
  std::vector<KivoString> entries;
  listFolderEntries(status, absolutePath(currentDirectory(), path), entries);
  if (!status.isOk())
    return;
  // Entries are made as directory objects, which the file-system domain turns into files or
  // folders; only those of the target's kind are related.
  KivoClass directoryObject = getDirectoryObjectClass(status);
  if (!status.isOk())
    return;
  const KivoClass target = relationship.getTargetClass();
  for (const KivoString &entry : entries) {
    KivoObject object = fileObject(status, directoryObject, entry);
    // One entry that cannot be made ends the listing; the entries after it are not tried.
    if (!status.isOk())
      return;
    // The class is asked of the object, since directoryObject is only what it was made as.
    KivoClass objectClass = object.getClass(status);
    if (!status.isOk())
      return;
    if (objectClass.isKindOf(target))
      result.Append(object);
  }
}
