// The document generator: turns the active Word document, a template whose commands live in
// marker comments, into a report. One generator serves one run and owns everything the run
// keeps: the marker list, the message log, the command context with its pending REPEAT stack,
// the document handle it works on, the link records and the cancel latch.
//
// The first pass (pairing, the primary link, the walk and REPEAT expansion) changes only the
// marker list: each REPEAT object gets a LINK region of marker copies, found again by object
// through a hash table, so that expanding N objects costs about N times one. The steps of the
// later passes are hooks here.
//
// Decisions where the behaviour had to be chosen:
// - A failure anywhere in a run sets its failed flag for good, even when a later MASTER clears
//   the running status, and a kept LIMIT region's loop ends on a failed status or when a step
//   does not move the cursor, so no template makes the walk loop.
// - A DISPLAY that cannot be read or evaluated costs its own value only: the failure goes to the
//   log and the run goes on. A run that stops short (a failure, a cancel) leaves its report open
//   and unsaved, so that the file keeps the previous report: the open one keeps no command
//   comment and is marked incomplete at its end, with the words it stops after.
// - A nested level of a recursive REPEAT ends when its object already binds an enclosing REPEAT
//   (a cycle in the data), and no recursion goes deeper than 64 levels; both say so in the log.
// - The progress text of a REPEAT's expansion and of the report's writing carries the count of
//   records done ("record 41,000 of 100,000"): the positions follow the template's markers, among
//   which one REPEAT of any size holds a single place.
#pragma once

#include "kivo/command/field.h"
#include "kivo/command/replicator.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_stack.h"
#include "kivo/generation/change_report.h"
#include "kivo/generation/generation_options.h"
#include "kivo/generation/generation_services.h"
#include "kivo/generation/generation_steps.h"
#include "kivo/generation/known_table.h"
#include "kivo/generation/link_context.h"
#include "kivo/generation/link_record.h"
#include "kivo/generation/message_log.h"
#include "kivo/generation/record_count.h"
#include "kivo/generation/report_pairs.h"
#include "kivo/generation/report_row_state.h"
#include "kivo/generation/run_test_switches.h"
#include "kivo/generation/what_kivo_hid.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/services/marker_list.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class KivoElement;
class KivoTableCommand;

