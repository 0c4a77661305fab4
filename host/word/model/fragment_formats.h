// A document's formats as a fragment copied from it holds them: each format the copy meets joins
// the fragment's lists once, and its runs name it by its place there.
#pragma once

#include "host/word/model/document.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace host::word {

// Maps interned ids of one side to those of the other, interning on first use. A fragment
// mostly holds a few formats: they are looked up in a short list before any hash table is made.
class IdMap {
public:
  template <class Intern> std::uint32_t map(std::uint32_t id, Intern intern) {
    for (const auto &[from, to] : few_)
      if (from == id)
        return to;
    if (few_.size() < kFew && many_.empty()) {
      const std::uint32_t to = intern(id);
      few_.emplace_back(id, to);
      return to;
    }
    auto [it, added] = many_.try_emplace(id, 0);
    if (added)
      it->second = intern(id);
    return it->second;
  }

private:
  static constexpr std::size_t kFew = 16;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> few_;
  std::unordered_map<std::uint32_t, std::uint32_t> many_;
};

class FragmentFormats {
public:
  FragmentFormats(const Document &document, Fragment &fragment)
      : document_(document), fragment_(fragment) {}

  // `style` with the fragment's ids for the document's.
  RunStyle local(RunStyle style) {
    style.charFormat = charIds_.map(style.charFormat, [&](std::uint32_t id) {
      fragment_.charFormats.push_back(document_.charFormat(id));
      return static_cast<std::uint32_t>(fragment_.charFormats.size() - 1);
    });
    style.paraFormat = paraIds_.map(style.paraFormat, [&](std::uint32_t id) {
      fragment_.paraFormats.push_back(document_.paragraphFormat(id));
      return static_cast<std::uint32_t>(fragment_.paraFormats.size() - 1);
    });
    return style;
  }

private:
  const Document &document_;
  Fragment &fragment_;
  IdMap charIds_;
  IdMap paraIds_;
};

} // namespace host::word
