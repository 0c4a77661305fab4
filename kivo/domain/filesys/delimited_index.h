// Finding a record of a delimited text file by its key without reading the file up to it: the
// offset of each key's first record is read once per version of the file (its identity, size
// and modification time) and kept for the next search. A report that names every record of a
// file again by its key reads the file once, not once per record.
#pragma once

#include "kivo/domain/filesys/delimited_file.h"

#include <optional>

// The first record whose key equals the key, as a search from the file's start finds it; none
// when no record has the key or the file cannot be read. The file stays open for the next
// search while its index is kept.
std::optional<KivoDelimitedRecord> recordWithKey(const KivoString &fileName,
                                                 const KivoString &key);