class KivoGeneratorCore {
public:
  // Recursion deeper than this ends with a message, whatever the setting says.
  static constexpr int kRecursionCap = 64;
  // A template whose MASTER, LINK and LIMIT regions nest deeper than this is refused: each level
  // of the walk nests calls, and each object's copy of a REPEAT region holds the levels within
  // it, so that the markers grow with the square of the depth.
  static constexpr int kMaxRegionNesting = 250;
  explicit KivoGeneratorCore(const KivoGenDoc &document);
  KivoGeneratorCore(const KivoGeneratorCore &) = delete;
  KivoGeneratorCore &operator=(const KivoGeneratorCore &) = delete;
  virtual ~KivoGeneratorCore();
  virtual void beginLinkRecord(KivoMarker *insertionPoint, KivoMarker *repeatMarker,
                               const Replicator &repeat) = 0;
  virtual void endLinkRecord() = 0;
  virtual bool addElement(const KivoObject &object, KivoMarker *master, KivoMarker *repeat,
                          KivoMarker *&link) = 0;
  virtual void logAddedObject(const KivoObject &object, int unused) = 0;
  virtual void markRegionPair(KivoMarker *start, KivoMarker *end) = 0;
  virtual void logDeletedLink(const KivoString &text, int unused) = 0;
  virtual void setInsertionPoint(KivoMarker *marker) = 0;
  virtual void writeField(KivoMarker *display, const ::Field &command, int start, int end) = 0;
  // Mode 1 report, 0 batch in place, 2 remote report. The status says only whether the
  // document could be prepared; the run's outcome goes to the message log.
  KivoStatus generate(int mode, const KivoString &text, int saveAsHtml, int regenerationMode,
                      int markChanges);
  // The labels of a template saved with its commands shown are taken out before the run, with a
  // warning.
  void leaveCommandLabelsOut();
  // Completes OPEN commands whose arguments are empty; false when generation must not go on.
  bool runOpenCommands(KivoGenDoc document);
  KivoStatus runPhases(KivoElement &element, int mode, int regenerationMode, int markChanges,
                       int saveAsHtml, int sectionAtSelection);
  // Latched: once cancelled, always cancelled.
  int isCancelled();
  // Rewrites every command marker of the active document in the current stored form; markers
  // that do not decode keep their text and go to the log.
  KivoStatus upgradeDocument();
  // The first pass, also run on their own by tests and the document process.
  void pairMarkers();
  void resolvePrimaryLink();
  void walkMarkers();
  [[nodiscard]] const KivoStatus &getStatus() const { return status_; }
  [[nodiscard]] bool hasFailed() const { return failed_ != 0 || failureSeen_; }
  [[nodiscard]] KivoMessageLog &getMessageLog() { return *log_; }
  [[nodiscard]] KivoMarkerList &getMarkerList() { return *markers_; }
  [[nodiscard]] KivoLinkContext &getLinkContext() { return context_; }
  [[nodiscard]] const KivoGenerationOptions &getOptions() const { return options_; }
  [[nodiscard]] int getGenerationStart() const { return generationStart_; }
  [[nodiscard]] int getRegenerationMode() const { return regenerationMode_; }
  // The run's template and report documents; null outside a run.
  [[nodiscard]] KivoGenerationSteps *getGenerationSteps() { return steps_.get(); }
  // Sets the mode's flags as runPhases does, for passes run on their own.
  void setMode(int mode, int regenerationMode);
  void setOptions(const KivoGenerationOptions &options) { options_ = options; }
  // By default the marker list stays as the run left it, for callers that look at it after the
  // run: tests and the regions benchmark. A caller that does not lets the run release it, and
  // what was decoded with it, before the report is saved: the list grows with the records, and
  // the save needs memory of its own. Every run a person starts releases it (Generate Report,
  // batch mode in place, the Generate... dialog, remote reports, Getting Started): nothing reads
  // a run's list once its report is written. The runs that show or check markers afterwards, the
  // document process and the editors, read the document's comments into lists of their own,
  // which no generation touches.
  void setKeepsMarkersAfterRun(bool keeps) { keepsMarkers_ = keeps; }

protected:
  // What writeMasterRegion's steps carry from one region to the next: the MASTER's REPEAT pushed,
  // each object's region written (kept, gone or new), the REPEAT let go and the MASTER's END
  // passed.
  struct MasterRegionWrite;
  // What evaluateMaster's steps carry: the REPEAT's objects evaluated, the regions an earlier run
  // made kept for theirs, the images written ahead, and a region added and evaluated per object.
  struct RepeatExpansion;
  // The REPEAT's END and the markers whose copies its regions wait for; none when they do not
  // wait. Found once per REPEAT: the template's regions stay for the whole run.
  struct WaitingCopies {
    const KivoMarker *repeat = nullptr;
    const KivoMarker *end = nullptr;
    std::vector<const KivoMarker *> inside;
  };
  // A new region's copied REPEAT comment gets its object's image from the copy that brings it
  // into the report, where that copy can give it (a piece of text and comments), so that the
  // report's longest list of comments is not written twice. Only interactive reports name them:
  // a remote report keeps the REPEAT's text. The first copy that holds the comment takes the
  // pending name, whether it could write it or not.
  struct PendingRegionName {
    const KivoMarker *region = nullptr;
    KivoRenamedComment comment;
  };
  using RegionObject = std::pair<const KivoMarker *, KivoObject>;
  // A DISPLAY value a filled copy asked for before it gave its region up.
  struct EvaluatedValue {
    const KivoMarker *display;
    KivoValue value;
    KivoStatus status;
    KivoString linkName;
  };
  // An object's image, written ahead of its region for a whole REPEAT's objects at once: kept
  // as the text its LINK records will share, with the status only when the writing failed.
  struct WrittenImage {
    KivoMarkerSharedText image;
    std::unique_ptr<KivoStatus> failure;
  };

  // marker_preparation.cpp
  // The remote-report arguments given to the OPEN markers (mode 2).
  virtual void applyRemoteArguments();
  // The user's values for the prompted conditions of REPEAT and LIMIT markers; a cancelled
  // prompt cancels the run.
  virtual void promptConditions();

  // report_writing.cpp
  // The report: template text, DISPLAY values and the LINK regions written, kept or hidden.
  virtual void runSecondPass();
  // The second pass, one handler per marker; false from writeMarker ends the pass.
  void writeReport();
  bool writeMarker(int &bindings);
  // Copies template text into the report; a failure goes to the status.
  bool copyTemplate(int start, int end, int hideFirstParagraph);
  // The same for text of a marker's level: in place, a nested level's copied comments get the
  // names its markers carry (the template's comments carry the top level's), the last comment
  // the text of `last`, each earlier one that of the marker one step further back. Generating
  // the report again reads them.
  bool copyLevelText(int start, int end, int hideFirstParagraph, KivoMarker *last, int level);
  // The pending name when [start, end) holds its comment, else null.
  [[nodiscard]] const KivoRenamedComment *regionNameIn(int start, int end) const;
  // The copy that held the pending name is made: the region is named when the copy wrote it.
  void settleRegionName(bool named);
  // False, with the failure in the status, when the report cannot be made.
  bool ensureReport();
  // The report's insertion point; Word is left in the template.
  int reportInsertionPoint();
  void moveReportInsertionPoint(int characters);
  void setReportTracking(int on);
  // A message followed by " [", the command text and "]".
  static KivoString withCommandText(KivoMessageId id, const KivoString &text);
  // In the active document.
  static KivoString documentChars(int start, int end);
  static bool isParagraphMarkAt(int position);
  void reportProgress();

