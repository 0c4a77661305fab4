// Conditions of REPEAT and LIMIT: a tree of And/Or, negation, parentheses and comparison leaves.
// Each node selects the objects that satisfy it, and writes what only the repository can decide
// into a query filter while deciding the rest from the bindings (truth values 0 true, 1 false,
// 2 undecided). Other commands hold conditions through the GeneralPredicate envelope.
#pragma once

#include "host/talq/interfaces/query_filter.h"
#include "kivo/command/general_primary.h"
#include "kivo/command/source_binding.h"
#include "kivo/command/stored_form.h"
#include "kivo/command/stored_form_text.h"
#include "kivo/foundation/class_id.h"
#include "kivo/foundation/qx/qx_single_list.h"

#include <memory>
#include <optional>

class GeneralPredicate;

using KivoObjectList = QX_TUnboundedSequence<KivoObject>;
using KivoOperandList = QX_TSingleList<GeneralPrimary>;

inline constexpr int kTruthTrue = 0;
inline constexpr int kTruthFalse = 1;
inline constexpr int kTruthUndecided = 2;

inline constexpr int kAndOperator = 0;
inline constexpr int kOrOperator = 1;
inline constexpr int kNoLogicalOperator = 2;
inline constexpr int kNoRelationalOperator = 8;

// Kleene's strong three-valued And (0) or Or (1) of two truth values.
int combineTruthValues(int left, int op, int right);

class Expression {
public:
  virtual ~Expression();
  virtual Expression *clone() const = 0;
  virtual KivoClassId typeId() const = 0;
  virtual bool hasSourceName() const;
  // The getters of parts a node lacks answer the node itself (conditions) or empty parts.
  virtual GeneralPredicate getLeft() const;
  virtual GeneralPredicate getRight() const;
  virtual int getLogicalOperator() const;
  virtual GeneralPredicate getNegated() const;
  virtual GeneralPredicate getInner() const;
  virtual GeneralPrimary getLeftOperand() const;
  virtual GeneralPrimary getRightOperand() const;
  virtual int getRelationalOperator() const;
  virtual KivoOperandList getOperandList() const;
  virtual KivoString getSourceName() const;
  virtual KivoClass getSourceClass() const;
  virtual KivoClass getTargetClass() const;
  // The setters of parts a node lacks do nothing.
  virtual void setLeft(const Expression &condition);
  virtual void setRight(const Expression &condition);
  virtual void setLogicalOperator(int op);
  virtual void setNegated(const Expression &condition);
  virtual void setInner(const Expression &condition);
  virtual void setLeftOperand(const Primary &operand);
  virtual void setRightOperand(const Primary &operand);
  virtual void setRelationalOperator(int op);
  virtual void setOperandList(const KivoOperandList &list);
  virtual void setSource(const std::optional<KivoString> &sourceName,
                         const std::optional<KivoClass> &sourceClass);
  virtual void setTargetClass(const KivoClass &targetClass);
  virtual KivoString encode(KivoStatus &status) const = 0;
  // A new list of the objects that satisfy the condition, in input order.
  virtual KivoObjectList select(KivoStatus &status, const KivoObjectList &objects,
                                const KivoBindingStack &bindings) const = 0;
  // Decides the condition from the bindings where it can, and adds to the filter what the
  // repository must decide. A null filter, when needed, raises E_POINTER.
  virtual void evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                        host::talq::QueryFilter *filter) const = 0;

protected:
  Expression() = default;
  Expression(const Expression &) = default;
  Expression &operator=(const Expression &) = default;
};

class GeneralPredicate : public Expression {
public:
  // Decodes a condition off the front of the text; an unknown first letter leaves it empty, and
  // so does nesting past kMaxStoredFormNesting (both status 35).
  GeneralPredicate(KivoStatus &status, KivoString &text);
  GeneralPredicate(KivoStatus &status, StoredFormText &text);
  // Holds a clone (an envelope given is wrapped as an envelope).
  explicit GeneralPredicate(const Expression &condition);
  GeneralPredicate(const GeneralPredicate &other);
  GeneralPredicate &operator=(const GeneralPredicate &other);
  ~GeneralPredicate() override;

  // Null only after a failed decode.
  const Expression *getCondition() const { return condition.get(); }

  Expression *clone() const override;
  KivoClassId typeId() const override;
  bool hasSourceName() const override;
  GeneralPredicate getLeft() const override;
  GeneralPredicate getRight() const override;
  int getLogicalOperator() const override;
  GeneralPredicate getNegated() const override;
  GeneralPredicate getInner() const override;
  GeneralPrimary getLeftOperand() const override;
  GeneralPrimary getRightOperand() const override;
  int getRelationalOperator() const override;
  KivoOperandList getOperandList() const override;
  KivoString getSourceName() const override;
  KivoClass getSourceClass() const override;
  KivoClass getTargetClass() const override;
  void setLeft(const Expression &part) override;
  void setRight(const Expression &part) override;
  void setLogicalOperator(int op) override;
  void setNegated(const Expression &part) override;
  void setInner(const Expression &part) override;
  void setLeftOperand(const Primary &operand) override;
  void setRightOperand(const Primary &operand) override;
  void setRelationalOperator(int op) override;
  void setOperandList(const KivoOperandList &list) override;
  void setSource(const std::optional<KivoString> &sourceName,
                 const std::optional<KivoClass> &sourceClass) override;
  void setTargetClass(const KivoClass &targetClass) override;
  // An empty envelope refuses encode, select (returning its input) and evaluate with status 39.
  KivoString encode(KivoStatus &status) const override;
  KivoObjectList select(KivoStatus &status, const KivoObjectList &objects,
                        const KivoBindingStack &bindings) const override;
  void evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                host::talq::QueryFilter *filter) const override;

private:
  GeneralPredicate() = default;
  friend class Expression;
  void decode(KivoStatus &status, StoredFormText &text);

  std::unique_ptr<Expression> condition;
};

class TermExpression : public Expression {
protected:
  TermExpression() = default;
};

class FactorExpression : public TermExpression {
protected:
  FactorExpression() = default;
};

// Decodes a part of a node into `slot`; false (and the slot emptied) when the status fails.
bool decodePart(KivoStatus &status, StoredFormText &text, std::unique_ptr<GeneralPredicate> &slot);
// The filter a condition writes into; a missing one raises E_POINTER as the repository's
// interfaces do.
host::talq::QueryFilter &requireFilter(host::talq::QueryFilter *filter);
