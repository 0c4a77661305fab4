// AttributePrimary: the operand that stands for an attribute's value: of the current object of
// an enclosing command named by the operand, or, without a name, of the object a condition
// tests; a path of superclass and unary steps leads from that object to the attribute's class.
// Stored form: "A" source ':' domain ':' class ':' path ':' attribute.
#pragma once

#include "kivo/command/primary.h"
#include "kivo/command/stored_form_text.h"

class AttributePrimary : public Primary {
public:
  AttributePrimary() = default;
  // The path is shared, the other parts copied.
  AttributePrimary(const KivoAttribute &attribute, const KivoRelationshipPath &path,
                   const KivoClass &sourceClass, const std::optional<KivoString> &sourceName);
  // Reads the operand off the front of the text, through the ':' that ends the attribute name.
  AttributePrimary(KivoStatus &status, StoredFormText &text);
  AttributePrimary(const AttributePrimary &other) = default;
  AttributePrimary &operator=(const AttributePrimary &other) = default;
  ~AttributePrimary() override;

  static KivoClassId classTypeId();
  Primary *clone() const override;
  // Equal parts; the paths must be one shared list (as after a copy).
  bool equals(const Primary &other) const override;
  KivoClassId typeId() const override;
  bool hasAttribute() const override;
  bool hasPath() const override;
  bool hasClass() const override;
  bool hasSourceName() const override;
  KivoAttribute getAttribute() const override;
  KivoRelationshipPath getPath() const override;
  KivoString getSourceName() const override;
  KivoClass getClass() const override;
  void setAttribute(const KivoAttribute &attribute) override;
  void setPath(const KivoRelationshipPath &path) override;
  void setSource(const KivoClass &sourceClass,
                 const std::optional<KivoString> &sourceName) override;
  // The value on the named command's current object; without a source name the undefined
  // value, the status untouched.
  KivoValue evaluate(KivoStatus &status, const KivoBindingStack &bindings) const override;
  // The value on the object given, or on the named command's current object.
  KivoValue evaluateOn(KivoStatus &status, const KivoObject &object,
                       const KivoBindingStack &bindings) const override;
  KivoString encode(KivoStatus &status) const override;
  // The unary steps and the attribute joined by '.' ("Parent.Name").
  KivoString describe(KivoStatus &status) const override;

private:
  KivoValue valueFrom(KivoStatus &status, const KivoObject &start) const;

  std::optional<KivoAttribute> attribute;
  std::optional<KivoRelationshipPath> path;
  std::optional<KivoString> sourceName;
  std::optional<KivoClass> sourceClass;
};
