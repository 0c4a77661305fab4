// KivoConnectorElement: the typed handle of an OPEN command, which has a START marker only. The
// OPEN editor creates and rewrites OPEN commands through it; the generator's OPEN pass visits
// them.
#pragma once

#include "kivo/word/elements/abstract_kivo_element.h"

class KivoConnectorElement : public KivoAbstractKivoElement {
public:
  KivoConnectorElement() = default;
  // A new OPEN marker at the selection, with the insertion point left after it.
  KivoConnectorElement(KivoStatus &status, const KivoString &commandText);
  // A copy of another OPEN handle; status 12 for none or for a handle of another class.
  KivoConnectorElement(KivoStatus &status, const KivoAbstractKivoElement *handle);
  // A copy of an OPEN body; status 12 for no body or a body of another command.
  KivoConnectorElement(KivoStatus &status, const KivoWordObject *body);
  KivoConnectorElement(const KivoConnectorElement &other) = default;
  KivoConnectorElement &operator=(const KivoConnectorElement &other);
  ~KivoConnectorElement() override;

  [[nodiscard]] static KivoClassId classId();
  [[nodiscard]] KivoClassId determineClassId() const override { return classId(); }
  void dumpImage() override;

  // An OPEN command has no children.
  [[nodiscard]] KivWordGenericKivoElement *getFirstChild(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getLastChild(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getNextSibling(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getPreviousSibling(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getParent(KivoStatus &status) const override;

  // Writes the text into the OPEN marker.
  void setCommandText(KivoStatus &status, const KivoString &text);
  [[nodiscard]] KivoString getCommandText(KivoStatus &status) const;

private:
  [[nodiscard]] KivWordGenericKivoElement *openBody(KivoStatus &status) const;
};
