#include "host/word/editing/editing_session.h"

#include "host/com/ole_calendar.h"

#include <chrono>
#include <ctime>

namespace host::word {

OleDate oleDateNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The local wall-clock time, as OLE dates carry no zone.
  return host::com::oleDateFromTime(std::chrono::sys_seconds(std::chrono::seconds(timegm(&local))));
}

} // namespace host::word
