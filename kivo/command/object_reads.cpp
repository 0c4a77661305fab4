/*
 * Collects which attributes a condition or an ordering reads from the objects under test, and
 * checks them against a class or against actual objects. conditionReads descends the tree
 * recursively to its comparisons, orderingReads takes one read per key, and both produce the same
 * list of start class and readable name. That list feeds refuseUnrelatedReads, which needs only
 * the class, and warnOfReadsNoObjectFits, which needs the objects themselves.
 */
#include "kivo/command/object_reads.h"

#include "kivo/command/attribute_primary.h"
#include "kivo/command/comparisons.h"
#include "kivo/command/logical_expressions.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/evaluation_place.h"
#include "kivo/foundation/messages.h"

namespace {

KivoObjectRead readOf(const KivoAttribute &attribute, const KivoRelationshipPath &path) {
  KivoString name = unaryStepNames(path, false);
  name += std::string_view(attribute.getName());
  // With a path, the object must fit the class where the path begins, not the class that owns the
  // attribute at its end.
  return {path.IsEmpty() ? attribute.getClass() : path.Head().getSourceClass(), name};
}

void addOperand(const GeneralPrimary &operand, std::vector<KivoObjectRead> &reads) {
  // hasAttribute is tested before readOf asks for the attribute; literals and operands with a
  // source name add nothing.
  if (operand.typeId() == AttributePrimary::classTypeId() && !operand.hasSourceName() &&
      operand.hasAttribute())
    reads.push_back(readOf(operand.getAttribute(), operand.getPath()));
}

void addReads(const Expression &condition, std::vector<KivoObjectRead> &reads) {
  const KivoClassId kind = condition.typeId();
  if (kind == LogicalExpression::classTypeId()) {
    addReads(condition.getLeft(), reads);
    addReads(condition.getRight(), reads);
  } else if (kind == NotExpression::classTypeId()) {
    addReads(condition.getNegated(), reads);
  } else if (kind == ParenExpression::classTypeId()) {
    addReads(condition.getInner(), reads);
  } else if (kind == RelationalExpression::classTypeId()) {
    addOperand(condition.getLeftOperand(), reads);
    addOperand(condition.getRightOperand(), reads);
  } else if (kind == InExpression::classTypeId()) {
    addOperand(condition.getLeftOperand(), reads);
    // The list is held in a local so that it outlives the iterator running over it.
    const KivoOperandList items = condition.getOperandList();
    for (QX_TSingleListIterator<GeneralPrimary> item(items); !item.IsDone(); item.Next())
      addOperand(*item.CurrentItem(), reads);
  }
}

// The class and every class below it, as a person reads them: "DirectoryObject, Directory or
// File".
KivoString classAndDescendants(const KivoClass &start) {
  KivoString names = start.getName();
  const QX_TUnboundedSequence<KivoRelationship> &below = start.getSubclassRelationships();
  for (std::uint32_t index = 0; index < below.Length(); ++index) {
    // With two classes below, index 0 adds ", " and index 1, being the last, adds " or ".
    names += index + 1 == below.Length() ? " or " : ", ";
    names += std::string_view(below[index].getTargetClass().getName());
  }
  return names;
}

} // namespace

std::vector<KivoObjectRead> conditionReads(const Expression &condition) {
  std::vector<KivoObjectRead> reads;
  addReads(condition, reads);
  return reads;
}

std::vector<KivoObjectRead> orderingReads(const Ordering &ordering) {
  std::vector<KivoObjectRead> reads;
  for (QX_TSingleListIterator<Key> key(ordering.getKeys()); !key.IsDone(); key.Next())
    reads.push_back(readOf(key.CurrentItem()->getAttribute(), key.CurrentItem()->getPath()));
  return reads;
}

bool refuseUnrelatedReads(KivoStatus &status, const std::vector<KivoObjectRead> &reads,
                          const KivoClass &objects, FormTag tag, KivoMessageId lead) {
  for (const KivoObjectRead &read : reads) {
    // Both directions pass. If the objects' class is DirectoryObject and the read starts at
    // Directory, some objects may still fit, which only the later check on the objects can tell.
    if (objects.isKindOf(read.start) || read.start.isKindOf(objects))
      continue;
    KivoString schema = objects.getDomain().getName();
    schema += ' ';
    schema += std::string_view(objects.getName());
    KivoString words = loadString(lead, read.name, classAndDescendants(read.start));
    words += ' ';
    words += std::string_view(loadString(kMsgReadsOtherClassFix, objects.getName(), schema));
    return fail(status, kWrongKindCode, tag, words);
  }
  return true;
}

void warnOfReadsNoObjectFits(const std::vector<KivoObjectRead> &reads,
                             const QX_TUnboundedSequence<KivoObject> &objects,
                             KivoMessageId message) {
  for (const KivoObjectRead &read : reads) {
    bool fits = false;
    // Stops at the first object that fits. With no objects the flag stays false, so the first read
    // is warned of.
    for (std::uint32_t index = 0; index < objects.Length() && !fits; ++index) {
      // A fresh status for each object keeps one failed class lookup from counting for the next.
      KivoStatus status;
      const KivoClass objectClass = objects[index].getClass(status);
      // An object whose class cannot be told is not held against the read.
      fits = status.isError() || objectClass.isKindOf(read.start);
    }
    if (!fits) {
      warnAtEvaluationPlace(loadString(message, read.name, classAndDescendants(read.start)));
      return;
    }
  }
}
