/*
 * Writes log lines into an output document in two ways: the log methods write theirs at once,
 * while addMessage collects entries that writeToDocument writes out together later. An entry is
 * one string with its position and report mark at the tail; addMessage builds it and bookmarks the
 * place right away, and writeToDocument takes it apart again to link the line to that bookmark.
 * The entries, their record counts and the lookup by key share one index, so they are filled and
 * cleared together.
 */
#include "kivo/generation/message_log.h"

#include "host/com/com_error.h"
#include "host/word/interfaces/error_bookmarks.h"
#include "kivo/command/stored_form.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/generation/log_place.h"
#include "kivo/generation/output_markup.h"
#include "kivo/generation/record_count.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/bookmarks_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/services/selection_helpers.h"

#include <algorithm>
#include <string>

namespace {

const char kReportMark = 'O';

// The decimal number at the start of the text (digits up to the first other character).
int leadingNumber(const std::string &text) {
  // Stays 0 when the text does not start with a digit. In an entry the status close byte after the
  // number ends the loop.
  int number = 0;
  for (char digit : text) {
    if (digit < '0' || digit > '9') {
      break;
    }
    number = number * 10 + (digit - '0');
  }
  return number;
}

struct EntryLine {
  KivoString text;
  int position = 0;
  bool inReport = false;
};

// An entry reads "<line>:<n>[:O]" followed by the status close byte.
EntryLine splitEntry(const KivoString &entry) {
  std::string text = entry.str();
  EntryLine line;
  // Searching from the back leaves colons inside the message alone. "Log: Bad name:120:O" first
  // loses ":O" and sets inReport; the next colon from the back then gives position 120 and the
  // text "Log: Bad name".
  std::size_t last = text.rfind(':');
  if (last != std::string::npos && text.find(kReportMark, last + 1) != std::string::npos) {
    line.inReport = true;
    text.erase(last);
    last = text.rfind(':');
  }
  // Without a colon the whole text is the line and the position stays 0.
  if (last == std::string::npos) {
    line.text = KivoString(text);
    return line;
  }
  line.position = leadingNumber(text.substr(last + 1));
  line.text = KivoString(text.substr(0, last));
  return line;
}

// The template's bookmarks are not saved with it, but a bookmark inside a region the run copied
// went into the report with the copy: a link there finds the place in any program.
bool reportHolds(const KivoString &reportName, const KivoString &bookmark) {
  int index = 0;
  // The order matters: the index means something only after findOpenDocument has found the report
  // among the open documents.
  return !reportName.isEmpty() && findOpenDocument(reportName, index) != 0 &&
         documentHoldsBookmark(index, bookmark) != 0;
}

// A link that fails is shown only when the DebugArea setting is GENERATE; otherwise the run goes
// on silently and the line stays as unlinked text.
void reportFailedLink() {
  if (lookupSetting("DebugArea") == KivoString("GENERATE")) {
    showDebugMessage(loadString(kMsgErrorLinkFailed), 0);
  }
}

} // namespace

KivoMessageLog::KivoMessageLog() { addNumbers(); }

KivoMessageLog::KivoMessageLog(const KivoString &title) : KivoOutputDocument(title) {
  addNumbers();
}

KivoMessageLog::~KivoMessageLog() = default;

void KivoMessageLog::addNumbers() {
  KivoStatus ignored;
  addNumber(ignored, 0.625F);
  addNumber(ignored, 0.75F);
}

KivoString KivoMessageLog::linePrefix() { return loadString(kMsgLogLinePrefix); }

void KivoMessageLog::writeLine(const KivoString &line) {
  KivoStatus ignored;
  writeText(ignored, line, 1);
  endLine(ignored, 1);
}

void KivoMessageLog::writeLinkedLine(const KivoString &line, const KivoString &image, int kind) {
  // Unlike writeLine and writeLineAbout, this does not end the line, so a caller that wants the
  // next text on its own line has to end it.
  if (!image.isEmpty()) {
    KivoStatus ignored;
    writeLink(ignored, line, KivoHypertextCommand(kind, image));
  }
}

void KivoMessageLog::writeLineAbout(const KivoString &line, const KivoString &image) {
  KivoStatus ignored;
  if (image.isEmpty()) {
    writeText(ignored, line, 1);
  } else {
    writeLink(ignored, line,
              KivoHypertextCommand(KivoHypertextCommand::gotoDocumentElement, image));
  }
  endLine(ignored, 1);
}

void KivoMessageLog::logText(const KivoString &text) { writeLine(statusLine(text, nullptr)); }

KivoString statusLinePart(const KivoStatus &status) {
  KivoString part(kMarkupStatusOpen);
  part += status.getCodeText();
  part += ": ";
  part += status.getMessage();
  part += kMarkupStatusClose;
  return part;
}

KivoString KivoMessageLog::statusLine(const KivoString &text, const KivoStatus *status) {
  KivoString line = linePrefix();
  line += markedSign(':');
  line += ' ';
  line += text;
  if (status != nullptr) {
    line += ' ';
    line += statusLinePart(*status);
  }
  return line;
}

void KivoMessageLog::logStatus(const KivoStatus &status, const KivoString &text) {
  writeLine(statusLine(text, &status));
}

void KivoMessageLog::logElement(const KivoString &text, KivoElement &element) {
  KivoStatus imageStatus;
  // The status of the image is not looked at: an empty image is enough for writeLineAbout to write
  // the line plain.
  writeLineAbout(statusLine(text, nullptr), element.doWriteImage(imageStatus));
}

