/*
 * Turns a document's comments into a table of commands and uses it to work out where the regions
 * of a hidden record stand now. Each comment whose initials pass the keyword check becomes a
 * command, numbered among those of equal keyword and text, and an END is tied to the latest open
 * start. A region is then resolved from its named commands, or from comment ordinals in a version
 * 1 record, and kept only if the caller's check says it reads hidden. Binary searches need the
 * comments to arrive in ascending order of mark.
 */
#include "kivo/generation/hidden_places.h"

#include "kivo/word/services/marker_keywords.h"

#include <algorithm>
#include <climits>
#include <map>

namespace {

KivoString markOfInitials(const KivoString &initials) {
  KivoString mark("[");
  mark += initials;
  mark += ']';
  return mark;
}

} // namespace

KivoDocumentCommands::KivoDocumentCommands(const std::vector<KivoCommentMark> &comments) {
  OpenStarts open;
  for (const KivoCommentMark &comment : comments) {
    add(comment, open);
  }
}

KivoDocumentCommands KivoDocumentCommands::ofActiveDocument() {
  KivoDocumentCommands commands;
  OpenStarts open;
  forEachDocumentComment([&](const KivoCommentMark &comment) { commands.add(comment, open); });
  return commands;
}

void KivoDocumentCommands::add(const KivoCommentMark &comment, OpenStarts &open) {
  const KivoString mark = markOfInitials(comment.initials);
  if (!hasKeywordInitials(mark)) {
    return;
  }
  const KivoMarkerReference reference = parseMarkerReference(mark);
  // Taken before the push, so it is the position the new command will have in commands_, which
  // byKey_, the open starts and partner all refer to.
  const int index = static_cast<int>(commands_.size());
  const std::uint32_t keyword = texts_.idOf(comment.initials);
  const std::uint32_t text = texts_.idOf(comment.text);
  std::vector<int> &same = byKey_[keyOf(keyword, text)];
  same.push_back(index);
  // The index is already in the list, so its size is the 1-based occurrence: the third command of
  // one keyword and text gets 3.
  commands_.push_back({comment.mark, keyword, text, static_cast<int>(same.size()), reference.type,
                       reference.endFlag != 0});
  // An END with no open start inserts an empty list here, which the erase below removes again.
  const auto starts = open.try_emplace({reference.type, text}).first;
  if (reference.endFlag == 0) {
    starts->second.push_back(index);
    return;
  }
  // Starts at 0 and 1 followed by ENDs at 2 and 3, all of one type and text, pair 1 with 2 and 0
  // with 3. Only the start records its partner.
  if (!starts->second.empty()) {
    commands_[static_cast<std::size_t>(starts->second.back())].partner = index;
    starts->second.pop_back();
  }
  if (starts->second.empty()) {
    open.erase(starts);
  }
}

std::uint64_t KivoDocumentCommands::keyOf(std::uint32_t keyword, std::uint32_t text) {
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined. Each id keeps its
  // own half, so distinct pairs never share a key.
  return (static_cast<std::uint64_t>(keyword) << 32) | text;
}

int KivoDocumentCommands::find(const KivoCommandPlace &place) const {
  const std::optional<std::uint32_t> keyword = texts_.find(place.keyword);
  const std::optional<std::uint32_t> text = texts_.find(place.text);
  if (place.occurrence < 1 || !keyword || !text) {
    return -1;
  }
  const auto found = byKey_.find(keyOf(*keyword, *text));
  if (found == byKey_.end() || static_cast<std::size_t>(place.occurrence) > found->second.size()) {
    return -1;
  }
  return found->second[static_cast<std::size_t>(place.occurrence) - 1];
}

int KivoDocumentCommands::lastBefore(long position) const {
  const auto after =
      std::lower_bound(commands_.begin(), commands_.end(), position,
                       [](const Command &command, long at) { return command.mark < at; });
  return static_cast<int>(after - commands_.begin()) - 1;
}

KivoCommandPlace KivoDocumentCommands::placeOf(int index, long offset) const {
  if (index < 0) {
    // Occurrence 0 marks the document's start, which placeCurrent tests for, and the offset then
    // counts from position 0.
    return {KivoString(), KivoString(), 0, static_cast<int>(offset)};
  }
  const Command &command = commands_[static_cast<std::size_t>(index)];
  return {texts_.textOf(command.keyword), texts_.textOf(command.text), command.occurrence,
          static_cast<int>(offset - command.mark)};
}

