// What a run tells a person about the fields of a delimited file: once a file, whichever it meets
// first of a field delimiter that seems wrong, a key field that a record lacks and a field asked
// for beyond a record's fields. One cause (a file split at the wrong character) makes every
// record miss its fields, so the file's first warning says what to do for all of them.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <vector>

// True the first time the run tells something about the fields of the file.
[[nodiscard]] bool isFirstFieldNoticeOf(const KivoString &fileName);
// A delimiter as a header line writes it: "\t" for a tab.
[[nodiscard]] KivoString writtenDelimiter(char delimiter);
// A record split at the delimiter into `fieldCount` fields was asked for its field at `index`
// (counted from 0), which it lacks.
void warnFieldBeyondRecord(const KivoString &fileName, char delimiter, int fieldCount, int index);
// A record of `fieldCount` fields lacks a field the file's key list (counted from 0) names.
void warnKeyFieldBeyondRecord(const KivoString &fileName, const std::vector<int> &keyFields,
                              int fieldCount);
