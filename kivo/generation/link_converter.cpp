/*
 * Replaces old prefixes with new ones in the comment texts of a document's OPEN and LINK markers.
 * Both entry points, one taking a single pair and one taking two prefix files, lead to the same
 * walk over the document's markers. Each text is decoded, its text arguments are matched, and
 * either a complete new text comes back or an empty string, which leaves the comments as they are.
 * The progress window, cancel flag, report flag and position are members set at the start of a run
 * and read by the helpers, so one converter serves one run at a time.
 */
#include "kivo/generation/link_converter.h"

#include "kivo/command/connector.h"
#include "kivo/domain/argument_images.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/object_image.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/generation_services.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/progress_lines.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/marker_list.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <iostream>

namespace {

constexpr int kPrefixCountsDiffer = 32;
constexpr int kProgressTextLimit = 64;

// The status is dropped because the name serves here for the log titles; convertDocument asks for
// the name again and checks it.
KivoString fileNameOf(const KivoGenDoc &document) {
  KivoStatus status;
  return document.getDocumentFilename(status);
}

// Values of other types cannot carry a prefix; the converters pass over them without a "skipped"
// line.
bool isText(int type) { return type == STRING || type == FILENAME; }

// The value as prefixes are matched against it: a file name in its absolute form.
KivoString matchedText(const KivoValue &value) {
  // Resolving a file name depends on the current document name, which convertDocument sets before
  // any text is converted.
  return value.getType() == FILENAME ? documentRelativePath(value.getText(), 0) : value.getText();
}

KivoString lineHead(KivoMessageId id, const KivoString &text) {
  KivoString head = loadString(id);
  head += ' ';
  head += text;
  head += ": ";
  return head;
}

// Completes a line begun by lineHead, so a failure names the marker text first and then the
// reason, as in "head text: reason".
KivoString withHead(const KivoString &head, KivoMessageId id) {
  KivoString line = head;
  line += loadString(id);
  return line;
}

} // namespace

KivoLinkConverter::KivoLinkConverter(const KivoGenDoc &document)
    : document_(document), changeLog_(loadString(kMsgLinkChangeLogTitle, fileNameOf(document))),
      linkReport_(loadString(kMsgLinkReportTitle, fileNameOf(document))) {}

KivoLinkConverter::~KivoLinkConverter() = default;

KivoStatus KivoLinkConverter::showChangeLog() {
  KivoStatus status;
  changeLog_.show(status);
  return status;
}

KivoStatus KivoLinkConverter::showLinkReport() {
  KivoStatus status;
  linkReport_.show(status);
  return status;
}

// Unlike remap, this does not reset the status: if it is not ok after the starting message, the
// conversion is skipped.
void KivoLinkConverter::convert(KivoProgress *progress, const KivoString &oldPrefix,
                                const KivoString &newPrefix, int reportLinks,
                                KivoStatus &status) {
  progress_ = progress;
  cancelled_ = 0;
  reportLinks_ = reportLinks;
  // The starting message stands at 10; the marker walk then runs from 20 towards 100.
  progressPosition_ = 10;
  if (progress_ != nullptr) {
    progress_->reportId(kMsgConversionStarting, status, progressPosition_);
  }
  if (isCancelled()) {
    return;
  }
  if (status.isOk()) {
    // A single pair becomes two lists of one entry, so that it takes the same path as the prefix
    // files.
    runConversion({oldPrefix}, {newPrefix});
    progressPosition_ = 100;
    if (progress_ != nullptr) {
      progress_->reportId(kMsgConversionCompleted, status, progressPosition_);
    }
  }
}

void KivoLinkConverter::remap(KivoProgress *progress, const KivoString &oldFile,
                              const KivoString &newFile, int reportLinks, KivoStatus &status) {
  status = KivoStatus();
  progress_ = progress;
  cancelled_ = 0;
  reportLinks_ = reportLinks;
  logProgress(kMsgConversionStarting);
  if (isCancelled()) {
    return;
  }
  // Both files are read and compared before the document is touched, so an unusable file leaves
  // every comment unchanged.
  const KivoPrefixList oldPrefixes = readPrefixList(oldFile, status);
  if (!status.isOk()) {
    return;
  }
  const KivoPrefixList newPrefixes = readPrefixList(newFile, status);
  if (!status.isOk()) {
    return;
  }
  // Prefixes are paired by index, so 3 old and 2 new ones would leave the third without a partner;
  // nothing is converted then.
  if (oldPrefixes.size() != newPrefixes.size()) {
    status = KivoStatus(kPrefixCountsDiffer, kMsgPrefixCountsDiffer);
    return;
  }
  runConversion(oldPrefixes, newPrefixes);
  logProgress(kMsgConversionCompleted);
}

void KivoLinkConverter::runConversion(const KivoPrefixList &oldPrefixes,
                                      const KivoPrefixList &newPrefixes) {
  std::cerr << "=== Starting Link Conversion ===" << std::endl;
  logProgress(kMsgConvertingDocument);
  convertDocument(oldPrefixes, newPrefixes);
  if (!isCancelled()) {
    std::cerr << "=== Link Conversion Completed ===" << std::endl;
  }
}

