/*
 * Works on fields and references by sending numbered WordAPI commands and then looking at where
 * the selection went. Several functions compare wordGetSelectionStart before and after a step to
 * learn whether it moved, so they change the selection as they work and the order of their steps
 * matters. Replacing a reference turns command 32877 on for the deletion and off again before the
 * new text goes in.
 */
#include "kivo/word/capi/word_api_fields.h"

#include "host/ui/message_box.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/word/capi/word_api_call.h"
#include "kivo/word/capi/word_api_commands.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_state.h"

namespace {

bool debuggingWordApi() { return lookupSetting("DebugArea").str() == "WORDAPI"; }

void showReferenceText(const char *label) {
  if (debuggingWordApi()) {
    showDebugMessage(KivoString(label + wordGetReferenceText().str()), host::ui::MB_OK);
  }
}

} // namespace

KivoString wordGetReferenceText() {
  WordApiCall call = WordApiCall::functionText(33102, 64);
  call.run();
  KivoString text = call.textResult();
  return text.str() == "[0]" ? KivoString() : text;
}

void wordNextField() {
  std::int32_t before = wordGetSelectionStart();
  WordApiCall::statement(412).run();
  // An unchanged start means the command found nothing from here, so it is tried once more from
  // one character further on. That step is not undone if the second try fails too.
  if (wordGetSelectionStart() == before) {
    wordMoveCharsRight(1, 0);
    WordApiCall::statement(412).run();
  }
}

std::int32_t wordNextFieldBefore(std::int32_t start, std::int32_t limit) {
  wordSetSelectionRange(start, start);
  if (!wordGetReferenceText().isEmpty()) {
    return start;
  }
  wordNextField();
  std::int32_t position = wordGetSelectionStart();
  // Both bounds are strict: with start 10 and limit 20, a field at 20 is not accepted and the
  // answer is -1.
  if (position > start && position < limit) {
    return position;
  }
  wordSetSelectionRange(limit, limit);
  return -1;
}

void wordReplaceReference(const KivoString &replacement) {
  // Remembers whether the switch was made here, so that a setting that was already on is left on
  // at the end.
  bool switchedOn = wordGetCommand32877() == 0;
  if (switchedOn) {
    wordSetCommand32877(1);
  }
  wordMoveCharsLeft(1, 0);
  std::int32_t position = wordGetSelectionStart();
  showReferenceText("Annotation Ref before clear field: ");
  // Selects the single character before the position: at position 10 the range is 9 to 10.
  wordSetSelectionRange(position - 1, position);
  wordClearSelection();
  showReferenceText("Annotation Ref after clear field: ");
  wordMoveCharsRight(1, 0);
  if (switchedOn) {
    wordSetCommand32877(0);
  }
  wordInsertText(replacement);
  // The last result is tested first, so after a failure neither wordCommand32829 nor command 243
  // runs.
  if (wordLastResult() == 0 && wordCommand32829() != 0) {
    WordApiCall::statement(243).run();
  }
}

void wordReplaceReferenceChecked(const KivoString &replacement) {
  if (WordApiCall::statement(161).run() == 0) {
    wordReplaceReference(replacement);
  }
}

void wordRunCommand413() {
  std::int32_t position = wordGetSelectionStart();
  wordMoveCharsRight(1, 0);
  // At the end of the document a temporary character gives the command something to follow.
  bool temporary = wordGetSelectionStart() == position;
  if (temporary) {
    wordInsertText("a");
  }
  if (WordApiCall::statement(413).run() != 0) {
    wordMoveCharsLeft(1, 0);
  }
  if (temporary) {
    // The place is noted before the temporary character is removed, because removing it moves the
    // selection. With position 50 and current 51, the return place is 50.
    std::int32_t current = wordGetSelectionStart();
    wordSetSelectionRange(position, position);
    wordClearSelection();
    // The same place in the text, now one character nearer the start.
    std::int32_t back = current > position ? current - 1 : current;
    wordSetSelectionRange(back, back);
  }
}

void wordRunCommand32876() {
  WordApiCall state = WordApiCall::functionShort(32876);
  state.run();
  // Command 32876 is sent only when its state reads 0; otherwise command 21 runs, and only if
  // wordCommand32828 answers false.
  if (state.shortResult() == 0) {
    WordApiCall::statement(32876).run();
  } else if (!wordCommand32828()) {
    WordApiCall::statement(21).run();
  }
}
