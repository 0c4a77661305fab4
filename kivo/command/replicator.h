// REPEAT: the command that copies its region once per object reached from a named source's
// current object along a path of superclass and unary steps ending in an n-ary relationship,
// restricted to its class, filtered by a condition and sorted by a sort order. A nested REPEAT
// after '|' describes one step of recursion.
// Stored form: R|Q ':' name ':' domain ':' class ':' ['^' count ':'] source ':' ['^'] domain
// ':' class ':' path ':' [condition] [':' ordering] ['|' nested without "R:"].
#pragma once

#include "kivo/command/expression.h"
#include "kivo/command/ordering.h"
#include "kivo/command/relationship_path.h"
#include "kivo/command/source.h"

#include <memory>
#include <optional>

class Replicator : public Source {
public:
  Replicator() = default;
  Replicator(const KivoString &name, bool kindQ, const KivoClass &objectClass,
             const KivoString &sourceName, const KivoClass &sourceClass,
             const KivoRelationshipPath &path, bool nestedFlag,
             const std::optional<GeneralPredicate> &condition,
             const std::optional<Ordering> &ordering, bool domainMark);
  // Nesting past kMaxStoredFormNesting is refused with status 35.
  Replicator(KivoStatus &status, const KivoString &text);
  Replicator(const Replicator &other);
  Replicator &operator=(const Replicator &other);
  ~Replicator() override;

  Source *clone() const override;
  bool isValid() const override;
  // Without the nested part.
  KivoString encode(KivoStatus &status) const override;
  QX_TUnboundedSequence<KivoObject> evaluate(KivoStatus &status, const KivoBindingStack &bindings,
                                             int sortFlag) override;
  KivoString encodeWithNested(KivoStatus &status) const;

  KivoString getSourceName() const { return sourceName.value_or(KivoString()); }
  KivoClass getSourceClass() const { return sourceClass.value_or(KivoClass()); }
  KivoRelationshipPath getPath() const { return path.value_or(KivoRelationshipPath()); }
  std::optional<GeneralPredicate> getCondition() const { return condition; }
  std::optional<Ordering> getOrdering() const { return ordering; }
  const Replicator *getNested() const { return nested.get(); }
  int getCount() const { return count; }
  bool hasNested() const { return nestedFlag; }
  bool hasCount() const { return count > 0; }
  bool hasCondition() const { return condition.has_value(); }
  bool hasOrdering() const { return ordering.has_value(); }
  bool hasDomainMark() const { return domainMark; }
  bool isKindQ() const { return kindQ; }
  void setSource(const KivoString &name, const KivoClass &objectClass);
  void setSourceName(const KivoString &name) { sourceName = name; }
  void setPath(const KivoRelationshipPath &value) { path = value; }
  void setCondition(const std::optional<GeneralPredicate> &value) { condition = value; }
  void setOrdering(const std::optional<Ordering> &value) { ordering = value; }
  void setCount(int value) { count = value; }
  void setNested(const Replicator &value);

  // Source equality and equal nested flags.
  bool operator==(const Replicator &other) const;
  bool operator!=(const Replicator &other) const { return !(*this == other); }

  // A readable description from the text alone, for the command viewer; on failure the field
  // where reading stopped.
  static KivoString describeStoredForm(KivoStatus &status, const KivoString &stored);

private:
  // Without `kindWritten` the text is a nested REPEAT's: its "R:" is left out.
  void decode(KivoStatus &status, StoredFormText &text, bool kindWritten);
  void decodeTail(KivoStatus &status, StoredFormText &text);
  // Takes the condition off the front of the tail; false with the status when it cannot be used.
  bool decodeCondition(KivoStatus &status, KivoString &tail);
  QX_TUnboundedSequence<KivoObject> relatedObjects(KivoStatus &status, const KivoObject &object,
                                                   const KivoRelationship &nary,
                                                   const KivoBindingStack &bindings, int &truth);

  std::optional<KivoString> sourceName;
  std::optional<KivoClass> sourceClass;
  std::optional<KivoRelationshipPath> path;
  std::optional<GeneralPredicate> condition;
  std::optional<Ordering> ordering;
  bool domainMark = false;
  bool kindQ = false;
  bool nestedFlag = false;
  std::unique_ptr<Replicator> nested;
  int count = 0;
};
