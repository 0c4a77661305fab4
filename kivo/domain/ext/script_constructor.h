// KivoScriptConstructor: the constructor object of a class made by an extension-file class
// block. It admits only objects whose arguments meet the block's criteria and runs the block's
// constructor script after making each one.
#pragma once

#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/object_constructor.h"

class KivoScriptConstructor : public KivoObjectConstructor {
public:
  KivoScriptConstructor(const KivoString &scriptName,
                        const QX_TUnboundedSequence<KivoAttribute> &argumentAttributes,
                        const KivoString &criteria);

  KivoObjectConstructor *clone() const override { return new KivoScriptConstructor(*this); }
  KivoObject construct(KivoStatus &status, const KivoClass &objectClass,
                       const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                       int mode) override;

private:
  // Quotes removed, a leading "*" kept.
  KivoString criteria;
  // Empty when the block named no script.
  KivoString scriptName;
  QX_TUnboundedSequence<KivoAttribute> argumentAttributes;
};
