/*
 * Finds the domain objects behind a report's command elements, to describe and repoint a link or
 * to display a region's source. Resolving a link locks the document, rebuilds the context at the
 * link's parent and evaluates a REPEAT beside it with that context's bindings. Displaying a source
 * first loads the schemas, then hands the element at the selection to a dispatcher by element
 * kind, which climbs to the parent for plain regions. Both paths set the current document name
 * before they make objects and set it back to empty when done.
 */
#include "kivo/generation/link_resolver.h"

#include "kivo/command/connector.h"
#include "kivo/command/field.h"
#include "kivo/command/replicator.h"
#include "kivo/domain/current_document.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_escaping.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/domain_schemas.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/marker_list.h"
#include "kivo/word/services/selection_helpers.h"

namespace {

constexpr int kNotALink = 12;
constexpr int kNotARegion = 14;
constexpr int kNoRepeatSibling = 56;
constexpr int kNameNotBound = 42;
constexpr int kCannotVisit = 63;

bool is(const KivoElement &element, bool (KivoElement::*test)(KivoStatus &) const) {
  KivoStatus ignored;
  return (element.*test)(ignored);
}

// The text after the link's last ':' with its escapes decoded; the whole text without one.
KivoString shownLinkText(const KivoString &link) {
  const std::string &text = link.str();
  // The split comes before the decoding, so a ':' that appears through decoding is not taken for
  // the separator. In "a:b:c" the last colon is at 3 and "c" is decoded.
  const std::size_t colon = text.rfind(':');
  return unescape(colon == std::string::npos ? link : KivoString(text.substr(colon + 1)));
}

// The last REPEAT among the parent's children, walking back from the last child.
KivoElement lastRepeatChild(const KivoElement &parent, KivoStatus &status) {
  KivoElement child;
  parent.getLastChild(status, child);
  // Ends on a failed status as well as on a REPEAT or a null sibling, so the caller must test the
  // status before it uses the element.
  while (status.isOk() && !child.isNull() && !is(child, &KivoElement::isReplicator)) {
    KivoElement previous;
    child.getPreviousSibling(status, previous);
    child = previous;
  }
  return child;
}

} // namespace

KivoLinkResolver::KivoLinkResolver(KivoGenDoc *document) : document_(document) {}

KivoLinkResolver::~KivoLinkResolver() = default;

KivoStatus KivoLinkResolver::resolve(KivoElement &element,
                                     QX_TUnboundedSequence<KivoObject> &objects, KivoString &text) {
  KivoElement parent;
  KivoString linkText;
  if (!is(element, &KivoElement::isLinked)) {
    status_ = KivoStatus(kNotALink, kMsgNotLinkElement);
  } else {
    KivoStatus parentStatus;
    element.getParent(parentStatus, parent);
    if (!parentStatus.isOk()) {
      return KivoStatus(parentStatus.getCode(), kMsgLinkWithoutRepeat);
    }
    linkText = element.getCommandText(status_);
  }
  if (status_.isOk()) {
    KivoStatus nameStatus;
    setCurrentDocumentName(document_->getDocumentFilename(nameStatus));
    document_->lockDocument(status_);
    if (status_.isOk()) {
      status_ = context_.establishAt(parent);
      if (status_.isOk()) {
        KivoStatus objectStatus;
        const KivoObject object(linkText, objectStatus);
        // An object that cannot be made is no failure here, which is why it has a status of its
        // own. The text is set before the REPEAT is looked for, so it is filled in even when the
        // call ends with status 56.
        text = objectStatus.isOk() && !object.isUndefined() ? object.getDisplayText(objectStatus)
                                                            : shownLinkText(linkText);
        const KivoElement repeatElement = lastRepeatChild(parent, status_);
        if (status_.isOk() && repeatElement.isNull()) {
          status_ = KivoStatus(kNoRepeatSibling, kMsgLinkWithoutRepeat);
        }
        if (status_.isOk()) {
          const KivoString repeatText = repeatElement.getCommandText(status_);
          Replicator repeat(status_, repeatText);
          if (status_.isOk()) {
            objects = repeat.evaluate(status_, context_.bindings(), 1);
          }
        }
      }
      // A separate status keeps a failed unlock from replacing the outcome in status_. The
      // failures above fall through to this point instead of returning, so that a locked document
      // is unlocked again.
      KivoStatus unlockStatus;
      document_->unlockDocument(unlockStatus);
    }
  }
  setCurrentDocumentName("");
  return status_;
}

