/*
 * Reads the language from the Windows profile, makes the matching locale and keeps it as the
 * process locale, through which iterator implementations and string functions are then made.
 * initLocale must succeed first; until then the three factory functions at the end give null. The
 * conversions in the base class pass straight to the C runtime replacements, and codeSet is shared
 * state that the locale constructors set.
 */
#include "kivo/foundation/charset/locale.h"

#include "kivo/foundation/charset/double_byte_iterator_impl.h"
#include "kivo/foundation/charset/single_byte_iterator_impl.h"
#include "kivo/foundation/charset/string_functions.h"

#include "host/win32/code_page.h"
#include "host/win32/profile.h"
#include "host/win32/text_case.h"

#include <new>
#include <vector>

namespace {

// Bytes a character may take, 1 or 2. One value serves the whole process: the locale constructed
// last decides it.
int codeSet = 1;
KivoLocale *processLocale = nullptr;

// Every locale ever made stays alive: cursors and implementations keep pointers to the one they
// were made with, even if a later initLocale replaces the process locale.
std::vector<std::unique_ptr<KivoLocale>> &madeLocales() {
  static std::vector<std::unique_ptr<KivoLocale>> locales;
  return locales;
}

} // namespace

KivoLocale::KivoLocale(const char *name) : name_(name ? name : "C") {}

KivoLocale::~KivoLocale() = default;

int KivoLocale::charLength(int firstByte) const {
  // The mask undoes sign extension: a char of 0x82 may arrive as -126 and becomes 0x82 again.
  return host::win32::IsDBCSLeadByte(static_cast<host::win32::BYTE>(firstByte & 0xFF)) ? 2 : 1;
}

int KivoLocale::charLength(const char *text) const { return charLength(*text); }

int KivoLocale::toWide(KivoWideChar *out, const char *text) const {
  // codeSet is 1 or 2, so cMbToWc's answer of -1 for no bytes cannot occur.
  return cMbToWc(out, text, static_cast<std::size_t>(codeSet));
}

std::size_t KivoLocale::toWideText(KivoWideChar *out, const char *text, std::size_t count) const {
  return cMbsToWcs(out, text, count);
}

int KivoLocale::fromWide(char *out, KivoWideChar value) const { return cWcToMb(out, value); }

std::size_t KivoLocale::fromWideText(char *out, const KivoWideChar *text, std::size_t count) const {
  return cWcsToMbs(out, text, count);
}

KivoSingleByteLocale::KivoSingleByteLocale() : KivoLocale("C") { codeSet = 1; }

std::unique_ptr<KivoForwardImpl> KivoSingleByteLocale::newForwardImpl() {
  return std::make_unique<KivoSingleByteForwardImpl>(this);
}

std::unique_ptr<KivoBidirectionalImpl> KivoSingleByteLocale::newBidirectionalImpl() {
  return std::make_unique<KivoSingleByteBidirectionalImpl>(this);
}

std::unique_ptr<KivoStringFunctions> KivoSingleByteLocale::newStringFunctions() {
  return std::make_unique<KivoSingleByteStringFunctions>(this);
}

KivoDoubleByteLocale::KivoDoubleByteLocale(const char *name) : KivoLocale(name) { codeSet = 2; }

std::unique_ptr<KivoForwardImpl> KivoDoubleByteLocale::newForwardImpl() {
  return std::make_unique<KivoDoubleByteForwardImpl>(this);
}

std::unique_ptr<KivoBidirectionalImpl> KivoDoubleByteLocale::newBidirectionalImpl() {
  return std::make_unique<KivoDoubleByteBidirectionalImpl>(this);
}

std::unique_ptr<KivoStringFunctions> KivoDoubleByteLocale::newStringFunctions() {
  return std::make_unique<KivoDoubleByteStringFunctions>(this);
}

int initLocale() {
  // Four bytes, as Windows reads it: a longer value keeps only its first three characters.
  char language[4] = {};
  host::win32::GetProfileString("Intl", "sLanguage", "", language, sizeof language);
  // Case does not matter, so "jpn" also picks the Japanese locale; a code not listed below, such
  // as ENU, gives the single-byte one.
  const auto is = [&](const char *code) { return host::win32::equalsIgnoringCase(language, code); };

  std::unique_ptr<KivoLocale> locale;
  try {
    if (is("JPN"))
      locale = std::make_unique<KivoJapaneseLocale>(language);
    else if (is("CHS") || is("CHT") || is("KOR"))
      locale = std::make_unique<KivoDoubleByteLocale>(language);
    else
      locale = std::make_unique<KivoSingleByteLocale>();
    // The list owns the locale before it is published. Growth moves the owning pointers, not the
    // locales, so earlier addresses stay valid.
    madeLocales().push_back(std::move(locale));
  } catch (const std::bad_alloc &) {
    // Callers then get null from currentLocale and the factories, even if an earlier call had
    // succeeded.
    processLocale = nullptr;
    return 0;
  }
  processLocale = madeLocales().back().get();
  return 1;
}

KivoLocale *currentLocale() { return processLocale; }

int currentCodeSet() { return codeSet; }

// The caller owns the result, which keeps a plain pointer to the locale.
std::unique_ptr<KivoForwardImpl> newLocaleForwardImpl() {
  return processLocale ? processLocale->newForwardImpl() : nullptr;
}

std::unique_ptr<KivoBidirectionalImpl> newLocaleBidirectionalImpl() {
  return processLocale ? processLocale->newBidirectionalImpl() : nullptr;
}

std::unique_ptr<KivoStringFunctions> newLocaleStringFunctions() {
  return processLocale ? processLocale->newStringFunctions() : nullptr;
}
