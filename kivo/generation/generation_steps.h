// The template and report documents of one generation run: the report's name and folder, its
// creation from the template, switching Word between the two windows, and the elementary steps
// the generator writes a report with (copying template text, table cells and rows, writing a
// value with its line breaks, placing a picture). Every copy goes through Word's clipboard.
//
// Decisions where the behaviour had to be chosen:
// - A document is a report (and is generated again in place) only when its name part, the file
//   name without its extension, ends with the report suffix; the suffix inside a name
//   ("Excerpt.docx", "MyRptPlan.docx") makes no report.
// - Names keep the document's extension: the suffix and "Prev" go before it ("PlanRpt.docx",
//   "PlanRptPrev.docx"); a name without an extension gets them at its end.
// - The template is never saved over: finishing saves only a report this run created, so a run
//   that fails before its report exists leaves the template file as it was, whatever was added
//   to it in memory (error bookmarks).
// - Lines have no layout here: a move down one paragraph is what finds a field's paragraph mark
//   and a cell's end, as the word processor counts them.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/platform/graphic.h"
#include "kivo/word/automation/kept_window.h"
#include "kivo/word/services/word_marker.h"

#include <memory>
#include <vector>

namespace host::win32 {
class PendingReplacement;
}

// The names a report is created under, worked out from the template window's caption and the
// document's name before anything is saved.
struct KivoReportNames {
  // Caption (file name) of the report's window.
  KivoString reportName;
  // Caption of the window that serves as the template: the template itself, or the previous
  // copy when the report is generated in place.
  KivoString templateName;
  // File name the template window's document is saved under before the report is opened: the
  // previous copy in place, else the report's.
  KivoString previousName;
  int keptPrevious = 0;

  friend bool operator==(const KivoReportNames &, const KivoReportNames &) = default;
};

class KivoGenerationSteps {
public:
  // Mode 0 batch (in place unless "GenSuffix" is set), 1 report, 2 remote report. The settings
  // the steps use for every piece and value ("FieldSeparatorChar", "SetFontFromLanguageId") are
  // read here, once per run.
  explicit KivoGenerationSteps(int mode);
  KivoGenerationSteps(const KivoGenerationSteps &) = delete;
  KivoGenerationSteps &operator=(const KivoGenerationSteps &) = delete;
  virtual ~KivoGenerationSteps();

  // The names for a template window caption and document name with the suffix in force; an
  // empty suffix generates in place.
  [[nodiscard]] static KivoReportNames planReportNames(const KivoString &caption,
                                                       const KivoString &documentName,
                                                       const KivoString &suffix);
  // The suffix the mode uses: "GenSuffix" for mode 0 (may be empty), else "RptSuffix" or "Rpt".
  [[nodiscard]] KivoString reportSuffix() const;
  // The folder the report goes to: "GeneratedRptDir" or Word's documents folder in mode 2, the
  // template's own folder otherwise.
  [[nodiscard]] KivoString reportFolder() const;
  // The name the picture files of a DISPLAY are named after: the document name cut before the
  // "GenSuffix" value (compared upper-cased) with ".docx" appended; the name itself otherwise.
  [[nodiscard]] static KivoString pictureDocumentName(const KivoString &documentName);

  // Names, saves and empties the report; fails when the save fails or is refused.
  void createReport(KivoStatus &status);
  // The run took the command labels out of the template it works on: the template opened again
  // from its file as the report is made loses them too, so that the run's positions hold.
  void leaveCommandLabelsOut() { leavesCommandLabelsOut_ = true; }
  // In place: the open document becomes the previous copy under `path`; its file is the one it
  // was opened from, copied, or the document saved when it had unsaved changes. The file waits
  // beside `path` and replaces it only once the report is saved.
  [[nodiscard]] KivoStatus keepPreviousCopy(const KivoString &path);
  // A run in place that ends without its report saved: the waiting previous copy goes, and so
  // does its window unsaved, which holds the run's edits under the earlier copy's name.
  void dropUnsavedPreviousCopy();
  // Creates the report first when there is none yet.
  void activateReport(KivoStatus &status);
  void activateTemplate();
  // With the template active, where the next copy goes in the report: its selection's start,
  // read without switching to it. -1 when there is no report (or no window shows it) yet.
  long reportSelectionStart();
  // Saves the report (when this run created one, unless it was left unsaved) and ends the run's
  // use of the two windows.
  void finishReport();
  // The run did not end whole: its report stays open unsaved, so that the file under the report's
  // name keeps the previous report until the person saves this one.
  void leaveReportUnsaved() { leftUnsaved_ = true; }
  // In place: closes the previous copy's window and activates the report.
  void closePreviousCopy();
  // Closes the active document without saving and opens the template file again, unless the
  // template is a previous copy.
  void reopenTemplate();
  // Notes the active document as the run's template, when its file holds every change it has,
  // and whether its report is generated in place.
  void noteTemplateAtStart();
  // True when the template noted at the start is generated in place: its file is the report's.
  [[nodiscard]] bool generatesInPlace() const { return inPlaceAtStart_; }
  // A run that stops before its report gives the template back as its file holds it, without
  // the run's own edits, when the file held every change at the start and the template is the
  // active document.
  void giveTemplateBack();

