// KivoFileRecord: the object body of the file-system class FileRecord, one record of a
// delimited text file with the name of the file it came from. Made by the Records relationship
// of File objects and by the class's constructor function, which finds a record by its key.
#pragma once

#include "kivo/domain/filesys/delimited_record.h"
#include "kivo/domain/kivo_object.h"

#include <memory>

// No body joins it with another, so its base is a plain one: a generation holds a million of
// them, each a pointer smaller for it.
class KivoFileRecord : public KivoAbstractObject {
public:
  KivoFileRecord(KivoStatus &status, const KivoString &fileName, KivoDelimitedRecord record);
  // The records of one file share its name.
  KivoFileRecord(KivoStatus &status, std::shared_ptr<const KivoString> fileName,
                 KivoDelimitedRecord record);
  KivoFileRecord(const KivoFileRecord &other) = default;
  KivoFileRecord &operator=(const KivoFileRecord &other);
  ~KivoFileRecord() override;

  // The same file name and the same key.
  bool operator==(const KivoFileRecord &other) const;
  bool operator!=(const KivoFileRecord &other) const { return !(*this == other); }

  KivoString getUniqueKey() const { return record.getKey(); }
  KivoString getFileName() const { return *fileName; }
  KivoString getText() const { return record.getText(); }
  // A field the record lacks is "<FIELD INDEX OUT OF RANGE>", told once a file.
  KivoString getField(int index) const;

  KivoClass getClass(KivoStatus &status) override;
  KivoAbstractObject *clone() const override;
  KivoAbstractObject *asObjectOf(const KivoClass &objectClass) override;
  // Opens the record's file with its associated program.
  void display(KivoStatus &status) override;
  // The file name and the key, which find the record again.
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override;
  // Rewrites the file name, relative to the current document's folder or absolute from it.
  void adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                           int relative) override;

protected:
  // Made at each call from the name and the key, which the record holds anyway.
  bool keepsConstructorArguments() const override { return false; }

private:
  // Shared by the records of one file.
  std::shared_ptr<const KivoString> fileName;
  // One block a record, shared with the copies that bind the record to its region: a
  // generation's list of a file's records holds each body once.
  KivoDelimitedRecord record;
};
