// Table regions are kept as delimited text while a document is worked on: one paragraph per
// row, cells cut by the field separator, line breaks inside cells standing as the soft-return
// alias, the table's look kept in its MASTER marker's comments. The command turns such text
// back into tables before a document is worked on and the tables into text after it, and
// lends its field separator to Word's table/text conversions for as long as it lives.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/generation/table_info.h"

#include <vector>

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
  // Tables to text regions back from the end convertToTables marked to its start.
  void convertToText(KivoStatus &status);

  // The same over Word's selection, for callers without an element; answers the new end.
  int convertSelectionToTables(KivoStatus &status);

  // The positions of the markers of the wrong form met by the last conversion.
  [[nodiscard]] const std::vector<int> &malformedMarkers() const { return malformed_; }

private:
  void convertMarker(int position);
  void convertRowText(int markerPosition, int endPosition, const KivoTableInfo &info);
  void convertTableText(int markerPosition, int endPosition, const KivoTableInfo &info);
  void applyRowFormat(const KivoTableInfo &info, int rowStart);
  void applyTableFormat(const KivoTableInfo &info);
  void replaceAliasesInSelection();
  bool hasTableInfoBefore(int tableStart);
  bool recordTableInfo(const KivoString &kindWord);
  void recordAsTable(int tableStart);
  void recordAsRow(int tableStart);

  char separator_;
  char savedSeparator_;
  char softReturnAlias_;
  int start_ = 0;
  std::vector<int> malformed_;
};
