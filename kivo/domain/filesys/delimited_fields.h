// Splitting a record of a delimited text file into fields at the field delimiter, honouring the
// quote character. Used by KivoDelimitedFile.
#pragma once

#include "kivo/domain/filesys/delimited_header.h"
#include "kivo/domain/filesys/delimited_record.h"

#include <vector>

// At most KivoDelimitedLayout::maxFields spans; further fields are dropped.
std::vector<KivoFieldSpan> splitFields(const KivoString &text, const KivoDelimitedLayout &layout);