  // report_comments.cpp
  // Interactive reports: the copied REPEAT comments of new regions get their objects' images,
  // but for the regions whose copy was named as it was made.
  virtual void finishReportLinks();
  // The template's REPEAT START or END comment pasted into the report with the initials and
  // the object's image.
  void pasteRegionMarker(int templatePosition, const char *initials, const KivoString &image);
  static int reportCommentCount(int from, int to);
  // The comments of the active document's range get the texts, from the first comment or, with
  // alignLast, so that the last text goes to the last comment.
  static void renameComments(int from, int to, const std::vector<KivoString> &texts,
                             bool alignLast);
  // The comments of the report's range get the texts of the list's markers from the marker on:
  // forward from the first comment, or backward from the last.
  void renameCopiedComments(int from, int to, KivoMarker *fromMarker, bool forward);

  // master_region_writing.cpp
  // True when at least one new object region was written.
  bool writeMasterRegion();
  MasterRegionWrite startMasterRegion();
  bool pushMasterRepeat(MasterRegionWrite &write);
  bool writeObjectRegion(MasterRegionWrite &write);
  // An earlier run may have hidden the template's REPEAT region: shown before the first copy.
  void showRepeatRegionOnce(MasterRegionWrite &write);
  bool writeKeptObjectRegion(const MasterRegionWrite &write, KivoMarker *region,
                             const KivoString &image);
  bool writeNewObjectRegion(MasterRegionWrite &write, KivoMarker *region, const KivoString &image);
  // A new object's region in place is marked by the LINK and ENDLINK comments pasted around it.
  void startNewRegion(const MasterRegionWrite &write, const KivoString &image);
  void endNewRegionInPlace(const MasterRegionWrite &write, const KivoString &image);
  void finishMasterRegions(const MasterRegionWrite &write);
  // Where the MASTER's END stands: after the REPEAT's END, or at the region's end in the template.
  int masterEndPositionAfter(KivoMarker *repeatMarker, int fallback);
  bool endMasterRegion(MasterRegionWrite &write);
  // The object a LINK text, an OPEN or a LIMIT gives in the current context; the undefined
  // object after a failure, which stays in the status and the log.
  KivoObject firstObjectOf(const KivoString &text, int position);
  // The object of a region the first pass made, handed over; the undefined object, with the
  // run failed, for a region it made none for.
  KivoObject regionObjectOf(const KivoMarker &region, int position);
  // A new region the second pass has written, the cursor after its END: its records leave the
  // list when the run does not keep it and nothing reads them again, so that the report grows
  // into their memory.
  void releaseWrittenRegion(KivoMarker *region);

  // link_region_writing.cpp
  bool writeLinkRegion(int position, int length, int flag, KivoMarker *master);
  bool copyUpToFollowingRegion(KivoMarker *end);
  void addParagraphAfterRegion(int regionEnd, bool masterInside, int nestedLevel, int copiedLength);
  // The marker after a region's END, past the new regions that follow it, which the template
  // does not hold yet; the list's end marker at its end, null for a new region without END. The
  // cursor is left on the marker reached.
  KivoMarker *markerAfterNewRegions(KivoMarker *end);

