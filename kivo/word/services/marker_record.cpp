#include "kivo/word/services/marker_record.h"

#include "kivo/word/services/marker_text.h"

#include <cstring>

// The list holds records by the hundred thousand.
static_assert(sizeof(void *) != 8 || sizeof(KivoMarker) == 64);

KivoMarker::KivoMarker(const char *commandText) {
  if (!commandText)
    return;
  const KivoString read(commandText);
  letter = markerTextLetter(read);
  if (letter != 0)
    text = KivoMarkerSharedText(read.str());
}

KivoMarker::KivoMarker(const KivoString &commandText) : KivoMarker(commandText.c_str()) {}

KivoMarker::KivoMarker(const KivoMarker &other) {
  if (other.text)
    copyWords(other);
}

KivoMarker &KivoMarker::operator=(const KivoMarker &other) {
  if (this != &other)
    copyWords(other);
  return *this;
}

void KivoMarker::copyWords(const KivoMarker &other) {
  letter = other.letter;
  text = other.text;
  position = other.position;
  repeatStart = other.repeatStart;
  repeatEnd = other.repeatEnd;
  regionLength = other.regionLength;
  objectCount = other.objectCount;
  recursionLevel = other.recursionLevel;
  omitted = other.omitted;
  marked = other.marked;
  modeFlag1 = other.modeFlag1;
  modeFlag0 = other.modeFlag0;
  flat = other.flat;
  endFlag = other.endFlag;
  borderFlag = other.borderFlag;
}

bool KivoMarker::operator==(const KivoMarker &other) const {
  return letter == other.letter &&
         (text.sharedWith(other.text) || (text && other.text && text.view() == other.text.view()));
}

bool KivoMarker::hasLetter(const char *letters) const {
  return text && letter != 0 && std::strchr(letters, letter) != nullptr;
}

bool KivoMarker::endsWithSpecialForm(const char *form) const {
  return isLimit() && text.view().ends_with(form);
}

bool KivoMarker::isOmit() const { return endsWithSpecialForm("..OMIT"); }

bool KivoMarker::isOtherwise() const { return endsWithSpecialForm("..OTHERWISE"); }

std::unique_ptr<char[]> KivoMarker::copyText() const {
  if (!text)
    return nullptr;
  const std::string_view bytes = text.view();
  auto copy = std::make_unique<char[]>(bytes.size() + 1);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  copy[bytes.size()] = '\0';
  return copy;
}
