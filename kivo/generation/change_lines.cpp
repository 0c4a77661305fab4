// The line writers of the message log that record what a generation changed: values added,
// removed and replaced, and element links rewritten.
#include "kivo/generation/message_log.h"

#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_escaping.h"
#include "kivo/generation/output_markup.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"

namespace {

// Joins the parts without adding blanks: any space around the sign has to come from beforeSign and
// after.
KivoString signedLine(KivoMessageId prefix, const char *beforeSign, char sign, const char *after) {
  KivoString line = loadString(prefix);
  line += beforeSign;
  line += markedSign(sign);
  line += after;
  return line;
}

} // namespace

// Marks a link text as obsolete ahead of its colon: "abc:x" becomes "abc.obsolete:x". A text with
// no colon, or with one at its very start, comes back unchanged.
KivoString obsoleteLinkText(const KivoString &text) {
  KivoString result = text;
  const int colon = text.find(':');
  if (colon > 0) {
    result.insertAt(".obsolete", colon);
  }
  return result;
}

namespace {

bool isLinkElement(KivoAbstractKivoElement &element) {
  const KivWordGenericKivoElement *body = element.getBody();
  // An element without a body counts as no link, so its heading is shown without decoding.
  return body != nullptr && body->isLink();
}
bool isLinkElement(KivoElement &element) {
  KivoStatus status;
  return element.isLink(status);
}

// A LINK's heading is its object's arguments as the report keeps them, each value escaped: it is
// shown decoded, as the object's "added" line shows its arguments.
template <class Element> KivoString headingOf(Element &element) {
  KivoStatus status;
  const KivoString heading = element.doHeading(status);
  return isLinkElement(element) ? unescape(heading) : heading;
}

// A document is described by its file name alone. Other elements give paragraph number, blank and
// heading, such as "2.1 Scope"; without a number the blank goes too, leaving "Scope". The status
// is local, so callers do not learn of a failure here.
template <class Element> KivoString describe(Element &element) {
  KivoStatus status;
  if (element.isDocument()) {
    return element.getFilename(status);
  }
  KivoString description = element.doParaNumber(status);
  if (!description.isEmpty()) {
    description += ' ';
  }
  description += headingOf(element);
  return description;
}

} // namespace

KivoString shownHeading(KivoAbstractKivoElement &element) { return headingOf(element); }

// Both overloads run the same template; they differ in which isLinkElement() decides whether the
// heading is decoded.
KivoString elementDescription(KivoAbstractKivoElement &element) { return describe(element); }

KivoString elementDescription(KivoElement &element) { return describe(element); }

namespace {

// "<prefix><sign> ( <name> )", with no empty line after it.
void writeNamedLine(KivoMessageLog &log, KivoMessageId prefix, char sign, const char *name) {
  KivoString line = signedLine(prefix, "", sign, " ( ");
  line += name;
  line += " )";
  KivoStatus ignored;
  log.writeText(ignored, line, 1);
}

} // namespace

void KivoMessageLog::logAdded(const char *name) {
  writeNamedLine(*this, kMsgAddedLinePrefix, '+', name);
}

void KivoMessageLog::logDeleted(const char *name) {
  writeNamedLine(*this, kMsgDeletedLinePrefix, '-', name);
}

// The pair goes out as plain text lines, not links, old value first. endLine comes once, after the
// second line, so that the two stay together.
void KivoMessageLog::logChangedValue(KivoElement &, const KivoString &oldText,
                                     const KivoString &newText) {
  KivoStatus ignored;
  KivoString removed = signedLine(kMsgChangedLinePrefix, " ", '-', " ");
  removed += oldText;
  writeText(ignored, removed, 1);
  KivoString added = signedLine(kMsgChangedLinePrefix, " ", '+', " ");
  added += newText;
  writeText(ignored, added, 1);
  endLine(ignored, 1);
}

void KivoMessageLog::logReplacedLink(KivoStatus &status, KivoElement &element,
                                     const KivoString &oldText, const KivoString &newText) {
  // The image is read with a status of its own, so a failure there does not show in the caller's
  // status, which here receives what endLine reports.
  KivoStatus imageStatus;
  const KivoString image = element.doWriteImage(imageStatus);
  KivoString removed = signedLine(kMsgChangedLinePrefix, "", '-', "");
  removed += oldText;
  // The old text is written with the obsolete form of the link, the new text with the image as it
  // stands, and the two carry different commands: one goes to the document element, the other to
  // the source object.
  writeLinkedLine(removed, obsoleteLinkText(image), KivoHypertextCommand::gotoDocumentElement);
  // The second line of the pair starts at its sign; only the first carries the prefix.
  KivoString added = markedSign('+');
  added += newText;
  writeLinkedLine(added, image, KivoHypertextCommand::gotoSourceObject);
  endLine(status, 1);
}

void KivoMessageLog::logAddedElement(KivoStatus &status, KivoElement &element) {
  KivoStatus imageStatus;
  const KivoString image = element.doWriteImage(imageStatus);
  // The "d" follows the prefix directly, with no blank, and the sign comes straight after it.
  KivoString line = signedLine(kMsgAddedLinePrefix, "d", '+', "");
  line += elementDescription(element);
  writeLinkedLine(line, image, KivoHypertextCommand::gotoDocumentElement);
  endLine(status, 1);
  // Replaces whatever endLine reported, so the caller gets an ok status in every case.
  status = okStatus();
}

void KivoMessageLog::logDeletedElement(KivoStatus &status, KivoElement &element) {
  KivoStatus imageStatus;
  const KivoString image = element.doWriteImage(imageStatus);
  KivoString line = signedLine(kMsgDeletedLinePrefix, "", '-', "");
  line += elementDescription(element);
  // A deleted element is written with the obsolete form of its link, where logAddedElement passes
  // the image unchanged.
  writeLinkedLine(line, obsoleteLinkText(image), KivoHypertextCommand::gotoDocumentElement);
  endLine(status, 1);
  status = okStatus();
}
