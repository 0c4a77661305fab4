// Kivo's record of the regions a run in place hid in its report, and the run's use of it. What an
// earlier run hid is shown again from the record where the document still agrees with it, never
// told by the format, which another word processor or a person may have changed; text hidden
// before Kivo hid its region stays hidden. Only a region the record cannot vouch for is read by
// its format, as a report written before the record was kept is.
#include "kivo/generation/generator.h"

#include "kivo/foundation/messages.h"
#include "kivo/generation/hidden_places.h"
#include "kivo/generation/hidden_record.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/bookmarks_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/custom_xml_parts.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/selection_helpers.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Word answers a mix of hidden and shown text with this.
constexpr long kMixedFormat = 9999999;
constexpr char kCommentMark = '\x05';

// A placement mark's name that no bookmark of the document holds: a person may have made a
// bookmark of any name a run would choose, and it is theirs to keep.
KivoString freeBookmarkName(const std::string &base) {
  KivoString name(base);
  for (int again = 2; bookmarkExists(name); ++again) {
    name = KivoString(base + "_" + std::to_string(again));
  }
  return name;
}

// Adds [from, to) to the stretches, joined to the last one where it ends there.
void appendStretch(std::vector<std::pair<int, int>> &stretches, int from, int to) {
  if (!stretches.empty() && stretches.back().second == from) {
    stretches.back().second = to;
  } else {
    stretches.emplace_back(from, to);
  }
}

bool isMark(char c) { return c == kCommentMark || c == '\x07' || c == '\r'; }

// Where the record cannot vouch for a region, the region is read as a report without a record
// is read: a REPEAT, LIMIT or LINK whose mark reads hidden was hidden by an earlier run, from its
// mark to the command after its END, and shows again before the run reads the document. A record
// placed whole leaves no REPEAT outside its ranges, as a run in place keeps each REPEAT's own
// region hidden; then nothing is read by its format. Without a record (null) every region is.
void showByFormatWhatTheRecordMissed(const KivoDocumentCommands &commands,
                                     const KivoHiddenPlaces *places) {
  const std::vector<KivoDocumentCommands::Command> &all = commands.commands();
  KivoStatus status;
  const auto missed = [&](const KivoDocumentCommands::Command &command, bool anyType) {
    const bool region = command.type == kMarkerRepeat ||
                        (anyType && (command.type == kMarkerLimit || command.type == kMarkerLink));
    if (!region || command.end || command.partner < 0 ||
        (places != nullptr && places->hidByKivo(command.mark))) {
      return false;
    }
    selectRange(status, static_cast<int>(command.mark), static_cast<int>(command.mark + 1));
    return isSelectionHidden() != 0;
  };
  bool failed = places == nullptr || places->anyUnplaced();
  for (std::size_t i = 0; !failed && i < all.size(); ++i) {
    failed = missed(all[i], false);
  }
  if (!failed) {
    return;
  }
  for (const KivoDocumentCommands::Command &command : all) {
    if (!missed(command, true)) {
      continue;
    }
    const auto after = static_cast<std::size_t>(command.partner) + 1;
    const long end = after < all.size() ? all[after].mark : all[after - 1].mark + 1;
    selectRange(status, static_cast<int>(command.mark), static_cast<int>(end));
    unhideSelectionText(status);
  }
}

} // namespace

void KivoGeneratorCore::showWhatEarlierRunsHid() {
  hiddenRangeMarks_.clear();
  hiddenPlaces_.reset();
  // A document Kivo never generated holds nothing Kivo hid, whatever record it carries.
  if (mode_ != 0 || getCustomProperty(loadString(kMsgReportPropertyName)).isEmpty()) {
    return;
  }
  KivoStatus status;
  const long kept = getSelectionStart();
  const std::vector<KivoCommentMark> comments = documentComments();
  const std::vector<KivoString> records = customXmlPartsOf(KivoString(kHiddenRecordNamespace));
  // A report written before the record was kept, or whose record cannot be read, tells by its
  // format, region by region.
  std::optional<KivoHiddenRecord> record =
      records.empty() ? std::nullopt : readHiddenRecord(records.front().str());
  const KivoDocumentCommands commands(comments);
  if (record) {
    hiddenPlaces_.emplace(std::move(*record), commands, comments, documentEnd(), hiddenExceptMarks);
  }
  showByFormatWhatTheRecordMissed(commands, hiddenPlaces_ ? &*hiddenPlaces_ : nullptr);
  if (!hiddenPlaces_) {
    setCursor(status, static_cast<int>(kept));
    return;
  }
  // Backwards: a region hidden inside a later one shows as its own record says.
  const std::vector<KivoHiddenPlaces::Range> &placed = hiddenPlaces_->placed();
  for (auto range = placed.rbegin(); range != placed.rend(); ++range) {
    selectRange(status, static_cast<int>(range->start), static_cast<int>(range->end));
    unhideSelectionText(status);
    for (const auto &[from, to] : hiddenPlaces_->regionOf(*range).ownHidden) {
      selectRange(status, static_cast<int>(range->start + from),
                  static_cast<int>(range->start + to));
      hideSelectionText(status);
    }
  }
  setCursor(status, static_cast<int>(kept));
}

