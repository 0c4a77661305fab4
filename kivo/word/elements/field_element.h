// KivoFieldElement: the typed handle of a DISPLAY command, whose region is the value the
// generator writes, a text or a picture. The DISPLAY editor creates fields, rewrites their
// command and value and resizes their pictures through it.
#pragma once

#include "kivo/foundation/platform/graphic.h"
#include "kivo/word/elements/abstract_kivo_element.h"

class KivoFieldElement : public KivoAbstractKivoElement {
public:
  // What the field shows.
  enum FieldKind { textField = 0, pictureField = 1, undetermined = 2 };

  KivoFieldElement() = default;
  // A copy of another DISPLAY handle; status 12 for none or for a handle of another class.
  KivoFieldElement(KivoStatus &status, const KivoAbstractKivoElement *handle);
  // A copy of a DISPLAY body; status 12 for no body or a body of another command.
  KivoFieldElement(KivoStatus &status, const KivoWordObject *body);
  // A new text field at the selection: DISPLAY markers around the value, the insertion point
  // after the END marker.
  KivoFieldElement(KivoStatus &status, const KivoString &commandText, const KivoString &value);
  // A new picture field at the selection, showing the placeholder picture at that size.
  KivoFieldElement(KivoStatus &status, const KivoString &commandText,
                   const KivoGraphicSize &pictureSize);
  KivoFieldElement(const KivoFieldElement &other) = default;
  KivoFieldElement &operator=(const KivoFieldElement &other);
  ~KivoFieldElement() override;

  [[nodiscard]] static KivoClassId classId();
  [[nodiscard]] KivoClassId determineClassId() const override { return classId(); }
  void dumpImage() override;

  // A field has no children.
  [[nodiscard]] KivWordGenericKivoElement *getFirstChild(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getLastChild(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getNextSibling(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getPreviousSibling(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getParent(KivoStatus &status) const override;

  // Writes the text into both markers.
  void setCommandText(KivoStatus &status, const KivoString &text);
  [[nodiscard]] KivoString getCommandText(KivoStatus &status) const;
  // Replaces the value between the markers by the text, or with paste set by the clipboard.
  void setValueText(KivoStatus &status, const KivoString &text, int paste, int unused);
  [[nodiscard]] KivoString getValueText() const;
  // Writes the picture file the graphic names between the markers.
  void setGraphic(KivoStatus &status, const KivoGraphic &graphic, int unused);
  // Resizes a picture field's picture; a text field is left as it is, with a diagnostic.
  void setGraphicSize(KivoStatus &status, const KivoGraphicSize &size);
  // The picture the field shows, read from the document; an empty graphic for none.
  [[nodiscard]] KivoGraphic getGraphic() const;

  [[nodiscard]] int getFieldKind() const { return fieldKind_; }
  [[nodiscard]] bool isTextField() const { return fieldKind_ == textField; }
  [[nodiscard]] bool isGraphic() const { return fieldKind_ == pictureField; }

  // Inserts a new command at the selection and holds it; empty when that failed.
  void createBody(KivoStatus &status, const KivoString &commandText);

private:
  [[nodiscard]] KivWordGenericKivoElement *fieldBody(KivoStatus &status) const;
  void empty();
  // Takes the new markers out again after the field's value could not be written.
  void withdraw();

  int fieldKind_ = undetermined;
};
