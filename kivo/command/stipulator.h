// LIMIT: keeps its region when the object reached from a named source's current object along a
// path of superclass and unary steps is of the LIMIT's class and satisfies its condition. OMIT
// and OTHERWISE are its alternative regions, which carry no path.
// Stored form: 'S' ':' name ':' domain ':' class ':' source ':' domain ':' class ':' then
// either "..OMIT" / "..OTHERWISE", or path ':' [condition].
#pragma once

#include "kivo/command/expression.h"
#include "kivo/command/relationship_path.h"
#include "kivo/command/source.h"

#include <optional>

class Stipulator : public Source {
public:
  Stipulator() = default;
  Stipulator(const KivoString &name, const KivoClass &objectClass, const KivoString &sourceName,
             const KivoClass &sourceClass, const KivoRelationshipPath &path,
             const std::optional<GeneralPredicate> &condition);
  // OMIT when the flag is set, else OTHERWISE.
  Stipulator(const KivoString &name, const KivoClass &objectClass, const KivoString &sourceName,
             const KivoClass &sourceClass, bool omit);
  Stipulator(KivoStatus &status, const KivoString &text);
  Stipulator(const Stipulator &other) = default;
  Stipulator &operator=(const Stipulator &other) = default;
  ~Stipulator() override;

  Source *clone() const override;
  bool isValid() const override;
  KivoString encode(KivoStatus &status) const override;
  // The tested object when the LIMIT holds, else nothing; the sort flag is ignored.
  QX_TUnboundedSequence<KivoObject> evaluate(KivoStatus &status, const KivoBindingStack &bindings,
                                             int sortFlag) override;

  bool isOmit() const { return specialKind == kOmit; }
  bool isOtherwise() const { return specialKind == kOtherwise; }
  bool hasCondition() const { return condition.has_value(); }
  KivoString getSourceName() const { return sourceName.value_or(KivoString()); }
  KivoClass getSourceClass() const { return sourceClass.value_or(KivoClass()); }
  KivoRelationshipPath getPath() const { return path.value_or(KivoRelationshipPath()); }
  std::optional<GeneralPredicate> getCondition() const { return condition; }
  void setSourceName(const KivoString &name) { sourceName = name; }
  void setSource(const KivoString &name, const KivoClass &objectClass);
  void setPath(const KivoRelationshipPath &value) { path = value; }
  void setCondition(const std::optional<GeneralPredicate> &value) { condition = value; }

  // The viewer builds LIMIT descriptions from the decoded parts: empty.
  static KivoString describeStoredForm(KivoStatus &status, const KivoString &stored);

private:
  static constexpr int kOrdinary = 0;
  static constexpr int kOmit = 1;
  static constexpr int kOtherwise = 2;

  Stipulator(KivoStatus &status, KivoString &&text, int);

  std::optional<KivoString> sourceName;
  std::optional<KivoClass> sourceClass;
  std::optional<KivoRelationshipPath> path;
  std::optional<GeneralPredicate> condition;
  int specialKind = kOrdinary;
};
