// Table regions are kept as delimited text while a document is worked on: one paragraph per
// row, cells cut by the field separator, line breaks inside cells standing as the soft-return
// alias and paragraph marks inside cells as a pilcrow, those characters where a cell holds them
// as themselves escaped, the table's look kept in its MASTER marker's comments. The command turns
// such text back into tables before a document is worked on and the tables into text after it, and
// lends its field separator to Word's table/text conversions for as long as it lives.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/generation/table_info.h"

#include <vector>

class KivoWordMarker;

class KivoElement;

class KivoTableCommand {
public:
  KivoTableCommand();
  KivoTableCommand(const KivoTableCommand &) = delete;
  KivoTableCommand &operator=(const KivoTableCommand &) = delete;
  // Gives Word its own separator back.
  virtual ~KivoTableCommand();

  [[nodiscard]] char separator() const { return separator_; }
  [[nodiscard]] char softReturnAlias() const { return softReturnAlias_; }

  // Text regions to tables over the element, whose end follows what the tables took out.
  // Always OK: a marker of the wrong form is logged by the caller's log and skipped.
  void convertToTables(KivoStatus &status, KivoElement &element);
  // Tables to text regions back from the end convertToTables marked to its start; with
  // onlyConverted, only those of the regions it made tables, so that a region whose row is a
  // table in the document stays one.
  void convertToText(KivoStatus &status, bool onlyConverted = false);

  // The same over Word's selection, for callers without an element; answers the new end.
  int convertSelectionToTables(KivoStatus &status);
  // The generator's form, over a range and without a bookmark; answers the range's new end.
  int convertRangeToTables(KivoStatus &status, int start, int end);
  // The report writer's form: the tables of the range whose MASTER carries TABLEINFO become
  // text, a hidden table whole ("Table") and a shown one only when its last row is hidden (the
  // REPEAT's own row kept under the object rows: "Row"). Always OK.
  void convertRangeToText(KivoStatus &status, int start, int end);

  // The positions of the markers of the wrong form met by the last conversion.
  [[nodiscard]] const std::vector<int> &malformedMarkers() const { return malformed_; }

private:
  // Back from the insertion point to start_, over the MASTER comments.
  void convertMarkersBack();
  void convertMarker(int position);
  bool regionStartsWithTable(int markerPosition, int endPosition);
  void convertRowText(int markerPosition, int endPosition, const KivoTableInfo &info);
  void joinTableAbove(int rowStart);
  void convertTableText(int markerPosition, int endPosition, const KivoTableInfo &info);
  void applyRowFormat(const KivoTableInfo &info, int rowStart);
  void applyTableFormat(const KivoTableInfo &info);
  void applyKeptMerges(const KivoString &merges, int from);
  KivoString readKeptMerges(int tableStart, bool lastRowOnly);
  // The characters a region's text stands for marks with.
  struct TextMarks {
    char separator;
    char softReturnAlias;
  };
  // Those the record says its text was written with, else this run's.
  [[nodiscard]] TextMarks marksOf(const KivoTableInfo &info) const;
  void replaceAliasesInSelection(bool literalsEscaped, const TextMarks &marks);
  void escapeLiteralsInSelection();
  void keepCellParagraphsInSelection();
  bool hasTableInfoBefore(int tableStart);
  // True when the record says the region's text is kept with escapes, which it then is.
  bool recordTableInfo(const KivoString &kindWord);
  bool regionGoesOnAfter(KivoWordMarker &marker, int tableEnd);
  void recordAsTable(int tableStart);
  void recordAsRow(int tableStart);
  // Back from the insertion point to start_; with onlyHiddenRows a shown table gives up its
  // last row only when that row is hidden.
  void convertTablesBack(bool onlyHiddenRows);
  // Where the table's last row starts.
  int lastRowStart(int tableStart);
  bool lastRowIsHidden(int tableStart);
  bool everyRowStartsHidden(int tableStart);

  // The MASTER markers of the regions the last conversion to tables made tables, and whether the
  // way back is kept to those.
  std::vector<int> converted_;
  bool backOnlyConverted_ = false;

  char separator_;
  char savedSeparator_;
  char softReturnAlias_;
  int start_ = 0;
  std::vector<int> malformed_;
};
