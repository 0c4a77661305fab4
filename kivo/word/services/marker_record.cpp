/*
 * Implements marker records as small handles on reference-counted words that copies share until
 * one of them changes. Setters compare first and then write through ownWords, which splits off a
 * private copy if others hold the same words. The end flag sits in a spare bit of the record's own
 * pointer, so two records can share words and differ in it. REPEAT spans live in a locked map
 * keyed by record address, with a flag in the words telling whether to look there; copying and
 * destroying a record must keep that map in step.
 */
#include "kivo/word/services/marker_record.h"

#include "kivo/word/services/marker_text.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

// The list holds records by the hundred thousand, nearly all of them copies.
static_assert(sizeof(void *) != 8 || sizeof(KivoMarker) == 32);

// Stands in for the words of a record that has none, so getters need no null test. It is never
// counted or written: ownWords copies from it.
constinit const KivoMarker::Words KivoMarker::kNoWords;

namespace {

// The REPEAT spans of the MASTER records, a handful per template, by record: kept beside the
// records so that the many others do not carry them.
struct RepeatSpan {
  // -1 means not set, so setting one end of a span alone leaves the other at -1.
  int start = -1;
  int end = -1;
};

struct RepeatSpans {
  std::mutex lock;
  std::unordered_map<const KivoMarker *, RepeatSpan> spans;
};

RepeatSpans &repeatSpans() {
  // Allocated once and never destroyed, so records that die during static destruction at exit can
  // still lock the map and erase their entry.
  static RepeatSpans *const spans = new RepeatSpans;
  return *spans;
}

RepeatSpan repeatSpanOf(const KivoMarker *record) {
  RepeatSpans &all = repeatSpans();
  const std::lock_guard held(all.lock);
  const auto found = all.spans.find(record);
  return found != all.spans.end() ? found->second : RepeatSpan{};
}

} // namespace

KivoMarker::KivoMarker(const char *commandText) {
  if (!commandText)
    return;
  const KivoString read(commandText);
  const char letter = markerTextLetter(read);
  // A text without a marker letter leaves the record empty, which is how callers recognise a
  // comment that is no marker.
  if (letter != 0) {
    Words &own = ownWords();
    own.letter = letter;
    own.text = KivoMarkerSharedText(read.str());
  }
}

KivoMarker::KivoMarker(const KivoString &commandText) : KivoMarker(commandText.c_str()) {}

KivoMarker::KivoMarker(KivoMarkerSharedText commandText) {
  if (!commandText)
    return;
  const char letter = markerTextLetter(KivoString(commandText.view()));
  if (letter != 0) {
    Words &own = ownWords();
    own.letter = letter;
    own.text = std::move(commandText);
  }
}

KivoMarker::KivoMarker(const KivoMarker &other) {
  // A source without text gives a plain empty record, even if it has a position or flags;
  // assignment, in contrast, takes those over.
  if (other.words().text)
    copyWords(other);
}

KivoMarker::~KivoMarker() {
  // The entry must go before the address can be reused, or a later record there could find a stale
  // span. The flag is read from the words, so this comes before they are released.
  if (words().hasRepeatSpan) {
    RepeatSpans &all = repeatSpans();
    const std::lock_guard held(all.lock);
    all.spans.erase(this);
  }
  releaseWords();
}

KivoMarker::Words &KivoMarker::ownWords() {
  const Words &held = words();
  // A sole holder may write in place. The acquire load pairs with the release in releaseWords, so
  // what former holders did with the words is finished before the write.
  if (&held != &kNoWords && held.holders.load(std::memory_order_acquire) == 1)
    return const_cast<Words &>(held);
  auto *own = new Words;
  own->position = held.position;
  own->regionLength = held.regionLength;
  own->recursionLevel = held.recursionLevel;
  own->letter = held.letter;
  own->omitted = held.omitted;
  own->marked = held.marked;
  own->modeFlag1 = held.modeFlag1;
  own->modeFlag0 = held.modeFlag0;
  own->flat = held.flat;
  own->borderFlag = held.borderFlag;
  own->hasRepeatSpan = held.hasRepeatSpan;
  own->text = held.text;
  const std::uintptr_t endFlag = shared & kEndBit;
  // Released only after all fields are copied, since another thread may have let go meanwhile and
  // this could delete the old words.
  releaseWords();
  shared = reinterpret_cast<std::uintptr_t>(own) | endFlag;
  return *own;
}

void KivoMarker::holdWords(const Words *held) {
  if (held == &words())
    return;
  // Relaxed order is enough for adding a holder, because the source record keeps the words alive
  // during the copy.
  if (held)
    held->holders.fetch_add(1, std::memory_order_relaxed);
  const std::uintptr_t endFlag = shared & kEndBit;
  releaseWords();
  shared = reinterpret_cast<std::uintptr_t>(held) | endFlag;
}

