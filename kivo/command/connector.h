// OPEN: the command that makes one object of a domain class available under its name, from
// values for the class's constructor arguments. An Assignment is one argument: attribute '='
// value. Stored form: C|N ':' name ':' domain ':' class ':' arguments separated by ',', each
// [class '.'] attribute "=^" operand (plain values are read by the attribute's type).
#pragma once

#include "kivo/command/general_primary.h"
#include "kivo/command/source.h"
#include "kivo/domain/kivo_attribute_value.h"

#include <memory>
#include <optional>

class Assignment {
public:
  Assignment() = default;
  Assignment(const KivoAttribute &attribute, const Primary &value);
  // Reads one argument off the front of the text, through the ',' that ends it: one of the
  // attributes, the arguments of the class.
  Assignment(KivoStatus &status, KivoString &text,
             const QX_TUnboundedSequence<KivoAttribute> &attributes, const KivoClass &owner);
  Assignment(const Assignment &other);
  Assignment &operator=(const Assignment &other);
  ~Assignment();

  bool isValid() const { return attribute && value; }
  bool hasAttribute() const { return attribute.has_value(); }
  bool hasValue() const { return value != nullptr; }
  KivoAttribute getAttribute() const { return attribute.value_or(KivoAttribute()); }
  GeneralPrimary getValue() const { return value ? *value : GeneralPrimary(); }
  void setAttribute(const KivoAttribute &part) { attribute = part; }
  void setValue(const Primary &part) { value = std::make_unique<GeneralPrimary>(part); }
  KivoString encode(KivoStatus &status) const;
  // The value computed with no current object.
  KivoAttributeValue evaluate(KivoStatus &status, const KivoBindingStack &bindings) const;

  bool operator==(const Assignment &other) const;
  bool operator!=(const Assignment &other) const { return !(*this == other); }

private:
  std::optional<KivoAttribute> attribute;
  std::unique_ptr<GeneralPrimary> value;
};

using KivoAssignments = QX_TUnboundedSequence<Assignment>;

class Connector : public Source {
public:
  Connector() = default;
  Connector(const KivoString &name, const KivoClass &objectClass, const KivoAssignments &arguments,
            bool kindN);
  Connector(KivoStatus &status, const KivoString &text);
  Connector(const Connector &other) = default;
  Connector &operator=(const Connector &other) = default;
  ~Connector() override;

  Source *clone() const override;
  bool isValid() const override;
  KivoString encode(KivoStatus &status) const override;
  // The one object the arguments identify or build; the sort flag is ignored.
  QX_TUnboundedSequence<KivoObject> evaluate(KivoStatus &status, const KivoBindingStack &bindings,
                                             int sortFlag) override;

  bool isKindN() const { return getKind() == 'N'; }
  int getConstructionMode() const { return mode; }
  const KivoAssignments &getArguments() const { return arguments; }
  void setArguments(const KivoAssignments &list) { arguments = list; }
  int countEmptyArguments() const;
  // The names of the arguments given no value (a prompt asks for them), apart by ", ".
  KivoString emptyArgumentNames() const;
  // The name of the first argument given more than once (only its first value counts); empty
  // when each is given once.
  KivoString repeatedArgumentName() const;
  bool hasComputedArguments() const;
  // The first constant file-name argument, expanded and made absolute; empty when none.
  KivoString getFileArgument() const;
  Assignment findArgument(KivoStatus &status, const KivoAttribute &attribute) const;
  // Loads the schema extension the constant argument values select.
  void loadSchema(KivoStatus &status) const;

  // The first "${NAME}" replaced by the setting (or environment variable) NAME; an undefined
  // name gives status 45 and the text unchanged.
  static KivoString expandVariables(const KivoString &text, KivoStatus &status);
  // The argument list of a class: its connect arguments, else its construct arguments.
  static const QX_TUnboundedSequence<KivoAttribute> &
  getArgumentAttributes(const KivoClass &objectClass);

private:
  Connector(KivoStatus &status, KivoString &&text, const KivoString &stored);
  void retryWithTopContainer(KivoStatus &status, const KivoString &stored, const KivoString &rest);
  // A file-name argument given a text attribute's value is read as a file name: the person is
  // told once at the OPEN's place which text it reads.
  void warnIfFileNameFromText(const Assignment &argument) const;

  KivoAssignments arguments;
  int mode = 1;
};
