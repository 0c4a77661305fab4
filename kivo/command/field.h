// Field: the DISPLAY command. It names an attribute of the current object of an enclosing
// command, reached along a path of superclass and unary steps, and the modifier that turns the
// value into report text. Stored form:
//   F or X ':' source ':' domain ':' class ':' path ':' attribute ':' modifier ':' text
// where X stands for link options 1 and the text runs to the end.
#pragma once

#include "kivo/command/modifier.h"
#include "kivo/command/relationship_path.h"
#include "kivo/command/source.h"
#include "kivo/domain/kivo_attribute.h"

#include <memory>
#include <optional>

class Field {
public:
  Field() = default;
  // The path is shared; the modifier is held as an envelope around a clone.
  Field(const KivoString &sourceName, const KivoClass &sourceClass, const KivoAttribute &attribute,
        const KivoRelationshipPath &path, const Modifier &modifier,
        const std::optional<KivoString> &text);
  Field(KivoStatus &status, const KivoString &storedForm);
  Field(const Field &other);
  Field &operator=(const Field &other);
  virtual ~Field();

  // Every part present and every step a superclass link or a unary relationship.
  bool isValid() const;
  bool hasText() const { return text.has_value(); }
  KivoString getSourceName() const { return sourceName.value_or(KivoString()); }
  KivoClass getClass() const { return sourceClass.value_or(KivoClass()); }
  KivoAttribute getAttribute() const { return attribute.value_or(KivoAttribute()); }
  KivoString getText() const { return text.value_or(KivoString()); }
  KivoRelationshipPath getPath() const { return path.value_or(KivoRelationshipPath()); }
  // Null when absent (an empty or failed command).
  const GeneralModifier *getModifier() const { return modifier.get(); }

  void setSource(const KivoString &name, const KivoClass &objectClass);
  void setSourceName(const KivoString &name) { sourceName = name; }
  void setAttribute(const KivoAttribute &value) { attribute = value; }
  void setPath(const KivoRelationshipPath &value) { path = value; }
  void setModifier(const Modifier &value);
  void setText(const std::optional<KivoString> &value) { text = value; }

  virtual KivoString encode(KivoStatus &status) const;
  // "<source.Relationship.Attribute>" with aliases, for the viewers.
  virtual KivoString describe(KivoStatus &status) const;

  // The display value on the named command's current object: the attribute's value through the
  // modifier, or for a picture attribute the picture for the specification (required). With
  // link options set, `image` receives the text image of the object reached.
  KivoValue evaluate(KivoStatus &status, const KivoBindingStack &bindings,
                     const KivoGraphic *specification, KivoString &image) const;

  // "source.Relationship.Attribute" read from a stored form without looking anything up.
  static KivoString describeStoredForm(KivoStatus &status, const KivoString &storedForm);

private:
  std::optional<KivoString> sourceName;
  std::optional<KivoClass> sourceClass;
  std::optional<KivoAttribute> attribute;
  std::optional<KivoRelationshipPath> path;
  std::unique_ptr<GeneralModifier> modifier;
  std::optional<KivoString> text;
};
