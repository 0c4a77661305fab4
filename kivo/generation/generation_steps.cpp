#include "kivo/generation/generation_steps.h"

#include "kivo/generation/cell_mark.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/output_markup.h"
#include "kivo/generation/row_cells.h"

#include "host/com/com_error.h"
#include "host/ui/message_box.h"
#include "host/win32/atomic_file.h"

#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/command_runner.h"
#include "kivo/foundation/platform/folder_stream.h"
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
#include "kivo/word/automation/word_basic_facade.h"
#include "kivo/word/capi/word_api_document.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/elements/confirm_overwrite.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/services/command_display.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/language_font.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/picture_format.h"
#include "kivo/word/services/selection_helpers.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace {

// Word's command result when text went in at the end of the document instead.
constexpr short kWordInsertedAtEnd = 512;
// The raw text's cell and row end mark.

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

// Where a template position stands in its table; row and column -1 outside tables.
struct TablePlace {
  long row = -1;
  long column = -1;
  long tableStart = -1;
  long tableEnd = -1;
  long rowStart = -1;

  [[nodiscard]] bool inTable() const { return row >= 1; }
};

// Moves the insertion point to the position to ask where it stands.
TablePlace tablePlaceFrom(int position) {
  setSelectionRange(position, position);
  TablePlace place;
  place.row = getSelectionStartRow();
  // Outside a table the column is -1 like the row; most text is outside, and asking costs.
  place.column = place.inTable() ? getSelectionStartColumn() : -1;
  if (place.inTable()) {
    getTableBounds(position, place.tableStart, place.tableEnd);
    wordSelectTableRow();
    place.rowStart = getSelectionStart();
  }
  return place;
}

// Where each position stands; the selection is put back as it was.
template <class... Positions> auto tablePlacesAt(Positions... positions) {
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  std::array<TablePlace, sizeof...(Positions)> places{tablePlaceFrom(positions)...};
  setSelectionRange(formerStart, formerEnd);
  return places;
}

TablePlace tablePlaceAt(int position) { return tablePlacesAt(position)[0]; }

// The template position of the separator's first character in [from, end), counted from
// from; -1 without a separator or when the range holds none. The raw text is searched: a view's
// text leaves out hidden text or field results, and its offsets would not be positions.
int separatorOffset(int from, int end, const KivoString &separator) {
  if (separator.isEmpty() || end <= from) {
    return -1;
  }
  std::size_t length = 1;
  while (length < separator.str().size() && (separator.str()[length] & 0xC0) == 0x80) {
    ++length;
  }
  const std::string text = wordGetRawText(from, end).str();
  const std::size_t at = text.find(separator.str().substr(0, length));
  return at == std::string::npos ? -1 : wordCharacterCount(KivoString(text.substr(0, at)));
}

// The table the end stands in lies further on in the cell that holds the position: the text up to
// that table crosses no cell.
bool holdsTableBefore(int position, const TablePlace &endPlace) {
  if (endPlace.tableStart <= position) {
    return false;
  }
  const std::string text = wordGetRawText(position, static_cast<int>(endPlace.tableStart)).str();
  return text.find(kCellMark) == std::string::npos;
}

// A cell's content, not the row's end mark and not outside the table.
bool isAtCell(int position) {
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  setSelectionRange(position, position);
  const bool atCell = getSelectionStartRow() >= 1 && isAtEndOfRowMarker() == 0;
  setSelectionRange(formerStart, formerEnd);
  return atCell;
}

// The characters of the active document after the position: what follows an insertion keeps
// its length, so the insertion's end is found again after Word changed what it inserted.
long charactersAfter(long position) {
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  goToTarget("\\EndOfDoc");
  const long end = getSelectionStart();
  setSelectionRange(formerStart, formerEnd);
  return end - position;
}

// Puts the insertion point where the given number of characters is left before the end.
long placeBeforeTail(long tail) {
  goToTarget("\\EndOfDoc");
  const long at = getSelectionStart() - tail;
  setSelectionRange(at, at);
  return at;
}

