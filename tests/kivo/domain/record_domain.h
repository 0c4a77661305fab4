// A standard domain whose objects are just their constructor arguments, for the object tests.
// Its schema (class, construct attributes, second construct attributes, further attributes):
//   File      Filename (FILENAME) | Name, Folder (FILENAME) | Text, Size
//   Account   User, Password
// Text answers the file's contents as stored with setText; Size its length.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/standard_domain.h"

class RecordObject : public KivoAbstractObject {
public:
  RecordObject(const KivoClass &objectClass,
               const QX_TUnboundedSequence<KivoAttributeValue> &arguments);

  KivoClass getClass(KivoStatus &status) override;
  KivoAbstractObject *clone() const override { return new RecordObject(*this); }
  KivoAbstractObject *asObjectOf(const KivoClass &) override { return this; }
  void display(KivoStatus &status) override;
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override;

  // The value of the argument of that name, as text.
  KivoString argument(const char *name) const;
  void fail(const KivoStatus &failure) { status = failure; }

  // Counts the questions for constructor arguments over all bodies; a set failure makes them
  // fail.
  static int argumentQuestions;
  static KivoStatus argumentFailure;
  static KivoString text;
  static int displays;

private:
  KivoClass objectClass;
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
};

class RecordDomain : public KivoStandardDomain {
public:
  explicit RecordDomain(const KivoString &name = "FileSys");
  void loadSchema() override;
};

// A record of the named class of the domain, from "name=value" pairs read by the attributes'
// types in the given argument list (1 connect, 2 construct, 3 second construct).
KivoObject makeRecord(const KivoDomain &domain, const char *className,
                      std::initializer_list<std::pair<const char *, const char *>> values,
                      int mode = 2);
