// A small domain for the extension-file tests, beside the real file-system domain: "Plan", whose
// projects carry a folder, notes and a count.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/standard_domain.h"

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
