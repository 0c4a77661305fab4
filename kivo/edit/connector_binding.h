// KivoConnectorBinding: the OPEN command's binding to the document. It reads the OPEN command at
// Word's selection, inserts a new OPEN marker there, or rewrites the marker of the OPEN it found.
#pragma once

#include "kivo/edit/command_binding.h"
#include "kivo/word/elements/kivo_element.h"

class KivoConnectorBinding : public KivoCommandBinding {
public:
  KivoConnectorBinding();
  ~KivoConnectorBinding() override;

  KivoStatus read(KivoString &text) override;
  KivoStatus checkPlacement() override;
  KivoStatus write(const KivoString &text) override;
  KivoStatus remove() override;

private:
  // What read answers for a selection that holds another command or none.
  const KivoStatus noOpenCommand_;
  KivoStatus last_;
  KivoElement element_;
  int report_ = 0;
};
