// KivoClassBody: what a class is, held by the domain that defines it. The domain's schema
// definition fills it; everything else reads it through KivoClass.
#pragma once

#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domain/object_constructor.h"
#include "kivo/foundation/qx/qx_sequence.h"

#include "host/com/com_ptr.h"
#include "host/com/dispatch.h"

#include <memory>

class KivoClassBody {
public:
  KivoClassBody(const KivoDomain &domain, const KivoString &name);
  KivoClassBody(const KivoClassBody &) = delete;
  KivoClassBody &operator=(const KivoClassBody &) = delete;
  ~KivoClassBody();

  // The one body of every undefined class handle, in the undefined domain.
  static KivoClassBody *undefined();

  KivoDomain domain;
  KivoString name;
  KivoString alias; // empty when none
  KivoString aka;   // empty when none
  int loginArguments = 0;
  int connector = 0;
  int artifact = 0;
  std::unique_ptr<KivoObjectConstructor> constructorObject;
  // The inherited members first, then the class's own.
  QX_TUnboundedSequence<KivoAttribute> attributes;
  QX_TUnboundedSequence<KivoAttribute> ownAttributes;
  QX_TUnboundedSequence<KivoRelationship> superclassLinks;
  QX_TUnboundedSequence<KivoRelationship> ancestorLinks;
  QX_TUnboundedSequence<KivoRelationship> subclassLinks;
  QX_TUnboundedSequence<KivoRelationship> descendantLinks;
  QX_TUnboundedSequence<KivoRelationship> ownUnary;
  QX_TUnboundedSequence<KivoRelationship> unary;
  QX_TUnboundedSequence<KivoRelationship> ownNary;
  QX_TUnboundedSequence<KivoRelationship> nary;
  QX_TUnboundedSequence<KivoAttribute> connectAttributes;
  QX_TUnboundedSequence<KivoAttribute> constructAttributes;
  QX_TUnboundedSequence<KivoAttribute> secondConstructAttributes;
  int imageFlag = 0;
  KivoClassConstructorFunction constructorFunction = nullptr;
  // The repository artifact type, asked late-bound for its members.
  host::com::ComPtr<host::com::IDispatch> artifactType;
};
