/*
 * Turns a LIMIT, OMIT or OTHERWISE into stored text and back, and tests a LIMIT against the
 * current bindings. Decoding takes fields off the front of one text in the order encode writes
 * them and stops at the first failure, leaving the later parts unset. Evaluation finds the
 * source's binding, follows the path from its object, then tests class and condition. A false
 * LIMIT gives an empty result with an ok status, so callers tell it from an error by the status.
 */
#include "kivo/command/stipulator.h"

#include "kivo/command/condition_tail.h"
#include "kivo/command/object_reads.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

Stipulator::Stipulator(const KivoString &name, const KivoClass &objectClass,
                       const KivoString &sourceName, const KivoClass &sourceClass,
                       const KivoRelationshipPath &path,
                       const std::optional<GeneralPredicate> &condition)
    : Source('S', name, objectClass), sourceName(sourceName), sourceClass(sourceClass), path(path),
      condition(condition) {}

Stipulator::Stipulator(const KivoString &name, const KivoClass &objectClass,
                       const KivoString &sourceName, const KivoClass &sourceClass, bool omit)
    : Source('S', name, objectClass), sourceName(sourceName), sourceClass(sourceClass),
      specialKind(omit ? kOmit : kOtherwise) {}

Stipulator::Stipulator(KivoStatus &status, const KivoString &stored)
    : Stipulator(status, KivoString(stored), 0) {}

// Works on a copy of the caller's text because each decoder, Source's first, removes what it has
// read; the unused int only sets this constructor apart from the public one.
Stipulator::Stipulator(KivoStatus &status, KivoString &&text, int) : Source(status, 'S', text) {
  if (status.isError())
    return;
  KivoString field;
  if (!cutAtFirst(text, field, ':')) {
    fail(status, kMalformedFormCode, FormTag::Stipulator);
    return;
  }
  sourceName = field;
  KivoClass found;
  if (!decodeClassFields(status, text, found, FormTag::StipulatorB1, FormTag::StipulatorB2))
    return;
  sourceClass = found;
  // Tested before the path is cut, since this form has no further colon. The rest must match
  // exactly: "..OMIT" is taken, "..OMIT:" is refused.
  if (text.str().starts_with("..")) {
    text.deleteFirst(2);
    if (text.str() == "OMIT")
      specialKind = kOmit;
    else if (text.str() == "OTHERWISE")
      specialKind = kOtherwise;
    else
      fail(status, kMalformedFormCode, FormTag::StipulatorSpecial);
    return;
  }
  if (!cutAtFirst(text, field, ':')) {
    fail(status, kMalformedFormCode, FormTag::StipulatorC);
    return;
  }
  const KivoPathRules rules{KivoRelationshipList::Superclasses, KivoRelationshipList::OwnUnary,
                            FormTag::StipulatorD, FormTag::Stipulator};
  KivoRelationshipPath steps;
  KivoClass reached;
  if (!decodePath(status, field, found, rules, steps, reached))
    return;
  // With the path set, isValid can already answer true, so when the condition fails below only the
  // status shows that the node is incomplete.
  path = steps;
  if (text.isEmpty())
    return;
  const KivoString written = text;
  const GeneralPredicate decoded(status, text);
  if (status.isError())
    return;
  if (std::optional<KivoStatus> cut = colonCutTextStatus(written.str(), text.str())) {
    status = *cut;
    return;
  }
  // Text after the condition is most often a third comparison under an A or O that joins two:
  // taking the condition without it would keep the region for the wrong objects. One colon left
  // closes the condition, as templates written by hand have it.
  if (!text.isEmpty() && text.str() != ":") {
    fail(status, kMalformedFormCode, FormTag::Stipulator, loadString(kMsgLimitTextLeftOver, text));
    return;
  }
  // The reads are checked against the LIMIT's own class, not the source's, because evaluate
  // applies the condition to the reached object.
  if (!refuseUnrelatedReads(status, conditionReads(decoded), getClass(), FormTag::GeneralPredicate,
                            kMsgConditionReadsOtherClass))
    return;
  condition = decoded;
}

