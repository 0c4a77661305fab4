// The named character-class questions and case changes shared by the iterator implementations
// and the iterators, each answered through one class-taking operation of the class using it.
#pragma once

#include "kivo/foundation/charset/c_runtime.h"

// Turns each named question into one call on the deriving class, which passes itself as Self and
// must supply isInClass and isInWideClass. The plain names go to the first and the names with W to
// the second, and the answer comes back unchanged. Where those two are virtual, as in
// KivoTextIterator and KivoIteratorImpl, the override in the object's real class decides.
template <class Self> class KivoCharClassQueries {
public:
  int isCntrl() { return self().isInClass(KivoCharClass::Cntrl); }
  int isPrint() { return self().isInClass(KivoCharClass::Print); }
  int isSpace() { return self().isInClass(KivoCharClass::Space); }
  int isGraph() { return self().isInClass(KivoCharClass::Graph); }
  int isPunct() { return self().isInClass(KivoCharClass::Punct); }
  int isAlnum() { return self().isInClass(KivoCharClass::Alnum); }
  int isAlpha() { return self().isInClass(KivoCharClass::Alpha); }
  int isUpper() { return self().isInClass(KivoCharClass::Upper); }
  int isLower() { return self().isInClass(KivoCharClass::Lower); }
  int isDigit() { return self().isInClass(KivoCharClass::Digit); }
  int isXDigit() { return self().isInClass(KivoCharClass::XDigit); }

  int isWCntrl() { return self().isInWideClass(KivoCharClass::Cntrl); }
  int isWPrint() { return self().isInWideClass(KivoCharClass::Print); }
  int isWSpace() { return self().isInWideClass(KivoCharClass::Space); }
  int isWGraph() { return self().isInWideClass(KivoCharClass::Graph); }
  int isWPunct() { return self().isInWideClass(KivoCharClass::Punct); }
  int isWAlnum() { return self().isInWideClass(KivoCharClass::Alnum); }
  int isWAlpha() { return self().isInWideClass(KivoCharClass::Alpha); }
  int isWUpper() { return self().isInWideClass(KivoCharClass::Upper); }
  int isWLower() { return self().isInWideClass(KivoCharClass::Lower); }
  int isWDigit() { return self().isInWideClass(KivoCharClass::Digit); }
  int isWXDigit() { return self().isInWideClass(KivoCharClass::XDigit); }

private:
  // The cast holds only while Self derives from this template made with Self itself; naming
  // another class there would be undefined behaviour.
  Self &self() { return static_cast<Self &>(*this); }
};
