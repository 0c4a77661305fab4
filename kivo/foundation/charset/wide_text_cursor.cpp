/*
 * Walks a wide text and moves a second cursor over its 8-bit form by the same steps. The wide side
 * alone decides whether a move happens; the 8-bit side answers for bytes and text pointers. A move
 * must therefore change the index, the offset and the inner cursor together.
 */
#include "kivo/foundation/charset/wide_text_cursor.h"

KivoWideTextCursor::KivoWideTextCursor(const char *text, KivoLocale *locale)
    : KivoTextCursor(locale), inner(std::make_unique<KivoMultiByteTextCursor>(text, locale)) {
  // The call without a buffer gives the count that sizes the text for the second one.
  const std::size_t count = locale->toWideText(nullptr, text, 0);
  wideText.resize(count);
  locale->toWideText(wideText.data(), text, count);
}

KivoWideTextCursor::KivoWideTextCursor(const KivoWideChar *text, KivoLocale *locale)
    : KivoTextCursor(locale), wideText(text),
      inner(std::make_unique<KivoMultiByteTextCursor>(text, locale)) {}

int KivoWideTextCursor::next() {
  // A zero unit inside the text stops the walk just as its end does.
  if (current() == 0)
    return 0;
  ++index_;
  offset_ += 2;
  inner->next();
  return 1;
}

int KivoWideTextCursor::previous() {
  if (index_ < 1 || wideText[static_cast<std::size_t>(index_) - 1] == 0)
    return 0;
  --index_;
  offset_ -= 2;
  inner->previous();
  return 1;
}

const char *KivoWideTextCursor::currentText() {
  return current() == 0 ? nullptr : inner->currentText();
}

int KivoWideTextCursor::reset() {
  index_ = 0;
  offset_ = 0;
  inner->reset();
  return 0;
}

int KivoWideTextCursor::get(KivoMultiByteChar &out) {
  out = KivoMultiByteChar(current());
  return 1;
}

int KivoWideTextCursor::set(const KivoMultiByteChar &character) {
  if (current() == 0)
    return 0;
  wideText[static_cast<std::size_t>(index_)] = character.wideValue();
  return inner->set(character);
}
