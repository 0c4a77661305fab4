// The REPEAT and LIMIT elements of the document process: a REPEAT's region copies (the LINK
// elements before it) matched with its objects, then walked with their objects bound; a LIMIT's
// region walked when its condition, or its named REPEAT, says so.
#include "kivo/generation/document_process.h"

#include "kivo/command/connector.h"
#include "kivo/command/stipulator.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/object_image.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/timing_accounts.h"
#include "kivo/generation/repeat_words.h"
#include "kivo/generation/replicator_search.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/selection_helpers.h"

#include <unordered_map>
#include <vector>

namespace {

// Code of the status made when the search for a named REPEAT ends without a failure but finds
// none.
constexpr int kNamedRepeatMissing = 42;

// An object as the change report's "added" line names it: its display text (its arguments as
// written), or its image when it has none.
KivoString objectInWords(const KivoObject &object) {
  KivoStatus status;
  const KivoString shown = object.getDisplayText(status);
  if (status.isOk() && !shown.isEmpty())
    return shown;
  return object.writeImage(status);
}

// The objects met in copies, each with the LINK node element of the copy nearest the REPEAT.
class CopyTable {
public:
  // False when the object is there already.
  bool enter(const KivoObject &object, const KivoNodeElement &link) {
    // The first entry of an object wins. Copies are entered while walking away from the REPEAT, so
    // the one kept is the nearest, and a further copy of the same object leaves the table
    // unchanged.
    if (find(object) != nullptr) {
      return false;
    }
    buckets_[hashObject(object)].push_back({object, link});
    return true;
  }
  [[nodiscard]] const KivoNodeElement *find(const KivoObject &object) const {
    const auto bucket = buckets_.find(hashObject(object));
    if (bucket == buckets_.end()) {
      return nullptr;
    }
    for (const auto &[kept, link] : bucket->second) {
      // Different objects may share a hash, so the bucket only narrows the search and equality
      // decides.
      if (kept == object) {
        return &link;
      }
    }
    return nullptr;
  }

private:
  std::unordered_map<std::uint32_t, std::vector<std::pair<KivoObject, KivoNodeElement>>> buckets_;
};

// Runs one of the element's kind tests and drops its status: a test that fails is neither logged
// nor ends the walk, and only the value it returns counts.
bool is(const KivoElement &element, bool (KivoElement::*test)(KivoStatus &) const) {
  KivoStatus ignored;
  return (element.*test)(ignored);
}

bool holds(const QX_TUnboundedSequence<KivoObject> &objects, const KivoObject &object) {
  for (std::uint32_t index = 0; index < objects.Length(); ++index) {
    if (objects[index] == object) {
      return true;
    }
  }
  return false;
}

// The text of an OPEN command whose comment stands just after the REPEAT's START marker, which
// each copy evaluates again; "" when there is none.
KivoString openTextAtRepeat(KivoElement &repeatElement) {
  KivoStatus status;
  const KivWordGenericKivoElement body = repeatElement.getWordElement(status);
  if (!status.isOk()) {
    return KivoString();
  }
  // With a body starting at 100, the range 101 to 102 is selected and the cursor then left at 101.
  // The comment is found through the selection, so calling this moves it.
  const int at = body.getStartPosition() + 1;
  selectRange(status, at, at + 1);
  KivoWordMarker marker = commentMarkAtSelection(status);
  const KivoString text = status.isOk() ? marker.getAnnotationText(status) : KivoString();
  setCursor(status, at);
  // The length is tested first, so an empty text never reaches charAt, and a lone "C" with nothing
  // after it counts as no OPEN command.
  return text.length() > 1 && text.charAt(0) == 'C' ? text : KivoString();
}

// An OMIT names the REPEAT that follows it when its own region holds none: the first REPEAT
// among the LIMIT's next siblings, or the REPEAT of the first MASTER region after it (its LINK
// copies passed over), decides.
bool findFollowingReplicator(const KivoElement &limit, const KivoString &name, KivoElement &found,
                             KivoStatus &status) {
  KivoElement sibling;
  limit.getNextSibling(status, sibling);
  while (status.isOk() && !sibling.isNull()) {
    if (sibling.isNodeElement() && !is(sibling, &KivoElement::isLink)) {
      if (is(sibling, &KivoElement::isReplicator) || is(sibling, &KivoElement::isMasterSection)) {
        KivoElement start = sibling;
        if (!is(sibling, &KivoElement::isReplicator)) {
          // Inside a MASTER region the search runs backward, so it has to start from the region's
          // last child.
          sibling.getLastChild(status, start);
        }
        // The first candidate settles the search even when its name does not match; later siblings
        // are not tried. For LIMIT, LINK, LINK, REPEAT, the two copies are passed over and the
        // REPEAT decides.
        return status.isOk() && findReplicatorElementBackward(start, name, found, status);
      }
    }
    KivoElement next;
    sibling.getNextSibling(status, next);
    sibling = next;
  }
  // Reached when the siblings run out or one cannot be read; the caller tells the two apart by the
  // status.
  return false;
}

} // namespace

