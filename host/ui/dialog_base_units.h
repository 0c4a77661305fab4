// The dialog base units of the toolkit's text metrics. Layouts are in pixels of these units; the
// studio's page converts them through dialog units into the font it draws with, measured the
// same way.
#pragma once

namespace host::ui {

// The average width of the 52 Latin letters and the height of a line.
struct BaseUnits {
  int x = 0;
  int y = 0;
};

[[nodiscard]] BaseUnits DialogBaseUnits();

} // namespace host::ui
