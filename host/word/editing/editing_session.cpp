#include "host/word/editing/editing_session.h"

#include <ctime>

namespace host::word {

OleDate oleDateNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Days from 1899-12-30 to 1970-01-01, then the local wall-clock seconds of today.
  constexpr double kUnixEpoch = 25569.0;
  std::time_t asUtc = timegm(&local);
  return kUnixEpoch + static_cast<double>(asUtc) / 86400.0;
}

} // namespace host::word
