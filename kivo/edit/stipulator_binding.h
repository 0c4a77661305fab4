// KivoStipulatorBinding: the LIMIT editor's tie to the document: the LIMIT at the selection, and
// the LIMIT markers it writes around the selection or into the LIMIT there.
#pragma once

#include "kivo/edit/command_binding.h"
#include "kivo/word/elements/kivo_element.h"

class KivoStipulatorBinding : public KivoCommandBinding {
public:
  KivoStipulatorBinding();
  ~KivoStipulatorBinding() override;

  KivoStatus read(KivoString &text) override;
  // Refuses a LIMIT around a DISPLAY field.
  KivoStatus checkPlacement() override;
  KivoStatus write(const KivoString &text) override;
  KivoStatus remove() override;

private:
  // The selection is not on a LIMIT.
  KivoStatus notOnLimit_;
  KivoStatus status_;
  KivoElement element_;
  int report_ = 0;
};
