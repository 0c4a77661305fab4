// The prefix lists of the link converter: pairs of an old and a new path prefix, given as one
// pair or read from two prefix files (plain text, one prefix per line, each beginning with "/").
#pragma once

#include "kivo/foundation/kivo_status.h"

#include <vector>

using KivoPrefixList = std::vector<KivoString>;

// The lines of the file with their trailing blanks cut and the empty lines at its end dropped.
// Status 8 (message 40443) when the file cannot be opened; status 33 (message 40299 naming the
// file and the first line that is empty or does not begin with "/") when a line is refused. An
// empty list on failure.
[[nodiscard]] KivoPrefixList readPrefixList(const KivoString &fileName, KivoStatus &status);

// The first pair whose old prefix is not empty and begins the value, compared ignoring letter
// case: true with the new prefix followed by the rest of the value, kept as it was written.
bool replacePrefix(const KivoString &value, KivoString &newValue, KivoString &rest,
                   const KivoPrefixList &oldPrefixes, const KivoPrefixList &newPrefixes);
