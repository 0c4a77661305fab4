// Evaluation and description of REPEAT commands.
#include "kivo/command/replicator.h"

#include "kivo/command/object_reads.h"
#include "kivo/command/repository_services.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

namespace {

using KivoObjects = QX_TUnboundedSequence<KivoObject>;

// Sets the status and returns an empty sequence, so each check in evaluate can stop with one
// return statement.
KivoObjects failWith(KivoStatus &status, const KivoStatus &failure) {
  status = failure;
  return {};
}

// The query the repository runs for the relationship: the condition's terms and, when the
// relationship leads to a superclass, the class wanted. Without a filter the condition is
// applied after the query, as it is when it cannot be written as terms.
KivoString repositoryQuery(KivoStatus &status, const KivoObject &object,
                           const KivoRelationship &nary, const KivoClass &objectClass,
                           const std::optional<GeneralPredicate> &condition,
                           const KivoBindingStack &bindings, int &truth) {
  // The interface reference is needed only for the filter lookup. It is released before the first
  // return, so no early exit leaks it; a null interface is still passed on and only the release is
  // skipped.
  host::com::IUnknown *artifact = object.getInterface();
  host::talq::QueryFilter *filter =
      repositoryServices().getTALQRelationshipFilter(artifact, nary.getName());
  if (artifact)
    artifact->Release();
  // No filter means an empty query with `status` and `truth` as they were, so the objects are read
  // unfiltered and evaluate applies the condition to them.
  if (!filter)
    return {};
  // With a filter passed in, evaluating the condition can both add terms to it and settle `truth`
  // without looking at related objects.
  if (condition)
    condition->evaluate(status, bindings, truth, filter);
  // The error is left in `status` for relatedObjects, which decides whether it ends the command or
  // only means doing without a query.
  if (status.isError())
    return {};
  if (nary.getTargetClass().getName() != objectClass.getName())
    filter->addGroup(host::talq::kAndGroup)->addTerm("", 12, objectClass.getName().str());
  return filter->getText();
}

} // namespace

// Finds the named binding, walks the path from its object to the n-ary step, lets relatedObjects
// read that step's objects, then filters and sorts them in memory. Checks run before any reading,
// and a failed one returns an empty sequence with its status.
KivoObjects Replicator::evaluate(KivoStatus &status, const KivoBindingStack &bindings,
                                 int sortFlag) {
  if (!isValid())
    return failWith(status, failureStatus(kInvalidNodeCode, FormTag::Replicator));
  const SourceBinding *binding = findBinding(bindings, *sourceName);
  if (!binding)
    return failWith(status, unboundSourceStatus(*sourceName));
  // A binding of a subclass is accepted, since the path only needs what the source class offers.
  if (!binding->getSource()->getClass().isKindOf(*sourceClass))
    return failWith(status, wrongBindingClassStatus(*binding));
  // Unary steps reassign this local, so the binding itself keeps its object for the other
  // commands.
  KivoObject object = binding->getObject();
  if (path->IsEmpty())
    return failWith(status, failureStatus(kInvalidNodeCode, FormTag::Replicator,
                                          loadString(kMsgPathWithoutSteps)));
  const KivoRelationship *nary = nullptr;
  for (QX_TSingleListIterator<KivoRelationship> step(*path); !step.IsDone(); step.Next()) {
    const KivoRelationship &relationship = *step.CurrentItem();
    // Nothing may follow the n-ary step, not even a superclass step: U then N passes, N then U is
    // refused when U is reached.
    if (nary)
      return failWith(status, failureStatus(kWrongKindCode, FormTag::Replicator,
                                            loadString(kMsgStepAfterNary)));
    switch (relationship.getKind()) {
    // A superclass step changes the class through which the object is seen, not the object, so
    // there is nothing to read.
    case SUPERCLASS_LINK:
      break;
    case UNARY_RELATIONSHIP:
      object = object.getUnaryRelatedObject(relationship, status);
      if (status.isError())
        return {};
      // An undefined object has no relationships to follow, so a unary step without a target ends
      // the command with an error rather than an empty result.
      if (object.isUndefined())
        return failWith(status, KivoStatus(kNotFoundCode, kMsgPathLeadsNowhere));
      break;
    case NARY_RELATIONSHIP:
      nary = &relationship;
      break;
    default:
      return failWith(status, failureStatus(kWrongKindCode, FormTag::Replicator));
    }
  }
  // A path without an n-ary step gives no set of objects to repeat over.
  if (!nary)
    return failWith(status, failureStatus(kInvalidNodeCode, FormTag::Replicator,
                                          loadString(kMsgPathWithoutSteps)));

  // Starts undecided because relatedObjects changes it only when the condition is evaluated
  // against a repository filter.
  int truth = kTruthUndecided;
  KivoObjects objects = relatedObjects(status, object, *nary, bindings, truth);
  if (status.isError() || objects.Length() == 0)
    return objects;
  // The condition is tested here even when its terms were already in the query, because `truth`
  // does not tell whether all of it could be written as terms.
  if (condition && truth != kTruthFalse) {
    // Keeps the objects as they were before selection; the warning below has to look at those the
    // condition rejected.
    const KivoObjects tested = objects;
    objects = condition->select(status, tested, bindings);
    if (status.isError())
      return objects;
    if (objects.Length() == 0)
      warnOfReadsNoObjectFits(conditionReads(*condition), tested, kMsgConditionComparedNone);
  }
  // Drops any status short of an error left by the steps above, so the result reports only what
  // sorting sets.
  status = okStatus();
  if (sortFlag && ordering) {
    ordering->sort(objects, status);
    // A sort key can show itself useless only when there are at least two objects to put in order.
    if (objects.Length() > 1)
      warnOfReadsNoObjectFits(orderingReads(*ordering), objects, kMsgSortKeySortedNone);
  }
  return objects;
}