  // filled_regions.cpp
  // A new object's region written in one copy of its template text up to regionEnd, each DISPLAY
  // pair in it (its comments and old value) replaced by the value: only when the region holds
  // nothing but DISPLAY pairs whose values are plain text without line breaks or links, where
  // filledCopyMayServe allows. The markers end on the region's END. False, with nothing written
  // and the markers where they were, when the region needs to be written marker by marker. A
  // table row's region is copied as its whole row, before the waiting row.
  bool writeFilledRegion(int regionEnd, bool tableRow);
  // The filled copy (writeFilledRegion) must leave the report and this generator as the
  // pair-by-pair road would. Around each DISPLAY value that road changes:
  // - pendingHide1_: the copy ahead of the value takes it and clears it; the filled copy hides
  //   nothing, so it serves only while it is clear;
  // - pendingHide2_: cleared after the value (settleAfterValue, which both roads call);
  // - generationStart_ and the marker cursor: past the DISPLAY's END;
  // - the progress: one step per value;
  // - the log, failureSeen_ and the report's text around a value that fails or is more than
  //   typed text (a picture, a formatted value, a line break, a link, a replaced character):
  //   such a value sends the region down the pair-by-pair road, which is handed the values
  //   already asked for (evaluatedAhead_), so that no domain is asked twice.
  // Whether the filled copy may write the region writeLinkRegion is given: a new object's region
  // of a MASTER, in an interactive run whose report is made, nothing failed and nothing to hide;
  // a table row only where its waiting row is a copy of the REPEAT's own row. What the region
  // holds (only DISPLAY pairs, plain values, no table but its own row, no field separator) is
  // checked as writeFilledRegion reads it.
  [[nodiscard]] bool filledCopyMayServe(int flag, KivoMarker *master) const;
  // The DISPLAY's value for the bindings: the one asked for ahead when there is one, else asked
  // now.
  KivoValue evaluateValue(const KivoMarker *display, const ::Field &command, KivoStatus &status,
                          KivoString &linkName);

  // limit_region_writing.cpp
  void writeLimitRegion();
  bool writeLimitMarker(KivoMarker *limit);

  // display_values.cpp
  void writeDisplay();
  // The DISPLAY of the stored form, decoded once per run; null, with the status, when it does not
  // decode.
  const ::Field *decodedDisplay(const KivoString &text);
  void writePicture(KivoMarker *display, const ::Field &command, int start, int end);
  // A value that cannot be evaluated: the report holds nothing in its place and the log says
  // why, linked to that place (the DISPLAY's at templatePlace); the run goes on.
  void leaveValueOut(const ::Field &command, const KivoStatus &failure, int placeholderLength,
                     int templatePlace);
  // The log line of a picture that could not be evaluated or placed; the run goes on.
  void logPictureFailure(const KivoStatus &failure, const KivoMarker &display);

  // repeat_expansion.cpp
  // Whether the copies of the REPEAT of the stored form get a nested level (it has a nested
  // REPEAT or a count); each object of a REPEAT asks, and a text that decodes is decoded once.
  bool repeatGrowsLevels(const KivoString &text);
  // The images of a MASTER's objects, evaluated, put in the order its regions stand in the list.
  void orderAsWritten(KivoMarker *master, std::vector<KivoString> &images);
  void evaluateMaster();
  // False, with the failure logged and the cursor past the MASTER, when the objects could not be
  // evaluated.
  bool evaluateRepeatObjects(RepeatExpansion &expansion);
  // False when the run fails at a region an earlier run made (in an interactive run, at the first).
  bool keepEarlierRegions(RepeatExpansion &expansion, KivoMarker *existing);
  void writeImagesAhead(RepeatExpansion &expansion);
  // False when the run fails at an object's region; a cancel ends the objects early.
  bool addObjectRegions(RepeatExpansion &expansion);
  bool evaluateObjectRegion(const RepeatExpansion &expansion, KivoMarker *link,
                            const KivoObject &object);
  // The count of cells of each template row the REPEAT of a MASTER over table rows spans, from
  // its REPEAT's mark to its ENDREP's; none for a REPEAT over text.
  std::vector<int> templateRowCells(KivoMarker *master, KivoMarker *repeat, KivoMarker *repeatEnd);
  // Copies of the REPEAT region's markers after the cursor, with the nested level of a recursive
  // REPEAT when a MASTER is given; the cursor ends on the last copy.
  void insertRegionCopy(KivoMarker *repeat, KivoMarker *master);
  // Inserts copies of the region's markers after the cursor, paired as their originals are.
  void insertPairedCopies(const std::vector<const KivoMarker *> &region);
  // The REPEAT's region, the REPEAT first and its END last when it has one (regionEnd, with the
  // marker after it); the cursor stays.
  std::vector<const KivoMarker *> regionMarkers(KivoMarker *repeat, KivoMarker *&regionEnd,
                                                KivoMarker *&afterRegion);
  // A new object's region of DISPLAY pairs alone, in a run that does not keep its list, is made
  // of its LINK START and END only: the pairs' copies wait for the second pass, which makes them
  // just before it writes the region and deletes them with it once it has written and named it.
  // So the list at the end of the first pass, the run's largest, holds two records per object.
  [[nodiscard]] bool copiesMayWait(const std::vector<const KivoMarker *> &region,
                                   const KivoMarker *regionEnd) const;
  // The copies of the REPEAT's pairs, made between the new region's START and END when they
  // waited; the cursor ends on the START.
  void fillWaitingRegion(KivoMarker *region, KivoMarker *repeat);
  const WaitingCopies &waitingCopiesOf(KivoMarker *repeat);
  // The image of the object whose region is being added, with the status of its writing: the one
  // written ahead by evaluateMaster (handed over, as each is used once), else written now.
  KivoMarkerSharedText imageToAdd(const KivoObject &object, KivoStatus &status);
  // True when the object already binds one of the enclosing REPEATs: descending again would
  // repeat the same objects without end.
  bool enclosesObject(const KivoObject &object) const;
  static WrittenImage writeImageOf(const KivoObject &object);

