// JSON as the page receives it. Names on disk and settings are bytes that need not be UTF-8 (a
// folder unpacked from another system's archive, a Latin-1 user folder): such a byte is written
// as U+FFFD, so the answer is still sent, instead of failing it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace host::studio {

[[nodiscard]] inline std::string pageJson(const nlohmann::json &value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace host::studio
