// The compiled elements of a wildcard pattern: each answers whether it matches one character of
// the text, and whether it ends the pattern.
#pragma once

#include <vector>

// Nonzero when the two characters count as equal.
using QX_TCharIsEqual = int (*)(const char *, const char *);

class QX_TPatternItem {
public:
  explicit QX_TPatternItem(QX_TCharIsEqual isEqual, bool negated = false)
      : positive(negated ? 0 : 1), isEqual(isEqual) {}
  virtual ~QX_TPatternItem() = default;
  virtual bool IsMatch(const char *) const { return false; }
  virtual bool IsEnd() const { return false; }

  int positive;
  int closure = 0;
  QX_TCharIsEqual isEqual;
};

class QX_TPatternEnd : public QX_TPatternItem {
public:
  using QX_TPatternItem::QX_TPatternItem;
  bool IsEnd() const override { return true; }
};

class QX_TPatternAny : public QX_TPatternItem {
public:
  using QX_TPatternItem::QX_TPatternItem;
  bool IsMatch(const char *) const override { return true; }
};

class QX_TPatternLiteral : public QX_TPatternItem {
public:
  QX_TPatternLiteral(QX_TCharIsEqual isEqual, char literal, bool negated)
      : QX_TPatternItem(isEqual, negated), literal(literal) {}
  bool IsMatch(const char *character) const override {
    return (isEqual(&literal, character) != 0) == (positive != 0);
  }

private:
  char literal;
};

// A character class; an empty one matches nothing, or every character when negated.
class QX_TLiterals : public QX_TPatternItem {
public:
  QX_TLiterals(QX_TCharIsEqual isEqual, std::size_t capacity, bool negated)
      : QX_TPatternItem(isEqual, negated) {
    characters.reserve(capacity);
  }
  void Add(char character) { characters.push_back(character); }
  bool IsMatch(const char *character) const override {
    for (const char &member : characters)
      if (isEqual(&member, character))
        return positive != 0;
    return positive == 0;
  }

private:
  std::vector<char> characters;
};
