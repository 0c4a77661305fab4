// The concrete display modifiers: booleans ('B'), numbers ('N'), texts ('S'), pictures ('G')
// and links ('L', around an inner modifier). Each decodes its letters off the front of a text,
// writes them back and applies itself to a value.
#pragma once

#include "kivo/command/modifier.h"

enum KivoNumberFormat : int {
  NUMBER_THREE_DECIMALS = 0,
  NUMBER_INTEGER = 1,
  NUMBER_INTEGER_DECIMALS_R = 2,
  NUMBER_INTEGER_DECIMALS_W = 3,
};

class BooleanModifier : public Modifier {
public:
  BooleanModifier(KivoStatus &status, KivoString &text);
  explicit BooleanModifier(int caseCode);
  BooleanModifier(const BooleanModifier &other) = default;
  BooleanModifier &operator=(const BooleanModifier &other) = default;

  static KivoClassId classTypeId();
  Modifier *clone() const override;
  KivoClassId typeId() const override;
  int getCase() const override;
  void setCase(int code) override;
  KivoString encode(KivoStatus &status) const override;
  KivoValue apply(KivoStatus &status, const KivoValue &value) const override;

private:
  int caseCode = CASE_UNCHANGED;
};

class NumberModifier : public Modifier {
public:
  NumberModifier(KivoStatus &status, KivoString &text);
  NumberModifier(int format, int caseCode);
  NumberModifier(const NumberModifier &other) = default;
  NumberModifier &operator=(const NumberModifier &other) = default;

  static KivoClassId classTypeId();
  Modifier *clone() const override;
  KivoClassId typeId() const override;
  int getNumberFormat() const override;
  int getCase() const override;
  void setNumberFormat(int code) override;
  void setCase(int code) override;
  KivoString encode(KivoStatus &status) const override;
  KivoValue apply(KivoStatus &status, const KivoValue &value) const override;

private:
  int format = NUMBER_THREE_DECIMALS;
  int caseCode = CASE_UNCHANGED;
};

class GraphicModifier : public Modifier {
public:
  GraphicModifier(KivoStatus &status, KivoString &text);
  GraphicModifier(int mode, int caseCode);
  GraphicModifier(const GraphicModifier &other) = default;
  GraphicModifier &operator=(const GraphicModifier &other) = default;

  static KivoClassId classTypeId();
  Modifier *clone() const override;
  KivoClassId typeId() const override;
  int getGraphicMode() const override;
  int getCase() const override;
  void setGraphicMode(int code) override;
  void setCase(int code) override;
  KivoString encode(KivoStatus &status) const override;
  // Pictures pass unchanged: the mode is read by whoever asks the domain for the picture.
  KivoValue apply(KivoStatus &status, const KivoValue &value) const override;

private:
  int mode = 0;
  int caseCode = CASE_UNCHANGED;
};

class StringModifier : public Modifier {
public:
  // The spacing letter is optional (older forms end after the punctuation letter).
  StringModifier(KivoStatus &status, KivoString &text);
  StringModifier(int caseCode, int punctuation, int spacing);
  StringModifier(const StringModifier &other) = default;
  StringModifier &operator=(const StringModifier &other) = default;

  static KivoClassId classTypeId();
  Modifier *clone() const override;
  KivoClassId typeId() const override;
  int getCase() const override;
  int getPunctuation() const override;
  int getSpacing() const override;
  void setCase(int code) override;
  void setPunctuation(int code) override;
  void setSpacing(int code) override;
  KivoString encode(KivoStatus &status) const override;
  KivoValue apply(KivoStatus &status, const KivoValue &value) const override;

private:
  int caseCode = CASE_UNCHANGED;
  int punctuation = 0;
  int spacing = 0;
};

class LinkModifier : public Modifier {
public:
  // The inner modifier is decoded for the same value type; nesting past kMaxStoredFormNesting
  // is refused with status 35.
  LinkModifier(KivoStatus &status, KivoString &text, int valueType);
  LinkModifier(const Modifier &inner, int linkKind);
  LinkModifier(const LinkModifier &other);
  LinkModifier &operator=(const LinkModifier &other);
  ~LinkModifier() override;

  static KivoClassId classTypeId();
  Modifier *clone() const override;
  KivoClassId typeId() const override;
  int getLinkKind() const override;
  GeneralModifier getInnerModifier() const override;
  // A link's options are stored after its inner modifier, which decodes them as its own; so
  // without options of its own the link answers the inner modifier's, and a DISPLAY sees them.
  int getFlags() const override;
  KivoString getText() const override;
  void setLinkKind(int code) override;
  void setInnerModifier(const Modifier &inner) override;
  KivoString encode(KivoStatus &status) const override;
  // The value passes unchanged; the inner modifier is not applied here.
  KivoValue apply(KivoStatus &status, const KivoValue &value) const override;

private:
  int linkKind = 0;
  std::unique_ptr<GeneralModifier> inner;
};
