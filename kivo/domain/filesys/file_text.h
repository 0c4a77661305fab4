// The text of a file as file-system objects answer it: its lines, however long, joined by line
// feeds, without a line end after the last.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

#include <cstddef>
#include <optional>

// The largest file whose text is read: the text becomes part of a report, and a report holding
// more than this could not be opened again within the memory a document may take.
inline constexpr std::size_t kMaxFileTextBytes = std::size_t{64} << 20;

// Nothing when the file cannot be opened or read. A file of more than `most` bytes gives nothing
// too, with a failed status naming the file, and is not read.
std::optional<KivoString> readFileText(KivoStatus &status, const KivoString &fileName,
                                       std::size_t most = kMaxFileTextBytes);
