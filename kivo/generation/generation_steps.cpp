#include "kivo/generation/generation_steps.h"

#include "kivo/generation/generation_status_codes.h"

#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/foundation/string_arrays.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/bookmarks_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/capi/word_api_document.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/elements/confirm_overwrite.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/language_font.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/picture_format.h"
#include "kivo/word/services/selection_helpers.h"

namespace {

constexpr int kWordFailed = 63;

// The index of the name's extension (its last '.', not a leading one); -1 when it has none.
int extensionIndex(const KivoString &name) {
  int dot = -1;
  for (int at = name.find('.'); at >= 0; at = name.find('.', at + 1)) {
    dot = at;
  }
  return dot > 0 ? dot : -1;
}

KivoString namePart(const KivoString &name) {
  const int dot = extensionIndex(name);
  KivoString part = name;
  if (dot >= 0) {
    part.keepCount(0, dot);
  }
  return part;
}

KivoString extensionPart(const KivoString &name) {
  const int dot = extensionIndex(name);
  KivoString extension;
  if (dot >= 0) {
    extension = name;
    extension.deleteFirst(dot);
  }
  return extension;
}

bool endsWith(const KivoString &text, const KivoString &end) {
  return end.length() <= text.length() &&
         text.str().compare(static_cast<std::size_t>(text.length() - end.length()),
                            std::string::npos, end.str()) == 0;
}

KivoString joinPath(const KivoString &folder, const KivoString &name) {
  if (folder.isEmpty()) {
    return name;
  }
  KivoString path = stripTrailingSeparator(folder);
  path += '/';
  path += name;
  return path;
}

} // namespace

KivoGenerationSteps::KivoGenerationSteps(int mode) : mode_(mode) {}

KivoGenerationSteps::~KivoGenerationSteps() = default;

KivoReportNames KivoGenerationSteps::planReportNames(const KivoString &caption,
                                                     const KivoString &documentName,
                                                     const KivoString &suffix) {
  KivoReportNames names;
  KivoString name = caption;
  const KivoString upperCaption = toUpper(caption);
  KivoString upperDocument = toUpper(documentName);
  int at = upperDocument.isEmpty() ? -1 : upperCaption.find(upperDocument.str());
  if (at < 0 && !upperDocument.isEmpty()) {
    upperDocument = namePart(upperDocument);
    at = upperDocument.isEmpty() ? -1 : upperCaption.find(upperDocument.str());
  }
  // A caption that says more than the document's name (a second window) is cut to the name.
  if (at >= 0 && upperCaption.length() > upperDocument.length()) {
    name.keepCount(at, upperDocument.length());
  }
  const KivoString part = namePart(name);
  const KivoString extension = extensionPart(name);
  const KivoString upperPart = toUpper(part);
  const KivoString upperSuffix = toUpper(suffix);
  names.reportName = name;
  names.templateName = name;
  names.previousName = name;
  if (suffix.isEmpty() ||
      (upperPart.length() > upperSuffix.length() && endsWith(upperPart, upperSuffix))) {
    // Generated in place: the document's previous state is kept beside it and serves as the
    // template.
    names.keptPrevious = 1;
    names.templateName = part;
    names.templateName += "Prev";
    names.templateName += extension;
    names.previousName = names.templateName;
  } else {
    names.reportName = part;
    names.reportName += suffix;
    names.reportName += extension;
  }
  return names;
}

KivoString KivoGenerationSteps::reportSuffix() const {
  if (mode_ == 0) {
    return KivoConfigVariable("GenSuffix").getValue();
  }
  KivoString suffix = KivoConfigVariable("RptSuffix").getValue();
  return suffix.isEmpty() ? KivoString("Rpt") : suffix;
}

KivoString KivoGenerationSteps::reportFolder() const {
  if (mode_ == 2) {
    KivoString folder = KivoConfigVariable("GeneratedRptDir").getValue();
    return folder.isEmpty() ? wordGetDocumentsPath() : folder;
  }
  return directoryOf(getActiveDocumentFullName());
}

KivoString KivoGenerationSteps::pictureDocumentName(const KivoString &documentName) {
  const KivoString suffix = toUpper(KivoConfigVariable("GenSuffix").getValue());
  if (suffix.isEmpty()) {
    return documentName;
  }
  const int at = toUpper(documentName).find(suffix.str());
  if (at < 0) {
    return documentName;
  }
  KivoString name = documentName;
  name.keepCount(0, at);
  name += ".docx";
  return name;
}

void KivoGenerationSteps::createReport(KivoStatus &status) {
  keptPrevious_ = 0;
  const KivoReportNames names =
      planReportNames(activeWindowCaption(), getActiveDocumentName(), reportSuffix());
  templateFolder_ = directoryOf(getActiveDocumentFullName());
  const KivoString reportPath = joinPath(reportFolder(), names.reportName);
  const KivoString otherPath = joinPath(templateFolder_, names.previousName);
  if (names.keptPrevious != 0) {
    if (activateWindowByCaption(names.templateName) != 0) {
      closeActiveDocument(0);
      (void)activateWindowByCaption(names.reportName);
    }
    const int answer = confirmOverwrite(otherPath, status, 1);
    if (!status.isOk()) {
      return;
    }
    if (answer != 6) {
      status = KivoStatus(kReportNotCreated, kMsgReportNotCreated, otherPath);
      return;
    }
    openDocument(reportPath, 0);
  } else {
    if (activateWindowByCaption(names.reportName) != 0) {
      closeActiveDocument(0);
      (void)activateWindowByCaption(names.templateName);
    }
    const int answer = confirmOverwrite(reportPath, status, 1);
    if (!status.isOk()) {
      return;
    }
    if (answer != 6) {
      status = KivoStatus(kReportNotCreated, kMsgReportNotCreated, reportPath);
      return;
    }
    openDocument(otherPath, 0);
  }
  reportName_ = names.reportName;
  templateName_ = names.templateName;
  keptPrevious_ = names.keptPrevious;
  (void)activateWindowByCaption(reportName_);
  // The report keeps the template's styles, page setup and properties, but none of its text.
  goToTarget("\\EndOfDoc");
  KivoStatus ignored;
  selectRange(ignored, 0, static_cast<int>(getSelectionStart()));
  deleteAtSelection(1, 1);
  const KivoString property = loadString(kMsgReportPropertyName);
  if (getCustomProperty(property).isEmpty()) {
    addCustomProperty(property,
                      loadString(mode_ == 0 ? kMsgBatchReportPropertyValue : kMsgReportPropertyValue));
  }
  status = okStatus();
}