// Another word processor may drop the hidden format of a row's or a comment's mark, never of the
// text.
bool KivoGeneratorCore::hiddenExceptMarks(long start, long end) {
  KivoStatus status;
  selectRange(status, static_cast<int>(start), static_cast<int>(end));
  const long whole = isSelectionHidden();
  if (whole == -1 || whole == 0) {
    return whole == -1;
  }
  const std::string text = documentChars(static_cast<int>(start), static_cast<int>(end)).str();
  // The text's characters by the document's positions: one outside the basic plane takes two.
  long position = start;
  long stretch = -1;
  const auto stretchIsHidden = [&](long to) {
    if (stretch < 0) {
      return true;
    }
    selectRange(status, static_cast<int>(stretch), static_cast<int>(to));
    stretch = -1;
    return isSelectionHidden() == -1;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (isMark(text[i])) {
      if (!stretchIsHidden(position)) {
        return false;
      }
    } else if (stretch < 0) {
      stretch = position;
    }
    position += bytes == 4 ? 2 : 1;
    i += bytes;
  }
  return stretchIsHidden(position);
}

std::vector<std::pair<int, int>> KivoGeneratorCore::hiddenStretchesIn(int from, int to) {
  std::vector<std::pair<int, int>> stretches;
  // Halves until a piece is shown, or hidden and free of comment marks: Kivo shows its marks with
  // the regions it shows, as it always has, so the stretches are cut around them.
  const std::function<void(int, int)> add = [&](int start, int end) {
    KivoStatus status;
    selectRange(status, start, end);
    const long hidden = isSelectionHidden();
    if (hidden == 0) {
      return;
    }
    if (hidden != kMixedFormat) {
      const std::string text = documentChars(start, end).str();
      if (text.find(kCommentMark) == std::string::npos) {
        appendStretch(stretches, start, end);
        return;
      }
      if (std::all_of(text.begin(), text.end(), [](char c) { return c == kCommentMark; })) {
        return;
      }
    }
    const int middle = start + (end - start) / 2;
    add(start, middle);
    add(middle, end);
  };
  if (to > from) {
    add(from, to);
  }
  return stretches;
}

void KivoGeneratorCore::noteReportRangeHidden(int from, int to) {
  if (mode_ != 0 || to <= from) {
    return;
  }
  const long kept = getSelectionStart();
  const std::string base = "KivoHidden" + std::to_string(hiddenRangeMarks_.size() + 1);
  const std::vector<std::pair<int, int>> stretches = hiddenStretchesIn(from, to);
  HiddenRangeMarks marks{freeBookmarkName(base), {}};
  addBookmarkOver(marks.range, from, to);
  for (std::size_t stretch = 0; stretch < stretches.size(); ++stretch) {
    marks.stretches.push_back(freeBookmarkName(base + "s" + std::to_string(stretch + 1)));
    addBookmarkOver(marks.stretches.back(), stretches[stretch].first, stretches[stretch].second);
  }
  hiddenRangeMarks_.push_back(std::move(marks));
  KivoStatus status;
  setCursor(status, static_cast<int>(kept));
}

void KivoGeneratorCore::recordHiddenRegions() {
  // A record the report took over with its template's properties is not the report's.
  deleteCustomXmlParts(KivoString(kHiddenRecordNamespace));
  if (mode_ != 0) {
    return;
  }
  KivoStatus status;
  const KivoDocumentCommands commands(documentComments());
  KivoHiddenRecord record;
  for (const HiddenRangeMarks &marks : hiddenRangeMarks_) {
    long start = 0;
    long end = 0;
    const bool placed = bookmarkBounds(marks.range, start, end);
    if (placed) {
      deleteBookmark(status, marks.range);
    }
    KivoHiddenRegion region;
    for (const KivoString &name : marks.stretches) {
      long from = 0;
      long to = 0;
      if (!bookmarkBounds(name, from, to)) {
        continue;
      }
      deleteBookmark(status, name);
      from = std::max(from, start) - start;
      to = std::min(to, end) - start;
      const int previousEnd = region.ownHidden.empty() ? 0 : region.ownHidden.back().second;
      if (to > from && from >= previousEnd) {
        region.ownHidden.emplace_back(static_cast<int>(from), static_cast<int>(to));
      }
    }
    if (!placed || end <= start) {
      continue;
    }
    // Placed by the last command at or before its start and the last inside it.
    const int first = commands.lastBefore(start + 1);
    const int last = commands.lastBefore(end);
    region.from = commands.placeOf(first, start);
    region.commands = last - commands.lastBefore(start);
    region.to = region.commands > 0 ? commands.placeOf(last, end) : KivoCommandPlace{};
    region.length = static_cast<int>(end - start);
    record.regions.push_back(std::move(region));
  }
  hiddenRangeMarks_.clear();
  (void)addCustomXmlPart(KivoString(writeHiddenRecord(record)));
}
