// KivoAttributeValue: a value with the attribute it belongs to. Attribute reads answer with one,
// objects are rebuilt from lists of them, and its text form (name=value) is how constructor
// arguments are stored in object images.
#pragma once

#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_value.h"

#include <memory>

class KivoAttributeValue : public KivoValue {
public:
  // No attribute and an UNDEFINED value.
  KivoAttributeValue();
  // The constructors below report a value that does not fit the attribute's type on standard
  // error and keep the value.
  KivoAttributeValue(const KivoAttribute &attribute, const KivoValue &value);
  KivoAttributeValue(const KivoAttribute &attribute, int truthWord);
  KivoAttributeValue(const KivoAttribute &attribute, float number);
  // A STRING, also for a FILENAME attribute.
  KivoAttributeValue(const KivoAttribute &attribute, const KivoString &text);
  KivoAttributeValue(const KivoAttribute &attribute, const KivoGraphic &graphic);
  // The text read as the attribute's type.
  KivoAttributeValue(const KivoString &text, const KivoAttribute &attribute);
  // Reads the next "name=value" item of an argument list against attribute `index` of the
  // class's list and leaves what follows its "," in `remaining`. An item that does not fit gives
  // a value without attribute, which ends the list.
  KivoAttributeValue(KivoString &remaining, const QX_TUnboundedSequence<KivoAttribute> &attributes,
                     int index, int unescapeFlag);
  KivoAttributeValue(const KivoAttributeValue &other);
  KivoAttributeValue &operator=(const KivoAttributeValue &other);
  ~KivoAttributeValue() override;

  // Values without attribute are equal; otherwise equal attributes and equal values.
  bool operator==(const KivoAttributeValue &other) const;
  bool operator!=(const KivoAttributeValue &other) const { return !(*this == other); }

  bool hasAttribute() const { return attribute != nullptr; }
  // The undefined attribute when there is none.
  KivoAttribute getAttribute() const;
  // The same without a copy.
  const KivoAttribute &attributeOrUndefined() const;
  // "name=text"; with the flag, every byte of a text that is not a letter or digit escaped.
  virtual KivoString writeImage(int escapeFlag) const;

  // The value of the first item whose attribute equals the one given; UNDEFINED otherwise.
  static KivoValue findAttributeValue(const QX_TUnboundedSequence<KivoAttributeValue> &values,
                                      const KivoAttribute &attribute);

private:
  void setFromText(const KivoString &text);

  // Never changed once set, so copies of the value share it.
  std::shared_ptr<const KivoAttribute> attribute;
};