// Reads the objects of the n-ary relationship and keeps those of the command's class. For a
// repository domain the condition goes into the query first; `truth` brings back what that
// evaluation settled.
KivoObjects Replicator::relatedObjects(KivoStatus &status, const KivoObject &object,
                                       const KivoRelationship &nary,
                                       const KivoBindingStack &bindings, int &truth) {
  const KivoClass objectClass = getClass();
  KivoString query;
  status = okStatus();
  if (objectClass.getDomain().isTALQDomain()) {
    query = repositoryQuery(status, object, nary, objectClass, condition, bindings, truth);
    // These two codes mean the condition could not become query terms, which is no failure: the
    // query stays empty and evaluate filters afterwards. Other errors end the command.
    if (status.getCode() == kInvalidNodeCode || status.getCode() == kNotExpressibleCode)
      status = okStatus();
    else if (status.isError())
      return {};
  }
  // A condition already known to be false for every object makes the read pointless.
  if (truth == kTruthFalse)
    return {};
  KivoObjects related;
  KivoString none;
  object.getNaryRelatedObjects(related, nary, status, query, none);
  if (status.isError())
    return {};
  status = okStatus();
  // When the relationship leads to exactly the wanted class, the class test per object is skipped.
  if (nary.getTargetClass() == objectClass)
    return related;
  KivoObjects kept;
  for (std::uint32_t index = 0; index < related.Length(); ++index) {
    const KivoClass relatedClass = related[index].getClass(status);
    if (status.isError())
      return {};
    // Subclass objects are kept too. The order of the objects read is preserved.
    if (relatedClass.isKindOf(objectClass))
      kept.Append(related[index]);
  }
  return kept;
}

KivoString Replicator::describeStoredForm(KivoStatus &status, const KivoString &stored) {
  KivoString text = stored;
  KivoString kind;
  KivoString name;
  KivoString field;
  // The kind letter is required here, so the text of a nested REPEAT without its "R:" is refused.
  if (!cutAtFirst(text, kind, ':') || (kind.str() != "R" && kind.str() != "Q") ||
      !cutAtFirst(text, name, ':') || !cutAtFirst(text, field, ':')) {
    fail(status, kMalformedFormCode, FormTag::Replicator);
    return field;
  }
  KivoString className;
  if (!cutAtFirst(text, className, ':')) {
    fail(status, kMalformedFormCode, FormTag::Replicator);
    return className;
  }
  KivoString sourceName;
  if (!cutAtFirst(text, sourceName, ':')) {
    fail(status, kMalformedFormCode, FormTag::ReplicatorA);
    return sourceName;
  }
  // A leading '^' marks the count, so the next field replaces it: "^3:a:" first gives "^3", then
  // "a".
  if (!sourceName.isEmpty() && sourceName.charAt(0) == '^' && !cutAtFirst(text, sourceName, ':')) {
    fail(status, kMalformedFormCode, FormTag::ReplicatorA1);
    return sourceName;
  }
  // Tags for the fields closed by the next three colons: source domain, source class and path. The
  // loop overwrites `field` each time, so the path is what remains in it afterwards; the text
  // beyond is not read.
  const struct {
    FormTag tag;
  } fields[] = {{FormTag::ReplicatorB1}, {FormTag::ReplicatorB2}, {FormTag::ReplicatorC}};
  for (const auto &closing : fields) {
    if (!cutAtFirst(text, field, ':')) {
      fail(status, kMalformedFormCode, closing.tag);
      return field;
    }
  }
  KivoString pathText = sourceName;
  KivoString steps = field;
  while (!steps.isEmpty()) {
    KivoString step;
    // The result is ignored because the last step has no '.' after it and is then taken whole.
    cutAtFirst(steps, step, '.');
    KivoString letter;
    if (!cutAtFirst(step, letter, '=')) {
      fail(status, kMalformedFormCode, FormTag::ReplicatorD);
      return letter;
    }
    if (letter.str() != "N" && letter.str() != "S" && letter.str() != "U") {
      fail(status, kWrongKindCode, FormTag::Replicator);
      return letter;
    }
    // Cutting at '=' left only the relationship name in `step`: source "a" with path "U=x.N=y"
    // becomes "a.x.y".
    pathText += '.';
    pathText += std::string_view(step);
  }
  status = okStatus();
  KivoString description = loadString(kMsgRepeatDescription, name, className);
  description += std::string_view(loadString(kMsgRepeatPathDescription, pathText));
  return description;
}
