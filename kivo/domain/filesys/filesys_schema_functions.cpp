/*
 * Connects the functions named in the schema with the object bodies that do the work. All three
 * constructors go through constructDirectoryObject, which resolves the name and lets the body find
 * its class; those for Directory and File then compare that class with the one wanted and turn a
 * mismatch into a message about the place. The attribute getters pass through
 * checkedFileSysObject, so a failure of the object's own status reaches the caller with an empty
 * value. The list relationships clear the caller's list, since the bodies only append.
 */
#include "kivo/domain/filesys/filesys_schema_functions.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/filesys/filesys_object.h"
#include "kivo/domain/filesys/filesys_status_codes.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/foundation/text_utilities.h"

#include <cctype>
#include <iostream>

namespace {

constexpr int kNotOfClassCode = 59;
constexpr int kNotFileSysObjectCode = 63;

KivoValue emptyText() { return KivoValue(KivoString(), false); }

KivoFileSysObject *asFileSysObject(KivoAbstractObject *object) {
  KivoStatus lookup;
  // The cast has to be a dynamic one: KivoFileSysObject derives virtually from KivoAbstractObject,
  // and C++ allows no static_cast down from a virtual base.
  return dynamic_cast<KivoFileSysObject *>(object->asObjectOf(getDirectoryObjectClass(lookup)));
}

// Asks the object's class first, as every getter does, then checks that it is the kind the
// attribute belongs to.
KivoFileSysObject *checkedFileSysObject(KivoStatus &status, KivoAbstractObject *object,
                                        bool fileOnly) {
  status = okStatus();
  const KivoClass objectClass = object->getClass(status);
  // An object whose path does not exist stops here with its own status, before its class is
  // compared.
  if (!status.isOk())
    return nullptr;
  KivoStatus lookup;
  const KivoClass required = fileOnly ? getFileClass(lookup) : getDirectoryObjectClass(lookup);
  if (!objectClass.isKindOf(required)) {
    status = KivoStatus(kFileSysErrorCode, fileOnly ? kMsgNotFile : kMsgNotDirectoryObject,
                        objectClass.getName());
    return nullptr;
  }
  // The conversion can still answer null, so callers test the pointer and not the status.
  return asFileSysObject(object);
}

// The reader takes the object as non-const, because asking for a part of the name may split it and
// store the result.
template <class Read>
KivoValue readName(KivoStatus &status, KivoAbstractObject *object, bool fileOnly, Read read) {
  KivoFileSysObject *fileSysObject = checkedFileSysObject(status, object, fileOnly);
  return fileSysObject ? KivoValue(read(*fileSysObject), false) : emptyText();
}

// The name a command gave and the path it was looked for at: a relative name starts at the
// current document's folder.
struct LookedFor {
  KivoString name;
  KivoString path;
};

LookedFor lookedFor(const QX_TUnboundedSequence<KivoAttributeValue> &arguments) {
  LookedFor place;
  place.name =
      KivoAttributeValue::findAttributeValue(arguments, fileSysConstructorArguments()[0]).getText();
  // An empty name leaves the path empty too; callers recognise the case by the name.
  if (!place.name.isEmpty())
    place.path = absolutePath(getCurrentDocumentFolder(), place.name);
  return place;
}

KivoStatus notFound(int code, const KivoString &name, const KivoString &path,
                    KivoMessageId relative, KivoMessageId absolute) {
  // An absolute name already says where the search was made, so its message names it once. For
  // "notes.txt" looked up in "/docs" the message gets both the name and the full path; for
  // "/docs/notes.txt" it gets the name alone.
  return isAbsolutePath(name) ? KivoStatus(code, absolute, quotedWhereBlankAtEnds(name))
                              : KivoStatus(code, relative, quotedWhereBlankAtEnds(name),
                                           quotedWhereBlankAtEnds(path));
}

KivoStatus notFound(int code, const LookedFor &place, KivoMessageId relative,
                    KivoMessageId absolute) {
  return notFound(code, place.name, place.path, relative, absolute);
}

// Why the object of the place is not of the class wanted, naming the place.
KivoStatus notOfClass(const KivoObject &object, const LookedFor &place, bool fileWanted) {
  // Tested first because constructDirectoryObject returns an empty KivoObject for an empty name as
  // well, which the next test would report as a file or folder not found.
  if (place.name.isEmpty())
    return KivoStatus(kNotOfClassCode, kMsgEmptyFileName);
  if (object.isUndefined())
    return fileWanted
               ? notFound(kNotOfClassCode, place, kMsgFileNotFoundRelative, kMsgFileNotFound)
               : notFound(kNotOfClassCode, place, kMsgFolderNotFoundRelative, kMsgFolderNotFound);
  KivoStatus lookup;
  const KivoClass found = object.getClass(lookup);
  // The caller comes here only on a mismatch, so finding a folder means that a file was wanted,
  // and finding a file that a folder was.
  if (found.isKindOf(getDirectoryClass(lookup)))
    return KivoStatus(kNotOfClassCode, kMsgFolderNotFile, place.path);
  if (found.isKindOf(getFileClass(lookup)))
    return KivoStatus(kNotOfClassCode, kMsgFileNotFolder, place.path);
  return KivoStatus(kNotOfClassCode, kMsgNeitherFileNorFolder, place.path);
}

// Builds the object as a DirectoryObject first and judges its class afterwards. The required class
// comes as a function, so it is looked up at each call and follows changes of the registry.
KivoObject constructOfClass(KivoStatus &status,
                            const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                            KivoClass (*requiredClass)(KivoStatus &), bool fileWanted) {
  const KivoObject object = constructDirectoryObject(status, arguments);
  KivoStatus lookup;
  // An undefined object is sorted out first and is not asked for its class.
  if (object.isUndefined() || !object.getClass(lookup).isKindOf(requiredClass(lookup))) {
    // Replaces the status of the construction, so a refusal from here carries code 59 whatever
    // went wrong, the empty name included.
    status = notOfClass(object, lookedFor(arguments), fileWanted);
    return KivoObject();
  }
  return object;
}

} // namespace

