// Rewriting a region's command through its handle, or putting a new command around a plain
// range.
#include "kivo/word/elements/node_element.h"

#include "kivo/word/elements/word_element_body.h"

namespace {

// The element kinds of the bodies, as the markers number them.
constexpr int kReplicatorBody = 2;
constexpr int kStipulatorBody = 4;
constexpr int kLinkBody = 5;
constexpr int kUnknownBody = 7;

int bodyKindOf(int nodeKind) {
  switch (nodeKind) {
  case KivoNodeElement::replicator:
    return kReplicatorBody;
  case KivoNodeElement::stipulator:
    return kStipulatorBody;
  case KivoNodeElement::link:
    return kLinkBody;
  default:
    return kUnknownBody;
  }
}

} // namespace

void KivoNodeElement::setReplicator(KivoStatus &status, const KivoString &text, int replace) {
  rewrite(status, replicator, text, replace);
}

void KivoNodeElement::setStipulator(KivoStatus &status, const KivoString &text, int replace) {
  rewrite(status, stipulator, text, replace);
}

void KivoNodeElement::setLink(KivoStatus &status, const KivoString &text, int replace) {
  rewrite(status, link, text, replace);
}

void KivoNodeElement::rewrite(KivoStatus &status, int kind, const KivoString &text, int replace) {
  KivWordGenericKivoElement *body = regionBody(status);
  if (body == nullptr) {
    return;
  }
  if (replace == 0 && kind == replicator) {
    body->wrapWithReplicator(status, text);
  } else if (replace == 0 && kind == stipulator) {
    body->wrapWithStipulator(status, text);
  } else if (nodeKind_ == master && kind == replicator) {
    body->rewriteMasterAndRepeat(status, text);
  } else if (replace != 0) {
    body->rekeyMarkers(status, bodyKindOf(kind), text);
    // The body now holds a command of the new kind; the handle answers for that kind.
    takeKindFromBody();
  } else {
    body->rekeyOuterMarkers(status, bodyKindOf(kind), text);
  }
}
