#include "host/studio/request_body.h"

namespace host::studio {

bool nestsWithin(std::string_view json, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit)
        return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::optional<nlohmann::json> parseRequestBody(std::string_view body, std::string &why) {
  if (!nestsWithin(body, kRequestNestingLimit)) {
    why = "A request nests no deeper than " + std::to_string(kRequestNestingLimit) + " levels.";
    return std::nullopt;
  }
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("kind") || !parsed["kind"].is_string()) {
    why = "A request is a JSON object with a kind.";
    return std::nullopt;
  }
  return parsed;
}

} // namespace host::studio