void insertLine(const KivoString &line) {
  if (!line.isEmpty()) {
    insertText(line);
  }
  if (wordLastResult() == kWordInsertedAtEnd) {
    goToTarget("\\EndOfDoc");
  }
}

// Empties every cell of the row at the position; the insertion point ends in its first cell.
void emptyRowAt(long position) {
  setSelectionRange(position, position);
  wordSelectTableRow();
  const long rowStart = getSelectionStart();
  long at = rowStart;
  for (;;) {
    setSelectionRange(at, at);
    if (getSelectionStartRow() < 1 || isAtEndOfRowMarker() != 0) {
      break;
    }
    wordBasicEditGoto("\\Cell");
    if (getSelectionEnd() > getSelectionStart()) {
      deleteAtSelection(1, 1);
    }
    at = getSelectionStart() + 1;
  }
  setSelectionRange(rowStart, rowStart);
}

// The question before a document open with unsaved changes is replaced: No by default, as the
// changes exist nowhere else. The document may never have been saved (a report whose run was
// cancelled): it is named by its folder's full path, which needs no file of its own.
int askToDropChanges(const KivoString &path) {
  return showMessage(
      kMsgOpenDocumentChangesLost, canonicalFilePath(path),
      host::ui::MB_YESNOCANCEL | host::ui::MB_ICONEXCLAMATION | host::ui::MB_DEFBUTTON2, -1);
}

} // namespace

KivoGenerationSteps::KivoGenerationSteps(int mode)
    : mode_(mode), fieldSeparator_(KivoConfigVariable("FieldSeparatorChar").getValue()),
      fontFromLanguage_(isFontFromLanguageOn()) {}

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
  names.reportName = name;
  names.templateName = name;
  names.previousName = name;
  // A name that ends in the suffix, in any letter case, is a report's: PLANRPT.docx as well as
  // PlanRpt.docx.
  const KivoString upperPart = toUpper(part);
  const KivoString upperSuffix = toUpper(suffix);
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
  // In place the open document is kept as the previous copy and the report opened from its
  // file; otherwise the open template becomes the report and the template is opened again. A
  // stale window of the name about to be saved goes first, unsaved.
  const bool inPlace = names.keptPrevious != 0;
  const KivoString &savedName = inPlace ? names.templateName : names.reportName;
  const KivoString &keptName = inPlace ? names.reportName : names.templateName;
  const KivoString &savedPath = inPlace ? otherPath : reportPath;
  // A stale window of the name about to be saved goes unsaved, once the question is answered:
  // changes made in it are said to go in the question itself, and No leaves it as it is.
  const bool staleOpen = activateWindowByCaption(savedName) != 0;
  const bool staleChanged = staleOpen && hasUnsavedChanges() != 0;
  if (staleOpen) {
    (void)activateWindowByCaption(keptName);
  }
  // The question comes now, the writing at the end: until the new report is written whole, the
  // file under its name stays the previous report. In place, that file is the report's, and the
  // copy of the previous state is written beside it now.
  // A name that cannot be examined was told as such; no answer was given to be told of.
  bool unexamined = false;
  const int answer =
      staleChanged ? askToDropChanges(savedPath) : askOverwrite(savedPath, &unexamined);
  if (answer != 6) {
    status = KivoStatus(kReportNotCreated,
                        unexamined ? kMsgFileCannotBeExamined : kMsgReportNotCreated, savedPath);
    return;
  }
  if (staleOpen && activateWindowByCaption(savedName) != 0) {
    closeActiveDocument(0);
    (void)activateWindowByCaption(keptName);
  }
  status = inPlace ? keepPreviousCopy(savedPath) : renameActiveDocument(savedPath);
  if (!status.isOk()) {
    return;
  }
  openDocument(inPlace ? reportPath : otherPath, 0);
  // Only a file saved by another program, or by a version that kept them, holds the labels:
  // the template opened again from it tells.
  if (!inPlace && leavesCommandLabelsOut_ && removeCommandLabels() > 0) {
    std::cerr << "*** Warning: "
              << loadString(kMsgTemplateSavedWithCommandsShown, getActiveDocumentFileName(0)).str()
              << std::endl;
  }
  reportName_ = names.reportName;
  templateName_ = names.templateName;
  previousCopyName_ = inPlace ? names.templateName : KivoString();
  keptPrevious_ = names.keptPrevious;
  (void)activateWindowByCaption(reportName_);
  // The report keeps the template's styles, page setup and properties, but none of its text.
  KivoStatus ignored;
  selectRange(ignored, 0, documentEnd());
  deleteAtSelection(1, 1);
  const KivoString property = loadString(kMsgReportPropertyName);
  if (getCustomProperty(property).isEmpty()) {
    addCustomProperty(
        property, loadString(mode_ == 0 ? kMsgBatchReportPropertyValue : kMsgReportPropertyValue));
  }
  status = okStatus();
}