KivoStatus KivoLinkResolver::setLink(KivoElement &element, const KivoObject &object) {
  if (!element.isNodeElement() || is(element, &KivoElement::isReplicator) ||
      is(element, &KivoElement::isStipulator)) {
    return KivoStatus(kNotARegion, kMsgNotLinkable);
  }
  KivoNodeElement node = element.toNodeElement(status_);
  if (status_.isOk()) {
    // The image is written before the node is touched, so a failure here leaves the link as it
    // was.
    const KivoString image = object.writeImage(status_);
    if (status_.isOk()) {
      node.setLink(status_, image, 1);
    }
  }
  return status_;
}

void loadDocumentDomainSchemas() {
  const long start = getSelectionStart();
  const long end = getSelectionEnd();
  // Comments are cached up to the selection, so it moves to the document's end first to take in
  // the whole text; the person's own selection is put back afterwards.
  goToTarget("\\EndOfDoc");
  cacheCommentsBeforeSelection();
  setSelectionRange(start, end);
  if (const auto &comments = getCachedComments()) {
    KivoMarkerList markers;
    markers.load(comments.get(), 1);
    KivoStatus status;
    loadDomainSchemas(markers, status, 1);
    markers.clear();
  }
}

KivoStatus visitSourceObject() {
  loadDocumentDomainSchemas();
  const long start = getSelectionStart();
  KivoStatus status;
  int report = 0;
  KivoElement element = elementAtSelection(status, 1, 1, &report);
  // Plain text outside every command gives the whole document's range, which has no source.
  if (!element.isNull() && !element.getWordElement(status).isSelection()) {
    return visitElementSource(element);
  }
  setSelectionRange(start, start);
  KivoStatus markStatus;
  KivoWordMarker mark = nextAnnotationMark(markStatus);
  KivoString link;
  if (markStatus.isOk() && mark.getPosition() >= 0 && mark.getReferenceText().find("REP") > 0) {
    link = mark.getAnnotationText(markStatus);
  }
  KivoStatus nameStatus;
  setCurrentDocumentName(currentGenDoc(nameStatus).getDocumentFilename(nameStatus));
  KivoStatus result;
  const KivoObject object(link, result);
  if (result.isOk() && !object.isUndefined()) {
    result = object.display();
  } else {
    // Only the caller shows the failure: one box, which says what the person needs to know
    // (not why an empty link text makes no object).
    result = KivoStatus(kCannotVisit, kMsgNoSourceObjectHere);
  }
  setCurrentDocumentName("");
  return result;
}

KivoStatus visitElementSource(KivoElement &element) {
  KivoStatus result;
  setCurrentDocumentName(element.getDocumentFilename(result));
  // Failing to get the name does not stop the visit, and the reset keeps that failure out of the
  // branches below.
  result = KivoStatus();
  // REPEAT, LIMIT and LINK are tested before the general node branch, which would send such a node
  // on to its parent instead of answering for it.
  if (is(element, &KivoElement::isReplicator)) {
    result = KivoStatus(kCannotVisit, kMsgRepeatHasNoSource);
  } else if (is(element, &KivoElement::isStipulator)) {
    result = KivoStatus(kCannotVisit, kMsgLimitHasNoSource);
  } else if (is(element, &KivoElement::isLink)) {
    const KivoObject object(element.getCommandText(result), result);
    if (result.isOk()) {
      element.select(result, 1);
      result = object.display();
    }
  } else if (element.isNodeElement()) {
    KivoElement parent;
    element.getParent(result, parent);
    if (parent.isNull()) {
      result = KivoStatus(result.getCode(), "Source object link not found");
    } else {
      // The climb ends at the first ancestor that another branch answers for, or at a null parent.
      // The nested call clears the document name, which is not read here afterwards.
      result = visitElementSource(parent);
    }
  } else if (element.isFieldElement()) {
    const ::Field field(result, element.getCommandText(result));
    if (result.isOk()) {
      KivoLinkContext context;
      (void)context.establishAt(element);
      // Stands unless a binding is found. The outcome of establishAt is ignored, so a context that
      // lacks the name for whatever reason ends as status 42.
      result = KivoStatus(kNameNotBound, kMsgDisplaySourceNotBound);
      if (const SourceBinding *binding = findBinding(context.bindings(), field.getSourceName())) {
        element.select(result, 1);
        result = binding->getObject().display();
      }
    }
  } else if (element.isConnectorElement()) {
    Connector command(result, element.getCommandText(result));
    if (result.isOk()) {
      const KivoLinkContext context;
      // The OPEN is evaluated with the bindings of a fresh context that was not established at a
      // place; of several objects the first is shown.
      const QX_TUnboundedSequence<KivoObject> objects =
          command.evaluate(result, context.bindings(), 0);
      if (result.isOk()) {
        result = objects.Length() > 0 ? objects[0].display() : KivoObject().display();
      }
    }
  } else {
    result = KivoStatus(kCannotVisit, kMsgElementHasNoSource);
  }
  setCurrentDocumentName("");
  return result;
}
