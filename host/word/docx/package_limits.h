// Bounds a package must keep to before we read it: they refuse zip bombs and XML built to exhaust
// memory or stack, which a document from outside may be.
#pragma once

#include <cstdint>

namespace host::word::docx {

struct PackageLimits {
  std::uint64_t maxTotalUncompressed = std::uint64_t{1} << 30;
  std::uint64_t maxCompressionRatio = 1000;
  unsigned maxXmlDepth = 1000;
  // What opening one document may take in memory: its parts, their XML trees and its text in
  // the model. Word itself opens nothing near this size.
  std::uint64_t maxMemory = std::uint64_t{2} << 30;
};

} // namespace host::word::docx