// Works in three stages, reading, decoding and evaluating, each with its own message from the
// failures. The text is used only if the read status is OK. Both callers pass status_ as the read
// status, so it must not be reset before the first test.
bool KivoProcessCore::evaluateRepeat(KivoStatus &read, const KivoString &text,
                                     const RepeatFailures &failures,
                                     KivoAbstractKivoElement &element, Replicator &command,
                                     QX_TUnboundedSequence<KivoObject> &objects) {
  if (!read.isOk()) {
    logError(read, failures.unreadable, &element);
    return false;
  }
  command = Replicator(status_, text);
  if (!status_.isOk()) {
    logError(status_, failures.notDecoded, &element);
    return false;
  }
  objects = command.evaluate(status_, context_.bindings(), 1);
  // Nothing related means no objects, as it does for the generator.
  if (status_.getCode() == kNothingRelatedCode) {
    status_ = KivoStatus();
    objects.Clear();
  }
  if (!status_.isOk()) {
    const KivoString line = failures.namesSource
                                ? loadString(failures.notEvaluated, repeatInWords(command))
                                : loadString(failures.notEvaluated);
    logError(status_, line, &element);
    return false;
  }
  return true;
}

// Both walks over the copies use this. The document status takes the outcome of building the
// object, so status_ is left alone.
KivoObject KivoProcessCore::copyObject(KivoElement &copy, KivoNodeElement &link) {
  KivoStatus read;
  const KivoString image = copy.getCommandText(read);
  if (!read.isOk()) {
    logError(read, kMsgLinkTextUnreadable, &link);
  }
  return KivoObject(image, documentStatus_);
}

// Evaluates the REPEAT once, then compares both ways: copies against objects, then objects against
// copies. With objects A, B, D and copies A, B, C in document order, the walk meets C first and
// reports it deleted, enters B and A, and the loop over the objects then reports D as added. The
// copies are walked for their content only after that.
void KivoProcessCore::evaluateReplicator(KivoElement &element) {
  KivoNodeElement repeatNode = element.toNodeElement(documentStatus_);
  status_ = KivoStatus();
  const KivoString text = repeatNode.getReplicatorText(status_);
  Replicator command;
  QX_TUnboundedSequence<KivoObject> objects;
  if (!evaluateRepeat(
          status_, text,
          {kMsgRepeatTextUnreadable, kMsgProcessRepeatNotDecoded, kMsgProcessRepeatFailed, true},
          repeatNode, command, objects)) {
    return;
  }
  logProgress(loadString(kMsgRepeatEvaluated, repeatInWords(command)));
  replicatorEvaluated(element, repeatNode, command);

  // First walk: which copies still have their object.
  pushAccount("ReplicatorEvaluation");
  CopyTable copies;
  KivoStatus step;
  KivoElement sibling;
  element.getPreviousSibling(step, sibling);
  while (step.isOk() && !sibling.isNull() && !isCancelled()) {
    if (sibling.isNodeElement() && is(sibling, &KivoElement::isLink)) {
      KivoNodeElement link = sibling.toNodeElement(documentStatus_);
      const KivoObject object = copyObject(sibling, link);
      // An undefined object is tested for first, so a copy whose object cannot be determined
      // counts as gone.
      if (!object.isUndefined() && holds(objects, object)) {
        if (isCancelled()) {
          break;
        }
        // The result is ignored on purpose of the count: a second copy of an object still yielded
        // is not reported as deleted.
        copies.enter(object, link);
      } else {
        progressMessage(kMsgCopyObjectGone, KivoString(), &link);
        copyDeleted(sibling, link);
      }
    } else if (sibling.isFieldElement()) {
      // Fields standing between the copies are evaluated here, without an object of this REPEAT
      // bound, because the second walk passes over everything but LINK elements.
      KivoFieldElement field = sibling.toFieldElement(documentStatus_);
      evaluateField(field);
    } else if (!sibling.isNodeElement()) {
      logWarning(loadString(kMsgRepeatSiblingIgnored), repeatNode);
    }
    KivoElement previous;
    sibling.getPreviousSibling(step, previous);
    sibling = previous;
  }
  if (!step.isOk()) {
    logError(step, kMsgPreviousSiblingUnreadable);
  }
  // The loop is left only through its condition or a break, so the account pushed before it is
  // popped on each path.
  popAccount();
  status_ = KivoStatus();

  for (std::uint32_t index = 0; index < objects.Length() && cancelled_ == 0 && !isCancelled();
       ++index) {
    const KivoObject &object = objects[index];
    if (const KivoNodeElement *link = copies.find(object)) {
      // The table hands out a const element while the callback takes a modifiable one, hence the
      // local copy.
      KivoNodeElement kept = *link;
      objectKept(kept);
      continue;
    }
    // No copy is inserted here, so the copy's node element stays empty and gets no link.
    KivoNodeElement copy;
    objectAdded(object, repeatNode, copy);
    objectLinked(object, copy);
    progressMessage(kMsgObjectAdded, objectInWords(object));
  }

  // Read once for all copies, before their walk, because reading it moves the selection.
  const KivoString openText = openTextAtRepeat(element);
  copiesWalkStarting(repeatNode);
  walkCopies(element, command, openText);
}

