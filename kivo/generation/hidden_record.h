// Kivo's own record of the regions an in-place run hid in the report it wrote, kept in the
// document as a custom XML part: formatting is not Kivo's to trust, as another word processor or
// a person may show or hide text, so the next run in place reads what it hid from here.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The namespace of the part's root element, by which the run finds its record.
inline constexpr const char *kHiddenRecordNamespace = "urn:kivo:hidden-regions";

// A place told by one of Kivo's commands, which a person's comment cannot imitate (its
// initials are no command keyword) and a deletion elsewhere cannot shift: the command's keyword,
// its text and which of the document's commands of that keyword and text it is (1 for the first),
// and the distance from its mark. Occurrence 0 is the document's start.
//
// A record written before commands told places (version 1) has an empty keyword: the occurrence
// is then the ordinal of the comment among all of the document's comments.
struct KivoCommandPlace {
  KivoString keyword;
  KivoString text;
  int occurrence = 0;
  int offset = 0;

  bool operator==(const KivoCommandPlace &) const = default;
};

struct KivoHiddenRegion {
  // The last command at or before the region's start, and the distance to the start.
  KivoCommandPlace from;
  // The last command inside the region, and the distance from it to the region's end; a
  // version 1 record has none (occurrence -1).
  KivoCommandPlace to;
  int length = 0;
  // How many commands the region holds; -1 where the record does not say (version 1).
  int commands = -1;
  // What was hidden inside the region before Kivo hid it, from the region's start: it stays
  // hidden when the region shows again.
  std::vector<std::pair<int, int>> ownHidden;

  bool operator==(const KivoHiddenRegion &) const = default;
};

struct KivoHiddenRecord {
  int version = 2;
  // Version 1: how many comments the document held when the record was written.
  int comments = 0;
  std::vector<KivoHiddenRegion> regions;

  bool operator==(const KivoHiddenRecord &) const = default;
};

// Writes the current version.
std::string writeHiddenRecord(const KivoHiddenRecord &record);
// Nothing when the text is no record of a version this one reads, in whole.
std::optional<KivoHiddenRecord> readHiddenRecord(const std::string &xml);
