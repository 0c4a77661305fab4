/*
 * Keeps the state the Word bodies share: the id of their document, 0 for none, and six attribute
 * words. init and assign write both parts together, while each numbered setter changes one word
 * and leaves the id alone.
 */
#include "kivo/word/elements/word_object.h"

KivoWordObject::~KivoWordObject() { documentId_ = 0; }

void KivoWordObject::assign(const KivoWordObject *other) {
  if (other == nullptr || other == this) {
    return;
  }
  documentId_ = other->documentId_;
  attributes_ = other->attributes_;
}

// Overwrites the id and all six words, so nothing of an earlier call remains. The id is stored
// unchecked, and 0 makes isNull() true.
void KivoWordObject::init(KivoStatus &, int documentId, int attribute1, int attribute2,
                          int attribute3, int attribute4, int attribute5, int attribute6) {
  documentId_ = documentId;
  attributes_.words = {attribute1, attribute2, attribute3, attribute4, attribute5, attribute6};
}

// The names count from 1 and the array from 0: getAttribute1 reads words[0], getAttribute6
// words[5].
int KivoWordObject::getAttribute1() const { return attributes_.words[0]; }
int KivoWordObject::getAttribute2() const { return attributes_.words[1]; }
int KivoWordObject::getAttribute3() const { return attributes_.words[2]; }
int KivoWordObject::getAttribute4() const { return attributes_.words[3]; }
int KivoWordObject::getAttribute5() const { return attributes_.words[4]; }
int KivoWordObject::getAttribute6() const { return attributes_.words[5]; }
void KivoWordObject::setAttribute1(int value) { attributes_.words[0] = value; }
void KivoWordObject::setAttribute2(int value) { attributes_.words[1] = value; }
void KivoWordObject::setAttribute3(int value) { attributes_.words[2] = value; }
void KivoWordObject::setAttribute4(int value) { attributes_.words[3] = value; }
void KivoWordObject::setAttribute5(int value) { attributes_.words[4] = value; }
void KivoWordObject::setAttribute6(int value) { attributes_.words[5] = value; }
