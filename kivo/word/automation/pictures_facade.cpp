/*
 * Reads and changes the inline pictures of Word's current selection, working on the first one when
 * there are several. Operations that can do without a picture go through firstPictureIfAny and do
 * nothing, or report zeros, when it returns null; the two text getters ask for the picture
 * directly and turn the failure into a zero. formatSelectedPicture is the central setter: it
 * settles scale or size first, with the aspect lock applied, and writes the crops last.
 */
#include "kivo/word/automation/pictures_facade.h"

#include "kivo/word/automation/automation_support.h"

#include <algorithm>
#include <cstdio>

using namespace kivo_automation;

namespace {

ComPtr<InlineShapes> selectionPictures() {
  return wordGet(selection(), &Selection::get_InlineShapes);
}

ComPtr<InlineShape> firstPicture(const ComPtr<InlineShapes> &pictures) {
  return wordGet(pictures, &InlineShapes::Item, LONG{1});
}

// The first picture of the selection, or null when it holds none (or Word cannot count).
ComPtr<InlineShape> firstPictureIfAny() {
  ComPtr<InlineShapes> pictures = selectionPictures();
  return guardedCount(pictures) > 0 ? firstPicture(pictures) : ComPtr<InlineShape>();
}

// Six decimals are written, so 12.5 points become "12.500000".
KivoString pointsText(float points) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(points));
  return KivoString(text);
}

// Fits the wanted box, less the wanted crops, to the picture's visible proportion.
void fitToVisibleAspect(const ComPtr<InlineShape> &picture, const ComPtr<PictureFormat> &crop,
                        float &width, float &height, const KivoPictureFormat &wanted) {
  // The proportion comes from what is visible now: the picture's current size less the crops it
  // already has, not the wanted ones.
  float visibleWidth =
      wordGet(picture, &InlineShape::get_Width) -
      (wordGet(crop, &PictureFormat::get_CropLeft) + wordGet(crop, &PictureFormat::get_CropRight));
  float visibleHeight =
      wordGet(picture, &InlineShape::get_Height) -
      (wordGet(crop, &PictureFormat::get_CropTop) + wordGet(crop, &PictureFormat::get_CropBottom));
  // From here the box is the wanted size without the wanted crops, and it is handed back that way:
  // a width of 120 with side crops of 10 and 10 comes back as at most 100.
  width -= wanted.cropLeft + wanted.cropRight;
  height -= wanted.cropTop + wanted.cropBottom;
  // A picture cropped to nothing has no proportion to keep.
  if (visibleWidth <= 0 || visibleHeight <= 0) {
    return;
  }
  float ratio = visibleWidth / visibleHeight;
  // The box only ever shrinks, on the side that is too long. At a ratio of 2, a box of 100 by 100
  // becomes 100 by 50 here, while 300 by 100 passes this test and the next one cuts it to 200 by
  // 100.
  if (width < ratio * height) {
    height = width / ratio;
  }
  if (width / ratio > height) {
    width = ratio * height;
  }
}

} // namespace

long getSelectionPictureCount() {
  // A failing count reads as 0, so callers cannot tell it from a selection without pictures.
  return guarded([] { return wordGet(selectionPictures(), &InlineShapes::get_Count); }, LONG{0});
}

void insertPicture(const KivoString &fileName, int link, int saveWithDocument) {
  Variant linkFlag = boolVariantHolding(link);
  Variant saveFlag = boolVariantHolding(saveWithDocument);
  // AddPicture belongs to the document, not the selection; passing the selection's range is what
  // puts the picture at the selection.
  Variant range(static_cast<IDispatch *>(wordGet(selection(), &Selection::get_Range).get()));
  wordGet(wordGet(activeDocument(), &Document::get_InlineShapes), &InlineShapes::AddPicture,
          toBstr(fileName).get(), linkFlag.get(), saveFlag.get(), range.get());
}

void getPictureSize(float &width, float &height) {
  width = 0;
  height = 0;
  if (ComPtr<InlineShape> picture = firstPictureIfAny()) {
    width = wordGet(picture, &InlineShape::get_Width);
    height = wordGet(picture, &InlineShape::get_Height);
  }
}

void getPictureScale(float &scaleWidth, float &scaleHeight) {
  scaleWidth = 0;
  scaleHeight = 0;
  if (ComPtr<InlineShape> picture = firstPictureIfAny()) {
    scaleWidth = wordGet(picture, &InlineShape::get_ScaleWidth);
    scaleHeight = wordGet(picture, &InlineShape::get_ScaleHeight);
  }
}

