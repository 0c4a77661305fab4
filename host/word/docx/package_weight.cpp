/*
 * Tallies part sizes by name, charging XML parts extra for their trees, and derives from the
 * running sums how much XML memory still allows.
 */
#include "host/word/docx/package_weight.h"

#include "host/word/docx/memory_budget.h"

#include <cctype>

namespace host::word::docx {

namespace {

bool isXmlName(std::string name) {
  for (char &c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.ends_with(".xml") || name.ends_with(".rels");
}

} // namespace

void PackageWeight::add(const std::string &name, std::uint64_t size) {
  const bool isXml = isXmlName(name);
  const std::uint64_t weight = size * (isXml ? kLeastMemoryPerXmlByte : 1);
  total_ += size;
  if (isXml)
    xml_ += size;
  leastMemory_ += weight;
  // The empty test lets a first part of zero size, whose weight exceeds nothing, still be named;
  // on a tie the earlier part stays.
  if (heaviest_.empty() || weight > heaviestWeight_) {
    heaviest_ = name;
    heaviestSize_ = size;
    heaviestWeight_ = weight;
  }
}

std::uint64_t PackageWeight::xmlThatFits(const PackageLimits &limits) const {
  const std::uint64_t others = total_ - xml_;
  // Tested first because the unsigned subtraction would wrap.
  return others >= limits.maxMemory ? 0 : (limits.maxMemory - others) / kLeastMemoryPerXmlByte;
}

} // namespace host::word::docx
