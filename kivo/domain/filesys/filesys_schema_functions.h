// The functions the file-system domain stores in its schema for DirectoryObject, Directory and
// File: constructors from a file name, name and text getters, the picture, the parent folder,
// folder contents and file records.
#pragma once

#include "kivo/domain/kivo_object.h"

class KivoGraphic;
class KivoValue;

// Objects from the "Filename" argument, resolved against the current document's folder. An
// empty name is status 62; Directory and File make nothing of a path of the other kind
// (status 59).
KivoObject constructDirectoryObject(KivoStatus &status,
                                    const QX_TUnboundedSequence<KivoAttributeValue> &arguments);
KivoObject constructDirectory(KivoStatus &status,
                              const QX_TUnboundedSequence<KivoAttributeValue> &arguments);
KivoObject constructFile(KivoStatus &status,
                         const QX_TUnboundedSequence<KivoAttributeValue> &arguments);

// A file that a command names and that is not there, told with the name as the command gave it
// and, for a relative name, the path it was looked for at: as the file-system OPEN tells it.
KivoStatus fileNotFoundStatus(int code, const KivoString &name, const KivoString &path);

KivoValue getSimpleNameValue(KivoStatus &status, KivoAbstractObject *object);
KivoValue getFullNameValue(KivoStatus &status, KivoAbstractObject *object);
KivoValue getNamePrefixValue(KivoStatus &status, KivoAbstractObject *object);
KivoValue getNameMinusExtensionValue(KivoStatus &status, KivoAbstractObject *object);
KivoValue getExtensionValue(KivoStatus &status, KivoAbstractObject *object);
KivoValue getTextValue(KivoStatus &status, KivoAbstractObject *object);
KivoValue getGraphicValue(KivoStatus &status, KivoAbstractObject *object,
                          const KivoGraphic &requested);

KivoObject parentDirectoryOf(KivoStatus &status, KivoAbstractObject *object);
QX_TUnboundedSequence<KivoObject> &contentsOf(KivoStatus &status, KivoAbstractObject *object,
                                              QX_TUnboundedSequence<KivoObject> &result);
QX_TUnboundedSequence<KivoObject> &recordsOf(KivoStatus &status, KivoAbstractObject *object,
                                             QX_TUnboundedSequence<KivoObject> &result);
