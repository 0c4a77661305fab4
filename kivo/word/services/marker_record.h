// KivoMarker: one record of the marker list, a command marker of the document as the generator
// walks it: its type letter and text, the position of its comment mark, its START/END partner,
// and the words and flags the generator keeps on it while it generates.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/word/services/marker_shared_text.h"

#include <atomic>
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
  // Without links and partner; a record without text copies as the empty record. The copy shares
  // the other's words until either changes one.
  KivoMarker(const KivoMarker &other);
  // Copies text and words; links and partner stay.
  KivoMarker &operator=(const KivoMarker &other);
  ~KivoMarker();

  // How a START record and its END record match: same letter, same text.
  bool operator==(const KivoMarker &other) const;
  bool operator!=(const KivoMarker &other) const { return !(*this == other); }

  bool isEmpty() const { return words().letter == 0 || !words().text; }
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

  char getLetter() const { return words().letter; }
  // Null when the record is no command.
  const char *getText() const { return words().text.c_str(); }
  // A copy the caller owns; null when the record has no text.
  std::unique_ptr<char[]> copyText() const;
  std::unique_ptr<char[]> cloneText() const { return copyText(); }
  void setText(const KivoString &newText);

  int getPosition() const { return words().position; }
  void setPosition(int value);
  // Where a MASTER's REPEAT starts and ends; -1 until the generator sets them.
  int getRepeatStart() const;
  void setRepeatStart(int value);
  int getRepeatEnd() const;
  void setRepeatEnd(int value);
  int getRegionLength() const { return words().regionLength; }
  void setRegionLength(int value);
  // The generator nests at most a few dozen levels.
  int getRecursionLevel() const { return words().recursionLevel; }
  void setRecursionLevel(int value);
  bool getOmitted() const { return words().omitted != 0; }
  void setOmitted(bool value);
  bool getMarked() const { return words().marked != 0; }
  void setMarked(bool value);
  bool getModeFlag1() const { return words().modeFlag1 != 0; }
  void setModeFlag1(bool value);
  bool getModeFlag0() const { return words().modeFlag0 != 0; }
  void setModeFlag0(bool value);
  bool getFlat() const { return words().flat != 0; }
  void setFlat(bool value);

  // Set by the list when it pairs the records.
  int getEndFlag() const { return static_cast<int>(shared & kEndBit); }
  // The generator makes the copies that end its LINK regions END records.
  void setEndFlag(int value) { shared = (shared & ~kEndBit) | (value != 0 ? kEndBit : 0); }
  int getBorderFlag() const { return words().borderFlag; }
  KivoMarker *getPartner() const { return partner; }
  // The Section Wizard pairs its records itself and walks them without the list's cursor.
  void setPartner(KivoMarker *record) { partner = record; }
  KivoMarker *following() const { return next; }
  KivoMarker *preceding() const { return previous; }

private:
  friend class KivoMarkerList;

  // What a record holds besides its place in the list. A report holds eight records per object
  // of a three-value REPEAT, each a copy of the template's record: the copies share their
  // original's words, and a record gets words of its own when one of them changes on it. Only
  // MASTER records have a REPEAT span, kept beside the records (hasRepeatSpan tells which).
  struct Words {
    mutable std::atomic<std::uint32_t> holders{1};
    int position = -1;
    int regionLength = -1;
    std::int16_t recursionLevel = 0;
    char letter = 0;
    std::uint8_t omitted : 1 = 0;
    std::uint8_t marked : 1 = 0;
    std::uint8_t modeFlag1 : 1 = 0;
    std::uint8_t modeFlag0 : 1 = 0;
    std::uint8_t flat : 1 = 1;
    std::uint8_t borderFlag : 1 = 0;
    std::uint8_t hasRepeatSpan : 1 = 0;
    KivoMarkerSharedText text;
  };
  // The words of a record that has none yet.
  static const Words kNoWords;
  // The END flag is each record's own (a LINK region's START and END share their words); it
  // rides in the low bit of the words' address, which their alignment leaves free.
  static constexpr std::uintptr_t kEndBit = 1;
  static_assert(alignof(Words) > 1);

  const Words &words() const {
    const auto *held = reinterpret_cast<const Words *>(shared & ~kEndBit);
    return held ? *held : kNoWords;
  }
  // The record's own words, made or unshared first.
  Words &ownWords();
  void holdWords(const Words *held);
  void releaseWords();
  bool hasLetter(const char *letters) const;
  bool endsWithSpecialForm(const char *form) const;
  void copyWords(const KivoMarker &other);
  void copyRepeatSpan(const KivoMarker &other);

  KivoMarker *next = nullptr;
  KivoMarker *previous = nullptr;
  KivoMarker *partner = nullptr;
  // The words' address with the END flag.
  std::uintptr_t shared = 0;
};
