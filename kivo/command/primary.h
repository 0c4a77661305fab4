// Primary: the base of the operands of commands and conditions (constants and attribute
// references). Every operand decodes from and encodes to a stored form, evaluates to a value
// against the enclosing commands' bindings, compares with other operands and describes itself.
#pragma once

#include "kivo/command/relationship_path.h"
#include "kivo/command/source_binding.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/foundation/class_id.h"

#include <optional>

class Primary {
public:
  virtual ~Primary();
  virtual Primary *clone() const = 0;
  // One comparison for every pair of operand classes, so that an envelope and the operand it
  // wraps compare either way round; the classes decide through `equals`.
  bool operator==(const Primary &other) const { return equals(other); }
  bool operator!=(const Primary &other) const { return !equals(other); }
  virtual bool equals(const Primary &other) const = 0;
  virtual KivoClassId typeId() const = 0;
  virtual bool hasValue() const;
  virtual bool hasAttribute() const;
  virtual bool hasPath() const;
  virtual bool hasClass() const;
  virtual bool hasSourceName() const;
  // The getters below answer an empty part (the undefined value, attribute or class, an empty
  // path, the text "Error") when the operand lacks it; ask the has-operation first.
  virtual KivoValue getValue() const;
  virtual KivoAttribute getAttribute() const;
  virtual KivoRelationshipPath getPath() const;
  virtual KivoString getSourceName() const;
  virtual KivoClass getClass() const;
  virtual void setValue(const KivoValue &value);
  virtual void setAttribute(const KivoAttribute &attribute);
  virtual void setPath(const KivoRelationshipPath &path);
  // No name given: the operand reads the object it is evaluated on.
  virtual void setSource(const KivoClass &sourceClass, const std::optional<KivoString> &sourceName);
  virtual KivoValue evaluate(KivoStatus &status, const KivoBindingStack &bindings) const = 0;
  virtual KivoValue evaluateOn(KivoStatus &status, const KivoObject &object,
                               const KivoBindingStack &bindings) const = 0;
  virtual KivoString encode(KivoStatus &status) const = 0;
  virtual KivoString describe(KivoStatus &status) const = 0;

protected:
  Primary() = default;
  Primary(const Primary &) = default;
  Primary &operator=(const Primary &) = default;
};
