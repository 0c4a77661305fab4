/*
 * Carries a picture's border flag, size and crops between Word's selection and a KivoGraphic. Both
 * directions first switch shown field codes off and leave them off. Reading replaces the graphic's
 * recorded format, which applying later takes its values from.
 */
#include "kivo/word/services/picture_format.h"

#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/services/view_savers.h"

namespace {

// A picture shows as its INCLUDEPICTURE code while field codes are shown, and then is no
// picture of the selection.
void hideFieldCodes() {
  if (areFieldCodesShown() != 0) {
    setFieldCodesShown(0);
  }
}

} // namespace

void readPictureFormat(KivoGraphic &graphic, int withCrops, int border, int withCropsToo) {
  hideFieldCodes();
  KivoGraphicPictureFormat format;
  format.border = border != 0 ? -1 : 0;
  getPictureSize(format.width, format.height);
  if (withCrops != 0 || withCropsToo != 0) {
    getPictureCrop(format.cropLeft, format.cropRight, format.cropTop, format.cropBottom);
  }
  graphic.setPictureFormat(format);
}

void applyPictureFormat(const KivoGraphic &graphic) {
  hideFieldCodes();
  const KivoGraphicPictureFormat &recorded = graphic.getPictureFormat();
  if (graphic.getFlag() == 1) {
    KivoPictureFormat format;
    format.width = recorded.width;
    format.height = recorded.height;
    format.scaleWidth = recorded.scaleWidth;
    format.scaleHeight = recorded.scaleHeight;
    format.cropLeft = recorded.cropLeft;
    format.cropRight = recorded.cropRight;
    format.cropTop = recorded.cropTop;
    format.cropBottom = recorded.cropBottom;
    // A format recorded by readPictureFormat has scales of 0, so the size has to come from width
    // and height.
    format.useScale = 0;
    format.lockAspect = 1;
    formatSelectedPicture(format);
  }
  // Tested apart from the flag: a border is switched on even when size and crops are skipped, and
  // a recorded 0 removes nothing.
  if (recorded.border != 0) {
    enablePictureBorders();
  }
}