void KivoGenerationSteps::activateReport(KivoStatus &status) {
  if (reportName_.isEmpty()) {
    createReport(status);
    if (!status.isOk()) {
      return;
    }
  }
  (void)activateWindowByCaption(reportName_);
  status = okStatus();
}

void KivoGenerationSteps::activateTemplate() { (void)activateWindowByCaption(templateName_); }

void KivoGenerationSteps::finishReport() {
  // Only a report this run created is saved: without one, the active document is the template.
  if (!reportName_.isEmpty() && activateWindowByCaption(reportName_) != 0) {
    setViewShowAll(0);
    setSelectionRange(1, 1);
    saveActiveDocument();
    activateTemplate();
    (void)activateWindowByCaption(reportName_);
    if (keptPrevious_ == 1 && getWindowCount() > 1) {
      activateNextWindow();
      (void)activateWindowByCaption(reportName_);
    }
  }
  reportName_.clear();
  templateName_.clear();
}

void KivoGenerationSteps::closePreviousCopy() {
  if (keptPrevious_ == 1 && activateWindowByCaption(templateName_) != 0) {
    closeActiveDocument(0);
    (void)activateWindowByCaption(reportName_);
  }
}

void KivoGenerationSteps::reopenTemplate() {
  closeActiveDocument(0);
  if (!templateName_.isEmpty() && toUpper(templateName_).find("PREV") < 0) {
    openDocument(joinPath(templateFolder_, templateName_), 0);
  }
}

void KivoGenerationSteps::copyRange(KivoStatus &status, int start, int end,
                                    int hideFirstParagraph) {
  (void)start;
  (void)end;
  (void)hideFirstParagraph;
  activateReport(status);
  if (!status.isOk()) {
    return;
  }
  activateTemplate();
}

void KivoGenerationSteps::copyCell(int column, int *position, int *lastCopied, int lastInRow) {
  (void)column;
  (void)position;
  (void)lastCopied;
  (void)lastInRow;
}

void KivoGenerationSteps::copyEmptyRow(int position) { (void)position; }

void KivoGenerationSteps::copyTableRow(int position, int *target, int afterMarker) {
  (void)position;
  (void)target;
  (void)afterMarker;
}

void KivoGenerationSteps::insertValue(KivoStatus &status, const KivoString &value, int formatted,
                                      int exactPlaceholder, int trackChanges,
                                      const KivoString &linkName, int placeholderLength) {
  (void)value;
  (void)formatted;
  (void)exactPlaceholder;
  (void)trackChanges;
  (void)linkName;
  (void)placeholderLength;
  status = okStatus();
}

bool KivoGenerationSteps::findLineBreak(const KivoString &text, int *first, int *last) {
  const int lineFeed = text.find('\n');
  const int carriageReturn = text.find('\r');
  if (lineFeed < 0 && carriageReturn < 0) {
    *first = -1;
    *last = -1;
    return false;
  }
  if (lineFeed >= 0 && carriageReturn >= 0) {
    *first = std::min(lineFeed, carriageReturn);
    *last = *first + 1;
    return true;
  }
  *first = lineFeed >= 0 ? lineFeed : carriageReturn;
  *last = *first;
  return true;
}

void KivoGenerationSteps::placePicture(KivoStatus &status, const KivoGraphic &graphic, int embed) {
  (void)graphic;
  (void)embed;
  status = okStatus();
}

void KivoGenerationSteps::paste(KivoStatus &status) {
  pasteClipboard();
  status = okStatus();
}

void KivoGenerationSteps::typeParagraph() { ::typeParagraph(); }

void KivoGenerationSteps::placeCursor(KivoStatus &status, int position) {
  setCursor(status, position);
}

int KivoGenerationSteps::selectionStart() { return static_cast<int>(getSelectionStart()); }

void KivoGenerationSteps::deleteSpan(KivoStatus &status, int from, int to) {
  selectRange(status, from, to);
  deleteAtSelection(1, 1);
}

void KivoGenerationSteps::hideRange(KivoStatus &status, int from, int to) {
  const long insertionPoint = getSelectionStart();
  selectRange(status, from, to);
  hideSelectionText(status);
  setSelectionRange(insertionPoint, insertionPoint);
}

void KivoGenerationSteps::insertComment(KivoStatus &status, int type, int isEnd,
                                        const KivoString &text) {
  insertAnnotation(status, selectionStart(), type, isEnd, text);
}

KivoWordMarker KivoGenerationSteps::findMarkerOfType(KivoStatus &status, int type) {
  for (;;) {
    KivoWordMarker marker = nextAnnotationMark(status);
    if (!status.isOk()) {
      if (wordLastResult() != 0) {
        status = KivoStatus(kWordFailed, wordLastErrorText());
      }
      return marker;
    }
    if (marker.getType() == type && marker.getEndFlag() != 1) {
      return marker;
    }
  }
}
