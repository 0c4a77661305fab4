// KivoExtensionRelationship: what evaluates a relationship that DOMAIN.EXT attaches to a class,
// instead of a function of the domain. The base finds nothing; derived classes do the work.
#pragma once

#include "kivo/domain/kivo_attribute.h"
#include "kivo/foundation/kivo_string.h"

class KivoObject;
class KivoRelationship;

class KivoExtensionRelationship {
public:
  KivoExtensionRelationship();
  KivoExtensionRelationship(const KivoAttribute &sourceAttribute, const KivoString &text);
  KivoExtensionRelationship(const KivoExtensionRelationship &other) = default;
  KivoExtensionRelationship &operator=(const KivoExtensionRelationship &other);
  virtual ~KivoExtensionRelationship();

  virtual void getUnaryRelatedObject(KivoStatus &status, const KivoRelationship &relationship,
                                     const KivoObject &source, KivoObject &result) const;
  virtual void getNaryRelatedObjects(KivoStatus &status, const KivoRelationship &relationship,
                                     const KivoObject &source,
                                     QX_TUnboundedSequence<KivoObject> &result) const;
  virtual KivoExtensionRelationship *clone() const;

  const KivoAttribute &getSourceAttribute() const { return sourceAttribute; }
  const KivoString &getText() const { return text; }

private:
  // The attribute of the source class whose value the evaluation starts from.
  KivoAttribute sourceAttribute;
  // What is joined to that value (for a directory listing, the path tail).
  KivoString text;
};
