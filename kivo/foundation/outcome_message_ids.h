// The ids of the messages that tell a person what went wrong in a run and how to mend it,
// named as message_ids.h names the others; the texts are in the resource library.
#pragma once

#include "kivo/foundation/message_ids.h"

#define KIVO_OUTCOME_MESSAGE_IDS(X)                                                                \
  X(kMsgDocumentOpenElsewhere, 52150)                                                              \
  X(kMsgKeywordCommentWithoutCommand, 52151)                                                       \
  X(kMsgSettingNotSet, 52152)                                                                      \
  X(kMsgValuesNotComparable, 52153)                                                                \
  X(kMsgDisplayWithoutFormat, 52154)

#define KIVO_DECLARE_OUTCOME_MESSAGE_ID(name, id) inline constexpr KivoMessageId name = id;
KIVO_OUTCOME_MESSAGE_IDS(KIVO_DECLARE_OUTCOME_MESSAGE_ID)
#undef KIVO_DECLARE_OUTCOME_MESSAGE_ID