// Walks each LINK copy, including those just reported as deleted, since the objects of the REPEAT
// are not consulted again here.
void KivoProcessCore::walkCopies(KivoElement &repeatElement, const Replicator &command,
                                 const KivoString &openText) {
  KivoStatus step;
  KivoElement sibling;
  repeatElement.getPreviousSibling(step, sibling);
  while (step.isOk() && !sibling.isNull() && !isCancelled()) {
    if (sibling.isNodeElement() && is(sibling, &KivoElement::isLink)) {
      KivoNodeElement link = sibling.toNodeElement(documentStatus_);
      const KivoObject object = copyObject(sibling, link);
      // The object is bound before the OPEN text is evaluated, so that the text is evaluated with
      // that object in the context.
      const int pushed = context_.pushBinding(SourceBinding(GeneralSource(command), object));
      KivoString evaluating = repeatInWords(command);
      evaluating += ',';
      progressMessage(kMsgEvaluatingRepeat, evaluating, &link);
      const int opened = openText.isEmpty() ? 0 : context_.evaluateText(openText, documentStatus_);
      processElement(sibling);
      // Bindings come off in reverse order, the OPEN's before the object's. If the OPEN added two
      // and the object one, two are popped and then one, and the next copy starts from the same
      // context.
      context_.popBindings(opened);
      context_.popBindings(pushed);
    }
    KivoElement previous;
    sibling.getPreviousSibling(step, previous);
    sibling = previous;
  }
}

void KivoProcessCore::evaluateStipulator(KivoElement &element, KivoNodeElement &limit) {
  status_ = KivoStatus();
  const KivoString text = element.getCommandText(status_);
  if (!status_.isOk()) {
    logError(status_, kMsgLimitTextUnreadable, &limit);
    return;
  }
  Stipulator command(status_, text);
  if (!status_.isOk()) {
    logError(status_, kMsgProcessLimitNotDecoded, &limit);
    return;
  }
  // These two forms depend on another REPEAT's objects and not on a condition of their own, so
  // they branch off before the evaluation.
  if (command.isOmit() || command.isOtherwise()) {
    evaluateNamedLimit(element, limit, command.isOmit(), command.getSourceName());
    return;
  }
  const QX_TUnboundedSequence<KivoObject> objects =
      command.evaluate(status_, context_.bindings(), 0);
  if (!status_.isOk()) {
    logError(status_, kMsgProcessLimitFailed, &limit);
    return;
  }
  if (objects.Length() == 0) {
    limitSkipped(limit);
    return;
  }
  // Only the first object is bound and the region is walked once: a condition yielding A and B
  // walks it with A.
  const int pushed = context_.pushBinding(SourceBinding(GeneralSource(command), objects[0]));
  limitEntered(objects[0], limit);
  processElement(element);
  context_.popBindings(pushed);
}

void KivoProcessCore::evaluateNamedLimit(KivoElement &element, KivoNodeElement &limit, bool omit,
                                         const KivoString &name) {
  KivoElement repeatElement;
  bool found = false;
  if (omit) {
    // The LIMIT's own region is searched first. The siblings after it are tried only if that
    // search found nothing and did not fail.
    found = findReplicatorElement(element, name, repeatElement, status_) ||
            (status_.isOk() && findFollowingReplicator(element, name, repeatElement, status_));
  } else {
    // An OTHERWISE looks the other way, backward from the sibling before it.
    KivoElement previous;
    element.getPreviousSibling(status_, previous);
    if (status_.isOk()) {
      found = findReplicatorElementBackward(previous, name, repeatElement, status_);
    }
  }
  if (!found || !status_.isOk()) {
    // A search that ended without a failure gets a status carrying the name, so that there is
    // something to log; a failed one keeps its own status.
    if (status_.isOk()) {
      status_ = KivoStatus(kNamedRepeatMissing, name);
    }
    logError(status_, kMsgNamedRepeatNotFound, &limit);
    return;
  }
  const KivoString text = repeatElement.getCommandText(status_);
  Replicator command;
  QX_TUnboundedSequence<KivoObject> objects;
  if (!evaluateRepeat(
          status_, text,
          {kMsgNamedRepeatUnreadable, kMsgNamedRepeatNotDecoded, kMsgNamedRepeatFailed, false},
          limit, command, objects)) {
    return;
  }
  // One comparison serves both forms. With three objects an OMIT is walked (true == true) and an
  // OTHERWISE skipped (true == false); with none, the OTHERWISE is walked and the OMIT skipped.
  if ((objects.Length() > 0) == omit) {
    // No object is bound for these forms: the callback gets the undefined object and the region is
    // walked in the surrounding context, so nothing needs popping.
    limitEntered(KivoObject::undefinedObject(), limit);
    processElement(element);
  } else {
    limitSkipped(limit);
  }
}
