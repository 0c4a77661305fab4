// Where the ranges of Kivo's record of what it hid stand in a document, and whether the
// document still agrees with each: a range is placed by the commands its record names, never by
// a person's comment, and acted on only when it is what Kivo left there.
#pragma once

#include "kivo/generation/hidden_record.h"
#include "kivo/generation/text_ids.h"
#include "kivo/word/automation/comments_facade.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The document's commands, the comments under a command keyword's initials, in their order, each
// with which of the commands of its keyword and text it is, and the END that pairs with a start.
class KivoDocumentCommands {
public:
  struct Command {
    long mark = 0;
    // Of the texts the commands carry, each kept once: a report repeats most of them in every
    // row.
    std::uint32_t keyword = 0;
    std::uint32_t text = 0;
    int occurrence = 0;
    int type = 0;
    bool end = false;
    // The index of the END that pairs with a start; -1 for an END or a start without one.
    int partner = -1;
  };

  explicit KivoDocumentCommands(const std::vector<KivoCommentMark> &comments);
  // Moved, never copied: the texts by id point into the table of ids.
  KivoDocumentCommands(KivoDocumentCommands &&) = default;
  KivoDocumentCommands &operator=(KivoDocumentCommands &&) = default;
  KivoDocumentCommands(const KivoDocumentCommands &) = delete;
  KivoDocumentCommands &operator=(const KivoDocumentCommands &) = delete;
  // Those of the active document, read a comment at a time: no text is held but the commands'.
  [[nodiscard]] static KivoDocumentCommands ofActiveDocument();

  [[nodiscard]] const std::vector<Command> &commands() const { return commands_; }
  // The index of the command the place names; -1 when the document holds none such.
  [[nodiscard]] int find(const KivoCommandPlace &place) const;
  // The index of the last command whose mark stands before the position; -1 when none does.
  [[nodiscard]] int lastBefore(long position) const;
  // The place of the command of the index, at the distance given; the document's start for -1.
  [[nodiscard]] KivoCommandPlace placeOf(int index, long offset) const;

private:
  // The starts still open, by type and text, for their END to pair with the last of them.
  using OpenStarts = std::map<std::pair<int, std::uint32_t>, std::vector<int>>;

  KivoDocumentCommands() = default;
  void add(const KivoCommentMark &comment, OpenStarts &open);
  // Of a keyword and a text, by their ids.
  static std::uint64_t keyOf(std::uint32_t keyword, std::uint32_t text);

  std::vector<Command> commands_;
  KivoTextIds texts_;
  std::unordered_map<std::uint64_t, std::vector<int>> byKey_;
};

// The ranges of a record placed in the document as it stands when the run starts.
class KivoHiddenPlaces {
public:
  struct Range {
    long start = 0;
    long end = 0;
    // The record's region placed here, by its index in the record.
    std::size_t region = 0;
  };
  // Whether every character of the range but the marks of comments, cells and paragraphs reads
  // hidden: another word processor may drop the hidden format of a mark, never of the text.
  using HiddenCheck = std::function<bool(long start, long end)>;

  // The ranges are placed in one pass over the comments; a range that names commands the
  // document does not hold, or that is not now what Kivo left there, is not placed.
  KivoHiddenPlaces(KivoHiddenRecord record, const KivoDocumentCommands &commands,
                   const std::vector<KivoCommentMark> &comments, long documentEnd,
                   const HiddenCheck &hidden);

  [[nodiscard]] const KivoHiddenRecord &record() const { return record_; }
  [[nodiscard]] const KivoHiddenRegion &regionOf(const Range &range) const {
    return record_.regions[range.region];
  }

  // The ranges placed, in the record's order.
  [[nodiscard]] const std::vector<Range> &placed() const { return placed_; }
  // Whether some range of the record could not be placed.
  [[nodiscard]] bool anyUnplaced() const { return unplaced_ > 0; }
  // Whether Kivo hid the position, by a placed range.
  [[nodiscard]] bool hidByKivo(long position) const;

private:
  static std::optional<Range> placeCurrent(const KivoHiddenRegion &region,
                                           const KivoDocumentCommands &commands, long documentEnd);
  std::optional<Range> placeVersionOne(const KivoHiddenRegion &region,
                                       const std::vector<KivoCommentMark> &comments,
                                       long documentEnd) const;

  KivoHiddenRecord record_;
  // A version 1 record's anchors, by text: the ordinals of the comments holding each.
  std::unordered_map<std::string, std::vector<long>> ordinalsByText_;
  std::vector<Range> placed_;
  int unplaced_ = 0;
  // The placed ranges' bounds, by start, for hidByKivo.
  std::vector<std::pair<long, long>> byStart_;
};
