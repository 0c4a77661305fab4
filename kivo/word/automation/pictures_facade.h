// Automation operations on the inline pictures of the selection: inserting, reading and
// setting sizes, scales and crops, borders, embedding linked pictures.
#pragma once

#include "kivo/foundation/kivo_string.h"

// A wanted picture format: sizes and crops in points, scales in percent; a value of 0 or less
// leaves that property as it is.
struct KivoPictureFormat {
  float width = 0;
  float height = 0;
  float scaleWidth = 0;
  float scaleHeight = 0;
  float cropLeft = 0;
  float cropRight = 0;
  float cropTop = 0;
  float cropBottom = 0;
  unsigned char useScale = 0;
  unsigned char lockAspect = 0;
};

[[nodiscard]] long getSelectionPictureCount();
void insertPicture(const KivoString &fileName, int link, int saveWithDocument);
void getPictureSize(float &width, float &height);
void getPictureScale(float &scaleWidth, float &scaleHeight);
// Left as they were when the selection holds no picture; 0 when Word fails.
void getPictureCrop(float &left, float &right, float &top, float &bottom);
void formatSelectedPicture(KivoPictureFormat format);
[[nodiscard]] KivoString getPictureWidthText();
[[nodiscard]] KivoString getPictureHeightText();
void enablePictureBorders();
[[nodiscard]] long getPictureBordersEnabled();
void setSelectionOutsideBorder(int flag);
void embedLinkedPicture();
void pasteAsPicture();
