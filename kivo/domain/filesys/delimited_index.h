// Finding a record of a delimited text file by its key without reading the file up to it: the
// offset of each key's first record is read once per version of the file (its identity, size
// and modification time) and kept for the next search. A report that names every record of a
// file again by its key reads the file once, not once per record.
#pragma once

#include "kivo/domain/filesys/delimited_file.h"

// Opens the file with the first record whose key equals the key current, as a search from the
// file's start finds it; false (the file then closed or at its end) when no record has the key
// or the file cannot be read.
bool openAtRecordWithKey(KivoDelimitedFile &file, const KivoString &fileName,
                         const KivoString &key);
