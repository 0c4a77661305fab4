// KivoRelationship: a way from an object of one class to one (unary) or several (n-ary) objects
// of another; the same type links classes to their superclasses and subclasses.
#pragma once

#include "kivo/domain/kivo_class.h"
#include "kivo/domain/schema_functions.h"
#include "kivo/foundation/kivo_string.h"

#include <memory>

class KivoExtensionRelationship;

enum KivoRelationshipKind : int {
  SUPERCLASS_LINK = 0,
  SUBCLASS_LINK = 1,
  UNARY_RELATIONSHIP = 2,
  NARY_RELATIONSHIP = 3,
  UNDEFINED_RELATIONSHIP = 4,
};

class KivoRelationship {
public:
  // The undefined relationship.
  KivoRelationship();
  KivoRelationship(const KivoClass &source, const KivoString &name, const KivoClass &target,
                   KivoUnaryRelationshipFunction function);
  KivoRelationship(const KivoClass &source, const KivoString &name, const KivoClass &target,
                   KivoNaryRelationshipFunction function);
  // A superclass or subclass link; it bears the target class's names.
  KivoRelationship(const KivoClass &source, const KivoClass &target, int kind);
  // Evaluated by its own clone of the extension object.
  KivoRelationship(const KivoClass &source, const KivoString &name, const KivoClass &target,
                   int kind, const KivoExtensionRelationship &extension);
  KivoRelationship(const KivoRelationship &other);
  KivoRelationship &operator=(const KivoRelationship &other);
  virtual ~KivoRelationship();

  static const KivoRelationship &undefinedRelationship();

  // Kind, source and target must match; relationships proper must also bear the same name
  // (letter case counts), links need not.
  bool operator==(const KivoRelationship &other) const;
  bool operator!=(const KivoRelationship &other) const { return !(*this == other); }

  const KivoString &getName() const { return name; }
  // The alias or aka, or the name when the relationship has none.
  KivoString getAlias() const;
  KivoString getAka() const;
  bool hasAlias() const { return !alias.isEmpty(); }
  bool hasAka() const { return !aka.isEmpty(); }
  void setAlias(const KivoString &text) { alias = text; }
  void setAka(const KivoString &text) { aka = text; }
  int getKind() const { return kind; }
  KivoClass getSourceClass() const { return source; }
  KivoClass getTargetClass() const { return target; }
  KivoUnaryRelationshipFunction getFunction() const { return unaryFunction; }
  KivoNaryRelationshipFunction getNaryFunction() const { return naryFunction; }
  // The member of the source class's artifact type that bears the relationship's name.
  host::com::IDispatch *getArtifactMember() const { return source.getArtifactMember(name); }
  // Null unless the relationship evaluates itself.
  const KivoExtensionRelationship *getExtension() const { return extension.get(); }

private:
  KivoString name;
  KivoString alias;
  KivoString aka;
  int kind;
  KivoClass source;
  KivoClass target;
  KivoUnaryRelationshipFunction unaryFunction = nullptr;
  KivoNaryRelationshipFunction naryFunction = nullptr;
  std::unique_ptr<KivoExtensionRelationship> extension;
};
