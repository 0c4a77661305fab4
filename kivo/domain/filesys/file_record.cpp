/*
 * Ties a delimited record to the name of its file as an object of the file-record class. Field
 * reads go through the record, with a warning added here because only this object knows the file's
 * name. The file name and the record's key identify the object: equality compares them, and the
 * constructor arguments are filled from them.
 */
#include "kivo/domain/filesys/file_record.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/filesys/delimited_warnings.h"
#include "kivo/domain/filesys/file_record_schema.h"
#include "kivo/domain/filesys/open_with_shell.h"
#include "kivo/domain/kivo_attribute_value.h"

#include <utility>

KivoFileRecord::KivoFileRecord(KivoStatus &status, const KivoString &fileName,
                               KivoDelimitedRecord record)
    : KivoFileRecord(status, std::make_shared<const KivoString>(fileName), std::move(record)) {}

// Records of one file can share a single name string through this constructor; the other one makes
// a string of its own. The pointer must not be null, since the methods dereference it unchecked.
KivoFileRecord::KivoFileRecord(KivoStatus &status, std::shared_ptr<const KivoString> fileName,
                               KivoDelimitedRecord record)
    : fileName(std::move(fileName)), record(std::move(record)) {
  status = okStatus();
}

KivoFileRecord &KivoFileRecord::operator=(const KivoFileRecord &other) {
  KivoAbstractObject::operator=(other);
  fileName = other.fileName;
  record = other.record;
  return *this;
}

KivoFileRecord::~KivoFileRecord() = default;

bool KivoFileRecord::operator==(const KivoFileRecord &other) const {
  // Names are compared as text, so records with separate name strings can be equal; records
  // compare by key, not by their other fields.
  return *fileName == *other.fileName && record == other.record;
}

KivoString KivoFileRecord::getField(int index) const {
  // A negative index gives the out-of-range text without a warning.
  if (index >= record.getFieldCount())
    warnFieldBeyondRecord(*fileName, record.getFieldDelimiter(), record.getFieldCount(), index);
  return record.getField(index);
}

KivoClass KivoFileRecord::getClass(KivoStatus &status) { return getFileRecordClass(status); }

KivoAbstractObject *KivoFileRecord::clone() const { return new KivoFileRecord(*this); }

KivoAbstractObject *KivoFileRecord::asObjectOf(const KivoClass &asked) {
  KivoStatus ignored;
  const KivoClass fileRecord = getFileRecordClass(ignored);
  // Being a kind of each other both ways means the same class, so asking for a mere base class
  // gives null.
  if (fileRecord.isKindOf(asked) && asked.isKindOf(fileRecord))
    return this;
  return nullptr;
}

void KivoFileRecord::display(KivoStatus &status) { openWithShell(status, *fileName); }

QX_TUnboundedSequence<KivoAttributeValue> &
KivoFileRecord::getConstructorArguments(KivoStatus &status,
                                        QX_TUnboundedSequence<KivoAttributeValue> &result) {
  status = okStatus();
  result.Clear();
  // Copies of a value share its attribute: every record's arguments share these two, instead of
  // each keeping copies of its own.
  const QX_TUnboundedSequence<KivoAttribute> &arguments = fileRecordConstructorArguments();
  // Built once, at the first call, from the schema's arguments in order: file name, then key. Each
  // call changes only its own copy, value, and leaves these as they are.
  static const KivoAttributeValue fileNameArgument(arguments[0], KivoValue(KivoString(), true));
  static const KivoAttributeValue keyArgument(arguments[1], KivoValue(KivoString(), false));
  KivoAttributeValue value = fileNameArgument;
  value.setFileName(*fileName);
  result.Append(value);
  value = keyArgument;
  value.setString(record.getKey());
  result.Append(value);
  return result;
}

void KivoFileRecord::adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                         int relative) {
  adjustFileArgumentValues(arguments, relative);
}
