/*
 * Answers the attributes of a file record and finds a record again from its constructor arguments.
 * Each getter hands a small reader to readRecord, which checks the object's class, casts the body
 * to KivoFileRecord and wraps the text it reads in a value. The field getters are instances of one
 * template, gathered at compile time in a table that the schema loader walks by index.
 * Construction resolves the file name, searches that file for the key and builds a body around the
 * record found.
 */
#include "kivo/domain/filesys/file_record_schema.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/filesys/delimited_index.h"
#include "kivo/domain/filesys/file_record.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/foundation/platform/path_names.h"

#include <memory>
#include <utility>

namespace {

constexpr int kFileRecordErrorCode = 62;
constexpr int kRecordNotFoundCode = 46;

// Reads one text of a record body; the status says why there is none.
template <class Read>
KivoValue readRecord(KivoStatus &status, KivoAbstractObject *object, Read read) {
  status = okStatus();
  const KivoClass objectClass = object->getClass(status);
  // The class lookup reports to a status of its own, so that it cannot overwrite what getClass
  // just said about the object.
  KivoStatus lookup;
  const KivoClass fileRecordClass = getFileRecordClass(lookup);
  if (status.isOk() && objectClass.isKindOf(fileRecordClass)) {
    // A dynamic_cast of a null pointer gives null, so an object that declines the conversion ends
    // at the error below, like one of another class.
    if (auto *record = dynamic_cast<KivoFileRecord *>(object->asObjectOf(fileRecordClass)))
      return KivoValue(read(*record), false);
  }
  status = KivoStatus(kFileRecordErrorCode, kMsgNotFileRecord, objectClass.getName());
  return KivoValue(KivoString(), false);
}

template <int Field> KivoValue getField(KivoStatus &status, KivoAbstractObject *object) {
  return readRecord(status, object,
                    [](const KivoFileRecord &record) { return record.getField(Field); });
}

// Expands the index pack into one getter for each index. Entry 0 calls getField with 0 and serves
// "Field01"; entry 29 calls it with 29 and serves "Field30".
template <std::size_t... Fields>
constexpr std::array<KivoAttributeGetter, sizeof...(Fields)>
fieldGetters(std::index_sequence<Fields...>) {
  return {&getField<static_cast<int>(Fields)>...};
}

} // namespace

const QX_TUnboundedSequence<KivoAttribute> &fileRecordConstructorArguments() {
  static const QX_TUnboundedSequence<KivoAttribute> arguments = [] {
    QX_TUnboundedSequence<KivoAttribute> list;
    list.Append(KivoAttribute(KivoString("Filename"), FILENAME, KivoClass()));
    list.Append(KivoAttribute(KivoString("UniqueKey"), STRING, KivoClass()));
    return list;
  }();
  return arguments;
}

KivoClass getFileRecordClass(KivoStatus &status) { return getFileSysClass("FileRecord", status); }

const std::array<KivoAttributeGetter, kRecordFieldAttributes> &fileRecordFieldGetters() {
  static constexpr std::array<KivoAttributeGetter, kRecordFieldAttributes> getters =
      fieldGetters(std::make_index_sequence<kRecordFieldAttributes>());
  return getters;
}

KivoValue getFileRecordText(KivoStatus &status, KivoAbstractObject *object) {
  return readRecord(status, object, [](const KivoFileRecord &record) { return record.getText(); });
}

KivoValue getFileRecordUniqueKey(KivoStatus &status, KivoAbstractObject *object) {
  return readRecord(status, object,
                    [](const KivoFileRecord &record) { return record.getUniqueKey(); });
}

KivoValue getFileRecordFilename(KivoStatus &status, KivoAbstractObject *object) {
  return readRecord(status, object,
                    [](const KivoFileRecord &record) { return record.getFileName(); });
}

KivoObject constructFileRecord(KivoStatus &status,
                               const QX_TUnboundedSequence<KivoAttributeValue> &arguments) {
  status = okStatus();
  // The indexes 0 and 1 used below depend on the order in which the list was filled: the file name
  // first, then the key.
  const QX_TUnboundedSequence<KivoAttribute> &attributes = fileRecordConstructorArguments();
  const KivoString fileName =
      KivoAttributeValue::findAttributeValue(arguments, attributes[0]).getText();
  if (fileName.isEmpty()) {
    status = KivoStatus(kFileRecordErrorCode, kMsgFileRecordWithoutName);
    return KivoObject();
  }
  const KivoString key = KivoAttributeValue::findAttributeValue(arguments, attributes[1]).getText();
  const KivoString absoluteName = absolutePath(getCurrentDocumentFolder(), fileName);
  std::optional<KivoDelimitedRecord> record = recordWithKey(absoluteName, key);
  if (!record) {
    status = KivoStatus(kRecordNotFoundCode, kMsgFileRecordNotFound);
    return KivoObject();
  }
  // The body gets the absolute name, not the argument as given, so getFileName answers the path
  // that was searched.
  return makeObject(std::make_unique<KivoFileRecord>(status, absoluteName, std::move(*record)));
}