// Works with its own status: failures in here go to the change log and not to the status of
// convert or remap, so a caller has to look at hasChangeLog() as well.
void KivoLinkConverter::convertDocument(const KivoPrefixList &oldPrefixes,
                                        const KivoPrefixList &newPrefixes) {
  KivoStatus status;
  const KivoString fileName = document_.getDocumentFilename(status);
  if (!status.isOk()) {
    KivoString line = loadString(kMsgConvertNoFileName);
    line += ' ';
    logFailure(status, line, false);
    return;
  }
  // File names in the markers are resolved against this name. It is cleared at the end of the
  // method, which is why a cancelled walk leaves the loop with break and does not return.
  setCurrentDocumentName(fileName);
  KivoMarkerList markers;
  {
    // The edit object lives for this block, so it is destroyed before the cursor goes back to the
    // start and the marker list is cleared.
    KivoWordEdit edit(0, 0);
    // The cache takes the comments before the selection, so the cursor must stand at the end of
    // the document for it to take them all.
    goToTarget("\\EndOfDoc");
    cacheCommentsBeforeSelection();
    if (const auto &comments = getCachedComments()) {
      markers.load(comments.get(), 1);
    }
    markers.reset();
    const int count = markers.getCount();
    // An empty marker stands for the end of the list and stops the walk.
    for (KivoMarker *marker = &markers.current(); !marker->isEmpty(); marker = &markers.next(1)) {
      if (isCancelled()) {
        break;
      }
      // End markers are not converted by themselves; the end comment of a LINK is rewritten
      // together with its start below.
      if (marker->getEndFlag() != 0) {
        continue;
      }
      // Spreads the walk over 20 to 100: step 5 of 20 gives 20 + 400 / 20 = 40. The 1 in place of
      // a count of 0 avoids a division by zero.
      progressPosition_ = 20 + (markers.getStepCount() * 80) / (count > 0 ? count : 1);
      const KivoString text = marker->getText();
      if (marker->isLink()) {
        const KivoString newText = convertLinks(text, oldPrefixes, newPrefixes);
        // An empty text stands for no match as well as for a failure that was already logged, so
        // there is nothing more to do here.
        if (!newText.isEmpty()) {
          // The start and end comments of a LINK region must keep the same text, so both positions
          // get the new one.
          std::vector<int> positions{marker->getPosition()};
          if (marker->getPartner() != nullptr) {
            positions.push_back(marker->getPartner()->getPosition());
          }
          rewriteComments(positions, text, newText, kMsgLinkNotRewritten);
        }
      } else if (marker->isOpen()) {
        const KivoString newText = convertConnectors(text, oldPrefixes, newPrefixes);
        if (!newText.isEmpty()) {
          rewriteComments({marker->getPosition()}, text, newText, kMsgOpenNotRewritten);
        }
      }
    }
  }
  goToTarget("\\StartOfDoc");
  markers.clear();
  setCurrentDocumentName("");
}

// Tries each position even after one has failed, but keeps the first failure, so a LINK whose two
// comments both fail gives one log entry.
void KivoLinkConverter::rewriteComments(const std::vector<int> &positions,
                                        const KivoString &oldText, const KivoString &newText,
                                        KivoMessageId failure) {
  KivoStatus status;
  for (const int position : positions) {
    KivoStatus one;
    setCommentTextAt(one, position, newText);
    if (status.isOk()) {
      status = one;
    }
  }
  if (!status.isOk()) {
    KivoString line = loadString(failure);
    line += ' ';
    line += oldText;
    logFailure(status, line);
  }
}

KivoString KivoLinkConverter::convertConnectors(const KivoString &text,
                                                const KivoPrefixList &oldPrefixes,
                                                const KivoPrefixList &newPrefixes) {
  const KivoString head = lineHead(kMsgOpenLineHead, text);
  KivoStatus status;
  Connector command(status, text);
  if (!status.isOk()) {
    return KivoString();
  }
  // The changes are made in this list and reach the command through setArguments below, once at
  // least one value has changed.
  KivoAssignments arguments = command.getArguments();
  if (arguments.Length() == 0) {
    logFailure(KivoStatus(kGenerationUsageError, kMsgOpenWithoutArguments),
               withHead(head, kMsgOpenWithoutArguments));
    return KivoString();
  }
  bool changed = false;
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    GeneralPrimary operand = arguments[index].getValue();
    if (!operand.hasValue() || !isText(operand.getValue().getType())) {
      continue;
    }
    const KivoValue value = operand.getValue();
    const KivoString matched = matchedText(value);
    KivoString newText;
    KivoString rest;
    // The result is the whole new value, not just the new prefix: with the pair "C:\old" and
    // "D:\new", the value "c:\old\Plan.dat" becomes "D:\new\Plan.dat". A FILENAME is matched in
    // its absolute form, so the new text is built from that form too.
    if (replacePrefix(matched, newText, rest, oldPrefixes, newPrefixes)) {
      operand.setValue(KivoValue(newText, value.getType() == FILENAME));
      // The value sits inside an operand, the operand inside an assignment and that inside the
      // list, so each level is put back into the next.
      Assignment argument = arguments[index];
      argument.setValue(operand);
      arguments.Replace(index, argument);
      changed = true;
      KivoString line = loadString(kMsgOpenConverted);
      line += command.getName();
      reportProgress(line);
    } else if (reportLinks_ != 0) {
      linkReport_.reportSkipped(matched, "Connector");
    }
  }
  if (!changed) {
    return KivoString();
  }
  command.setArguments(arguments);
  const KivoString encoded = command.encode(status);
  if (!status.isOk()) {
    logFailure(status, withHead(head, kMsgOpenNotEncoded));
    return KivoString();
  }
  // Reported after the encoding has succeeded and with the arguments already replaced, so the
  // entry shows the new values. A report entry that fails is logged, but the encoded text is still
  // returned.
  if (reportLinks_ != 0) {
    KivoStatus reported;
    linkReport_.reportConnector(command, reported);
    if (!reported.isOk()) {
      logFailure(reported, loadString(kMsgLinkReportEntryFailed), false);
    }
  }
  return encoded;
}

