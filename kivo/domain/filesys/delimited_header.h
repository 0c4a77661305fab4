// The header of a delimited text file: "#" lines at its top that change the delimiters and name
// the fields of each record's unique key. Used by KivoDelimitedFile.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <optional>
#include <string>
#include <vector>

struct KivoDelimitedLayout {
  // A key list holds at most this many field numbers, and a record at most this many fields.
  static constexpr int maxFields = 30;

  char fieldDelimiter = ' ';
  char recordDelimiter = '\n';
  char quoteCharacter = '"';
  // Whether a header line named the field delimiter: a file without one is split at blanks,
  // which a comma-separated file whose header was forgotten needs to be told.
  bool fieldDelimiterNamed = false;
  // The header line that named the field delimiter without a value it can take ("#FIELD_DELIMITER"
  // alone, or an escape of no character), when no line named it: it is told with the warning.
  std::optional<std::string> fieldDelimiterLineWithoutValue;
  // Field indices counted from 0; absent when the file names no key fields.
  std::optional<std::vector<int>> keyFields;
};

// Applies one line to the layout; false when the line is no header line (it then starts the
// data). A line that names a keyword but gives no usable value is still a header line.
[[nodiscard]] bool applyHeaderLine(const KivoString &line, KivoDelimitedLayout &layout);
// The header line a line was meant to be, when it is one but for blanks after its "#"
// ("# FIELD_DELIMITER ,", which is a record); none otherwise.
[[nodiscard]] std::optional<std::string> headerLineMeant(const KivoString &line);
