// KivoAttribute: a named, typed property of a class's objects, with what computes it: a getter
// of the domain, a script to run, or another attribute whose text a keyword cuts a piece from.
#pragma once

#include "kivo/domain/kivo_class.h"
#include "kivo/domain/schema_functions.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/qx/qx_sequence.h"

#include <memory>

class KivoAttribute {
public:
  // The undefined attribute.
  KivoAttribute();
  KivoAttribute(const KivoString &name, int type, const KivoClass &owner,
                KivoAttributeGetter getter);
  // A GRAPHIC attribute.
  KivoAttribute(const KivoString &name, const KivoClass &owner, KivoGraphicAttributeGetter getter);
  // Without a getter; such attributes compare by name and type.
  KivoAttribute(const KivoString &name, int type, const KivoClass &owner);
  // A keyword: a STRING cut out of the base attribute's text between the two markers.
  KivoAttribute(const KivoString &name, const KivoAttribute &base, const KivoString &startMarker,
                const KivoString &endMarker);
  // A STRING that is the output of the command run with the argument attributes' values.
  KivoAttribute(const KivoString &name, const KivoClass &owner, const KivoString &command,
                const QX_TUnboundedSequence<KivoAttribute> &arguments);
  KivoAttribute(const KivoAttribute &other);
  virtual KivoAttribute &operator=(const KivoAttribute &other);
  virtual ~KivoAttribute();

  static const KivoAttribute &undefinedAttribute();

  // Names match ignoring letter case; the left operand's kind decides what else must match:
  // the type for attributes without a getter, the class for the others.
  bool operator==(const KivoAttribute &other) const;
  bool operator!=(const KivoAttribute &other) const { return !(*this == other); }

  const KivoString &getName() const { return name; }
  // The alias or aka, or the name when the attribute has none.
  KivoString getAlias() const;
  KivoString getAka() const;
  bool hasAlias() const { return !alias.isEmpty(); }
  bool hasAka() const { return !aka.isEmpty(); }
  void setAlias(const KivoString &text) { alias = text; }
  void setAka(const KivoString &text) { aka = text; }
  int getType() const { return type; }
  // The type when no kind was set.
  int getKind() const;
  void setKind(int code) { kind = code; }
  const KivoClass &getClass() const { return owner; }
  KivoAttributeGetter getGetter() const { return getter; }
  KivoGraphicAttributeGetter getGraphicGetter() const { return graphicGetter; }
  bool isFileName() const;

  bool isKeyword() const { return keyword != 0; }
  // Null unless a keyword.
  const KivoAttribute *getBaseAttribute() const { return base.get(); }
  const KivoString &getStartMarker() const { return startMarker; }
  const KivoString &getEndMarker() const { return endMarker; }

  bool isScript() const { return script != 0; }
  const KivoString &getCommand() const { return command; }
  // Null unless a script.
  const QX_TUnboundedSequence<KivoAttribute> *getArgumentAttributes() const {
    return arguments.get();
  }

private:
  KivoString name;
  KivoString alias;
  KivoString aka;
  int type;
  int kind;
  KivoClass owner;
  int typed;
  KivoAttributeGetter getter = nullptr;
  KivoGraphicAttributeGetter graphicGetter = nullptr;
  int keyword = 0;
  std::unique_ptr<KivoAttribute> base;
  KivoString startMarker;
  KivoString endMarker;
  int script = 0;
  KivoString command;
  std::unique_ptr<QX_TUnboundedSequence<KivoAttribute>> arguments;
};