void getPictureCrop(float &left, float &right, float &top, float &bottom) {
  try {
    if (ComPtr<InlineShape> picture = firstPictureIfAny()) {
      ComPtr<PictureFormat> crop = wordGet(picture, &InlineShape::get_PictureFormat);
      left = wordGet(crop, &PictureFormat::get_CropLeft);
      right = wordGet(crop, &PictureFormat::get_CropRight);
      top = wordGet(crop, &PictureFormat::get_CropTop);
      bottom = wordGet(crop, &PictureFormat::get_CropBottom);
    }
  } catch (...) {
    // A failure halfway also clears the crops already read, so the caller never gets a mixture of
    // read and old values.
    left = right = top = bottom = 0;
  }
}

void formatSelectedPicture(KivoPictureFormat format) {
  ComPtr<InlineShape> picture = firstPictureIfAny();
  if (!picture) {
    return;
  }
  // format is a copy of the caller's, so the adjustments below stay local.
  ComPtr<PictureFormat> crop = wordGet(picture, &InlineShape::get_PictureFormat);
  if (format.useScale != 0) {
    if (format.lockAspect != 0) {
      float smaller = std::min(format.scaleWidth, format.scaleHeight);
      float larger = std::max(format.scaleWidth, format.scaleHeight);
      // The smaller scale wins when both are given: 40 and 80 become 40 and 40. With 0 and 50 the
      // smaller is no wish at all, so both become 50.
      format.scaleWidth = format.scaleHeight = smaller > 0 ? smaller : larger;
    }
    if (format.scaleWidth > 0) {
      wordCall(picture, &InlineShape::put_ScaleWidth, format.scaleWidth);
    }
    if (format.scaleHeight > 0) {
      wordCall(picture, &InlineShape::put_ScaleHeight, format.scaleHeight);
    }
  } else {
    if (format.lockAspect != 0) {
      // This must come before the crops are written below, since it measures the visible part with
      // the crops the picture still has.
      fitToVisibleAspect(picture, crop, format.width, format.height, format);
    }
    if (format.width > 0) {
      wordCall(picture, &InlineShape::put_Width, format.width);
    }
    if (format.height > 0) {
      wordCall(picture, &InlineShape::put_Height, format.height);
    }
  }
  if (format.cropLeft > 0) {
    wordCall(crop, &PictureFormat::put_CropLeft, format.cropLeft);
  }
  if (format.cropRight > 0) {
    wordCall(crop, &PictureFormat::put_CropRight, format.cropRight);
  }
  if (format.cropTop > 0) {
    wordCall(crop, &PictureFormat::put_CropTop, format.cropTop);
  }
  if (format.cropBottom > 0) {
    wordCall(crop, &PictureFormat::put_CropBottom, format.cropBottom);
  }
}

KivoString getPictureWidthText() {
  // No count is checked first: without a picture, asking for item 1 fails, and the guard's 0 gives
  // "0.000000".
  return pointsText(
      guarded([] { return wordGet(firstPicture(selectionPictures()), &InlineShape::get_Width); },
              FLOAT{0}));
}

KivoString getPictureHeightText() {
  return pointsText(
      guarded([] { return wordGet(firstPicture(selectionPictures()), &InlineShape::get_Height); },
              FLOAT{0}));
}

void enablePictureBorders() {
  if (ComPtr<InlineShape> picture = firstPictureIfAny()) {
    wordCall(wordGet(picture, &InlineShape::get_Borders), &Borders::put_Enable, LONG{1});
  }
}

long getPictureBordersEnabled() {
  ComPtr<InlineShape> picture = firstPictureIfAny();
  return picture ? wordGet(wordGet(picture, &InlineShape::get_Borders), &Borders::get_Enable) : 0;
}

void setSelectionOutsideBorder(int flag) {
  // A nonzero flag uses the border line style set as the default in Word's options rather than a
  // fixed one.
  LONG style = flag != 0 ? wordGet(wordOptions(), &Options::get_DefaultBorderLineStyle) : 0;
  wordCall(wordGet(selection(), &Selection::get_Borders), &Borders::put_OutsideLineStyle, style);
}

void embedLinkedPicture() {
  if (ComPtr<InlineShape> picture = firstPictureIfAny()) {
    ComPtr<LinkFormat> link = wordGet(picture, &InlineShape::get_LinkFormat);
    // The picture is marked for saving in the document while its link still exists; BreakLink then
    // ends the tie to the file.
    wordCall(link, &LinkFormat::put_SavePictureWithDocument, VARIANT_BOOL{1});
    wordCall(link, &LinkFormat::BreakLink);
  }
}

void pasteAsPicture() {
  Variant iconIndex = Variant::null();
  Variant no(false);
  Variant inLine = shortVariant(0);
  Variant metafile = shortVariant(3);
  Variant m = Variant::missing();
  // The same false value answers two questions of PasteSpecial: whether to link and whether to
  // show an icon. The last two arguments, an icon's file and label, are left out.
  wordCall(selection(), &Selection::PasteSpecial, iconIndex.get(), no.get(), inLine.get(), no.get(),
           metafile.get(), m.get(), m.get());
}