  // hidden_region_writing.cpp
  // Copies the template range into the report and hides what was pasted.
  void copyRegionHidden(int position, int length, int extra);
  // With textGoesWithTable the region's text is left to the hidden copy of its whole table.
  void writeObsoleteRegion(KivoMarker *region, bool textGoesWithTable = false);
  // Whether every region that follows the MASTER under the cursor is one an earlier run wrote
  // whose object is gone, its text to be kept hidden.
  bool onlyHiddenRegionsFollow();
  // The length from the region's start to the marker after its END, the whole text an obsolete
  // region leaves in the report.
  int obsoleteRegionLength(KivoMarker *region);
  void writeHiddenRepeatRegion(KivoMarker *master, KivoMarker *repeatMarker, int reportBefore,
                               int masterEndPosition);
  void hideReportRange(int from, int to);
  // Shows the comment marks of a template range an earlier run may have hid, before it is copied:
  // what Kivo hid shows already (hidden_regions.cpp showed it before the run read the document),
  // and the text the template or a person hid stays hidden.
  void showTemplateRange(int from, int to);
  void hideAndUnnumber(int position);
  static int paragraphStartBefore(int position);
  // True only when nothing of the report's range shows but what the run hid and marks.
  [[nodiscard]] bool restIsHidden(int from, int to) const;
  // The report's paragraph that the mark ends holds nothing a reader sees but what the run hid.
  [[nodiscard]] bool paragraphShowsNothingBefore(int mark) const;
  // The same for the report's paragraph before its insertion point; Word is left in the
  // template.
  bool reportParagraphShowsNothing();

  // report_tables.cpp
  // Adds an empty copy of the template's row to the report's table after its last row, its
  // cells merged as those of the row at `mergesFrom` unless that is -1; the report's insertion
  // point waits in its first cell.
  void insertEmptyRow(int templateRow, int mergesFrom);
  // The MASTER carries TABLEINFO and its REPEAT starts in a table cell.
  static bool isTableRowRegion(KivoMarker *master);
  // The tables of an omitted LIMIT's hidden copy become text.
  void omittedLimitTables(KivoMarker *limit, KivoMarker *end, int reportStart, int reportEnd);
  // An omitted LIMIT across cells: the report's insertion point passes the same cells.
  void alignReportTable(KivoMarker *limit, KivoMarker *end);
  // The paragraph mark that ends the MASTER's paragraph, before its table; -1 when none stands
  // between the MASTER and the REPEAT.
  int masterParagraphMark(int master, int repeatStart);
  // A table REPEAT's MASTER span begins in the paragraph before the table, which the object
  // rows' copy ends: without a row, the mark that ends it is copied alone, so that it does not
  // run into the paragraph after the table.
  void keepMasterParagraphMark(int master, int repeatStart);
  // A table kept hidden whole in place leaves the MASTER's paragraph as a report over no object
  // leaves it: its mark, copied hidden with the table's text to the report position given, shows.
  void showMasterParagraphMark(int master, int repeatStart, int reportCopy);
  // In place, the hidden copy of a row region's REPEAT: its rows join the report's table.
  void copyHiddenRepeatRows(KivoMarker *master, int reportBefore);
  // A MASTER's object rows begin: no row waits yet.
  void startTableRows();
  // After its last object: a row left waiting goes.
  void finishTableRows();
  // The template after a row region's written markers, up to `reach`, into the report's row.
  void copyRowRegionRest(int reach);
  // The position of the mark that ends the cell holding the position.
  int cellMarkOf(int position);
  // A new object's row is written: the report's insertion point waits for the next row.
  void endNewObjectRow(bool filled);
  // Before a nested level's first row: the row of the object above it is ended, so that the
  // level's rows follow it in the same table.
  void endRowAboveLevel();
  // Makes the report row the region is written into; the first also brings the text before the
  // object rows.
  void newTableRow(KivoMarker *master, KivoMarker *region, bool firstRow);
  // The template row a new object's row is copied from.
  int rowForNewObject(KivoMarker *master, KivoMarker *region);
  // No region took the row made last: it goes again.
  void removeReadyRow();
  // The row a filled copy left waiting goes where the pair-by-pair road would have made none.
  void dropRowLeftByFill();
  // The waiting row goes, the insertion point back where the rows written so far end.
  // The empty row waiting at the report's insertion point shows its marks.
  void showWaitingRow();
  void dropWaitingRow();
  // The tables of the hidden REPEAT copy written since the MASTER become text.
  void convertHiddenTables(KivoMarker *master, int reportBefore);
  // Table regions kept as text in the document become tables again before the walk.
  void restoreTableRegions(KivoElement &element);
  // A run that stops before it makes a report turns those regions back into text: the document
  // may be saved as it stands, and its next run reads them as text.
  void keepTableRegionsAsText();
  void tablesToTextInReport(int from);
  void logMalformedTables(const std::vector<int> &positions, int inReport);
  KivoTableCommand &tableCommand();

