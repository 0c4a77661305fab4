#include "kivo/foundation/charset/multi_byte_char.h"

#include "kivo/foundation/charset/locale.h"

#include <cstring>

KivoMultiByteChar::KivoMultiByteChar() = default;

KivoMultiByteChar::KivoMultiByteChar(const char *text) { assign(text); }

KivoMultiByteChar::KivoMultiByteChar(KivoWideChar value) {
  const KivoLocale *locale = currentLocale();
  if (locale == nullptr || locale->fromWide(storage, value) < 0)
    storage[0] = '\0';
  storage[1] = '\0';
}

KivoMultiByteChar::KivoMultiByteChar(const KivoMultiByteChar &other) {
  std::memcpy(storage, other.storage, sizeof storage);
}

KivoMultiByteChar &KivoMultiByteChar::operator=(const KivoMultiByteChar &other) {
  std::memcpy(storage, other.storage, sizeof storage);
  text = storage;
  return *this;
}

KivoMultiByteChar::~KivoMultiByteChar() { text = nullptr; }

const char *KivoMultiByteChar::assign(const char *from) {
  std::memset(storage, 0, sizeof storage);
  text = storage;
  const KivoLocale *locale = currentLocale();
  if (locale == nullptr || from == nullptr || *from == '\0')
    return text;
  // A lead byte counts as a two-byte character even before the terminating zero; the zero is
  // then copied as its second byte and nothing past it is read.
  const int length = locale->charLength(from);
  storage[0] = from[0];
  if (length == 2)
    storage[1] = from[1];
  return text;
}

KivoWideChar KivoMultiByteChar::wideValue() const {
  const KivoLocale *locale = currentLocale();
  KivoWideChar value = 0;
  if (text != nullptr && locale != nullptr)
    locale->toWide(&value, text);
  return value;
}
