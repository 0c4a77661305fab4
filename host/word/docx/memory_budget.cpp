/*
 * Counts memory against a limit, including what pugixml allocates for its trees. ChargedXmlTrees
 * points a thread-local at a budget, and allocateForXml then charges that budget for each block. A
 * refused charge makes the allocation fail, and refused() lets the caller tell this from bad XML.
 */
#include "host/word/docx/memory_budget.h"

#include "host/word/docx/docx_error.h"

#include <pugixml.hpp>

#include <cstdlib>

namespace host::word::docx {

namespace {

thread_local MemoryBudget *charged = nullptr;
thread_local bool refusedCharge = false;

// pugixml takes all its memory through these, for every document of the process; only a
// thread inside ChargedXmlTrees is counted.
void *allocateForXml(std::size_t size) {
  if (charged && !charged->tryCharge(size)) {
    refusedCharge = true;
    return nullptr;
  }
  return std::malloc(size);
}

// Freeing gives nothing back to the budget; whoever counted the tree calls release.
void freeForXml(void *block) { std::free(block); }

[[maybe_unused]] const bool installed = [] {
  pugi::set_memory_management_functions(allocateForXml, freeForXml);
  return true;
}();

} // namespace

bool MemoryBudget::tryCharge(std::uint64_t bytes) {
  // `used_` never exceeds `limit_`, so the subtraction cannot wrap, while adding `bytes` to
  // `used_` could.
  if (bytes > limit_ - used_)
    return false;
  used_ += bytes;
  peak_ = std::max(peak_, used_);
  return true;
}

void MemoryBudget::charge(std::uint64_t bytes, const std::string &what) {
  if (!tryCharge(bytes))
    refuse(what);
}

void MemoryBudget::refuse(const std::string &what) const {
  throw DocxError(file_, "opening it would take more than the " + sizeText(limit_) +
                             " of memory a document may use (reading " + what + ")");
}

// The former state is saved so that scopes can nest.
ChargedXmlTrees::ChargedXmlTrees(MemoryBudget &budget)
    : previous_(charged), previousRefused_(refusedCharge) {
  charged = &budget;
  refusedCharge = false;
}

ChargedXmlTrees::~ChargedXmlTrees() {
  charged = previous_;
  refusedCharge = previousRefused_;
}

bool ChargedXmlTrees::refused() const { return refusedCharge; }

std::string sizeText(std::uint64_t bytes) {
  if (bytes >= (1u << 30) && bytes % (1u << 30) == 0)
    return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

} // namespace host::word::docx
