// The behaviour that the string family and the double-byte family of iterator implementations
// share: every question is answered through the implementation's text cursor, and without a
// cursor or at the end of the text every test answers false.
#pragma once

#include "kivo/foundation/charset/iterator_impl.h"
#include "kivo/foundation/charset/text_cursor.h"

#include <memory>

// Answers iterator questions from one cursor, which starts empty and is made by a derived class's
// setText, as in the double-byte implementations. Tests copy the current character out through
// readCurrent, which fails without a cursor or at the end. Case changes first test the class of
// the current character and then write the replacement back through the cursor's set. The locale
// pointer serves here only to tell one-byte from two-byte characters.
template <class Interface> class KivoCursorIteratorImpl : public Interface {
public:
  using Interface::isChar;
  using Interface::isNotChar;
  using Interface::setText;

  int next() override { return cursor ? cursor->next() : 0; }
  // Compares the first byte only, so a trail byte equal to c does not count.
  int isChar(char c) override {
    KivoMultiByteChar current;
    return readCurrent(current) && current.bytes()[0] == c;
  }
  int isChar(KivoWideChar c) override {
    KivoMultiByteChar current;
    return readCurrent(current) && current.wideValue() == c;
  }
  // At the end this is false just as isChar is, so a loop that runs while isNotChar holds stops
  // there.
  int isNotChar(char c) override {
    KivoMultiByteChar current;
    return readCurrent(current) && current.bytes()[0] != c;
  }
  int isNotChar(KivoWideChar c) override {
    KivoMultiByteChar current;
    return readCurrent(current) && current.wideValue() != c;
  }
  const char *currentText() override { return cursor ? cursor->currentText() : nullptr; }
  KivoWideChar currentWideChar() override {
    KivoMultiByteChar current;
    return readCurrent(current) ? current.wideValue() : 0;
  }
  // A two-byte character is in no byte class.
  int isInClass(KivoCharClass charClass) override {
    KivoMultiByteChar current;
    return readCurrent(current) && this->locale->charLength(current.bytes()) == 1 &&
           cIsInClass(static_cast<unsigned char>(current.bytes()[0]), charClass);
  }
  int isInWideClass(KivoCharClass charClass) override {
    KivoMultiByteChar current;
    return readCurrent(current) && cIsInClass(current.wideValue(), charClass);
  }
  // The class test must come first: it is false without a cursor, and replaceByte uses the cursor
  // unchecked. 'a' becomes 'A' and gives 1 when the cursor accepts it; 'A' stays and gives 0.
  int toUpper() override { return this->isLower() && replaceByte(cToUpper); }
  int toLower() override { return this->isUpper() && replaceByte(cToLower); }
  int toWUpper() override { return this->isWLower() && replaceWide(cToUpper); }
  int toWLower() override { return this->isWUpper() && replaceWide(cToLower); }
  int byteOffset() override { return cursor ? cursor->offset() : -1; }
  int charIndex() override { return cursor ? cursor->index() : -1; }
  int reset() override { return cursor ? cursor->reset() : 0; }
  int charLength() override { return cursor ? cursor->charLength() : -1; }
  int setChar(int c) override {
    // The low byte goes first: 0x4182 becomes the bytes 0x82, 0x41, and 0x41 becomes a one-byte
    // text.
    const char bytes[3] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF), 0};
    KivoMultiByteChar character(bytes);
    return cursor ? cursor->set(character) : 0;
  }
  int setChar(KivoWideChar c) override { return cursor ? cursor->set(KivoMultiByteChar(c)) : 0; }
  int length() override { return cursor ? cursor->length() : -1; }
  const char *text() override { return cursor ? cursor->text() : nullptr; }

protected:
  using Interface::Interface;

  // False at the end position, where there is no current character.
  bool readCurrent(KivoMultiByteChar &out) {
    return cursor && cursor->charLength() != -1 && cursor->get(out) == 1;
  }

  std::unique_ptr<KivoTextCursor> cursor;

private:
  bool replaceByte(unsigned (*change)(unsigned)) {
    KivoMultiByteChar current;
    // The result can be ignored because the callers have just seen a character of the right class.
    readCurrent(current);
    const char bytes[2] = {
        static_cast<char>(change(static_cast<unsigned char>(current.bytes()[0]))), 0};
    return cursor->set(KivoMultiByteChar(bytes)) == 1;
  }
  bool replaceWide(unsigned (*change)(unsigned)) {
    KivoMultiByteChar current;
    readCurrent(current);
    const auto changed = static_cast<KivoWideChar>(change(current.wideValue()));
    return cursor->set(KivoMultiByteChar(changed)) == 1;
  }
};

template <class Interface>
class KivoCursorBidirectionalImpl : public KivoCursorIteratorImpl<Interface> {
public:
  int previous() override { return this->cursor ? this->cursor->previous() : 0; }
  // Walks from the start, so the cost grows with count; with KivoCharCursor a count past the end
  // stays at the end position.
  void setPosition(int count) override {
    if (count < 0)
      return;
    this->reset();
    for (int i = 0; i < count; ++i)
      this->next();
  }

protected:
  using KivoCursorIteratorImpl<Interface>::KivoCursorIteratorImpl;
};