KivoString KivoLinkConverter::convertLinks(const KivoString &text,
                                           const KivoPrefixList &oldPrefixes,
                                           const KivoPrefixList &newPrefixes) {
  const KivoString head = lineHead(kMsgLinkLineHead, text);
  KivoStatus status;
  KivoDomain domain;
  KivoClass objectClass;
  QX_TUnboundedSequence<KivoAttributeValue> values;
  KivoString identifier;
  parseObjectImage(text, domain, objectClass, values, identifier, status);
  if (!status.isOk()) {
    logFailure(status, withHead(head, kMsgLinkNotImage));
    return KivoString();
  }
  // A link that names its object by an identifier is left alone, without a log entry or a report
  // line.
  if (!identifier.isEmpty()) {
    return KivoString();
  }
  if (values.Length() == 0) {
    logFailure(KivoStatus(kGenerationUsageError, kMsgLinkWithoutArguments),
               withHead(head, kMsgLinkWithoutArguments));
    return KivoString();
  }
  bool changed = false;
  for (std::uint32_t index = 0; index < values.Length(); ++index) {
    const KivoAttributeValue value = values[index];
    // The attribute is needed to build the replacement value below, so a value without one is
    // passed over.
    if (!value.hasAttribute() || !isText(value.getType())) {
      continue;
    }
    const KivoString matched = matchedText(value);
    KivoString newText;
    KivoString rest;
    if (replacePrefix(matched, newText, rest, oldPrefixes, newPrefixes)) {
      values.Replace(index, KivoAttributeValue(value.getAttribute(),
                                               KivoValue(newText, value.getType() == FILENAME)));
      changed = true;
      reportProgress(loadString(kMsgLinkConverted, objectClass.getName(), rest));
    } else if (reportLinks_ != 0) {
      linkReport_.reportSkipped(matched, "Link");
    }
  }
  if (!changed) {
    return KivoString();
  }
  // The link is put together again from its parsed parts as domain, class and argument values,
  // separated by colons.
  KivoString image = domain.getName();
  image += ':';
  image += objectClass.getName();
  image += ':';
  image += argumentImages(values, 1);
  // The length is checked on the finished image, since a longer prefix can push a link over the
  // limit: 250 characters and a prefix longer by 10 give 260, which is refused, while exactly 255
  // still passes.
  if (image.length() > kMaximumLinkLength) {
    logFailure(KivoStatus(kGenerationUsageError, kMsgLinkTooLong), withHead(head, kMsgLinkTooLong));
    return KivoString();
  }
  if (reportLinks_ != 0) {
    KivoStatus reported;
    linkReport_.reportLink(image, reported);
    if (!reported.isOk()) {
      logFailure(reported, loadString(kMsgLinkReportEntryFailed), false);
    }
  }
  return image;
}

// The poll gets cancelled_ so that the answer outlasts the run: wasCancelled() reads it
// afterwards, until the next convert or remap sets it back to 0.
bool KivoLinkConverter::isCancelled() { return pollCancelled(progress_, cancelled_); }

void KivoLinkConverter::logProgress(const KivoString &text) {
  reportCut(progress_, text, kProgressTextLimit, "KivoLinkConverter");
}

void KivoLinkConverter::logProgress(KivoMessageId id) { logProgress(loadString(id)); }

// Sends the text uncut and with the current position, in contrast to logProgress. The status stays
// local, so a failing progress window does not stop the conversion.
void KivoLinkConverter::reportProgress(const KivoString &text) {
  if (progress_ != nullptr) {
    KivoStatus status;
    progress_->report(text, status, progressPosition_);
  }
}

void KivoLinkConverter::logFailure(const KivoStatus &status, const KivoString &text,
                                   bool toStream) {
  changeLog_.logStatus(status, text);
  if (toStream) {
    std::cerr << "*** KivoLinkConverter: " << text << std::endl;
  }
}