KivoStatus KivoGenerationSteps::keepPreviousCopy(const KivoString &path) {
  // The earlier previous copy stays until the report is saved: a run that ends unsaved leaves it.
  auto copy = std::make_unique<host::win32::PendingReplacement>(platformPath(path.str()));
  const KivoString waiting(copy->waitingName());
  if (waiting.isEmpty()) {
    return KivoStatus(kReportNotCreated,
                      loadString(kMsgCopyFailed, getActiveDocumentFullName(), path));
  }
  KivoStatus status;
  if (savedTemplate_.isEmpty()) {
    status = saveActiveDocumentAs(waiting, 0);
    copy->holdRewritten();
  } else if (const auto problem = copy->copyFrom(platformPath(savedTemplate_.str()))) {
    // The previous copy is the file as it was saved: the open document holds the run's own
    // edits, the regions an earlier run hid shown again and rows kept as text made tables.
    // Copied, not written again from the document, which at a large report costs a whole save.
    return KivoStatus(kReportNotCreated, loadString(kMsgCopyFailed, savedTemplate_, path),
                      KivoString("\n"), KivoString(*problem));
  }
  if (status.isOk()) {
    status = renameActiveDocument(path);
  }
  if (status.isOk()) {
    // Its file is what it stands for; the run's edits are not the person's to save.
    setDocumentSaved(1);
    previousCopy_ = std::move(copy);
  }
  return status;
}

void KivoGenerationSteps::placePreviousCopy() {
  if (!previousCopy_) {
    return;
  }
  if (const auto problem = previousCopy_->place()) {
    std::cerr << "*** Warning: "
              << loadString(kMsgCopyFailed, KivoString(previousCopy_->waitingName()),
                            joinPath(templateFolder_, previousCopyName_))
                     .str()
              << " " << *problem << std::endl;
  }
  previousCopy_.reset();
}

void KivoGenerationSteps::dropUnsavedPreviousCopy() {
  if (!previousCopy_) {
    return;
  }
  previousCopy_.reset();
  if (activateWindowByCaption(previousCopyName_) != 0) {
    closeActiveDocument(0);
  }
}

void KivoGenerationSteps::activateReport(KivoStatus &status) {
  if (reportName_.isEmpty()) {
    createReport(status);
    if (!status.isOk()) {
      return;
    }
  }
  (void)reportWindow_.activate(reportName_);
  status = okStatus();
}

void KivoGenerationSteps::activateTemplate() { (void)templateWindow_.activate(templateName_); }

long KivoGenerationSteps::reportSelectionStart() {
  if (!hasReport()) {
    return -1;
  }
  activateTemplate();
  return reportWindow_.selectionStart(reportName_);
}