// Gives callers elsewhere the same choice between the two wordings, with a code of their own.
KivoStatus fileNotFoundStatus(int code, const KivoString &name, const KivoString &path) {
  return notFound(code, name, path, kMsgFileNotFoundRelative, kMsgFileNotFound);
}

KivoObject constructDirectoryObject(KivoStatus &status,
                                    const QX_TUnboundedSequence<KivoAttributeValue> &arguments) {
  status = okStatus();
  const LookedFor place = lookedFor(arguments);
  if (place.name.isEmpty()) {
    status = KivoStatus(kFileSysErrorCode, KivoString("Used empty file name"));
    return KivoObject();
  }
  // Passing false makes the body read the file's status in its constructor, so a missing path is
  // known as soon as this line is done.
  const KivoObject object = makeObject(KivoFileSysObject(status, place.path, false));
  // The body knows only the resolved path. Its message is replaced by one that can also quote the
  // name as the command gave it; other failures pass through unchanged.
  if (status.getCode() == kNonexistentCode)
    status = notFound(kNonexistentCode, place, kMsgEntryNotFoundRelative, kMsgEntryNotFound);
  return object;
}

KivoObject constructDirectory(KivoStatus &status,
                              const QX_TUnboundedSequence<KivoAttributeValue> &arguments) {
  return constructOfClass(status, arguments, getDirectoryClass, false);
}

KivoObject constructFile(KivoStatus &status,
                         const QX_TUnboundedSequence<KivoAttributeValue> &arguments) {
  return constructOfClass(status, arguments, getFileClass, true);
}

KivoValue getSimpleNameValue(KivoStatus &status, KivoAbstractObject *object) {
  return readName(status, object, false, [](KivoFileSysObject &o) { return o.getSimpleName(); });
}

KivoValue getFullNameValue(KivoStatus &status, KivoAbstractObject *object) {
  // The class check has split the name by now, so this is the full name in the form the split
  // left. The lambda returns it by value although getFullName gives a reference.
  return readName(status, object, false, [](KivoFileSysObject &o) { return o.getFullName(); });
}

KivoValue getNamePrefixValue(KivoStatus &status, KivoAbstractObject *object) {
  return readName(status, object, false, [](KivoFileSysObject &o) { return o.getNamePrefix(); });
}

KivoValue getNameMinusExtensionValue(KivoStatus &status, KivoAbstractObject *object) {
  return readName(status, object, false,
                  [](KivoFileSysObject &o) { return o.getNameMinusExtension(); });
}

KivoValue getExtensionValue(KivoStatus &status, KivoAbstractObject *object) {
  return readName(status, object, false, [](KivoFileSysObject &o) { return o.getExtension(); });
}

KivoValue getTextValue(KivoStatus &status, KivoAbstractObject *object) {
  KivoFileSysObject *file = checkedFileSysObject(status, object, true);
  if (!file)
    return emptyText();
  const KivoString text = file->getText(status);
  // The marker for an unreadable file comes with an OK status and is returned as an ordinary text.
  // Only a failed status, as for a file too large, gives the empty value.
  return status.isOk() ? KivoValue(text, false) : emptyText();
}

KivoValue getGraphicValue(KivoStatus &status, KivoAbstractObject *object,
                          const KivoGraphic &requested) {
  KivoFileSysObject *file = checkedFileSysObject(status, object, true);
  // Without a file the answer is an empty text value, not a graphic, and the status tells why.
  return file ? KivoValue(file->getGraphic(status, requested)) : emptyText();
}

KivoObject parentDirectoryOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  // An object of another kind skips this block and gives an empty KivoObject with an OK status; a
  // parent that fails its check gives one with the failure.
  if (KivoFileSysObject *fileSysObject = asFileSysObject(object)) {
    const KivoFileSysObject &parent = fileSysObject->getParentDirectory(status);
    if (status.isOk())
      return makeObject(parent);
  }
  return KivoObject();
}

QX_TUnboundedSequence<KivoObject> &contentsOf(KivoStatus &status, KivoAbstractObject *object,
                                              QX_TUnboundedSequence<KivoObject> &result) {
  status = okStatus();
  result.Clear();
  // Besides feeding the trace, writeImage reports to the caller's status, and a failure there ends
  // the call with an empty list.
  std::cerr << "Inside contents, writeImage = " << KivoObject(*object).writeImage(status)
            << std::endl;
  if (!status.isOk())
    return result;
  if (KivoFileSysObject *folder = asFileSysObject(object))
    folder->getContents(status, result);
  else
    status = KivoStatus(kNotFileSysObjectCode, kMsgNotFileSysObject);
  return result;
}

QX_TUnboundedSequence<KivoObject> &recordsOf(KivoStatus &status, KivoAbstractObject *object,
                                             QX_TUnboundedSequence<KivoObject> &result) {
  status = okStatus();
  result.Clear();
  // getRecords can fail partway; the records it appended before that stay in the result beside the
  // failed status.
  if (KivoFileSysObject *file = asFileSysObject(object))
    file->getRecords(status, result);
  else
    status = KivoStatus(kNotFileSysObjectCode, kMsgNotFileSysObject);
  return result;
}