  // generation_walk.cpp
  void evaluateMarker(int &pushed);
  void evaluateLink();
  void evaluateLimit();
  // Whether the evaluation failed only as it is over the name of an OPEN of this walk that bound
  // nothing: the OPEN's line has said why, so the command adds no line of its own.
  [[nodiscard]] bool overFailedOpen(const KivoStatus &evaluation,
                                    const KivoString &sourceName) const;
  // Whether the OPEN of this text failed in this walk and the log has said why.
  [[nodiscard]] bool openFailureTold(const KivoString &openText) const;
  // As fail for a command over the source name, without the line when it is over a failed OPEN.
  void failOver(const KivoStatus &failure, const KivoString &sourceName, KivoMessageId id,
                int position);
  KivoMarker *findEndPartner(KivoMarker *marker);
  KivoMarker *findRepeatAfter(KivoMarker *marker);
  // The marker after the END partner; with `placedOnly`, the first one the document holds: the
  // regions a run adds have no place in it until they are written.
  KivoMarker *markerAfterPartner(KivoMarker *marker, bool placedOnly = false);
  // The MASTER of the REPEAT named so, forward or backward from the marker; null when none.
  KivoMarker *findReplicatorMaster(KivoMarker *from, const KivoString &name, bool forward);

  // generator.cpp
  // Sets the status to the failure and logs its message at the position.
  void fail(int code, KivoMessageId id, int position);
  void fail(const KivoStatus &failure, KivoMessageId id, int position);
  void fail(const KivoStatus &failure, const KivoString &message, int position);
  // As fail, and kivo.log gets the message with its place too.
  void failAndTell(int code, KivoMessageId id, int position);
  // Logs without touching the status.
  void logMessage(const KivoStatus &status, const KivoString &text, int position);
  // A run ended by an exception: the document and its previous copy are given back as their
  // files hold them.
  void giveBackAfterFault() noexcept;

  // hidden_regions.cpp
  // Kivo's record of what it hid. Before a run in place reads the document:
  // the regions the record holds are shown again as they were before Kivo hid them, where the
  // document still agrees with the record; a region the record cannot vouch for by its format.
  void showWhatEarlierRunsHid();
  // A range of the report about to be hidden, noted as the run's own.
  void noteReportRangeHidden(int from, int to);
  // Before the report is saved: the noted ranges go into its record (in place), their bookmarks
  // out.
  void recordHiddenRegions();
  // Whether every character of the active document's range but the marks of comments, cells and
  // paragraphs is hidden.
  static bool hiddenExceptMarks(long start, long end);

  // report_levels.cpp
  // A nested level of a recursive REPEAT, written from the report's from to to, one step further
  // in than the level above it: its paragraphs outside tables, or for a level of table rows the
  // first cell of each of its rows.
  void indentReportLevel(KivoMarker *master, int from, int to);
  void indentReportRows(int from, int to);

  // table_shapes.cpp
  // False, with the run failed at the command to change, for a REPEAT over table rows in a shape
  // the report cannot hold.
  bool tableRowShapeServed(const KivoMarker &master, const KivoMarker &repeat,
                           const KivoMarker &endRepeat);
  // False, with the run failed at the region, when the rows an earlier run wrote in place have
  // other counts of cells than the REPEAT's rows.
  bool keptRowsFitRepeatRow(const KivoMarker &master, const KivoMarker &repeat,
                            const KivoMarker &endRepeat);

  // person_rows.cpp
  // The rows a person added under a row region's rows, up to the next region's or the REPEAT's
  // row in the same table, else to the table's end: [first, second), empty when none.
  std::pair<int, int> rowsAddedAfter(KivoMarker *region);
  // After a kept row region: the rows a person added under it follow it in the report.
  void keepRowsAddedAfter(KivoMarker *region);
  // The table the rows added were looked for in last.
  KivoKnownTable rowsTable_;
  // False, with the run failed at the person's text, when a person added a row under the rows of
  // a record that is gone, or a paragraph after its region, which the run would hide with them.
  bool addedTextStaysWithRecords();

