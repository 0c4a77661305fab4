/*
 * Supplies the copying of a Word object that covers a range, and the class ids and comparisons of
 * its format record. Each classTypeId keeps its own static id, built on the first call and
 * returned by copy afterwards.
 */
#include "kivo/word/elements/word_object_element.h"

#include <iostream>

KivoClassId KivoWordObjectFormatHead::classTypeId() {
  static const KivoClassId id;
  return id;
}

bool KivoWordObjectFormatHead::operator==(const KivoWordObjectFormatHead &) const {
  std::cerr << "# call to unimplemented method, KWOE::op==" << std::endl;
  return false;
}

bool KivoWordObjectFormatHead::operator!=(const KivoWordObjectFormatHead &) const {
  std::cerr << "# call to unimplemented method, KWOE::op==" << std::endl;
  return true;
}

KivoClassId KivoWordObjectPictureFormat::classTypeId() {
  static const KivoClassId id;
  return id;
}

// The six floats are compared exactly, without tolerance.
bool KivoWordObjectPictureFormat::operator==(const KivoWordObjectPictureFormat &other) const {
  return size == other.size && values == other.values;
}

KivoClassId KivoWordObjectFormatRecord::classTypeId() {
  static const KivoClassId id;
  return id;
}

bool KivoWordObjectFormatRecord::operator==(const KivoWordObjectFormatRecord &other) const {
  return head == other.head && pictureFormat == other.pictureFormat;
}

// The base copy carries the document id and attribute words; formatRecord, not listed here, starts
// from its defaults.
KivoWordObjectElement::KivoWordObjectElement(const KivoWordObjectElement &other)
    : KivoWordObject(other), range(other.range) {}

KivoWordObjectElement &KivoWordObjectElement::operator=(const KivoWordObjectElement &other) {
  KivoWordObject::operator=(other);
  range = other.range;
  return *this;
}

KivoClassId KivoWordObjectElement::classTypeId() {
  static const KivoClassId id;
  return id;
}

// Not virtual: a call through a KivoWordObjectElement reference lands here even when the object's
// class declares its own next().
int KivoWordObjectElement::next() {
  std::cerr << "# call made, in error, to base class next()" << std::endl;
  return 0;
}
