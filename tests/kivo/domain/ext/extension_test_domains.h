// Two small domains for the extension-file tests: "FileSys", whose objects are real paths made
// files or folders by what is on disk, and "Plan", whose projects carry a folder and notes.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/standard_domain.h"

class PathObject : public KivoAbstractObject {
public:
  explicit PathObject(const KivoString &path);
  KivoClass getClass(KivoStatus &status) override;
  KivoAbstractObject *clone() const override { return new PathObject(*this); }
  KivoAbstractObject *asObjectOf(const KivoClass &) override { return this; }
  void display(KivoStatus &) override {}
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override;
  const KivoString &getPath() const { return path; }

private:
  KivoString path;
};

class TestFileSystemDomain : public KivoStandardDomain {
public:
  TestFileSystemDomain();
  void loadSchema() override;
};

class ProjectObject : public KivoAbstractObject {
public:
  ProjectObject(const KivoString &folder, const KivoString &notes);
  KivoClass getClass(KivoStatus &status) override;
  KivoAbstractObject *clone() const override { return new ProjectObject(*this); }
  KivoAbstractObject *asObjectOf(const KivoClass &) override { return this; }
  void display(KivoStatus &) override {}
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override;
  KivoString folder;
  KivoString notes;
};

class TestPlanDomain : public KivoStandardDomain {
public:
  TestPlanDomain();
  void loadSchema() override;
};