  // broken_regions.cpp
  // In place, fails the run naming the record whose generated region an edit broke (its text
  // given), and the way out: its LINK lost, or another of its comments; false, with nothing
  // done, outside a run in place or without a region.
  bool failBrokenRegion(const KivoString &regionText, bool linkLost, int position);
  // In place, fails the run at an ENDREP whose REPEAT an edit took away with the REPEAT's own
  // region, kept hidden in the report (a table of two-row regions deleted whole takes its first
  // row), naming the REPEAT and the way out; false, with nothing done, outside a report generated
  // in place.
  bool failRepeatLost(int endPosition);
  // Fails the run before it writes, the message logged and told at the place.
  void refuseBrokenRegion(const KivoString &message, int position);

  // person_paragraphs.cpp
  // The text a person added after a paragraph region, before the next region the template holds
  // or the REPEAT's own: [first, second), empty when it holds no word.
  std::pair<int, int> paragraphsAddedAfter(KivoMarker *region);

  [[nodiscard]] bool namesRegionsAsMade() const { return interactive_ != 0 && remote_ == 0; }
  void settleAfterValue() { pendingHide2_ = 0; }

  std::unique_ptr<KivoMarkerList> markers_;
  KivoGenDoc document_;
  std::unique_ptr<KivoMessageLog> log_;
  KivoStatus status_;
  KivoStatus documentStatus_;
  KivoLinkContext context_;
  int cancelled_ = 0;
  std::unique_ptr<KivoProgress> progress_;
  int regenerationMode_ = 0;
  int markChanges_ = 0;
  int newRegionDepth_ = 0;
  int interactive_ = 0;
  int remote_ = 0;
  int mode_ = 1;
  int wordHidden_ = 0;
  std::unique_ptr<KivoGenerationSteps> steps_;
  int changeLogOn_ = 0;
  std::unique_ptr<KivoGenerationChangeLog> changeLog_;
  KivoString progressText_;
  // The records expanded or written so far, and the second pass's progress text with its count.
  KivoRecordCount records_;
  KivoString progressLine_;
  KivoString argumentText_;
  int saveAsHtml_ = 0;
  int failed_ = 0;
  bool failureSeen_ = false;
  // The names of the OPEN commands of this walk that bound nothing: the log has said why, so a
  // command over such a name adds no line of its own.
  std::vector<KivoString> failedOpenNames_;
  KivoGenerationOptions options_{0, true, true};
  // The objects of the REPEAT regions being walked, outermost first.
  std::vector<const KivoObject *> enclosingObjects_;
  // The objects of the regions the first pass made, with their LINK markers; the second pass
  // sorts them by marker once and takes each object as its region is written. One vector:
  // entries made among the markers' copies would leave holes the report cannot use.
  std::vector<RegionObject> regionObjects_;
  // In place: the regions each REPEAT was meant to show, for the check of the report before its
  // save, and the images of the regions around the REPEAT being evaluated, each with a new line.
  KivoRegionsMeant regionsMeant_;
  std::string regionPlace_;
  bool regionObjectsSorted_ = false;
  bool recursionCapLogged_ = false;
  std::vector<KivoMarker *> openMarkers_;
  std::vector<KivoMarker *> tableMasters_;
  int generationStart_ = 0;
  // The hide-first-paragraph arguments of the next copies (the first in place, the second in
  // interactive runs).
  int pendingHide1_ = 0;
  int pendingHide2_ = 0;
  const KivoRunTestSwitches switches_ = KivoRunTestSwitches::fromEnvironment();
  // The DISPLAY values a filled copy asked for before it gave the region up, in their order.
  std::deque<EvaluatedValue> evaluatedAhead_;
  int optionWord1_ = 0;
  // Lends its field separator to Word for the run.
  std::unique_ptr<KivoTableCommand> tableCommand_;
  // Where the regions restoreTableRegions made tables start, and how far their end stands from
  // the document's end, which the conversions do not move; -1 before any.
  int restoredFrom_ = -1;
  int restoredBeforeEnd_ = -1;
  KivoReportRowState reportRows_;
  // The DISPLAY commands decoded so far, by stored form: a REPEAT writes the same ones for every
  // object, and decoding looks the class and path up in the schema.
  std::unordered_map<std::string, std::unique_ptr<::Field>> decodedDisplays_;
  // The same for the REPEATs' nested levels.
  std::unordered_map<std::string, bool> decodedRepeats_;
  // Set while addElement runs for an object whose image was written ahead.
  WrittenImage *writtenImage_ = nullptr;
  bool keepsMarkers_ = true;
  // The template was saved with its commands shown; the run works on it without their labels.
  bool commandLabelsLeftOut_ = false;
  std::optional<PendingRegionName> pendingRegionName_;
  // The new regions whose comment the copy named, in the list's order.
  std::vector<const KivoMarker *> namedRegions_;
  // The records of written regions taken out of the list, and those of new regions still to be
  // made, for the progress.
  int releasedMarkers_ = 0;
  int waitingMarkers_ = 0;
  // The REPEAT whose region was looked at last.
  WaitingCopies waitingCopies_;
  // Set when the report is incomplete: the warning and the words it stops after.
  KivoMessageId incompleteMessage_ = 0;
  KivoString incompleteWords_;
  // The run writes its report's files: Cancel is refused.
  bool saving_ = false;
  // What earlier runs and this one hid, which every step that decides by "Kivo hid this" asks.
  KivoWhatKivoHid whatKivoHid_;

private:
  // run_phases.cpp
  // The steps of runPhases. The mode's flags, the report's documents and the progress set up.
  void startRun(int mode, int regenerationMode, int markChanges, int saveAsHtml);
  // Before the document is read: the domains refreshed, the document locked, what earlier runs
  // hid shown again and the table regions kept as text made tables; false, with the run ended,
  // when a cancel came first.
  bool prepareDocument(KivoElement &element);
  // The commands of the element read and generated, or the run ended before generation.
  void generateOver(KivoElement &element, int sectionAtSelection);
  // The commands of [start, end) read into the marker list, their schemas loaded and the prompted
  // conditions asked; the status says whether generation may go on.
  void readCommands(int start, int end);
  // The commands could not be read: no report, the template given back in place, the log offered.
  void endRunBeforeGeneration();
  // Phases Generation and Post-Generation.
  KivoStatus generateMarkers();
  // Pairing, the primary link and the walk; a failure of any, or a person's text the run would
  // hide with a record, fails the run before anything is written.
  void runFirstPass();
  // The second pass and the template text after the last marker, into the report.
  void writeReportText();
  // A run that did not reach its report's end: the template given back where no report was made,
  // and the report left incomplete.
  void endUnwrittenRun(bool reportWanted);
  // The template text after the last marker, into the report.
  void copyRestOfTemplate();
  // Fails the run at the comment that stopped the loading of the marker list: the END, or the
  // start whose region it cut short.
  void failUnpairedEnd();

