/*
 * Copies a document body's file name, flags and option words from one body to another.
 */
#include "kivo/word/elements/abstract_word_document.h"

// The members start from their defaults and the assignment then overwrites them, except
// stateWord_, which is 0 in the new copy.
KivoAbstractWordDocument::KivoAbstractWordDocument(const KivoAbstractWordDocument &other)
    : KivoWordObject(other) {
  *this = other;
}

// The state word stays with the body it was written on.
KivoAbstractWordDocument &
KivoAbstractWordDocument::operator=(const KivoAbstractWordDocument &other) {
  if (&other == this) {
    return *this;
  }
  assign(&other);
  fullFileName_ = other.fullFileName_;
  revisionTracking_ = other.revisionTracking_;
  documentFlag_ = other.documentFlag_;
  nameRead_ = other.nameRead_;
  readOnly_ = other.readOnly_;
  locked_ = other.locked_;
  refresh_ = other.refresh_;
  optionWord1_ = other.optionWord1_;
  optionWord2_ = other.optionWord2_;
  return *this;
}

KivoAbstractWordDocument::~KivoAbstractWordDocument() = default;
