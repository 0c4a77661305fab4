// KivoClass: the one-word handle through which the system reaches a class of a domain: its
// names, flags, member lists, lookups by name and its place in the class graph.
#pragma once

#include "kivo/domain/schema_functions.h"
#include "kivo/foundation/kivo_string.h"

#include "host/com/dispatch.h"

template <class T> class QX_TSingleList;
class KivoAttribute;
class KivoClassBody;
class KivoDomain;
class KivoObjectConstructor;
class KivoRelationship;

// The relationship lists that findRelationship searches.
enum class KivoRelationshipList {
  Unary,        // all unary relationships
  OwnUnary,     // unary relationships defined on the class itself
  Nary,         // all n-ary relationships
  OwnNary,      // n-ary relationships defined on the class itself
  Ancestors,    // links to every ancestor
  Superclasses, // links to the direct superclasses
};

class KivoClass {
public:
  // The undefined class.
  KivoClass();
  // The domain's class of that name, alias or aka; the undefined class and status 63 without.
  KivoClass(const KivoDomain &domain, const KivoString &name, KivoStatus &status);
  // A null body gives the undefined class.
  explicit KivoClass(KivoClassBody *body);
  KivoClass(const KivoClass &other) = default;
  KivoClass &operator=(const KivoClass &other) = default;

  bool operator==(const KivoClass &other) const { return body == other.body; }
  bool operator!=(const KivoClass &other) const { return body != other.body; }

  static const KivoClass &undefinedClass();
  bool isNull() const { return body == nullptr; }
  KivoClassBody *getBody() const { return body; }

  const KivoDomain &getDomain() const;
  const KivoString &getName() const;
  // The alias or aka, or the name when the class has none.
  KivoString getAlias() const;
  KivoString getAka() const;
  bool hasAlias() const;
  bool hasAka() const;
  // Also keeps the domain's name map in step; the class's own name changes nothing.
  void setAlias(const KivoString &alias);
  void setAka(const KivoString &aka);

  int hasLoginArguments() const;
  void setLoginArguments(int flag);
  int isConnector() const;
  void setConnector(int flag);
  int getArtifactFlag() const;
  void setArtifactFlag(int flag);
  int getImageFlag() const;
  KivoClassConstructorFunction getConstructorFunction() const;
  // Null when the class's objects are made by its domain.
  const KivoObjectConstructor *getConstructorObject() const;
  // The repository artifact type with a reference for the caller, or null.
  host::com::IDispatch *getArtifactType() const;
  // The member of that name of the artifact type, with a reference for the caller; null when the
  // class has no artifact type. A failing lookup raises the COM error.
  host::com::IDispatch *getArtifactMember(const KivoString &name) const;

  // In a repository domain the three answer the lists of the class's own members.
  const QX_TUnboundedSequence<KivoAttribute> &getAttributes() const;
  const QX_TUnboundedSequence<KivoRelationship> &getUnaryRelationships() const;
  const QX_TUnboundedSequence<KivoRelationship> &getNaryRelationships() const;
  const QX_TUnboundedSequence<KivoAttribute> &getOwnAttributes() const;
  const QX_TUnboundedSequence<KivoRelationship> &getOwnUnaryRelationships() const;
  const QX_TUnboundedSequence<KivoRelationship> &getOwnNaryRelationships() const;
  const QX_TUnboundedSequence<KivoRelationship> &getSuperclassRelationships() const;
  const QX_TUnboundedSequence<KivoRelationship> &getAncestorRelationships() const;
  const QX_TUnboundedSequence<KivoRelationship> &getDirectSubclassRelationships() const;
  // Links to every descendant of the same domain.
  const QX_TUnboundedSequence<KivoRelationship> &getSubclassRelationships() const;
  // The argument lists of construction modes 1 (connect), 2 and 3.
  const QX_TUnboundedSequence<KivoAttribute> &getConstructorAttributes() const;
  const QX_TUnboundedSequence<KivoAttribute> &getConstructAttributes() const;
  const QX_TUnboundedSequence<KivoAttribute> &getSecondConstructAttributes() const;

  // The first member whose name, alias or aka is the name exactly; status 63 and the undefined
  // member without.
  const KivoAttribute &findAttribute(const KivoString &name, KivoStatus &status) const;
  const KivoRelationship &findRelationship(const KivoString &name, KivoStatus &status,
                                           KivoRelationshipList list) const;

  // True for the class itself and its ancestors.
  bool isKindOf(const KivoClass &other) const;
  // Appends the superclass links that lead up to the base. A base that is not an ancestor ends
  // the walk where no link leads on.
  void getInheritanceChain(QX_TSingleList<KivoRelationship> &chain, const KivoClass &base) const;

private:
  KivoClassBody *body;
};
