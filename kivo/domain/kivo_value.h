// KivoValue: the typed value of an attribute or a command constant, with the comparison
// semantics of the command language (the eight relational operators, the sort order's numeric
// and dotted-number forms) and the stored form of constants.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/platform/graphic.h"

#include <memory>
#include <optional>

class KivoStatus;

// Codes 6 to 11 have no meaning.
enum KivoValueType : int {
  BOOLEAN = 0,
  NUMBER = 1,
  STRING = 2,
  FILENAME = 3,
  GRAPHIC = 4,
  ANYTEXT = 5, // a text that LIKE matches against anything
  UNDEFINED = 12,
};

class KivoValue {
public:
  using Comparison = bool (KivoValue::*)(const KivoValue &right) const;
  // Indexed by the relational operator code: =, !=, <, <=, >, >=, LIKE, NOT LIKE.
  static const Comparison comparisonTable[8];

  KivoValue() = default;
  explicit KivoValue(int truthWord);
  explicit KivoValue(float number);
  KivoValue(const KivoString &text, bool isFileName);
  explicit KivoValue(const KivoGraphic &graphic);
  static KivoValue anyText(const KivoString &text);
  KivoValue(const KivoValue &other);
  KivoValue &operator=(const KivoValue &other);
  virtual ~KivoValue();

  int getType() const { return type; }
  int getBoolean() const { return truthWord; }
  float getNumber() const { return number; }
  KivoString getText() const;
  KivoGraphic getGraphic() const;
  // A copy; with a display text set, a STRING holding the display text.
  KivoValue getDisplayValue() const;

  void setBoolean(int value);
  void setNumber(float value);
  void setString(const KivoString &value);
  void setFileName(const KivoString &value);
  void setAnyText(const KivoString &value);
  void setGraphic(const KivoGraphic &value);
  void setDisplayText(const KivoString &value) { displayText = value; }
  // Changes the code alone (retypes a STRING as a FILENAME).
  void setType(int code) { type = code; }

  bool equals(const KivoValue &right, bool foldCase) const;
  bool isLess(const KivoValue &right, bool foldCase) const;
  bool operator==(const KivoValue &right) const { return equals(right, false); }
  bool operator!=(const KivoValue &right) const { return !equals(right, false); }
  // For booleans `<` and `>` both hold when the truth words differ: a test of difference used by
  // conditions, not an ordering.
  bool operator<(const KivoValue &right) const { return isLess(right, false); }
  bool operator<=(const KivoValue &right) const;
  bool operator>(const KivoValue &right) const;
  bool operator>=(const KivoValue &right) const;
  bool isLike(const KivoValue &right) const { return likeMatch(right) == 1; }
  // 1 or 0 as isLike answers, or kRegexStepsExhausted when the pattern could not be decided.
  int likeMatch(const KivoValue &right) const;
  bool isNotLike(const KivoValue &right) const { return !isLike(right); }

  // Numbers written as texts compare as numbers (the sort order's numeric option).
  bool equalsAsNumber(const KivoValue &right) const;
  bool notEqualsAsNumber(const KivoValue &right) const { return !equalsAsNumber(right); }
  bool lessAsNumber(const KivoValue &right) const;
  bool lessOrEqualAsNumber(const KivoValue &right) const;
  bool greaterAsNumber(const KivoValue &right) const { return !lessOrEqualAsNumber(right); }
  bool greaterOrEqualAsNumber(const KivoValue &right) const { return !lessAsNumber(right); }

  // For two text values: byte identity, and the order of dotted section numbers (1.2 < 1.10).
  bool isSameText(const KivoValue &right) const;
  bool isDifferentText(const KivoValue &right) const { return !isSameText(right); }
  bool isDottedLess(const KivoValue &right) const;
  bool isDottedGreaterOrEqual(const KivoValue &right) const { return !isDottedLess(right); }

  // The text a command stores for a constant; ANYTEXT and UNDEFINED give status 36.
  KivoString writeImage(KivoStatus &status) const;
  // The same, with STRING and FILENAME texts escaped (non-alphanumeric bytes as \xHH).
  KivoString writeEscapedImage(KivoStatus &status) const;

private:
  // Which of <, <=, >, >= hold between this value and another; none across types.
  struct Ordering {
    bool less = false;
    bool lessOrEqual = false;
    bool greater = false;
    bool greaterOrEqual = false;
  };
  Ordering orderWith(const KivoValue &right, bool foldCase) const;
  void releasePayload();

  int type = UNDEFINED;
  int truthWord = 0;
  float number = 0.0f;
  KivoString text;
  std::unique_ptr<KivoGraphic> graphic;
  std::optional<KivoString> displayText;
};
