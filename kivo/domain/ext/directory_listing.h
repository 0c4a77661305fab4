// KivoDirectoryListing: the evaluator of a relationship that an extension file adds to a class.
// The related file-system objects lie at the path made of the source object's attribute value
// and the relationship's path tail: the one object there, or one per entry of its listing.
#pragma once

#include "kivo/domain/extension_relationship.h"

class KivoDirectoryListing : public KivoExtensionRelationship {
public:
  KivoDirectoryListing() = default;
  KivoDirectoryListing(const KivoAttribute &sourceAttribute, const KivoString &pathText);
  KivoDirectoryListing(const KivoDirectoryListing &other) = default;

  void getUnaryRelatedObject(KivoStatus &status, const KivoRelationship &relationship,
                             const KivoObject &source, KivoObject &result) const override;
  // Appends to what the collection holds; a failure keeps the objects appended before it.
  void getNaryRelatedObjects(KivoStatus &status, const KivoRelationship &relationship,
                             const KivoObject &source,
                             QX_TUnboundedSequence<KivoObject> &result) const override;
  KivoExtensionRelationship *clone() const override { return new KivoDirectoryListing(*this); }

private:
  // The source object's attribute value followed by the path tail; false when the relationship
  // has no source attribute or the value cannot be had.
  bool relatedPath(KivoStatus &status, const KivoRelationship &relationship,
                   const KivoObject &source, KivoString &path) const;
};