  // Copies the template text from start to end into the report at its insertion point; called
  // with the template active, and leaves it so. With a renamed comment in the range, its copy
  // gets the text where the piece that holds it is only text and comments; true when it did.
  bool copyRange(KivoStatus &status, int start, int end, int hideFirstParagraph,
                 const KivoRenamedComment *renamed = nullptr);
  // Copies the template text from start to end into the report as copyRange does, with each
  // span given its text (three positions a span: start, end, and the character whose format the
  // text takes), and the renamed comment's copy its text, in one step. False, with nothing done,
  // when the range needs the piece-by-piece road: a table or field separator in it, fonts set
  // from the language, no report yet, more than text and comments in the range, or no comment
  // where the renamed one is said to be.
  bool copyFilledRange(int start, int end, const std::vector<long> &spans,
                       const std::vector<KivoString> &texts,
                       const KivoRenamedComment *renamed = nullptr);
  // The same for a table row's region, from the first character of its row to a place in the
  // row's last cell: the whole row is copied at once, with what its last cell holds after the
  // region left out, into the report's table at its insertion point (the start of a row, or
  // after the table's last row). False, with nothing done, where copyFilledRange would refuse or
  // the region is no such row.
  bool copyFilledRow(int start, int end, std::vector<long> spans, std::vector<KivoString> texts,
                     const KivoRenamedComment *renamed);
  void copyCell(long column, int *position, int *lastCopied, int lastInRow);
  // An empty copy of the template's row at the position, after the report's table; its cells
  // take the merges of the row at `mergesFrom` where that is no -1.
  void copyEmptyRow(int position, int mergesFrom = -1);
  void copyTableRow(int position, int *target, int afterMarker);
  // Writes a value at the report's insertion point, in place of the field text copied ahead of
  // it (placeholderLength characters, one fewer unless exactPlaceholder).
  void insertValue(KivoStatus &status, const KivoString &value, int formatted, int exactPlaceholder,
                   int trackChanges, const KivoString &linkName, int placeholderLength);
  // The first line break of the text: CR, LF or the pair in either order counted as one.
  static bool findLineBreak(const KivoString &text, int *first, int *last);
  void placePicture(KivoStatus &status, const KivoGraphic &graphic, int embed);

  void paste(KivoStatus &status);
  void typeParagraph();
  void placeCursor(KivoStatus &status, int position);
  [[nodiscard]] int selectionStart();
  void deleteSpan(KivoStatus &status, int from, int to);
  void hideRange(KivoStatus &status, int from, int to);
  // A marker comment of the type (START, or END when isEnd) at the selection start.
  void insertComment(KivoStatus &status, int type, int isEnd, const KivoString &text);
  // The next START marker of the type after the insertion point; status 63 when Word fails.
  KivoWordMarker findMarkerOfType(KivoStatus &status, int type);

  [[nodiscard]] const KivoString &getReportName() const { return reportName_; }
  [[nodiscard]] const KivoString &getTemplateName() const { return templateName_; }
  [[nodiscard]] int getMode() const { return mode_; }
  [[nodiscard]] int getKeptPrevious() const { return keptPrevious_; }
  // True once this run created its report and until it is finished.
  [[nodiscard]] bool hasReport() const { return !reportName_.isEmpty(); }

private:
  bool leavesCommandLabelsOut_ = false;
  // Copies the template range into the report at its insertion point; the template stays active.
  // True when the renamed comment, given and in the range, got its text.
  bool copyPiece(int from, int to, const KivoRenamedComment *renamed = nullptr);
  void moveInReport(int characters);
  // The cells of the row from the position on; answers the position after the row's end mark.
  int copyRestOfRow(int from);
  // Whole rows from the position up to the row starting at to; answers where it stopped.
  int copyWholeRows(int from, long to);
  void hideReportParagraphFrom(long begin);
  // Puts the mark that ends the template field's paragraph on the clipboard; true in a table.
  bool copyFieldParagraphMark();

  KivoString reportName_;
  KivoString templateName_;
  bool leftUnsaved_ = false;
  KivoKeptWindow reportWindow_;
  KivoKeptWindow templateWindow_;
  int mode_;
  KivoString fieldSeparator_;
  bool fontFromLanguage_;
  int keptPrevious_ = 0;
  // In place, from the report's creation until its save: the previous copy written beside its
  // file, and the caption of its window.
  std::unique_ptr<host::win32::PendingReplacement> previousCopy_;
  KivoString previousCopyName_;
  // Puts the waiting previous copy in its place, once the report is saved.
  void placePreviousCopy();
  // The template's folder, kept when the report is created: the previous copy and a reopened
  // template are found there whichever document is active.
  KivoString templateFolder_;
  // The template's full name, when its file held every change as the run started.
  KivoString savedTemplate_;
  bool inPlaceAtStart_ = false;
};
