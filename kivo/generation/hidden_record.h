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

struct KivoHiddenRegion {
  // The comment the region is placed by: the last one at or before its start, as the ordinal of
  // its mark among the document's comments (1 for the first), with its text to check it by; 0
  // and an empty text when no comment stands before the region.
  int anchor = 0;
  KivoString anchorText;
  // From the anchor's mark (or the document's start) to the region's start, and the region's
  // length.
  int offset = 0;
  int length = 0;
  // What was hidden inside the region before Kivo hid it, from the region's start: it stays
  // hidden when the region shows again.
  std::vector<std::pair<int, int>> ownHidden;

  bool operator==(const KivoHiddenRegion &) const = default;
};

struct KivoHiddenRecord {
  // How many comments the document held when the record was written: while it holds as many,
  // an anchor whose text a person changed is still found by its ordinal.
  int comments = 0;
  std::vector<KivoHiddenRegion> regions;

  bool operator==(const KivoHiddenRecord &) const = default;
};

std::string writeHiddenRecord(const KivoHiddenRecord &record);
// Nothing when the text is no record this version wrote, in whole.
std::optional<KivoHiddenRecord> readHiddenRecord(const std::string &xml);
