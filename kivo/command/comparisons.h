// The leaves of a condition: a comparison of two operands by one of eight relational operators
// (codes 0 to 7: == != < <= > >= =~ !~), a class test of an object, and membership of an
// operand's value in a list. Stored forms: operator left ':' right; 'C' [name ',' domain ','
// class] ':' domain ':' class; 'I' operand ':' item {',' item}.
#pragma once

#include "kivo/command/expression.h"

// The filter operator code of IN.
inline constexpr int kInFilterOperator = 10;

class RelationalExpression : public FactorExpression {
public:
  RelationalExpression(const Primary &left, const Primary &right, int op);
  RelationalExpression(KivoStatus &status, StoredFormText &text);
  RelationalExpression(const RelationalExpression &other);
  RelationalExpression &operator=(const RelationalExpression &other);
  ~RelationalExpression() override;

  static KivoClassId classTypeId();
  Expression *clone() const override;
  KivoClassId typeId() const override;
  GeneralPrimary getLeftOperand() const override;
  GeneralPrimary getRightOperand() const override;
  int getRelationalOperator() const override { return op; }
  void setLeftOperand(const Primary &operand) override;
  void setRightOperand(const Primary &operand) override;
  void setRelationalOperator(int value) override;
  KivoString encode(KivoStatus &status) const override;
  // A LIKE whose constant pattern does not compile fails both before any object is compared.
  KivoObjectList select(KivoStatus &status, const KivoObjectList &objects,
                        const KivoBindingStack &bindings) const override;
  void evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                host::talq::QueryFilter *filter) const override;

private:
  // Compiles a constant LIKE pattern once, whenever the operator or the operand is set.
  void checkPattern();

  std::unique_ptr<GeneralPrimary> left;
  std::unique_ptr<GeneralPrimary> right;
  int op = kNoRelationalOperator;
  // Why the constant pattern does not compile, as the log tells it; empty when it does.
  KivoString patternProblem;
};

class IsExpression : public FactorExpression {
public:
  IsExpression(const KivoClass &targetClass, const std::optional<KivoString> &sourceName,
               const std::optional<KivoClass> &sourceClass);
  IsExpression(KivoStatus &status, StoredFormText &text);
  IsExpression(const IsExpression &other) = default;
  IsExpression &operator=(const IsExpression &other) = default;
  ~IsExpression() override;

  static KivoClassId classTypeId();
  Expression *clone() const override;
  KivoClassId typeId() const override;
  bool hasSourceName() const override { return sourceName.has_value(); }
  KivoString getSourceName() const override { return sourceName.value_or(KivoString()); }
  KivoClass getSourceClass() const override { return sourceClass.value_or(KivoClass()); }
  KivoClass getTargetClass() const override { return targetClass.value_or(KivoClass()); }
  void setSource(const std::optional<KivoString> &name,
                 const std::optional<KivoClass> &objectClass) override;
  void setTargetClass(const KivoClass &objectClass) override { targetClass = objectClass; }
  KivoString encode(KivoStatus &status) const override;
  KivoObjectList select(KivoStatus &status, const KivoObjectList &objects,
                        const KivoBindingStack &bindings) const override;
  // A class test is never handed to the repository: status 39.
  void evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                host::talq::QueryFilter *filter) const override;

private:
  std::optional<KivoClass> targetClass;
  std::optional<KivoString> sourceName;
  std::optional<KivoClass> sourceClass;
};

class InExpression : public FactorExpression {
public:
  // The list is shared, not copied.
  InExpression(const Primary &operand, const KivoOperandList &list);
  InExpression(KivoStatus &status, StoredFormText &text);
  InExpression(const InExpression &other);
  InExpression &operator=(const InExpression &other);
  ~InExpression() override;

  static KivoClassId classTypeId();
  Expression *clone() const override;
  KivoClassId typeId() const override;
  GeneralPrimary getLeftOperand() const override;
  KivoOperandList getOperandList() const override { return list; }
  void setLeftOperand(const Primary &value) override;
  void setOperandList(const KivoOperandList &items) override { list = items; }
  KivoString encode(KivoStatus &status) const override;
  KivoObjectList select(KivoStatus &status, const KivoObjectList &objects,
                        const KivoBindingStack &bindings) const override;
  void evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                host::talq::QueryFilter *filter) const override;

private:
  std::unique_ptr<GeneralPrimary> operand;
  KivoOperandList list;
};

// The LIKE pattern as the repository matches it: a whole-text match unless the pattern anchors
// itself ("abc" becomes "^.*abc.*$").
KivoString unanchoredPattern(const KivoString &pattern);
