// The attributes that a condition or a sort order reads from the objects it tests or sorts, and
// whether those objects can have them. A read whose class is neither the objects' class nor
// above or below it in the inheritance can read no object: it is refused when the command's text
// is read. A class below theirs is known to fit no object only once the objects are there: the
// command then warns, once, when none of them fits.
#pragma once

#include "kivo/command/expression.h"
#include "kivo/command/ordering.h"
#include "kivo/foundation/message_ids.h"

#include <vector>

struct KivoObjectRead {
  // The class an object must be of to be read: the class of the path's first step, or the
  // attribute's own class when there is no path.
  KivoClass start;
  // The path's unary steps and the attribute, as a person reads them: ParentDirectory.FullName.
  KivoString name;
};

// The reads of the attribute operands that read the object under test (no source name).
[[nodiscard]] std::vector<KivoObjectRead> conditionReads(const Expression &condition);
[[nodiscard]] std::vector<KivoObjectRead> orderingReads(const Ordering &ordering);

// Fails with status 40 under the tag, in the words of `lead` (kMsgConditionReadsOtherClass or
// kMsgSortKeyReadsOtherClass), for the first read that no object of `objects` can answer.
bool refuseUnrelatedReads(KivoStatus &status, const std::vector<KivoObjectRead> &reads,
                          const KivoClass &objects, FormTag tag, KivoMessageId lead);

// Warns, through the evaluation place, of the first read that none of the objects is of a class
// for, in the words of `message` (kMsgConditionComparedNone or kMsgSortKeySortedNone).
void warnOfReadsNoObjectFits(const std::vector<KivoObjectRead> &reads,
                             const QX_TUnboundedSequence<KivoObject> &objects,
                             KivoMessageId message);
