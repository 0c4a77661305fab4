// ConstantPrimary: an operand that is a fixed value: "T" or "F", 'N' and a number, 'S' and an
// escaped text, 'G' and a picture's file name.
#pragma once

#include "kivo/command/primary.h"
#include "kivo/command/stored_form_text.h"

class ConstantPrimary : public Primary {
public:
  // Reads the constant off the front of the text, through the ':' that ends it. A text constant
  // is a FILENAME when isFileName is set.
  ConstantPrimary(KivoStatus &status, KivoString &text, bool isFileName);
  ConstantPrimary(KivoStatus &status, StoredFormText &text, bool isFileName);
  explicit ConstantPrimary(const KivoValue &value);
  ConstantPrimary(const ConstantPrimary &other) = default;
  ConstantPrimary &operator=(const ConstantPrimary &other) = default;
  ~ConstantPrimary() override;

  static KivoClassId classTypeId();
  Primary *clone() const override;
  // Another constant with an equal value (or both without one).
  bool equals(const Primary &other) const override;
  KivoClassId typeId() const override;
  bool hasValue() const override;
  KivoValue getValue() const override;
  void setValue(const KivoValue &value) override;
  KivoValue evaluate(KivoStatus &status, const KivoBindingStack &bindings) const override;
  KivoValue evaluateOn(KivoStatus &status, const KivoObject &object,
                       const KivoBindingStack &bindings) const override;
  KivoString encode(KivoStatus &status) const override;
  // As the stored form, but a text bare, without letter and escapes.
  KivoString describe(KivoStatus &status) const override;

private:
  KivoString write(KivoStatus &status, bool readable) const;

  // Absent only after a failed decode.
  std::optional<KivoValue> value;
};
