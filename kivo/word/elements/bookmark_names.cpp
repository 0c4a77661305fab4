/*
 * Keeps a fixed table of name texts and answers the one an enumerator selects.
 */
#include "kivo/word/elements/bookmark_names.h"

#include <array>

// The table has to follow the order of the enumerators, because the enumerator's value is the
// index: hidden is 11 and gives "KivoHidden".
const KivoString &bookmarkName(KivoBookmarkName name) {
  static const std::array<KivoString, 14> names{"KivoReplicator",
                                                "KivoStipulator",
                                                "KivoLink",
                                                "KivoPrimaryLink",
                                                "KivoField",
                                                "KivoFieldSource",
                                                "KivoFieldValue",
                                                "KivoConnector",
                                                "KivoBookName",
                                                "KivoMaster",
                                                "KivoStipulator",
                                                "KivoHidden",
                                                "%",
                                                "%"};
  // This access checks no range, so a new enumerator needs its own table entry and a larger array
  // size.
  return names[static_cast<std::size_t>(name)];
}
