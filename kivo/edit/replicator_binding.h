// KivoReplicatorBinding: the REPEAT editor's tie to the document. It reads the REPEAT at the
// selection, checks that a new one may be placed there, wraps the selection in a new REPEAT (with
// its MASTER) or rewrites the one there, and removes it.
#pragma once

#include "kivo/edit/command_binding.h"
#include "kivo/word/elements/kivo_element.h"

class KivoReplicatorBinding : public KivoCommandBinding {
public:
  KivoReplicatorBinding();
  ~KivoReplicatorBinding() override;

  KivoStatus read(KivoString &text) override;
  KivoStatus checkPlacement() override;
  KivoStatus write(const KivoString &text) override;
  KivoStatus remove() override;

private:
  // The node to rewrite or remove: a REPEAT stands for the MASTER that holds it.
  KivoNodeElement commandNode(KivoStatus &status) const;

  const KivoStatus noRepeat_;
  KivoStatus last_;
  KivoElement element_;
  int report_ = 2;
};
