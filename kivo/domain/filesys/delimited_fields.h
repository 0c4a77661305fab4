// Splitting a record of a delimited text file into fields at the field delimiter, honouring the
// quote character. Used by KivoDelimitedFile.
#pragma once

#include "kivo/domain/filesys/delimited_header.h"
#include "kivo/domain/filesys/delimited_record.h"

#include <vector>

// At most KivoDelimitedLayout::maxFields spans; further fields are dropped. A quote opens a
// field only at the field's start; inside a quoted field a doubled quote stands for one quote.
std::vector<KivoFieldSpan> splitFields(const KivoString &text, const KivoDelimitedLayout &layout);

// Where a quoted field of the text opens and runs to the text's end without its closing quote,
// as a byte offset of its opening quote; -1 when every quoted field closes. With `insideQuote`
// the text continues such a field (its first byte follows the record delimiter that the field
// holds), and an offset of 0 stands for the field opened before the text.
int unclosedQuoteAt(const KivoString &text, const KivoDelimitedLayout &layout,
                    bool insideQuote = false);
