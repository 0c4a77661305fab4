// DISPLAY values in the second pass: each DISPLAY pair of the template is replaced in the report
// by the command's current value for the objects bound there, a text written through the
// generation steps or a picture placed by them. In place, the value is compared with the one
// already in the document, so that changes are logged and can be marked as revisions.
#include "kivo/generation/document_generator.h"

#include "kivo/command/field.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/generation/display_placeholder.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/generation_steps.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/elements/word_graphic_object.h"
#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/picture_format.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/typeable_text.h"
#include "kivo/word/services/view_savers.h"

#include <cctype>
#include <iostream>

namespace {

constexpr int kPngFormat = 4;
constexpr const char *kPictureFileSuffix = ".9987";

std::string upperCased(std::string text) {
  for (char &c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

int graphicFlagOf(const Field &command) {
  const GeneralModifier *modifier = command.getModifier();
  const int mode = modifier != nullptr ? modifier->getGraphicMode() : 0;
  return mode == 0 || mode == 1 ? mode : 2;
}

} // namespace

int placeholderLengthOf(const KivoString &oldValue) {
  const std::string &text = oldValue.str();
  const std::size_t first = text.find_first_not_of('\r');
  return first == std::string::npos ? 2 : static_cast<int>(first) + 2;
}

const Field *KivoGeneratorCore::decodedDisplay(const KivoString &text) {
  if (const auto known = decodedDisplays_.find(text.str()); known != decodedDisplays_.end()) {
    status_ = okStatus();
    return known->second.get();
  }
  auto decoded = std::make_unique<Field>(status_, text);
  if (!status_.isOk()) {
    return nullptr;
  }
  return decodedDisplays_.emplace(text.str(), std::move(decoded)).first->second.get();
}

void KivoGeneratorCore::writeDisplay() {
  KivoMarker *display = &markers_->current();
  const int p = display->getPosition();
  const KivoString text = display->getText();
  const Field *decoded = decodedDisplay(text);
  if (decoded == nullptr) {
    // A command that cannot be read costs its own value only.
    failureSeen_ = true;
    logMessage(status_, withCommandText(kMsgDisplayNotDecoded, text), p);
    status_ = okStatus();
  }
  KivoMarker *end = &markers_->next();
  if (!(end->isDisplay() && end->getEndFlag() != 0 && *end == *display)) {
    const bool otherEnd = end->isDisplay() && end->getEndFlag() != 0;
    const KivoMessageId id = otherEnd                     ? kMsgDisplayNotClosed
                             : display->getEndFlag() != 0 ? kMsgDisplayEndFirst
                                                          : kMsgDisplayWithoutEnd;
    fail(kStructureErrorCode, id, p);
    if (!end->isEmpty()) {
      generationStart_ = end->getPosition() + (otherEnd ? 1 : 0);
      if (otherEnd) {
        markers_->next();
      }
    }
    return;
  }
  const int endPosition = end->getPosition();
  const bool nestedInPlace = mode_ == 0 && display->getRecursionLevel() > 0;
  if (decoded == nullptr) {
    // The text before the value is written; a new report leaves the DISPLAY's comment out.
    copyTemplate(generationStart_, p + (mode_ == 0 ? 1 : 0), pendingHide1_);
    pendingHide1_ = 0;
  } else if (decoded->getAttribute().getType() == GRAPHIC) {
    writePicture(display, *decoded, p, endPosition);
  } else {
    writeField(display, *decoded, p, endPosition);
  }
  if (nestedInPlace && status_.isOk()) {
    // The END is copied on its own, so it carries the nested level's name like its START.
    copyLevelText(endPosition, endPosition + 1, 0, end, display->getRecursionLevel());
  }
  generationStart_ = endPosition + (interactive_ != 0 || nestedInPlace ? 1 : 0);
  markers_->setCurrent(end);
  markers_->next();
  reportProgress();
}

void KivoGeneratorCore::writePicture(KivoMarker *display, const Field &command, int start,
                                     int end) {
  copyLevelText(generationStart_, start + (mode_ == 0 ? 1 : 0), pendingHide1_, display,
                display->getRecursionLevel());
  pendingHide1_ = 0;
  if (areFieldCodesShown() == 0) {
    setFieldCodesShown(1);
  }
  KivoString reference = documentChars(start + 1, end);
  if (reference.length() == 1) {
    reference = KivoConfigVariable(loadString(kMsgHomeVariable).c_str()).getValue();
    reference += "/placehld.wmf";
  }
  if (reference.isEmpty()) {
    return;
  }
  KivoStatus rangeStatus;
  const KivoWordRange range(rangeStatus, start + 1, end);
  KivoGraphic graphic =
      KivoWordGraphicObject(getCurrentDocumentName(), reference, range).getOwnGraphic();
  if (command.getClass().getDomain().isTALQDomain()) {
    graphic.setFormat(kPngFormat);
    graphic.setFileName(KivoString());
  } else {
    KivoString fileName = KivoGenerationSteps::pictureDocumentName(getCurrentDocumentName());
    fileName += kPictureFileSuffix;
    graphic.setFileName(fileName);
  }
  graphic.setFlag(graphicFlagOf(command));
  KivoStatus evaluation;
  KivoString linkName;
  const KivoValue value = command.evaluate(evaluation, context_.bindings(), &graphic, linkName);
  if (!evaluation.isOk()) {
    if (!overFailedOpen(evaluation, command.getSourceName())) {
      logPictureFailure(evaluation, *display);
    }
    return;
  }
  KivoGraphic picture = value.getGraphic();
  picture.setFlag(graphic.getFlag());
  // Domains name a picture relative to the template's folder; Word would look for it in its own
  // current folder.
  if (!picture.getFileName().isEmpty() && !isAbsolutePath(picture.getFileName())) {
    picture.setFileName(absolutePath(getCurrentDocumentFolder(), picture.getFileName()));
  }
  KivoStatus selection;
  selectRange(selection, start + 1, end);
  const bool placeholder = upperCased(reference.str()).find("PLACEHLD") != std::string::npos;
  readPictureFormat(picture, placeholder ? 0 : 1, 0, 0);
  const bool embed = upperCased(KivoConfigVariable("SaveGraphics").getValue().str()) == "TRUE";
  KivoStatus placing;
  steps_->activateReport(placing);
  steps_->placePicture(placing, picture, embed ? 1 : 0);
  steps_->activateTemplate();
  if (!placing.isOk()) {
    logPictureFailure(placing, *display);
  }
}

void KivoGeneratorCore::logPictureFailure(const KivoStatus &failure, const KivoMarker &display) {
  KivoString line = loadString(kMsgPictureNotEvaluated);
  line += ' ';
  line += display.getText();
  KivoStatus activation;
  steps_->activateReport(activation);
  log_->addMessage(failure, line, static_cast<int>(getSelectionStart()), 1,
                   display.getPosition());
  steps_->activateTemplate();
}

void KivoGeneratorCore::leaveValueOut(const Field &command, const KivoStatus &failure,
                                      int placeholderLength, int templatePlace) {
  // Only this value is missing: what was copied ahead of it goes again, as an empty value
  // replaces it (in a new report that takes the DISPLAY's comment too), and the run goes on.
  failureSeen_ = true;
  KivoStatus status;
  steps_->activateReport(status);
  steps_->insertValue(status, KivoString(), 0, interactive_, 0, KivoString(), placeholderLength);
  if (overFailedOpen(failure, command.getSourceName())) {
    steps_->activateTemplate();
    return;
  }
  KivoStatus encoding;
  KivoString line = loadString(kMsgValueNotEvaluated);
  line += ' ';
  line += command.encode(encoding);
  log_->addMessage(failure, line, static_cast<int>(getSelectionStart()), 1, templatePlace);
  steps_->activateTemplate();
}

void KivoDocumentGenerator::writeField(KivoMarker *display, const Field &command, int start,
                                       int end) {
  const KivoString oldValue = documentChars(start + 1, end);
  const int placeholderLength = placeholderLengthOf(oldValue);
  copyLevelText(generationStart_, start + placeholderLength, pendingHide1_, display,
                display->getRecursionLevel());
  pendingHide1_ = 0;

  KivoStatus evaluation;
  KivoString linkName;
  const KivoValue value = evaluateValue(display, command, evaluation, linkName);
  KivoString newText;
  if (!evaluation.isOk()) {
    if (evaluation.getCode() != kNothingRelatedCode) {
      leaveValueOut(command, evaluation, placeholderLength, start);
      return;
    }
  } else {
    // A value Word cannot type is written all the same, and the log says what was changed.
    bool replaced = false;
    newText = typeableText(value.getDisplayValue().getText(), &replaced);
    if (replaced) {
      KivoStatus encoding;
      std::cerr << "*** Warning: "
                << loadString(kMsgValueCharactersReplaced, command.encode(encoding)).str()
                << std::endl;
    }
  }

  bool changed = false;
  if (mode_ == 0 && (changeLogOn_ != 0 || markChanges_ != 0) && newRegionDepth_ == 0 &&
      optionWord1_ == 0) {
    changed = newText != oldValue;
    if (changed && changeLog_) {
      KivoStatus status;
      KivoElement whole = document_.getHighestLevelElement(status);
      KivWordGenericKivoElement body = whole.getWordElement(status);
      body.setStartPosition(start);
      KivoElement place(status, &body);
      changeLog_->logChangedValue(place, oldValue, newText);
    }
  }
  const bool formatted =
      command.getAttribute().getName().str().find("FormattedText") != std::string::npos;
  KivoStatus status;
  // Only a plain value that breaks lines reads the template's insertion point: it copies the
  // field's paragraph mark from there. Moving it there and back costs for every other value.
  int first = -1;
  int last = -1;
  const bool readsTemplate =
      !formatted && KivoGenerationSteps::findLineBreak(newText, &first, &last);
  const long templateSelection = readsTemplate ? getSelectionStart() : 0;
  if (readsTemplate) {
    setCursor(status, start + placeholderLength);
  }
  steps_->activateReport(status);
  steps_->insertValue(status, newText, formatted ? 1 : 0, interactive_,
                      changed && markChanges_ != 0 ? 1 : 0, linkName, placeholderLength);
  steps_->activateTemplate();
  if (readsTemplate) {
    setCursor(status, static_cast<int>(templateSelection));
  }
}
