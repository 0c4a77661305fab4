/*
 * The path is tested before its head is taken, so a path without steps never reaches Head().
 */
#include "kivo/generation/repeat_words.h"

#include "kivo/command/replicator.h"
#include "kivo/foundation/messages.h"

KivoString repeatInWords(const Replicator &repeat) {
  const KivoRelationshipPath path = repeat.getPath();
  if (path.IsEmpty())
    return repeat.getSourceName();
  return loadString(kMsgRepeatOverRelationship, repeat.getSourceName(), path.Head().getName());
}
