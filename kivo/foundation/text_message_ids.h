// The messages about the text a run reads: a condition's pattern that does not compile, and a
// data file that is not UTF-8 throughout.
#pragma once

#include "kivo/foundation/message_ids.h"

inline constexpr KivoMessageId kMsgPatternNotCompiled = 52180;
inline constexpr KivoMessageId kMsgPatternClassNotClosed = 52181;
inline constexpr KivoMessageId kMsgPatternGroupNotClosed = 52182;
inline constexpr KivoMessageId kMsgPatternGroupNotOpen = 52183;
inline constexpr KivoMessageId kMsgPatternTooManyGroups = 52184;
inline constexpr KivoMessageId kMsgPatternBackReferenceAhead = 52185;
inline constexpr KivoMessageId kMsgPatternLoneBackslash = 52186;
inline constexpr KivoMessageId kMsgPatternMalformedCount = 52187;
inline constexpr KivoMessageId kMsgPatternCountWithoutCharacter = 52188;
inline constexpr KivoMessageId kMsgPatternTooLong = 52189;
inline constexpr KivoMessageId kMsgFileNotUtf8 = 52190;
inline constexpr KivoMessageId kMsgPatternStarWithoutCharacter = 52191;
