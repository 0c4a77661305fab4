// KivoFieldBinding: the DISPLAY kind of the command binding. It reads the DISPLAY field at Word's
// selection (its stored form, and the size of the picture a picture field shows) and writes the
// editor's command as a new field at the selection or into the field there, showing either the
// command's description or a picture of the size the editor was given.
#pragma once

#include "kivo/edit/command_binding.h"
#include "kivo/foundation/platform/graphic.h"
#include "kivo/word/elements/kivo_element.h"

class KivoFieldBinding : public KivoCommandBinding {
public:
  // What the written field shows.
  enum ValueKind { noValue = 0, textValue = 1, graphicValue = 2 };

  KivoFieldBinding();
  ~KivoFieldBinding() override;

  KivoStatus read(KivoString &text) override;
  KivoStatus checkPlacement() override;
  KivoStatus write(const KivoString &text) override;
  KivoStatus remove() override;

  void setTextKind() { valueKind_ = textValue; }
  // The picture's size, in Word's measurement unit once it is written.
  void setGraphicSize(const KivoGraphicSize &size);
  [[nodiscard]] const KivoGraphicSize &getGraphicSize() const { return graphicSize_; }
  [[nodiscard]] int getValueKind() const { return valueKind_; }

private:
  // A new field of the value kind at the selection, which then becomes the binding's element.
  KivoStatus createField(const KivoString &text, const KivoString &description);
  // Rewrites the field at the selection; one that shows the other kind of value is replaced.
  KivoStatus rewriteField(const KivoString &text, const KivoString &description);

  const KivoStatus noField_;
  int valueKind_ = noValue;
  KivoStatus lastStatus_;
  KivoGraphicSize graphicSize_;
  KivoElement element_;
  int lookupReport_ = 2;
};