KivoHiddenPlaces::KivoHiddenPlaces(KivoHiddenRecord record, const KivoDocumentCommands &commands,
                                   const std::vector<KivoCommentMark> &comments, long documentEnd,
                                   const HiddenCheck &hidden)
    : record_(std::move(record)) {
  if (record_.version == 1) {
    for (std::size_t i = 0; i < comments.size(); ++i) {
      // Ordinals count all comments from 1, not just commands, and are pushed in ascending order,
      // as the search in placeVersionOne needs.
      ordinalsByText_[comments[i].text.str()].push_back(static_cast<long>(i) + 1);
    }
  }
  for (std::size_t index = 0; index < record_.regions.size(); ++index) {
    const KivoHiddenRegion &region = record_.regions[index];
    std::optional<Range> range = record_.version == 1
                                     ? placeVersionOne(region, comments, documentEnd)
                                     : placeCurrent(region, commands, documentEnd);
    if (range && hidden(range->start, range->end)) {
      range->region = index;
      placed_.push_back(*range);
      byStart_.emplace_back(range->start, range->end);
    } else {
      ++unplaced_;
    }
  }
  // Sorted apart from placed_, which stays in the record's order. Ranges 10-50 and 20-30 become
  // 10-50 and 20-50, so position 40 is still found inside the first.
  std::sort(byStart_.begin(), byStart_.end());
  // Each start's entry holds the furthest end reached by then, so that one search answers.
  for (std::size_t i = 1; i < byStart_.size(); ++i) {
    byStart_[i].second = std::max(byStart_[i].second, byStart_[i - 1].second);
  }
}

std::optional<KivoHiddenPlaces::Range>
KivoHiddenPlaces::placeCurrent(const KivoHiddenRegion &region, const KivoDocumentCommands &commands,
                               long documentEnd) {
  const std::vector<KivoDocumentCommands::Command> &all = commands.commands();
  // find also gives -1 for a missing command, so occurrence 0 is told apart first: it means the
  // document's start for from, and no closing command for to.
  const int from = region.from.occurrence == 0 ? -1 : commands.find(region.from);
  const int to = region.to.occurrence == 0 ? -1 : commands.find(region.to);
  if ((region.from.occurrence > 0 && from < 0) || (region.to.occurrence > 0 && to < 0)) {
    return std::nullopt;
  }
  long start = (from < 0 ? 0 : all[static_cast<std::size_t>(from)].mark) + region.from.offset;
  const long end =
      to < 0 ? start + region.length : all[static_cast<std::size_t>(to)].mark + region.to.offset;
  // Words a person typed between the first command and the range, such as at the end of a
  // MASTER's line whose paragraph mark starts the range, push the range on: its end still tells
  // where it starts, and the checks below hold it to what Kivo left there.
  if (to >= 0 && end - start > region.length) {
    // With from at 100, offset 5 and length 20, the range began at 105. If three typed characters
    // move its end from 125 to 128, start becomes 108. A range that shrank is not adjusted and
    // fails the length check.
    start = end - region.length;
  }
  // The range ends where its last command says, holds as many commands as it held, and its
  // last command is the one named: no command of its was lost or added, none moved.
  const int firstInside = commands.lastBefore(start) + 1;
  const int lastInside = commands.lastBefore(end);
  // lastBefore is strict, so start + 1 lets a command standing exactly at start count as from. Any
  // other command between from and the range makes the placement fail.
  if (region.length <= 0 || end - start != region.length || end > documentEnd ||
      lastInside - firstInside + 1 != region.commands || (to >= 0 && lastInside != to) ||
      commands.lastBefore(start + 1) != from) {
    return std::nullopt;
  }
  return Range{start, end};
}

std::optional<KivoHiddenPlaces::Range>
KivoHiddenPlaces::placeVersionOne(const KivoHiddenRegion &region,
                                  const std::vector<KivoCommentMark> &comments,
                                  long documentEnd) const {
  // The comment of the ordinal while it holds the recorded text, else the one of that text
  // nearest to it.
  long anchor = 0;
  const long ordinal = region.from.occurrence;
  if (ordinal > 0) {
    const auto found = ordinalsByText_.find(region.from.text.str());
    if (found == ordinalsByText_.end()) {
      return std::nullopt;
    }
    const std::vector<long> &ordinals = found->second;
    const auto after = std::lower_bound(ordinals.begin(), ordinals.end(), ordinal);
    long nearest = after == ordinals.end() ? ordinals.back() : *after;
    // A tie goes to the earlier comment: for ordinal 4 and candidates 2 and 6, 2 is taken. Past
    // the last candidate, nearest is already that one and the difference is negative, so nothing
    // changes.
    if (after != ordinals.begin() && ordinal - *std::prev(after) <= nearest - ordinal) {
      nearest = *std::prev(after);
    }
    anchor = comments[static_cast<std::size_t>(nearest) - 1].mark;
  }
  const long start = anchor + region.from.offset;
  const long end = start + region.length;
  if (region.length <= 0 || end > documentEnd) {
    return std::nullopt;
  }
  return Range{start, end};
}

bool KivoHiddenPlaces::hidByKivo(long position) const {
  const auto after =
      std::upper_bound(byStart_.begin(), byStart_.end(), std::pair<long, long>(position, LONG_MAX));
  return after != byStart_.begin() && std::prev(after)->second > position;
}
