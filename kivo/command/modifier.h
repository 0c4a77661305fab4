// Display modifiers: how a DISPLAY turns an attribute's value into report text (letter case,
// number format, punctuation and spacing, picture mode, link kind), with the DISPLAY's link
// options. GeneralModifier is the envelope a DISPLAY holds; the concrete kinds are in
// display_modifiers.h.
#pragma once

#include "kivo/domain/kivo_value.h"
#include "kivo/foundation/class_id.h"
#include "kivo/foundation/kivo_status.h"

#include <memory>

class GeneralModifier;

// Letter-case codes shared by the concrete modifiers.
enum KivoCaseCode : int {
  CASE_UNCHANGED = 0,
  CASE_CAPITALISED = 1,
  CASE_UPPER = 2,
  CASE_LOWER = 3
};

class Modifier {
public:
  virtual ~Modifier();
  // A new copy of the concrete modifier, flags and text included.
  virtual Modifier *clone() const = 0;
  virtual KivoClassId typeId() const = 0;
  virtual int getCase() const;
  virtual int getNumberFormat() const;
  virtual int getPunctuation() const;
  virtual int getSpacing() const;
  virtual int getGraphicMode() const;
  virtual int getLinkKind() const;
  // An envelope around a clone of this modifier; a link answers its own inner modifier.
  virtual GeneralModifier getInnerModifier() const;
  virtual int getFlags() const;
  virtual KivoString getText() const;
  virtual void setText(const KivoString &value);
  virtual void setCase(int code);
  virtual void setNumberFormat(int code);
  virtual void setPunctuation(int code);
  virtual void setSpacing(int code);
  virtual void setGraphicMode(int code);
  virtual void setLinkKind(int code);
  virtual void setInnerModifier(const Modifier &inner);
  virtual void setFlags(int value);
  virtual KivoString encode(KivoStatus &status) const = 0;
  virtual KivoValue apply(KivoStatus &status, const KivoValue &value) const = 0;

protected:
  Modifier() = default;
  Modifier(const Modifier &other) = default;
  Modifier &operator=(const Modifier &other) = default;

  // Link options of the DISPLAY; 1 is the 'X' form, low bits 2 carry the text.
  int flags = 0;
  KivoString text;
};

// True when the flags say that the modifier's text belongs to the stored form.
inline bool flagsCarryText(int flags) { return (flags & 7) == 2; }

class GeneralModifier : public Modifier {
public:
  // Decodes a modifier by its first letter; the attribute's value type turns an 'S' modifier
  // into the kind that fits the value.
  GeneralModifier(KivoStatus &status, KivoString &text, int valueType);
  // Holds a clone of the modifier.
  GeneralModifier(const Modifier &modifier);
  GeneralModifier(const GeneralModifier &other);
  GeneralModifier &operator=(const GeneralModifier &other);
  ~GeneralModifier() override;

  // Null only after a failed decode; such an envelope answers as the base does, and encodes and
  // applies with status 39.
  const Modifier *getModifier() const { return modifier.get(); }

  Modifier *clone() const override;
  KivoClassId typeId() const override;
  int getCase() const override;
  int getNumberFormat() const override;
  int getPunctuation() const override;
  int getSpacing() const override;
  int getGraphicMode() const override;
  int getLinkKind() const override;
  GeneralModifier getInnerModifier() const override;
  int getFlags() const override;
  KivoString getText() const override;
  void setText(const KivoString &value) override;
  void setCase(int code) override;
  void setNumberFormat(int code) override;
  void setPunctuation(int code) override;
  void setSpacing(int code) override;
  void setGraphicMode(int code) override;
  void setLinkKind(int code) override;
  void setInnerModifier(const Modifier &inner) override;
  void setFlags(int value) override;
  // The concrete form, then the flags as two hexadecimal digits and the text they carry.
  KivoString encode(KivoStatus &status) const override;
  KivoValue apply(KivoStatus &status, const KivoValue &value) const override;

private:
  GeneralModifier() = default;
  void readFlagsAndText(KivoString &text);

  std::unique_ptr<Modifier> modifier;
};