Stipulator::~Stipulator() = default;

Source *Stipulator::clone() const { return new Stipulator(*this); }

bool Stipulator::isValid() const {
  return Source::isValid() && sourceName && sourceClass && (path || specialKind != kOrdinary);
}

void Stipulator::setSource(const KivoString &name, const KivoClass &objectClass) {
  sourceName = name;
  sourceClass = objectClass;
}

KivoString Stipulator::describeStoredForm(KivoStatus &status, const KivoString &) {
  status = okStatus();
  return {};
}

KivoString Stipulator::encode(KivoStatus &status) const {
  if (!isValid()) {
    fail(status, kInvalidNodeCode, FormTag::Stipulator);
    return {};
  }
  KivoString out = encodeHead(status);
  out += std::string_view(*sourceName);
  out += ':';
  out += std::string_view(encodeClassFields(*sourceClass));
  // The special kind wins: a path or condition also set on the node is not written.
  if (specialKind != kOrdinary) {
    out += isOmit() ? "..OMIT" : "..OTHERWISE";
    status = okStatus();
    return out;
  }
  if (!encodePath(status, *path, FormTag::Stipulator, out))
    return out;
  // Written even without a condition, because decoding refuses a path that no colon ends.
  out += ':';
  if (condition)
    out += std::string_view(condition->encode(status));
  else
    status = okStatus();
  return out;
}

QX_TUnboundedSequence<KivoObject> Stipulator::evaluate(KivoStatus &status,
                                                       const KivoBindingStack &bindings, int) {
  QX_TUnboundedSequence<KivoObject> result;
  // An OMIT or OTHERWISE is valid without a path, but cannot be evaluated and ends here with
  // status 39.
  if (!isValid() || !path) {
    fail(status, kInvalidNodeCode, FormTag::Stipulator);
    return result;
  }
  const SourceBinding *binding = findBinding(bindings, *sourceName);
  if (!binding) {
    status = unboundSourceStatus(*sourceName);
    return result;
  }
  if (!binding->getSource()->getClass().isKindOf(*sourceClass)) {
    status = wrongBindingClassStatus(*binding);
    return result;
  }
  KivoObject object = binding->getObject();
  for (QX_TSingleListIterator<KivoRelationship> step(*path); !step.IsDone(); step.Next()) {
    const KivoRelationship &relationship = *step.CurrentItem();
    // A superclass step changes the class whose relationships come next, not the object:
    // superclass then unary makes one fetch.
    if (relationship.getKind() == SUPERCLASS_LINK)
      continue;
    // The constructor and setPath take a path unchecked, so a step of another kind can arrive
    // here.
    if (relationship.getKind() != UNARY_RELATIONSHIP) {
      fail(status, kWrongKindCode, FormTag::Stipulator);
      return result;
    }
    object = object.getUnaryRelatedObject(relationship, status);
    if (status.isError())
      return result;
    // Reaching no object makes the LIMIT false, not an error.
    if (object.isUndefined()) {
      status = okStatus();
      return result;
    }
  }
  const KivoClass objectClass = object.getClass(status);
  if (status.isError())
    return result;
  status = okStatus();
  // The object's actual class counts, so an object of a subclass passes and one of an unrelated
  // class makes the LIMIT false.
  if (!objectClass.isKindOf(getClass()))
    return result;
  result.Append(object);
  if (!condition)
    return result;
  const QX_TUnboundedSequence<KivoObject> kept = condition->select(status, result, bindings);
  // The warning is given result, which still holds the tested object when kept is empty.
  if (status.isOk() && kept.Length() == 0)
    warnOfReadsNoObjectFits(conditionReads(*condition), result, kMsgConditionComparedNone);
  return kept;
}
