// The FileRecord class of the file-system domain: its argument attributes, the getters of its
// attributes (the record's text, its thirty fields, its key and its file name) and the
// constructor function that finds a record of a file by its key.
#pragma once

#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/domain/schema_functions.h"

#include <array>

// "Filename" (a file name) and "UniqueKey" (a text), in this order.
const QX_TUnboundedSequence<KivoAttribute> &fileRecordConstructorArguments();

// The FileRecord class of the registered file-system domain.
KivoClass getFileRecordClass(KivoStatus &status);

inline constexpr int kRecordFieldAttributes = 30;

// The getters of "Field01" to "Field30", in order.
const std::array<KivoAttributeGetter, kRecordFieldAttributes> &fileRecordFieldGetters();
KivoValue getFileRecordText(KivoStatus &status, KivoAbstractObject *object);
KivoValue getFileRecordUniqueKey(KivoStatus &status, KivoAbstractObject *object);
KivoValue getFileRecordFilename(KivoStatus &status, KivoAbstractObject *object);

// The first record of the file whose key is the "UniqueKey" argument; the file name is taken
// relative to the current document's folder.
KivoObject constructFileRecord(KivoStatus &status,
                               const QX_TUnboundedSequence<KivoAttributeValue> &arguments);