void KivoGenerationSteps::finishReport() {
  // Only a report this run created is saved: without one, the active document is the template.
  if (!reportName_.isEmpty() && activateWindowByCaption(reportName_) != 0) {
    setViewShowAll(0);
    setSelectionRange(1, 1);
    try {
      if (!leftUnsaved_) {
        saveActiveDocument();
        placePreviousCopy();
      }
    } catch (const host::com::ComError &) {
      // A report that cannot be written (a read-only folder) stays open: Word tells the person
      // why, as it tells whoever asked for the save, and that reason is all there is to say.
    }
    activateTemplate();
    (void)activateWindowByCaption(reportName_);
    if (keptPrevious_ == 1 && getWindowCount() > 1) {
      activateNextWindow();
      (void)activateWindowByCaption(reportName_);
    }
  }
  reportName_.clear();
  templateName_.clear();
  leftUnsaved_ = false;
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

void KivoGenerationSteps::noteTemplateAtStart() {
  savedTemplate_ = hasUnsavedChanges() == 0 ? getActiveDocumentFullName() : KivoString();
  inPlaceAtStart_ = planReportNames(activeWindowCaption(), getActiveDocumentName(), reportSuffix())
                        .keptPrevious != 0;
}

void KivoGenerationSteps::giveTemplateBack() {
  if (savedTemplate_.isEmpty() || getActiveDocumentFullName() != savedTemplate_) {
    return;
  }
  closeActiveDocument(0);
  openDocument(savedTemplate_, 0);
  // The person had the labels shown: the template comes back as it was in the window.
  if (leavesCommandLabelsOut_) {
    showCommands(1);
    setDocumentSaved(1);
  }
}

bool KivoGenerationSteps::copyRange(KivoStatus &status, int start, int end, int hideFirstParagraph,
                                    const KivoRenamedComment *renamed) {
  // The report's insertion point is asked for only when the first paragraph is hidden, or when
  // this copy makes the report: every switch of windows costs.
  long reportBegin = 0;
  status = okStatus();
  bool renamedDone = false;
  if (hideFirstParagraph != 0 || !hasReport()) {
    activateReport(status);
    if (!status.isOk()) {
      return false;
    }
    reportBegin = getSelectionStart();
    activateTemplate();
  }
  // Most templates hold no table, and asking where a position stands moves the selection twice.
  const auto [startPlace, endPlace] =
      activeDocumentHasTables() != 0 ? tablePlacesAt(start, end) : std::array<TablePlace, 2>{};
  int from = start;
  TablePlace fromPlace = startPlace;
  int lastCopied = start - 1;

  if (fromPlace.inTable() && endPlace.inTable() && endPlace.tableStart >= fromPlace.tableEnd) {
    // The range leaves one table for a later one: the rest of the first goes row by row.
    from = copyRestOfRow(from);
    copyWholeRows(from, fromPlace.tableEnd);
    from = static_cast<int>(fromPlace.tableEnd);
    fromPlace = tablePlaceAt(from);
    lastCopied = from - 1;
  }
  bool rowsCopied = false;
  if (!endPlace.inTable()) {
    if (fromPlace.inTable()) {
      // The table's later rows go row by row too, so that they join the report's table rather
      // than start a table of their own after it.
      from = copyWholeRows(copyRestOfRow(from), fromPlace.tableEnd);
      lastCopied = from - 1;
    }
    // Only the first separator of a range stands for a move to the next cell of the report.
    const int offset = separatorOffset(from, end, fieldSeparator_);
    if (offset > 0) {
      renamedDone = copyPiece(from, from + offset, renamed);
      moveInReport(1);
      lastCopied = from + offset;
    } else if (offset == 0) {
      moveInReport(1);
      lastCopied = from;
    }
  } else if (!fromPlace.inTable() || holdsTableBefore(from, endPlace)) {
    if (endPlace.tableStart > from) {
      renamedDone = copyPiece(from, static_cast<int>(endPlace.tableStart), renamed);
    }
    from = copyWholeRows(static_cast<int>(endPlace.tableStart), endPlace.rowStart);
    rowsCopied = true;
  } else if (fromPlace.tableStart == endPlace.tableStart && endPlace.row > fromPlace.row) {
    from = copyRestOfRow(from);
    from = copyWholeRows(from, endPlace.rowStart);
    rowsCopied = true;
  }
  if (endPlace.inTable()) {
    if (rowsCopied) {
      copyEmptyRow(static_cast<int>(endPlace.rowStart));
      from = static_cast<int>(endPlace.rowStart);
    }
    lastCopied = from - 1;
    int position = from;
    for (long column = tablePlaceAt(position).column; column >= 1 && column < endPlace.column;
         ++column) {
      copyCell(column, &position, &lastCopied, 0);
    }
    lastCopied = position - 1;
  }
  if (lastCopied + 1 < end) {
    renamedDone = copyPiece(lastCopied + 1, end, renamed) || renamedDone;
  }
  if (hideFirstParagraph != 0) {
    hideReportParagraphFrom(reportBegin);
  }
  return renamedDone;
}

bool KivoGenerationSteps::copyFilledRange(int start, int end, const std::vector<long> &spans,
                                          const std::vector<KivoString> &texts,
                                          const KivoRenamedComment *renamed) {
  if (!hasReport() || fontFromLanguage_ || separatorOffset(start, end, fieldSeparator_) >= 0) {
    return false;
  }
  if (activeDocumentHasTables() != 0) {
    const auto [startPlace, endPlace] = tablePlacesAt(start, end);
    if (startPlace.inTable() || endPlace.inTable()) {
      return false;
    }
  }
  return reportWindow_.fillIntoSelection(reportName_, start, end, spans, texts, renamed) != 0;
}

bool KivoGenerationSteps::copyFilledRow(int start, int end, std::vector<long> spans,
                                        std::vector<KivoString> texts,
                                        const KivoRenamedComment *renamed) {
  if (!hasReport() || fontFromLanguage_ || separatorOffset(start, end, fieldSeparator_) >= 0 ||
      tablePlaceAt(start).rowStart != start) {
    return false;
  }
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  setSelectionRange(start, start);
  wordSelectTableRow();
  const long rowEnd = getSelectionEnd();
  setSelectionRange(formerStart, formerEnd);
  // After the region only the last cell's rest, then its cell mark and the row's end mark.
  const std::string rest = wordGetRawText(end, static_cast<int>(rowEnd)).str();
  if (rest.size() < 2 || rest.find(kCellMark) != rest.size() - 2 || rest.back() != kCellMark) {
    return false;
  }
  const long lastCellMark = rowEnd - 2;
  if (end < lastCellMark) {
    // What follows the region in its cell (the REPEAT's end) is not copied per object.
    spans.insert(spans.end(), {end, lastCellMark, end});
    texts.emplace_back();
  }
  return reportWindow_.fillIntoSelection(reportName_, start, static_cast<int>(rowEnd), spans, texts,
                                         renamed) != 0;
}

void KivoGenerationSteps::copyCell(long column, int *position, int *lastCopied, int lastInRow) {
  setSelectionRange(*position, *position);
  long next = *position;
  for (;;) {
    if (moveDownParagraphs(1, 0) == 0) {
      break;
    }
    next = getSelectionStart();
    const long at = getSelectionStartColumn();
    if (at < 0 || at > column) {
      break;
    }
  }
  *lastCopied = static_cast<int>(next) - 1;
  if (*lastCopied > *position) {
    copyPiece(*position, *lastCopied);
  }
  // Past the cell's end mark, and past the row's end mark after its last cell.
  moveInReport(lastInRow != 0 ? 2 : 1);
  *position = static_cast<int>(next);
}

void KivoGenerationSteps::copyEmptyRow(int position, int mergesFrom) {
  const KivoString merges = mergesFrom >= 0 ? rowCellMerges(mergesFrom) : KivoString();
  setSelectionRange(position, position);
  wordSelectTableRow();
  copySelectionToClipboard();
  KivoStatus ignored;
  activateReport(ignored);
  const long rowStart = getSelectionStart();
  pasteClipboard();
  emptyRowAt(rowStart);
  if (!merges.isEmpty()) {
    setRowCellMerges(static_cast<int>(rowStart), merges);
  }
  activateTemplate();
  setSelectionRange(position, position);
}

void KivoGenerationSteps::copyTableRow(int position, int *target, int afterMarker) {
  activateTemplate();
  if (afterMarker != 0) {
    setSelectionRange(position, position + 2);
    moveRightChars(1, 0);
  } else {
    setSelectionRange(position, position);
  }
  wordSelectTableRow();
  copySelectionToClipboard();
  setSelectionRange(position, position);
  KivoStatus ignored;
  activateReport(ignored);
  pasteClipboard();
  // The pasted row ends one character before the insertion point.
  emptyRowAt(afterMarker != 0 ? *target : getSelectionStart() - 1);
}

void KivoGenerationSteps::insertValue(KivoStatus &status, const KivoString &value, int formatted,
                                      int exactPlaceholder, int trackChanges,
                                      const KivoString &linkName, int placeholderLength) {
  const long entry = getSelectionStart();
  int first = -1;
  int last = -1;
  const bool hasBreak = findLineBreak(value, &first, &last);
  bool breakInTable = false;
  // A formatted value is already on the clipboard; taking the field's paragraph mark would
  // replace it.
  if (hasBreak && formatted == 0) {
    breakInTable = copyFieldParagraphMark();
  }
  if (!value.isEmpty()) {
    if (formatted != 0) {
      pasteClipboard();
    } else {
      const bool switchTracking = trackChanges != 0 && getTrackRevisions() == 0;
      if (switchTracking) {
        setTrackRevisions(1);
      }
      KivoString rest = value;
      while (findLineBreak(rest, &first, &last)) {
        KivoString line = rest;
        line.keepCount(0, first);
        insertLine(line);
        if (breakInTable) {
          ::typeParagraph();
        } else {
          pasteClipboard();
        }
        rest.deleteFirst(last + 1);
      }
      insertLine(rest);
      if (switchTracking) {
        setTrackRevisions(0);
      }
    }
  }
  const long valueEnd = getSelectionStart();
  const long replaced =
      std::min<long>(entry, exactPlaceholder != 0 ? placeholderLength : placeholderLength - 1);
  KivoStatus ignored;
  if (replaced > 0) {
    selectRange(ignored, static_cast<int>(entry - replaced), static_cast<int>(entry));
    deleteAtSelection(1, 1);
  }
  const long valueStart = entry - std::max<long>(replaced, 0);
  const long valueStop = valueEnd - std::max<long>(replaced, 0);
  if (fontFromLanguage_) {
    selectRange(ignored, static_cast<int>(valueStart), static_cast<int>(valueStop));
    setFontFromLanguage(true);
  }
  setSelectionRange(valueStop, valueStop);
  if (!linkName.isEmpty() && !value.isEmpty()) {
    setShowFieldCodes(0);
    const long tail = charactersAfter(valueStop);
    selectRange(ignored, static_cast<int>(valueStart), static_cast<int>(valueStop));
    addHyperlink(makeBookmarkName(linkName), KivoString());
    placeBeforeTail(tail);
  }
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
  *first = lineFeed < 0         ? carriageReturn
           : carriageReturn < 0 ? lineFeed
                                : std::min(lineFeed, carriageReturn);
  // A pair counts as one break only when its two characters stand together: "a\rb\nc" holds
  // two breaks, and taking "\rb" as one would lose the "b".
  const int other = std::max(lineFeed, carriageReturn);
  *last = lineFeed >= 0 && carriageReturn >= 0 && other == *first + 1 ? other : *first;
  return true;
}

void KivoGenerationSteps::placePicture(KivoStatus &status, const KivoGraphic &graphic, int embed) {
  const long at = getSelectionStart();
  const long tail = charactersAfter(at);
  setSelectionHidden(0);
  // A file Word refuses (a pipe, a folder, no picture) leaves this one value out, not the run.
  try {
    insertPicture(graphic.getFileName(), 1, 0);
  } catch (const host::com::ComError &error) {
    status = KivoStatus(kGenerationResourcesMissing, KivoString(error.what()));
    return;
  }
  if (isShowingFieldCodes() != 0) {
    setShowFieldCodes(0);
  }
  KivoStatus ignored;
  selectRange(ignored, static_cast<int>(at), static_cast<int>(placeBeforeTail(tail)));
  if (embed != 0) {
    embedLinkedPicture();
    selectRange(ignored, static_cast<int>(at), static_cast<int>(placeBeforeTail(tail)));
  }
  applyPictureFormat(graphic);
  // Word moves down a paragraph here, which at the report's end lands after the picture; the
  // insertion point goes there directly, so text after it in its paragraph is not skipped.
  placeBeforeTail(tail);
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
        status = KivoStatus(kGenerationResourcesMissing, wordLastErrorText());
      }
      return marker;
    }
    if (marker.getType() == type && marker.getEndFlag() != 1) {
      return marker;
    }
  }
}

