/*
 * Keeps the shown cursor in one process-wide atomic that starts as the arrow; a handle is the id
 * itself, and SetCursor swaps unchecked.
 */
#include "host/win32/cursor.h"

#include <atomic>

namespace host::win32 {

namespace {
std::atomic<HCURSOR> shown{IDC_ARROW};
}

HCURSOR LoadCursor(std::uint32_t instance, UINT id) {
  if (instance != 0 || (id != IDC_ARROW && id != IDC_WAIT && id != IDC_NO))
    return 0;
  return id;
}

HCURSOR SetCursor(HCURSOR cursor) { return shown.exchange(cursor); }

HCURSOR GetCursor() { return shown.load(); }

} // namespace host::win32
