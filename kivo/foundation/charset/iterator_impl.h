// The iterator implementations' interfaces: one text walked character by character, with
// questions about the current character (which byte or wide value, which class), case changes
// and replacement. The character iterators forward every operation to one of these.
#pragma once

#include "kivo/foundation/charset/char_class_queries.h"
#include "kivo/foundation/charset/locale.h"
#include "kivo/foundation/charset/multi_byte_char.h"

// What both directions share. Answers are 1 for true and 0 for false.
class KivoIteratorImpl : public KivoCharClassQueries<KivoIteratorImpl> {
public:
  virtual ~KivoIteratorImpl() = default;
  KivoIteratorImpl(const KivoIteratorImpl &) = delete;
  KivoIteratorImpl &operator=(const KivoIteratorImpl &) = delete;

  virtual void setText(const char *text) = 0;
  virtual void setText(const KivoWideChar *text) = 0;
  void setText(const unsigned char *text) { setText(reinterpret_cast<const char *>(text)); }
  virtual int next() = 0;
  virtual int isChar(char c) = 0;
  virtual int isChar(KivoWideChar c) = 0;
  int isChar(unsigned char c) { return isChar(static_cast<char>(c)); }
  virtual int isNotChar(char c) = 0;
  virtual int isNotChar(KivoWideChar c) = 0;
  int isNotChar(unsigned char c) { return isNotChar(static_cast<char>(c)); }
  virtual const char *currentText() = 0;
  const unsigned char *currentUnsignedText() {
    return reinterpret_cast<const unsigned char *>(currentText());
  }
  virtual KivoWideChar currentWideChar() = 0;
  virtual int isInClass(KivoCharClass charClass) = 0;
  virtual int isInWideClass(KivoCharClass charClass) = 0;
  virtual int toUpper() = 0;
  virtual int toLower() = 0;
  virtual int toWUpper() = 0;
  virtual int toWLower() = 0;
  // -1 without a text.
  virtual int byteOffset() = 0;
  virtual int charIndex() = 0;
  virtual int reset() = 0;
  // -1 without a text or at the end.
  virtual int charLength() = 0;
  KivoWideChar wideChar() { return currentWideChar(); }
  // The low byte of c, with bits 8 to 15 as the second byte after a lead byte.
  virtual int setChar(int c) = 0;
  virtual int setChar(KivoWideChar c) = 0;
  // -1 without a text.
  virtual int length() = 0;
  virtual const char *text() = 0;

protected:
  explicit KivoIteratorImpl(KivoLocale *locale) : locale(locale) {}

  KivoLocale *locale;
};

class KivoForwardImpl : public KivoIteratorImpl {
public:
  virtual int get(KivoMultiByteChar &out) = 0;

protected:
  using KivoIteratorImpl::KivoIteratorImpl;
};

class KivoBidirectionalImpl : public KivoIteratorImpl {
public:
  virtual int previous() = 0;
  // Nothing for a negative count; otherwise the first character, then count steps.
  virtual void setPosition(int count) = 0;

protected:
  using KivoIteratorImpl::KivoIteratorImpl;
};
