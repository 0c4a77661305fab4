// The string-function tables: the runtime library's functions on zero-terminated texts as the
// operations of one object, so a caller treats text alike in a single-byte and a double-byte
// locale. The double-byte table steps over whole characters where it compares, searches,
// tokenises and changes case.
#pragma once

#include "kivo/foundation/charset/locale.h"

#include <cstddef>

class KivoStringFunctions {
public:
  virtual ~KivoStringFunctions() = default;
  KivoStringFunctions(const KivoStringFunctions &) = delete;
  KivoStringFunctions &operator=(const KivoStringFunctions &) = delete;

  virtual std::size_t length(const char *s);
  virtual char *copy(char *dst, const char *src);
  virtual char *copyN(char *dst, const char *src, std::size_t n);
  virtual char *append(char *dst, const char *src);
  virtual char *appendN(char *dst, const char *src, std::size_t n);
  // -1, 0 or 1.
  virtual int compare(const char *a, const char *b) = 0;
  virtual int compareN(const char *a, const char *b, std::size_t n) = 0;
  virtual int compareNoCase(const char *a, const char *b) = 0;
  virtual int compareNoCaseN(const char *a, const char *b, std::size_t n) = 0;
  virtual std::size_t transform(char *dst, const char *src, std::size_t n);
  virtual const char *findChar(const char *s, int c) = 0;
  virtual const char *findLastChar(const char *s, int c) = 0;
  virtual const char *findText(const char *s, const char *t) = 0;
  virtual std::size_t span(const char *s, const char *set);
  virtual std::size_t spanNot(const char *s, const char *set);
  virtual const char *findAny(const char *s, const char *set) = 0;
  // Tokenises like strtok: a non-null s starts a new text, null goes on with the saved one.
  virtual char *token(char *s, const char *delimiters) = 0;
  // A copy the caller frees with free().
  virtual char *duplicate(const char *s);
  virtual char *lowerCase(char *s) = 0;
  virtual char *upperCase(char *s) = 0;

protected:
  explicit KivoStringFunctions(KivoLocale *locale) : locale(locale) {}

  KivoLocale *locale;
};

class KivoSingleByteStringFunctions : public KivoStringFunctions {
public:
  explicit KivoSingleByteStringFunctions(KivoLocale *locale) : KivoStringFunctions(locale) {}

  int compare(const char *a, const char *b) override;
  int compareN(const char *a, const char *b, std::size_t n) override;
  int compareNoCase(const char *a, const char *b) override;
  int compareNoCaseN(const char *a, const char *b, std::size_t n) override;
  const char *findChar(const char *s, int c) override;
  const char *findLastChar(const char *s, int c) override;
  const char *findText(const char *s, const char *t) override;
  const char *findAny(const char *s, const char *set) override;
  char *token(char *s, const char *delimiters) override;
  char *lowerCase(char *s) override;
  char *upperCase(char *s) override;
};

// Characters are one or two bytes by the lead-byte test (a lead byte before the terminating
// zero is one byte); a two-byte character's value is its two bytes as one 16-bit number, so
// different two-byte characters never compare equal and trail bytes are never matched alone.
class KivoDoubleByteStringFunctions : public KivoStringFunctions {
public:
  explicit KivoDoubleByteStringFunctions(KivoLocale *locale) : KivoStringFunctions(locale) {}

  int compare(const char *a, const char *b) override;
  int compareN(const char *a, const char *b, std::size_t n) override;
  int compareNoCase(const char *a, const char *b) override;
  int compareNoCaseN(const char *a, const char *b, std::size_t n) override;
  const char *findChar(const char *s, int c) override;
  const char *findLastChar(const char *s, int c) override;
  const char *findText(const char *s, const char *t) override;
  const char *findAny(const char *s, const char *set) override;
  // One saved position for the whole process, as with strtok.
  char *token(char *s, const char *delimiters) override;
  char *lowerCase(char *s) override;
  char *upperCase(char *s) override;

private:
  int compareCharacters(const char *a, const char *b, std::size_t n, bool limited, bool noCase);
  char *changeCase(char *s, unsigned (*change)(unsigned));
};
