// Texts kept once each and known by a small id: the comments of a report repeat the same few
// texts (the records' path, the REPEAT's command) in every row, and a table of thousands of rows
// would otherwise keep thousands of copies.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>

class KivoTextIds {
public:
  // The text's id, the text kept when it is new.
  std::uint32_t idOf(const KivoString &text) {
    if (const auto known = ids_.find(text.str()); known != ids_.end()) {
      return known->second;
    }
    const auto id = static_cast<std::uint32_t>(texts_.size());
    ids_.emplace(texts_.emplace_back(text).str(), id);
    return id;
  }
  // The text's id when it is kept; none otherwise.
  [[nodiscard]] std::optional<std::uint32_t> find(const KivoString &text) const {
    const auto known = ids_.find(text.str());
    return known != ids_.end() ? std::optional<std::uint32_t>(known->second) : std::nullopt;
  }
  [[nodiscard]] const KivoString &textOf(std::uint32_t id) const { return texts_[id]; }

private:
  // A deque: the views that key the ids point into its texts, which must not move.
  std::deque<KivoString> texts_;
  std::unordered_map<std::string_view, std::uint32_t> ids_;
};
