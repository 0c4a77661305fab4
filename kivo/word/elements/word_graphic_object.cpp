/*
 * Ties a picture in a Word range to the graphic that names its file. The constructor works out the
 * file from the field's text, while getGraphic measures the size in Word on each call. Measuring,
 * sizing and formatting first select the picture at the start of the range, so they move Word's
 * selection; getGraphic puts it back, the others do not. Two free functions insert the placeholder
 * picture and test a range for pictures.
 */
#include "kivo/word/elements/word_graphic_object.h"

#include "kivo/domain/current_document.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_document.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/elements/picture_files.h"
#include "kivo/word/elements/picture_selection.h"
#include "kivo/word/elements/picture_units.h"
#include "kivo/word/services/picture_format.h"

#include <iostream>

namespace {

constexpr int kWmfFormat = 2;
constexpr int kWordCommandFailed = 59;

} // namespace

KivoWordGraphicObject::KivoWordGraphicObject(const KivoString &referenceFile,
                                             const KivoString &pictureText,
                                             const KivoWordRange &range)
    : KivoWordObjectElement(range) {
  // When no file can be worked out, graphic stays empty and getGraphic answers an empty file name,
  // though still with a measured size.
  KivoString file = pictureFileFromReference(referenceFile, pictureText);
  if (!file.isEmpty()) {
    graphic = KivoGraphic(file, kWmfFormat, KivoGraphicSize());
  }
}

KivoWordGraphicObject::KivoWordGraphicObject(const KivoWordGraphicObject &other)
    : KivoWordObjectElement(other), graphic(other.graphic) {}

KivoWordGraphicObject &KivoWordGraphicObject::operator=(const KivoWordGraphicObject &other) {
  KivoWordObjectElement::operator=(other);
  graphic = other.graphic;
  return *this;
}

KivoWordGraphicObject::~KivoWordGraphicObject() = default;

KivoClassId KivoWordGraphicObject::classTypeId() {
  static const KivoClassId id;
  return id;
}

KivoGraphic KivoWordGraphicObject::getGraphic() {
  KivoGraphic result(graphic);
  // The placeholder is no picture of the user's: callers get a name that is no file.
  if (isPlaceholderPicture(graphic.getFileName())) {
    KivoString name = getActiveDocumentFullName();
    name += ".930816";
    result.setFileName(name);
  }
  // Tested last, so an empty stored name stays empty whatever the placeholder test made of it.
  if (graphic.getFileName().isEmpty()) {
    result.setFileName(KivoString());
  }
  KivoStatus status;
  // The selection is noted before selectPictureAt moves it, and applied again only after both size
  // texts are read.
  KivoWordRange saved(status);
  KivoString widthText;
  KivoString heightText;
  {
    KivoFieldResultsShown results;
    selectPictureAt(status, range.getStart());
    widthText = getPictureWidthText();
    heightText = getPictureHeightText();
  }
  saved.apply(status);
  result.setSize(pictureSizeFromTexts(widthText, heightText, getMeasurementUnitName()));
  return result;
}

void KivoWordGraphicObject::setPictureSize(KivoStatus &status, const KivoGraphicSize &size) {
  KivoFieldResultsShown results;
  selectPictureAt(status, range.getStart());
  wordSetPictureSize(floatToString(size.getWidth()), floatToString(size.getHeight()));
  // Word answers through its result code when the range holds no picture to size.
  if (wordLastResult() != 0) {
    status = KivoStatus(kWordCommandFailed, wordLastErrorText());
  }
}

void KivoWordGraphicObject::writePicture(KivoStatus &status, const KivoGraphic &value) {
  KivoString file = absolutePath(getCurrentDocumentFolder(), value.getFileName());
  // Only the start of the range is used after the replacement, since the new picture may end
  // elsewhere than the old value did. The stored graphic keeps its earlier contents.
  replaceRangeByPicture(status, range, file, 0);
  KivoFieldResultsShown results;
  selectPictureAt(status, range.getStart());
  applyPictureFormat(value);
}

KivoString KivoWordGraphicObject::doWriteImage(KivoStatus &) {
  return "KivoWordGraphicObject::doWriteImage";
}

KivoString KivoWordGraphicObject::doImage(KivoStatus &) { return "KivoWordGraphicObject::doImage"; }

KivoString KivoWordGraphicObject::doParaNumber(KivoStatus &) {
  return "KivoWordGraphicObject::doParaNumber";
}

KivoString KivoWordGraphicObject::doHeading(KivoStatus &) {
  return "KivoWordGraphicObject::doHeading";
}

// Only the file name is cleared; the range and the graphic's other values stay.
void KivoWordGraphicObject::reset() { graphic.setFileName(KivoString()); }

// Answering 1 here and 0 from next stops a loop that steps through elements.
int KivoWordGraphicObject::isDone() {
  std::cerr << "# call made, in error, to KivoWordGraphicObject::isDone()" << std::endl;
  return 1;
}

int KivoWordGraphicObject::next() {
  std::cerr << "# call made, in error, to KivoWordGraphicObject::next()" << std::endl;
  return 0;
}

void insertPlaceholderGraphic(KivoStatus &status, const KivoGraphicSize &size,
                              const KivoWordRange &range) {
  replaceRangeByPicture(status, range, placeholderPicturePath(), 1);
  KivoFieldResultsShown results;
  selectPictureAt(status, range.getStart());
  // The size is in the user's measurement unit and the format takes points: in inches, at 72
  // points each, a width of 2 becomes 144.
  float points = pointsPerMeasurementUnit(getMeasurementUnitName());
  KivoPictureFormat format;
  format.width = size.getWidth() * points;
  format.height = size.getHeight() * points;
  formatSelectedPicture(format);
  setSelectionOutsideBorder(1);
}

// Leaves start to end selected, so a caller that needs the earlier selection must put it back
// itself.
bool rangeHasPicture(int start, int end) {
  KivoFieldResultsShown results;
  setSelectionRange(start, end);
  return getSelectionPictureCount() > 0;
}
