/*
 * Averages the toolkit's letter widths; adding half the count, 26, before dividing by 52 rounds to
 * the nearest pixel.
 */
#include "host/ui/dialog_base_units.h"

#include "host/ui/window_system.h"

#include <string>

namespace host::ui {

BaseUnits DialogBaseUnits() {
  static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int count = static_cast<int>(letters.size());
  return {(TextWidth(letters) + count / 2) / count, ROW_HEIGHT};
}

} // namespace host::ui
