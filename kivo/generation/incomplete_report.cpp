// A run that stops before its report is written to the end (a command that cannot be read, an
// unpaired marker, a cancel) saves nothing: the file under the report's name stays the previous
// report. What it wrote stays open for the person, who may save it; it must not pass for a whole
// report: a new report keeps no command comment (the regions written get their objects' images,
// as in a whole report, and any other command comment goes), its last paragraph says that it is
// incomplete and after which words it stops, and so do a warning, kivo.log and, for a failure,
// the run's log. A run cancelled after its report was written to its end, just before its save,
// saves nothing either; that report is whole, and is left unmarked.
#include "kivo/generation/generator.h"

#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/marker_text.h"

#include "host/word/interfaces/word_calls.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace {

// The report's characters looked at for its last words: enough for a line of them.
constexpr int kTailCharacters = 400;
// The last words shown, in bytes of their text.
constexpr std::size_t kLastWordsLength = 60;

constexpr char kFieldBegin = 19;
constexpr char kFieldSeparator = 20;
constexpr char kFieldEnd = 21;

bool endsLine(char c) { return c == '\r' || c == '\v' || c == '\a' || c == '\f'; }

// The text a reader sees of raw document text: field results without their codes, lines at the
// paragraph, line, cell and page marks, other control characters (comment and picture marks)
// left out.
std::vector<std::string> shownLines(const std::string &raw) {
  std::vector<std::string> lines(1);
  int codeDepth = 0;
  for (const char c : raw) {
    if (c == kFieldBegin) {
      ++codeDepth;
    } else if (c == kFieldSeparator || c == kFieldEnd) {
      codeDepth = std::max(0, codeDepth - 1);
    } else if (codeDepth > 0) {
      continue;
    } else if (endsLine(c)) {
      lines.emplace_back();
    } else if (c == '\t') {
      lines.back() += ' ';
    } else if (static_cast<unsigned char>(c) >= 32) {
      lines.back() += c;
    }
  }
  return lines;
}

std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The end of a long line, from a word's start and never inside a character.
std::string lineEnd(const std::string &line) {
  if (line.size() <= kLastWordsLength) {
    return line;
  }
  std::size_t from = line.size() - kLastWordsLength;
  const std::size_t blank = line.find(' ', from);
  if (blank != std::string::npos && blank + 1 < line.size()) {
    from = blank + 1;
  }
  while (from < line.size() && (static_cast<unsigned char>(line[from]) & 0xC0) == 0x80) {
    ++from;
  }
  return "..." + line.substr(from);
}

} // namespace

KivoString KivoGeneratorCore::lastWordsBefore(int position) {
  const std::vector<std::string> lines =
      shownLines(documentChars(std::max(0, position - kTailCharacters), position).str());
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    const std::string words = trimmed(*line);
    if (!words.empty()) {
      return KivoString(lineEnd(words).c_str());
    }
  }
  return KivoString();
}

void KivoGeneratorCore::removeCommandComments() {
  using namespace host::word::automation;
  const ComPtr<Comments> comments = getActiveDocumentComments();
  if (!comments) {
    return;
  }
  // Backwards, so that the numbers of the comments still to be looked at stay.
  for (LONG i = wordGet(comments, &Comments::get_Count); i >= 1; --i) {
    const ComPtr<Comment> comment = wordGet(comments, &Comments::Item, i);
    const KivoString text =
        kivo_automation::fromWord(wordGet(wordGet(comment, &Comment::get_Range), &Range::get_Text));
    // OPEN commands and the objects' images are what a whole report keeps.
    const char letter = markerTextLetter(text);
    if (letter != 0 && std::strchr("FXRQMS", letter) != nullptr) {
      wordCall(comment, &Comment::Delete);
    }
  }
}

void KivoGeneratorCore::noteIncompleteReport(bool cancelled, bool logged) {
  if (!steps_->hasReport()) {
    // Cancelled before the report was made: the file under its name was not touched.
    incompleteMessage_ = kMsgCancelledBeforeReport;
    std::cerr << loadString(incompleteMessage_).str() << std::endl;
    return;
  }
  KivoStatus status;
  steps_->activateReport(status);
  if (!status.isOk()) {
    return;
  }
  steps_->leaveReportUnsaved();
  if (interactive_ != 0) {
    finishReportLinks();
    removeCommandComments();
  }
  // The report's insertion point stands where the next text would have gone.
  const int stoppedAt = static_cast<int>(getSelectionStart());
  incompleteWords_ = lastWordsBefore(stoppedAt);
  const bool empty = incompleteWords_.isEmpty();
  const KivoString told =
      loadString(empty ? kMsgReportIncompleteEmpty : kMsgReportIncomplete, incompleteWords_);
  if (cancelled) {
    incompleteMessage_ = empty ? kMsgCancelledReportEmpty : kMsgCancelledReport;
  } else {
    incompleteMessage_ = empty ? kMsgReportIncompleteEmpty : kMsgReportIncomplete;
  }
  // Whoever saves the open report anyway keeps the mark with it: it cannot pass for a whole one.
  goToTarget("\\EndOfDoc");
  typeParagraph();
  insertText(told);
  // A failure's reason is in the run's log already; a cancel, the person's own doing and no
  // warning, is said in kivo.log, without a warning's mark.
  if (cancelled) {
    std::cerr << loadString(incompleteMessage_, incompleteWords_).str() << " "
              << loadString(kMsgReportNotSaved).str() << std::endl;
  }
  if (logged) {
    log_->addMessage(okStatus(), told, stoppedAt, 1);
  }
  steps_->activateTemplate();
}

void KivoGeneratorCore::noteCancelledBeforeSave() {
  steps_->leaveReportUnsaved();
  incompleteMessage_ = kMsgCancelledBeforeSave;
  std::cerr << loadString(incompleteMessage_).str() << " " << loadString(kMsgReportNotSaved).str()
            << std::endl;
}

void KivoGeneratorCore::warnIncompleteReport() {
  if (incompleteMessage_ == 0) {
    return;
  }
  if (incompleteWords_.isEmpty()) {
    (void)warningMessage(incompleteMessage_);
  } else {
    (void)warningMessage(incompleteMessage_, incompleteWords_);
  }
}

void KivoGeneratorCore::endCancelledBeforeGeneration() {
  keepTableRegionsAsText();
  steps_->giveTemplateBack();
  noteIncompleteReport(true, false);
  warnIncompleteReport();
}
