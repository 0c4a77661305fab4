// What a package's parts take before any is inflated, weighed as the reader weighs them when it
// opens a package and as a save weighs what it wrote, so that a save never writes a document
// the reader would refuse: one definition of the bounds for both.
#pragma once

#include "host/word/docx/package_limits.h"

#include <cstdint>
#include <string>

namespace host::word::docx {

class PackageWeight {
public:
  // Counts the part `name` of `size` bytes, uncompressed.
  void add(const std::string &name, std::uint64_t size);

  // The bytes of all parts, and of the XML ones among them.
  std::uint64_t total() const { return total_; }
  std::uint64_t xml() const { return xml_; }
  // The least memory opening them takes: an XML part costs kLeastMemoryPerXmlByte a byte.
  std::uint64_t leastMemory() const { return leastMemory_; }
  // The part that weighs most, and its size.
  const std::string &heaviest() const { return heaviest_; }
  std::uint64_t heaviestSize() const { return heaviestSize_; }

  bool passesTotal(const PackageLimits &limits) const {
    return total_ > limits.maxTotalUncompressed;
  }
  bool passesMemory(const PackageLimits &limits) const {
    return leastMemory_ > limits.maxMemory;
  }
  // The most bytes of XML that fit the memory beside the other parts.
  std::uint64_t xmlThatFits(const PackageLimits &limits) const;

private:
  std::uint64_t total_ = 0;
  std::uint64_t xml_ = 0;
  std::uint64_t leastMemory_ = 0;
  std::string heaviest_;
  std::uint64_t heaviestSize_ = 0;
  std::uint64_t heaviestWeight_ = 0;
};

} // namespace host::word::docx
