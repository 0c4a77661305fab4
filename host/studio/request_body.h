// The body of a page's request: a JSON object with a "kind". Its nesting has a bound, so that no
// body, however deep, reaches the parser or the value's own recursive copies and comparisons.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace host::studio {

inline constexpr int kRequestNestingLimit = 32;

// Whether no array or object in the JSON text lies deeper than `limit` (strings are skipped, so
// brackets inside them do not count).
[[nodiscard]] bool nestsWithin(std::string_view json, int limit);

// The JSON text with every escape of a lone surrogate ("\ud800" without its partner) written as
// U+FFFD: a browser writes one for text that holds half of a pair, and the rest of the text is
// the person's all the same.
[[nodiscard]] std::string withLoneSurrogatesReplaced(std::string_view json);

// The request, or nothing with why it is refused.
[[nodiscard]] std::optional<nlohmann::json> parseRequestBody(std::string_view body,
                                                             std::string &why);

} // namespace host::studio
