// The inner nodes of a condition: And/Or of two conditions, negation and parentheses.
// Stored forms: 'A' or 'O' left ':' right (the left part's last field takes the ':'), 'N'
// condition, 'P' condition.
#pragma once

#include "kivo/command/expression.h"

// Models the inner nodes of a condition tree as polymorphic expressions, built either from ready
// conditions or from stored text with a status for the outcome. A node owns its operands through
// unique_ptr and hands them out by value in a GeneralPredicate envelope, so changing an operand
// means going through the setter. select works on a whole list of objects under the bindings,
// while evaluate reports a truth value and takes the repository's query filter. addReads in
// object_reads.cpp walks these nodes by comparing typeId() with classTypeId() before calling the
// matching getter.
class LogicalExpression : public Expression {
public:
  LogicalExpression(const Expression &left, const Expression &right, int op);
  LogicalExpression(KivoStatus &status, StoredFormText &text);
  LogicalExpression(const LogicalExpression &other);
  LogicalExpression &operator=(const LogicalExpression &other);
  ~LogicalExpression() override;

  static KivoClassId classTypeId();
  Expression *clone() const override;
  KivoClassId typeId() const override;
  GeneralPredicate getLeft() const override;
  GeneralPredicate getRight() const override;
  int getLogicalOperator() const override { return op; }
  void setLeft(const Expression &condition) override;
  void setRight(const Expression &condition) override;
  void setLogicalOperator(int value) override { op = value; }
  KivoString encode(KivoStatus &status) const override;
  KivoObjectList select(KivoStatus &status, const KivoObjectList &objects,
                        const KivoBindingStack &bindings) const override;
  void evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                host::talq::QueryFilter *filter) const override;

private:
  // The unique_ptr members rule out the implicit copy, which is why copy construction and
  // assignment are declared above.
  std::unique_ptr<GeneralPredicate> left;
  std::unique_ptr<GeneralPredicate> right;
  // The default keeps the operator determinate in a node whose decoding stops before one is read.
  int op = kNoLogicalOperator;
};

// Has a single operand, reached through getNegated; getLeft and getRight are not overridden here,
// so tree walks need a separate branch for it.
class NotExpression : public TermExpression {
public:
  explicit NotExpression(const Expression &condition);
  NotExpression(KivoStatus &status, StoredFormText &text);
  NotExpression(const NotExpression &other);
  NotExpression &operator=(const NotExpression &other);
  ~NotExpression() override;

  static KivoClassId classTypeId();
  Expression *clone() const override;
  KivoClassId typeId() const override;
  GeneralPredicate getNegated() const override;
  void setNegated(const Expression &condition) override;
  KivoString encode(KivoStatus &status) const override;
  // The input without the objects the negated condition selects.
  KivoObjectList select(KivoStatus &status, const KivoObjectList &objects,
                        const KivoBindingStack &bindings) const override;
  // A negation is never handed to the repository: status 39.
  void evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                host::talq::QueryFilter *filter) const override;

private:
  std::unique_ptr<GeneralPredicate> negated;
};

// Keeps written parentheses as a node of their own, so that they have a place in the stored form;
// a walk must step through getInner to reach the condition inside.
class ParenExpression : public FactorExpression {
public:
  explicit ParenExpression(const Expression &condition);
  ParenExpression(KivoStatus &status, StoredFormText &text);
  ParenExpression(const ParenExpression &other);
  ParenExpression &operator=(const ParenExpression &other);
  ~ParenExpression() override;

  static KivoClassId classTypeId();
  Expression *clone() const override;
  KivoClassId typeId() const override;
  GeneralPredicate getInner() const override;
  void setInner(const Expression &condition) override;
  KivoString encode(KivoStatus &status) const override;
  KivoObjectList select(KivoStatus &status, const KivoObjectList &objects,
                        const KivoBindingStack &bindings) const override;
  void evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                host::talq::QueryFilter *filter) const override;

private:
  std::unique_ptr<GeneralPredicate> inner;
};