  // run_ends.cpp
  // The template reopened as saved, the report's links and fields brought up to date, and its
  // save begun; false when a cancel came before the save (the report is written to its end).
  bool finishSucceededRun();
  // The run is about to write its report's files, after which a cancel could not keep the
  // previous report: from here on Cancel is refused, and the progress says the report is being
  // saved. False when the run was cancelled first.
  bool startSaving();
  // Offers the log when there is one and finishes the report; the report's name goes to the
  // log only when the first pass succeeded.
  void closeRunWithLog(bool reportWanted);
  // Without keepsMarkers_, the marker list and the decoded commands go.
  void releaseMarkers();
  // Offers the log with question 40001 and writes it on Yes.
  void offerLog(const KivoString &templateName, const KivoString &reportName);

  // report_proof.cpp
  // False, with the run failed and its report left unsaved, when the report's command marks do
  // not pair as the template's did, its REPEATs do not show the regions the run meant, or a row
  // of a table region has other cells than the template's row.
  bool reportHolds();
  // What the first table region whose rows break the report found, in the refusal's words.
  std::optional<KivoString> firstReportRowFault(const std::vector<KivoRowRegion> &regions);

  // incomplete_report.cpp
  // A run that did not reach its report's end (cancelled, or failed): the report is left unsaved
  // and marked incomplete, a new one loses its command comments, and where it stops goes to the
  // warning that warnIncompleteReport gives, to kivo.log and, when logged, to the run's log.
  void noteIncompleteReport(bool cancelled, bool logged);
  // A run cancelled after its report was written to its end, before its save: the report is
  // left unsaved, and the cancel goes to the warning and to kivo.log.
  void noteCancelledBeforeSave();
  void warnIncompleteReport();
  // A cancel before the generation phase: the template given back as its file holds it, and the
  // cancel told.
  void endCancelledBeforeGeneration();
  void removeCommandComments();
  // The last words a reader sees before the position of the active document.
  static KivoString lastWordsBefore(int position);

  // generation_walk.cpp
  void logPairingFailure(int code, KivoMessageId id, int position);
  void logPairingFailure(int code, KivoMessageId id, int position, const KivoString &insert1,
                         const KivoString &insert2);
};
