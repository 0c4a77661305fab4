// The wildcard pattern matcher: finds the first position in a text at which a pattern matches.
// The caller picks the six metacharacters (any, escape, not, closure, class start and stop) and
// the character equality; the string class's wildcard search is the user.
#pragma once

#include "kivo/foundation/qx/qx_dynamic.h"
#include "kivo/foundation/qx/qx_pattern_items.h"

#include <cstdint>
#include <memory>
#include <vector>

class QX_TPatternMatch {
public:
  explicit QX_TPatternMatch(QX_TCharIsEqual isEqual) : pattern(32), isEqual(isEqual) {}
  QX_TPatternMatch(const QX_TPatternMatch &) = delete;
  QX_TPatternMatch &operator=(const QX_TPatternMatch &) = delete;
  virtual ~QX_TPatternMatch() = default;

  virtual void SetIsEqual(QX_TCharIsEqual function) { isEqual = function; }
  // Runs the last compiled pattern; the smallest position at or after start where it matches,
  // or -1.
  virtual int Match(const QX_TDynamic<char> &text, std::uint32_t start) = 0;
  // Compiles pattern, then runs it.
  virtual int Match(const QX_TDynamic<char> &text, const QX_TDynamic<char> &pattern,
                    std::uint32_t start) = 0;

protected:
  QX_TDynamic<char> pattern;
  QX_TCharIsEqual isEqual;
};

class QX_TREPatternMatch : public QX_TPatternMatch {
public:
  // Each metacharacter is passed as a pointer to one character.
  QX_TREPatternMatch(QX_TCharIsEqual isEqual, const char *any, const char *escape, const char *not_,
                     const char *closure, const char *classStart, const char *classStop);

  int Match(const QX_TDynamic<char> &text, std::uint32_t start) override;
  int Match(const QX_TDynamic<char> &text, const QX_TDynamic<char> &pattern,
            std::uint32_t start) override;
  virtual void SetMetacharacters(const char *any, const char *escape, const char *not_,
                                 const char *closure, const char *classStart,
                                 const char *classStop);

private:
  void BuildPattern();

  std::uint32_t length = 0;
  std::vector<std::unique_ptr<QX_TPatternItem>> items;
  char any;
  char escape;
  char not_;
  char closure;
  char classStart;
  char classStop;
};
