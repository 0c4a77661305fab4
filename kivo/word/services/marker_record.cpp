#include "kivo/word/services/marker_record.h"

#include "kivo/word/services/marker_text.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

// The list holds records by the hundred thousand.
static_assert(sizeof(void *) != 8 || sizeof(KivoMarker) == 48);

namespace {

// The REPEAT spans of the MASTER records, a handful per template, by record: kept beside the
// records so that the many others do not carry them.
struct RepeatSpan {
  int start = -1;
  int end = -1;
};

struct RepeatSpans {
  std::mutex lock;
  std::unordered_map<const KivoMarker *, RepeatSpan> spans;
};

RepeatSpans &repeatSpans() {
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
  letter = markerTextLetter(read);
  if (letter != 0)
    text = KivoMarkerSharedText(read.str());
}

KivoMarker::KivoMarker(const KivoString &commandText) : KivoMarker(commandText.c_str()) {}

KivoMarker::KivoMarker(KivoMarkerSharedText commandText) {
  if (!commandText)
    return;
  letter = markerTextLetter(KivoString(commandText.view()));
  if (letter != 0)
    text = std::move(commandText);
}

KivoMarker::KivoMarker(const KivoMarker &other) {
  if (other.text)
    copyWords(other);
}

KivoMarker::~KivoMarker() {
  if (hasRepeatSpan) {
    RepeatSpans &all = repeatSpans();
    const std::lock_guard held(all.lock);
    all.spans.erase(this);
  }
}

int KivoMarker::getRepeatStart() const { return hasRepeatSpan ? repeatSpanOf(this).start : -1; }

int KivoMarker::getRepeatEnd() const { return hasRepeatSpan ? repeatSpanOf(this).end : -1; }

void KivoMarker::setRepeatStart(int value) {
  RepeatSpans &all = repeatSpans();
  const std::lock_guard held(all.lock);
  all.spans[this].start = value;
  hasRepeatSpan = 1;
}

void KivoMarker::setRepeatEnd(int value) {
  RepeatSpans &all = repeatSpans();
  const std::lock_guard held(all.lock);
  all.spans[this].end = value;
  hasRepeatSpan = 1;
}

void KivoMarker::copyRepeatSpan(const KivoMarker &other) {
  if (!hasRepeatSpan && !other.hasRepeatSpan)
    return;
  const RepeatSpan span = other.hasRepeatSpan ? repeatSpanOf(&other) : RepeatSpan{};
  RepeatSpans &all = repeatSpans();
  const std::lock_guard held(all.lock);
  if (other.hasRepeatSpan)
    all.spans[this] = span;
  else
    all.spans.erase(this);
  hasRepeatSpan = other.hasRepeatSpan;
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
  copyRepeatSpan(other);
  regionLength = other.regionLength;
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