void KivoMarker::releaseWords() {
  auto *held = reinterpret_cast<Words *>(shared & ~kEndBit);
  // fetch_sub returns the count before the subtraction, so 1 means this was the last holder.
  if (held && held->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete held;
  shared &= kEndBit;
}

// The copies of a nested level are given their texts, most of them unchanged: those keep sharing.
void KivoMarker::setText(const KivoString &newText) {
  const KivoMarkerSharedText &text = words().text;
  if (!text || text.view() != newText.str())
    ownWords().text = KivoMarkerSharedText(newText.str());
}

// A setter that leaves the value as it is keeps the words shared.
void KivoMarker::setPosition(int value) {
  if (words().position != value)
    ownWords().position = value;
}

void KivoMarker::setRegionLength(int value) {
  if (words().regionLength != value)
    ownWords().regionLength = value;
}

void KivoMarker::setRecursionLevel(int value) {
  // Narrowed before the comparison, so the test is against what would really be stored.
  const auto level = static_cast<std::int16_t>(value);
  if (words().recursionLevel != level)
    ownWords().recursionLevel = level;
}

void KivoMarker::setOmitted(bool value) {
  if (getOmitted() != value)
    ownWords().omitted = value ? 1 : 0;
}

void KivoMarker::setMarked(bool value) {
  if (getMarked() != value)
    ownWords().marked = value ? 1 : 0;
}

void KivoMarker::setModeFlag1(bool value) {
  if (getModeFlag1() != value)
    ownWords().modeFlag1 = value ? 1 : 0;
}

void KivoMarker::setModeFlag0(bool value) {
  if (getModeFlag0() != value)
    ownWords().modeFlag0 = value ? 1 : 0;
}

void KivoMarker::setFlat(bool value) {
  if (getFlat() != value)
    ownWords().flat = value ? 1 : 0;
}

int KivoMarker::getRepeatStart() const {
  return words().hasRepeatSpan ? repeatSpanOf(this).start : -1;
}

int KivoMarker::getRepeatEnd() const { return words().hasRepeatSpan ? repeatSpanOf(this).end : -1; }

void KivoMarker::setRepeatStart(int value) {
  // The words are made private before the flag is set; otherwise every copy sharing them would
  // claim a span without having an entry in the map.
  ownWords().hasRepeatSpan = 1;
  RepeatSpans &all = repeatSpans();
  const std::lock_guard held(all.lock);
  all.spans[this].start = value;
}

void KivoMarker::setRepeatEnd(int value) {
  ownWords().hasRepeatSpan = 1;
  RepeatSpans &all = repeatSpans();
  const std::lock_guard held(all.lock);
  all.spans[this].end = value;
}

void KivoMarker::copyRepeatSpan(const KivoMarker &other) {
  const bool had = words().hasRepeatSpan != 0;
  const bool has = other.words().hasRepeatSpan != 0;
  if (!had && !has)
    return;
  // Read before the lock below is taken: repeatSpanOf locks the same mutex, which is not
  // recursive, so calling it under the lock would deadlock.
  const RepeatSpan span = has ? repeatSpanOf(&other) : RepeatSpan{};
  RepeatSpans &all = repeatSpans();
  const std::lock_guard held(all.lock);
  if (has)
    all.spans[this] = span;
  else
    all.spans.erase(this);
}

KivoMarker &KivoMarker::operator=(const KivoMarker &other) {
  if (this != &other)
    copyWords(other);
  return *this;
}

void KivoMarker::copyWords(const KivoMarker &other) {
  // Runs while this record still has its old words, whose flag tells whether an old span must be
  // erased.
  copyRepeatSpan(other);
  const Words &held = other.words();
  // The static empty words become null here, so they are never counted as held or deleted.
  holdWords(&held != &kNoWords ? &held : nullptr);
  setEndFlag(other.getEndFlag());
}

bool KivoMarker::operator==(const KivoMarker &other) const {
  const Words &mine = words();
  const Words &theirs = other.words();
  // Position and end flag take no part, so an END record equals its START when letter and text
  // agree. The sharing test comes first and spares comparing characters between copies.
  return mine.letter == theirs.letter &&
         (mine.text.sharedWith(theirs.text) ||
          (mine.text && theirs.text && mine.text.view() == theirs.text.view()));
}

bool KivoMarker::hasLetter(const char *letters) const {
  const Words &held = words();
  // The test for 0 matters because strchr also finds the terminating null, so a record without a
  // letter would match any list.
  return held.text && held.letter != 0 && std::strchr(letters, held.letter) != nullptr;
}

bool KivoMarker::endsWithSpecialForm(const char *form) const {
  return isLimit() && words().text.view().ends_with(form);
}

bool KivoMarker::isOmit() const { return endsWithSpecialForm("..OMIT"); }

bool KivoMarker::isOtherwise() const { return endsWithSpecialForm("..OTHERWISE"); }

std::unique_ptr<char[]> KivoMarker::copyText() const {
  const KivoMarkerSharedText &text = words().text;
  if (!text)
    return nullptr;
  const std::string_view bytes = text.view();
  // One byte more than the text for the terminator; the caller owns the copy, which does not
  // follow later changes to the record.
  auto copy = std::make_unique<char[]>(bytes.size() + 1);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  copy[bytes.size()] = '\0';
  return copy;
}
