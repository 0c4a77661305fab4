// KivoGraphic: a picture to be placed in a generated document (its file, format, placement mode
// and size), with the one-line text form that data sources exchange; KivoGraphicSize: a width
// and height in a unit, and the conversion between units.
#pragma once

#include "kivo/foundation/kivo_string.h"

class KivoStatus;

// Unit codes: 0 inches, 1 centimeters, 2 millimeters, 3 points, 4 picas.
class KivoGraphicSize {
public:
  KivoGraphicSize() = default;
  KivoGraphicSize(float width, float height, int units);
  KivoGraphicSize(const KivoGraphicSize &other) = default;
  KivoGraphicSize &operator=(const KivoGraphicSize &other) = default;
  virtual ~KivoGraphicSize();

  bool operator==(const KivoGraphicSize &other) const;
  bool operator!=(const KivoGraphicSize &other) const { return !(*this == other); }

  float getWidth() const { return width; }
  float getHeight() const { return height; }
  int getUnits() const { return units; }
  void setWidth(float value) { width = value; }
  void setHeight(float value) { height = value; }
  void setUnits(int value) { units = value; }

  KivoString getUnitsName() const { return unitsName(units); }
  static KivoString unitsName(int code);

  // The size in the target units, through the fixed factor table; a size or target outside the
  // five known units comes back unchanged.
  KivoGraphicSize convertTo(int targetUnits) const;

private:
  float width = 1.0f;
  float height = 1.0f;
  int units = 0;
};

// How a placed picture looks, carried across a copy: a border flag (0, or -1 for a border), then
// width and height in points, the scales in percent and the four crops in points.
struct KivoGraphicPictureFormat {
  int border = 0;
  float width = 0;
  float height = 0;
  float scaleWidth = 0;
  float scaleHeight = 0;
  float cropLeft = 0;
  float cropRight = 0;
  float cropTop = 0;
  float cropBottom = 0;

  friend bool operator==(const KivoGraphicPictureFormat &,
                         const KivoGraphicPictureFormat &) = default;
};

// Format codes: 0 eps, 1 mif, 2 wmf, 3 bmp, 4 png, 6 undefined (5 has no word).
class KivoGraphic {
public:
  static constexpr int kUndefinedFormat = 6;

  KivoGraphic() = default;
  KivoGraphic(const KivoString &fileName, int format, const KivoGraphicSize &size);
  // Reads a data source's reply: escaped file name, format word, width, height, unit code.
  KivoGraphic(KivoStatus &status, const KivoString &specification);
  KivoGraphic(const KivoGraphic &other) = default;
  KivoGraphic &operator=(const KivoGraphic &other);
  virtual ~KivoGraphic();

  bool operator==(const KivoGraphic &other) const;
  bool operator!=(const KivoGraphic &other) const { return !(*this == other); }

  KivoString getFileName() const { return fileName; }
  int getFormat() const { return format; }
  int getFlag() const { return flag; }
  KivoGraphicSize getSize() const { return size; }
  // Applied to a placed picture only when the flag is 1.
  const KivoGraphicPictureFormat &getPictureFormat() const { return pictureFormat; }
  void setFileName(const KivoString &value) { fileName = value; }
  void setFormat(int value) { format = value; }
  void setFlag(int value) { flag = value; }
  void setSize(const KivoGraphicSize &value) { size = value; }
  void setPictureFormat(const KivoGraphicPictureFormat &value) { pictureFormat = value; }

  // The one-line text form, starting with a blank.
  virtual KivoString getSpecification(KivoStatus &status) const;

private:
  KivoString fileName;
  int format = kUndefinedFormat;
  int flag = 0;
  KivoGraphicSize size;
  KivoGraphicPictureFormat pictureFormat;
};
