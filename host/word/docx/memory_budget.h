// The memory opening a document takes, counted before it is taken: the bytes of its parts as
// they are inflated, the trees of its XML parts as they are parsed, its text as it is read into
// the model. What is freed while reading (a part's text and tree once the model has what it
// needs from them) is given back, so that parts read one after another are counted one at a
// time; a document that would pass the limit is refused with a message instead of exhausting
// memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace host::word::docx {

// A character read into a story costs its UTF-16 unit in the reader's copy and again, with the
// chunk records around it, in the model's text.
inline constexpr std::uint64_t kMemoryPerCharacter = 5;
// An XML part costs its bytes and, parsed, its tree and what the model makes of it: measured on
// reports, about 3 bytes a byte of XML for paragraphs and 5 for a table's rows, which take the
// most. A package whose XML would pass the budget at this rate is refused before it is inflated,
// and a save that must be opened again is refused at the same rate.
inline constexpr std::uint64_t kLeastMemoryPerXmlByte = 5;

class MemoryBudget {
public:
  MemoryBudget(std::string file, std::uint64_t limit) : file_(std::move(file)), limit_(limit) {}

  // Counts `bytes` about to be taken for `what` (a part name); throws DocxError naming the file
  // when they would pass the limit.
  void charge(std::uint64_t bytes, const std::string &what);
  // The same without throwing: false, and nothing counted, when the limit would be passed.
  bool tryCharge(std::uint64_t bytes);

  // Gives back `bytes` counted before, once what they were counted for is freed.
  void release(std::uint64_t bytes) { used_ -= std::min(bytes, used_); }

  std::uint64_t used() const { return used_; }
  // The most counted at once so far.
  std::uint64_t peak() const { return peak_; }
  std::uint64_t limit() const { return limit_; }
  // The error for a refusal while reading `what`.
  [[noreturn]] void refuse(const std::string &what) const;

private:
  std::string file_;
  std::uint64_t limit_;
  std::uint64_t used_ = 0;
  std::uint64_t peak_ = 0;
};

// While one lives, the XML trees this thread parses are counted against `budget`: their
// allocations fail, and the parse with them, once it would be passed.
class ChargedXmlTrees {
public:
  explicit ChargedXmlTrees(MemoryBudget &budget);
  ~ChargedXmlTrees();
  ChargedXmlTrees(const ChargedXmlTrees &) = delete;
  ChargedXmlTrees &operator=(const ChargedXmlTrees &) = delete;
  // True when an allocation was refused since this began.
  bool refused() const;

private:
  MemoryBudget *previous_;
  bool previousRefused_;
};

// "2 GiB", "512 MiB" or a count of bytes, for messages.
std::string sizeText(std::uint64_t bytes);

} // namespace host::word::docx
