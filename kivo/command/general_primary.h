// GeneralPrimary: the envelope through which commands and conditions hold an operand of any
// kind. It decodes the operand by its first letter ('A' an attribute reference, F G N S T a
// constant) and forwards every operation to it.
#pragma once

#include "kivo/command/primary.h"
#include "kivo/command/stored_form_text.h"

#include <memory>

class GeneralPrimary : public Primary {
public:
  // An envelope without operand: what conditions answer for an operand they do not have.
  GeneralPrimary() = default;
  GeneralPrimary(KivoStatus &status, KivoString &text, bool isFileName);
  GeneralPrimary(KivoStatus &status, StoredFormText &text, bool isFileName);
  // Wraps a clone of the operand (an envelope given is wrapped as an envelope).
  explicit GeneralPrimary(const Primary &operand);
  GeneralPrimary(const GeneralPrimary &other);
  GeneralPrimary &operator=(const GeneralPrimary &other);
  ~GeneralPrimary() override;

  // Null only after a failed decode of the first letter; such an envelope answers as the base
  // does, equals nothing, and refuses evaluate, encode and describe with status 39.
  const Primary *getOperand() const { return operand.get(); }

  Primary *clone() const override;
  bool equals(const Primary &other) const override;
  KivoClassId typeId() const override;
  bool hasValue() const override;
  bool hasAttribute() const override;
  bool hasPath() const override;
  bool hasClass() const override;
  bool hasSourceName() const override;
  KivoValue getValue() const override;
  KivoAttribute getAttribute() const override;
  KivoRelationshipPath getPath() const override;
  KivoString getSourceName() const override;
  KivoClass getClass() const override;
  void setValue(const KivoValue &value) override;
  void setAttribute(const KivoAttribute &attribute) override;
  void setPath(const KivoRelationshipPath &path) override;
  void setSource(const KivoClass &sourceClass,
                 const std::optional<KivoString> &sourceName) override;
  KivoValue evaluate(KivoStatus &status, const KivoBindingStack &bindings) const override;
  KivoValue evaluateOn(KivoStatus &status, const KivoObject &object,
                       const KivoBindingStack &bindings) const override;
  KivoString encode(KivoStatus &status) const override;
  KivoString describe(KivoStatus &status) const override;

private:
  std::unique_ptr<Primary> operand;
};
