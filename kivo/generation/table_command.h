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

#include <map>
#include <optional>
#include <vector>

class KivoWhatKivoHid;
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
  // Tables to text regions back from the end convertToTables marked to its start: those it made
  // from text, each in the kind it was found in, so that the document is left as it was found.
  void convertToText(KivoStatus &status);

  // The same over Word's selection, for callers without an element; answers the new end.
  int convertSelectionToTables(KivoStatus &status);
  // The generator's form, over a range and without a bookmark; answers the range's new end.
  int convertRangeToTables(KivoStatus &status, int start, int end);
  // The generator's form of convertToText, over a range, for the template it gives back.
  void convertRangeToText(KivoStatus &status, int start, int end);
  // The report writer's form: the tables of the range whose MASTER carries TABLEINFO become
  // text, a table Kivo hid whole ("Table") and a shown one only when Kivo hid its last row (the
  // REPEAT's own row kept under the object rows: "Row"). What a person or the template hid in a
  // table decides nothing. Always OK.
  void convertHiddenRangeToText(KivoStatus &status, int start, int end, const KivoWhatKivoHid &hid);

  // The positions of the markers of the wrong form met by the last conversion.
  [[nodiscard]] const std::vector<int> &malformedMarkers() const { return malformed_; }

private:
  // Back from end to start_, over the MASTER comments.
  void convertMarkersBack(int end);
  // The kind the region was found in when it became a table: true for rows under a table.
  std::optional<bool> convertMarker(int position);
  bool regionStartsWithTable(int markerPosition, int endPosition);
  // Each answers where its first edit stood.
  int convertRowText(int markerPosition, int endPosition, const KivoTableInfo &info);
  void joinTableAbove(int rowStart);
  int convertTableText(int markerPosition, int endPosition, const KivoTableInfo &info);
  void applyRowFormat(const KivoTableInfo &info, int rowStart);
  void applyTableFormat(const KivoTableInfo &info);
  void applyKeptMerges(const KivoString &merges, int from);
  void restartMergesAbove(int rowStart);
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
  int tableInfoMasterBefore(int tableStart);
  // True when the record says the region's text is kept with escapes, which it then is.
  bool recordTableInfo(const KivoString &kindWord);
  bool regionGoesOnAfter(KivoWordMarker &marker, int tableEnd);
  void recordAsTable(int tableStart);
  void recordAsRow(int tableStart);
  // Back from the insertion point to start_: with hid, as Kivo hid them; without, the tables
  // made from text in the kind they were found in.
  void convertTablesBack(const KivoWhatKivoHid *hid);
  // Where the table's last row starts.
  int lastRowStart(int tableStart);
  bool lastRowHidByKivo(int tableStart, const KivoWhatKivoHid &hid);
  bool everyRowHidByKivo(int tableStart, const KivoWhatKivoHid &hid);

  char separator_;
  char savedSeparator_;
  char softReturnAlias_;
  int start_ = 0;
  std::vector<int> malformed_;
  // The regions the last conversion to tables made from text, by their MASTER's position once it
  // ended: true for rows kept as text under a table, false for a table kept whole as text.
  std::map<int, bool> foundAsText_;
};