void KivoMessageLog::logAbstractElement(const KivoString &text, KivoAbstractKivoElement &element) {
  KivoStatus imageStatus;
  writeLineAbout(statusLine(text, nullptr), element.doWriteImage(imageStatus));
}

void KivoMessageLog::logStatusElement(const KivoStatus &status, const KivoString &text,
                                      KivoElement &element) {
  KivoStatus imageStatus;
  writeLineAbout(statusLine(text, &status), element.doWriteImage(imageStatus));
}

void KivoMessageLog::logStatusAbstractElement(const KivoStatus &status, const KivoString &text,
                                              KivoAbstractKivoElement &element) {
  KivoStatus imageStatus;
  writeLineAbout(statusLine(text, &status), element.doWriteImage(imageStatus));
}

void KivoMessageLog::clearEntries() {
  // The map holds indexes into the other two lists, so clearing only some of them would make a
  // later duplicate count against the wrong entry.
  entries_.Clear();
  records_.clear();
  entryOf_.clear();
}

void KivoMessageLog::addMessage(const KivoStatus &status, const KivoString &text, int position,
                                int inReport, int templatePlace) {
  // The clamped value serves the key, the stored number and the bookmark; the original position is
  // still needed below to tell an entry without a place.
  const int n = std::max(position, 0);
  const KivoString message = joinMessage(text, readableStatusMessage(status));
  // An entry in the report without its template place is its own.
  std::string key = inReport == 0    ? "T" + std::to_string(n)
                    : templatePlace >= 0 ? "T" + std::to_string(templatePlace)
                                         : "R" + std::to_string(n);
  // The line break keeps the number apart from a message that itself starts with a digit.
  key += '\n';
  key += message.str();
  // The length before the append is the index the new entry will have. A duplicate only raises the
  // count of the first entry and adds neither a line nor a bookmark.
  const auto [known, added] = entryOf_.emplace(std::move(key), entries_.Length());
  if (!added) {
    ++records_[known->second];
    return;
  }
  records_.push_back(1);
  KivoString entry = linePrefix();
  entry += ": ";
  entry += message;
  // The template's bookmarks are not saved with it: the line itself says where the place is,
  // unless the message has no place.
  if (position >= 0)
    entry += describeLogPlace(n);
  // The number and the report mark must stay last, since splitEntry reads them from the back;
  // whatever is added before this colon becomes part of the visible line.
  entry += ':';
  entry += intToString(n);
  if (inReport != 0) {
    entry += ':';
    entry += kReportMark;
  }
  entry += kMarkupStatusClose;
  entries_.Append(entry);

  KivoString bookmark(host::word::kErrorBookmarkPrefix);
  bookmark += intToString(n);
  KivoStatus ignored;
  addBookmarkAtPosition(ignored, bookmark, n);
}

void KivoMessageLog::writeToDocument(const KivoString &templateName, const KivoString &reportName) {
  // This must match the prefix addMessage puts before each message, because its length decides
  // where the link starts.
  KivoString lead = linePrefix();
  lead += ": ";
  const int leadUnits = wordCharacterCount(lead);
  const std::uint32_t count = entries_.Length();
  for (std::uint32_t i = 0; i < count; ++i) {
    EntryLine line = splitEntry(entries_[i]);
    // The count is added to the visible text before the line is written, so the link covers it
    // too. A single record adds nothing.
    if (records_[i] > 1) {
      line.text += ' ';
      line.text += loadString(kMsgLogLineRecords, KivoString(groupedDigits(records_[i])));
    }
    KivoStatus status;
    writeText(status, line.text, 0);
    if (!status.isOk()) {
      continue;
    }
    // The line just written ends before the paragraph mark in front of the insertion point; the
    // link covers it after the prefix, so it never reaches into another line.
    const int lineEnd = selectionStart() - 1;
    const int lineStart = lineEnd - wordCharacterCount(cleanOutputText(line.text));
    // With the insertion point at 501, a line of 40 characters and a prefix of 5, the line runs
    // from 460 to 500 and the link from 465 to 500. The minimum keeps the start from passing the
    // end when the line is shorter than the prefix.
    selectRange(status, std::min(lineStart + leadUnits, lineEnd), lineEnd);
    KivoString bookmark(host::word::kErrorBookmarkPrefix);
    bookmark += intToString(line.position);
    // The tip keeps whose mistake it is when the link leads to the report's copy of a place.
    const KivoString tip(line.inReport ? host::word::kReportPlaceTip
                                       : host::word::kTemplatePlaceTip);
    // A link that cannot be made costs only itself: the exception is caught here, and the
    // remaining entries are still written.
    try {
      addHyperlink(bookmark,
                   line.inReport || reportHolds(reportName, bookmark) ? reportName : templateName,
                   tip);
    } catch (const host::com::ComError &) {
      reportFailedLink();
    }
    // The selection still lies on the line just linked, so the insertion point has to return to
    // the end before the next line is written.
    goToTarget("\\EndOfDoc");
    // Lines are ended only between entries, so the last one leaves no empty line behind it.
    if (i + 1 < count) {
      endLine(status, 0);
    }
  }
  if (count > 0) {
    selectWholeStory();
    setSelectionHidden(0);
    goToTarget("\\EndOfDoc");
  }
  clearEntries();
}
