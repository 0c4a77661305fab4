// Bounds a package must keep to before we read it: they refuse zip bombs and XML built to exhaust
// memory or stack, which a document from outside may be.
#pragma once

#include <cstdint>

namespace host::word::docx {

struct PackageLimits {
  std::uint64_t maxTotalUncompressed = std::uint64_t{1} << 30;
  std::uint64_t maxCompressionRatio = 1000;
  unsigned maxXmlDepth = 1000;
  // A custom XML part's item goes whole into the model and on to the add-in, copied on the way;
  // the few-kilobyte records programs keep there are far below this.
  std::uint64_t maxCustomXmlPart = std::uint64_t{64} << 20;
  // What opening one document may take in memory: its parts, their XML trees and its text in
  // the model. Word itself opens nothing near this size.
  std::uint64_t maxMemory = std::uint64_t{2} << 30;
};

// Whether Kivo must be able to open a saved package again: a document saved over the file it was
// read from is the person's to open and work on again; a report written beside its template may
// be for other word processors alone.
enum class Reopening { Required, NotRequired };

} // namespace host::word::docx