bool KivoGenerationSteps::copyPiece(int from, int to, const KivoRenamedComment *renamed) {
  KivoStatus ignored;
  selectRange(ignored, from, to);
  // A piece of text and comments takes the filled road with no span, so that the renamed
  // comment's copy is made with its text; any other piece is copied as it stands.
  if (renamed != nullptr && renamed->mark >= from && renamed->mark < to &&
      reportWindow_.fillIntoSelection(reportName_, from, to, {}, {}, renamed) != 0) {
    return true;
  }
  (void)reportWindow_.copyIntoSelection(reportName_, from, to);
  return false;
}

void KivoGenerationSteps::moveInReport(int characters) {
  (void)reportWindow_.activate(reportName_);
  moveRightChars(characters, 0);
  activateTemplate();
}

int KivoGenerationSteps::copyRestOfRow(int from) {
  int position = from;
  int lastCopied = from - 1;
  for (long column = tablePlaceAt(position).column; isAtCell(position); ++column) {
    copyCell(column, &position, &lastCopied, 0);
  }
  // Past the row's end mark, in the template and in the report.
  moveInReport(1);
  return position + 1;
}

int KivoGenerationSteps::copyWholeRows(int from, long to) {
  int position = from;
  while (position < to) {
    setSelectionRange(position, position);
    wordSelectTableRow();
    const long rowEnd = getSelectionEnd();
    if (rowEnd <= position) {
      break;
    }
    (void)reportWindow_.copyIntoSelection(reportName_, getSelectionStart(), rowEnd);
    position = static_cast<int>(rowEnd);
  }
  return position;
}

void KivoGenerationSteps::hideReportParagraphFrom(long begin) {
  (void)reportWindow_.activate(reportName_);
  const long insertionPoint = getSelectionStart();
  setSelectionRange(begin, begin);
  moveDownParagraphs(1, 1);
  // Only the copied text: the report's own last mark stays visible.
  const long end = std::min<long>(getSelectionEnd(), insertionPoint);
  if (end > begin) {
    KivoStatus ignored;
    selectRange(ignored, static_cast<int>(begin), static_cast<int>(end));
    setSelectionHidden(1);
  }
  setSelectionRange(insertionPoint, insertionPoint);
  activateTemplate();
}

bool KivoGenerationSteps::copyFieldParagraphMark() {
  activateTemplate();
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  const bool inTable = isSelectionInTable() != 0;
  moveDownParagraphs(1, 0);
  moveLeftChars(1, 1);
  if (getSelectionText() != KivoString("\r")) {
    const long after = getSelectionEnd();
    setSelectionRange(after, after);
    moveRightChars(1, 1);
  }
  copySelectionToClipboard();
  setSelectionRange(formerStart, formerEnd);
  (void)reportWindow_.activate(reportName_);
  return inTable;
}
