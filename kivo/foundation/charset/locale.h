// The process locale: whether text is single-byte or double-byte (the code set), how long a
// character is, the conversions between bytes and wide characters, and the factories of the
// locale's iterator implementations and string-function tables. Chosen once, from the win.ini
// language, by initLocale.
#pragma once

#include "kivo/foundation/charset/c_runtime.h"

#include <cstddef>
#include <memory>
#include <string>

class KivoForwardImpl;
class KivoBidirectionalImpl;
class KivoStringFunctions;

class KivoLocale {
public:
  virtual ~KivoLocale();
  KivoLocale(const KivoLocale &) = delete;
  KivoLocale &operator=(const KivoLocale &) = delete;

  virtual std::unique_ptr<KivoForwardImpl> newForwardImpl() = 0;
  virtual std::unique_ptr<KivoBidirectionalImpl> newBidirectionalImpl() = 0;
  virtual std::unique_ptr<KivoStringFunctions> newStringFunctions() = 0;

  // 2 when the byte starts a two-byte character in the process code page, else 1. Only the
  // first byte is looked at, whatever follows it.
  int charLength(int firstByte) const;
  int charLength(const char *text) const;
  // The runtime library's conversions, with the code set as the largest character.
  int toWide(KivoWideChar *out, const char *text) const;
  std::size_t toWideText(KivoWideChar *out, const char *text, std::size_t count) const;
  int fromWide(char *out, KivoWideChar value) const;
  std::size_t fromWideText(char *out, const KivoWideChar *text, std::size_t count) const;

  const char *name() const { return name_.c_str(); }

protected:
  explicit KivoLocale(const char *name);

private:
  std::string name_;
};

class KivoSingleByteLocale : public KivoLocale {
public:
  KivoSingleByteLocale();
  std::unique_ptr<KivoForwardImpl> newForwardImpl() override;
  std::unique_ptr<KivoBidirectionalImpl> newBidirectionalImpl() override;
  std::unique_ptr<KivoStringFunctions> newStringFunctions() override;
};

class KivoDoubleByteLocale : public KivoLocale {
public:
  explicit KivoDoubleByteLocale(const char *name);
  std::unique_ptr<KivoForwardImpl> newForwardImpl() override;
  std::unique_ptr<KivoBidirectionalImpl> newBidirectionalImpl() override;
  std::unique_ptr<KivoStringFunctions> newStringFunctions() override;
};

// Japanese adds only its own type, which the Word layer tests to choose a font.
class KivoJapaneseLocale : public KivoDoubleByteLocale {
public:
  using KivoDoubleByteLocale::KivoDoubleByteLocale;
};

// Reads [Intl] sLanguage of win.ini and creates the process locale: "JPN" Japanese, "CHS",
// "CHT" and "KOR" double-byte (ignoring case), anything else single-byte. 1 when a locale exists.
int initLocale();
// Null before initLocale.
KivoLocale *currentLocale();
// 1 single-byte, 2 double-byte; 1 before initLocale.
int currentCodeSet();

// The process locale's factories; null without a locale.
std::unique_ptr<KivoForwardImpl> newLocaleForwardImpl();
std::unique_ptr<KivoBidirectionalImpl> newLocaleBidirectionalImpl();
std::unique_ptr<KivoStringFunctions> newLocaleStringFunctions();
