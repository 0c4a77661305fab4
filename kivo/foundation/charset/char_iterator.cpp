/*
 * Binds new string iterator implementations to the current process locale, and gives null when
 * initLocale has not set one.
 */
#include "kivo/foundation/charset/char_iterator.h"

std::unique_ptr<KivoStringForwardImpl> newCharIterator() {
  KivoLocale *locale = currentLocale();
  return locale ? std::make_unique<KivoStringForwardImpl>(locale) : nullptr;
}

std::unique_ptr<KivoStringBidirectionalImpl> newBidirectionalCharIterator() {
  KivoLocale *locale = currentLocale();
  return locale ? std::make_unique<KivoStringBidirectionalImpl>(locale) : nullptr;
}
