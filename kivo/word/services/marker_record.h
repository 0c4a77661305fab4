// KivoMarker: one record of the marker list, a command marker of the document as the generator
// walks it: its type letter and text, the position of its comment mark, its START/END partner,
// and the words and flags the generator keeps on it while it generates.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/word/services/marker_shared_text.h"

#include <cstdint>
#include <memory>

class KivoMarkerList;

class KivoMarker {
public:
  // The empty record: no letter, no text.
  KivoMarker() = default;
  // The letter rule: "<letter>:..." for the letters of the commands, else a text that begins
  // with a registered domain's name is a LINK; anything else (and null) gives the empty record.
  explicit KivoMarker(const char *text);
  explicit KivoMarker(const KivoString &text);
  // The same rule; the record shares the text instead of copying it.
  explicit KivoMarker(KivoMarkerSharedText text);
  // Without links and partner; a record without text copies as the empty record.
  KivoMarker(const KivoMarker &other);
  // Copies text and words; links and partner stay.
  KivoMarker &operator=(const KivoMarker &other);
  ~KivoMarker();

  // How a START record and its END record match: same letter, same text.
  bool operator==(const KivoMarker &other) const;
  bool operator!=(const KivoMarker &other) const { return !(*this == other); }

  bool isEmpty() const { return letter == 0 || !text; }
  bool isOpen() const { return hasLetter("CN"); }
  bool isDisplay() const { return hasLetter("FX"); }
  bool isRepeat() const { return hasLetter("RQ"); }
  bool isMaster() const { return hasLetter("M"); }
  bool isLimit() const { return hasLetter("S"); }
  bool isLink() const { return hasLetter("L"); }
  bool isLetterN() const { return hasLetter("N"); }
  bool isQOrX() const { return hasLetter("QX"); }
  // The alternative regions of a LIMIT, told by the special form that ends their text.
  bool isOmit() const;
  bool isOtherwise() const;

  char getLetter() const { return letter; }
  // Null when the record is no command.
  const char *getText() const { return text.c_str(); }
  // A copy the caller owns; null when the record has no text.
  std::unique_ptr<char[]> copyText() const;
  std::unique_ptr<char[]> cloneText() const { return copyText(); }
  void setText(const KivoString &newText) { text = KivoMarkerSharedText(newText.str()); }

  int getPosition() const { return position; }
  void setPosition(int value) { position = value; }
  // Where a MASTER's REPEAT starts and ends; -1 until the generator sets them.
  int getRepeatStart() const;
  void setRepeatStart(int value);
  int getRepeatEnd() const;
  void setRepeatEnd(int value);
  int getRegionLength() const { return regionLength; }
  void setRegionLength(int value) { regionLength = value; }
  // The generator nests at most a few dozen levels.
  int getRecursionLevel() const { return recursionLevel; }
  void setRecursionLevel(int value) { recursionLevel = static_cast<std::int16_t>(value); }
  bool getOmitted() const { return omitted != 0; }
  void setOmitted(bool value) { omitted = value ? 1 : 0; }
  bool getMarked() const { return marked != 0; }
  void setMarked(bool value) { marked = value ? 1 : 0; }
  bool getModeFlag1() const { return modeFlag1 != 0; }
  void setModeFlag1(bool value) { modeFlag1 = value ? 1 : 0; }
  bool getModeFlag0() const { return modeFlag0 != 0; }
  void setModeFlag0(bool value) { modeFlag0 = value ? 1 : 0; }
  bool getFlat() const { return flat != 0; }
  void setFlat(bool value) { flat = value ? 1 : 0; }

  // Set by the list when it pairs the records.
  int getEndFlag() const { return endFlag; }
  // The generator makes the copies that end its LINK regions END records.
  void setEndFlag(int value) { endFlag = value != 0 ? 1 : 0; }
  int getBorderFlag() const { return borderFlag; }
  KivoMarker *getPartner() const { return partner; }
  // The Section Wizard pairs its records itself and walks them without the list's cursor.
  void setPartner(KivoMarker *record) { partner = record; }
  KivoMarker *following() const { return next; }
  KivoMarker *preceding() const { return previous; }

private:
  friend class KivoMarkerList;

  bool hasLetter(const char *letters) const;
  bool endsWithSpecialForm(const char *form) const;
  void copyWords(const KivoMarker &other);
  void copyRepeatSpan(const KivoMarker &other);

  // A report holds eight records per object of a three-value REPEAT: the record is kept to 48
  // bytes, its flags in single bits. Only MASTER records have a REPEAT span, kept beside the
  // records (hasRepeatSpan tells which).
  KivoMarker *next = nullptr;
  KivoMarker *previous = nullptr;
  KivoMarker *partner = nullptr;
  KivoMarkerSharedText text;
  int position = -1;
  int regionLength = -1;
  std::int16_t recursionLevel = 0;
  char letter = 0;
  std::uint8_t omitted : 1 = 0;
  std::uint8_t marked : 1 = 0;
  std::uint8_t modeFlag1 : 1 = 0;
  std::uint8_t modeFlag0 : 1 = 0;
  std::uint8_t flat : 1 = 1;
  std::uint8_t endFlag : 1 = 0;
  std::uint8_t borderFlag : 1 = 0;
  std::uint8_t hasRepeatSpan : 1 = 0;
};
