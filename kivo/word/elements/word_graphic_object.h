// KivoWordGraphicObject: the picture a DISPLAY field shows, as a range of the document and the
// graphic reference that describes it. Every element body embeds one; the picture operations
// behind the body's getGraphic, insertGraphic, setGraphicSize and setGraphic are here.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/platform/graphic.h"
#include "kivo/word/elements/word_object_element.h"

class KivoWordGraphicObject : public KivoWordObjectElement {
public:
  KivoWordGraphicObject() = default;
  // The picture that a linked picture's text names (the file name between double quotes),
  // rebased onto the reference file's folder when its own folder is gone; an empty graphic when
  // the text names no file.
  KivoWordGraphicObject(const KivoString &referenceFile, const KivoString &pictureText,
                        const KivoWordRange &range);
  KivoWordGraphicObject(const KivoWordGraphicObject &other);
  KivoWordGraphicObject &operator=(const KivoWordGraphicObject &other);
  ~KivoWordGraphicObject() override;

  static KivoClassId classTypeId();

  bool operator==(const KivoWordGraphicObject &other) const { return graphic == other.graphic; }
  bool operator!=(const KivoWordGraphicObject &other) const { return !(*this == other); }

  [[nodiscard]] const KivoGraphic &getOwnGraphic() const { return graphic; }

  // The picture as the document shows it: the object's file name (the active document's name
  // with ".930816" for the placeholder) and the size of the picture at the range's start, in
  // Word's measurement unit. The selection is put back.
  [[nodiscard]] KivoGraphic getGraphic();
  // Resizes the picture at the range's start; the numbers are taken in Word's measurement unit.
  void setPictureSize(KivoStatus &status, const KivoGraphicSize &size);
  // Replaces the range by the graphic's file, linked, formatted as the graphic records; a
  // relative name is taken from the current document's folder. The picture is left selected.
  void writePicture(KivoStatus &status, const KivoGraphic &value);

  [[nodiscard]] KivoClassId classId() const override { return classTypeId(); }
  KivoString doWriteImage(KivoStatus &status) override;
  KivoString doImage(KivoStatus &status) override;
  KivoString doParaNumber(KivoStatus &status) override;
  KivoString doHeading(KivoStatus &status) override;
  void select(KivoStatus &, int) override {}
  void deleteElement(KivoStatus &) override {}
  void reset() override;
  void dumpImage() override {}
  int isDone() override;
  void first(KivoStatus &) override {}
  void last(KivoStatus &) override {}
  // Never used: only reports the call.
  int next();

private:
  KivoGraphic graphic;
};

// Replaces the range by the placeholder picture of the home folder, linked and saved with the
// document, at the size given in Word's measurement unit, with the default outside border. The
// placeholder is left selected.
void insertPlaceholderGraphic(KivoStatus &status, const KivoGraphicSize &size,
                              const KivoWordRange &range);
// True when the range holds an inline picture; leaves the range selected and field codes hidden.
[[nodiscard]] bool rangeHasPicture(int start, int end);
