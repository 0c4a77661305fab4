/*
 * Builds the statuses of failing decoders and nodes, words them for a person, and counts how deep
 * decoding has nested. A status carries its tag only as text, so readableStatusMessage recognises
 * it by comparing the message with the tag texts; the shape "Tag: words" made in failureStatus
 * must stay the one looked for there.
 */
#include "kivo/command/stored_form.h"

#include "kivo/command/stored_form_words.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"

#include <string_view>

KivoStatus failureStatus(int code, FormTag tag) {
  return KivoStatus(code, KivoString(tagText(tag)));
}

KivoStatus failureStatus(int code, FormTag tag, const KivoString &words) {
  KivoString text(tagText(tag));
  text += ": ";
  text += words;
  return KivoStatus(code, text);
}

bool fail(KivoStatus &status, int code, FormTag tag) {
  status = failureStatus(code, tag);
  return false;
}

bool fail(KivoStatus &status, int code, FormTag tag, const KivoString &words) {
  status = failureStatus(code, tag, words);
  return false;
}

KivoStatus unboundSourceStatus(const KivoString &name) {
  // No OPEN or REPEAT can have the empty name, so there is no name to look for: the gap is told.
  if (name.isEmpty())
    return KivoStatus(kUnboundSourceCode, kMsgSourceNameEmpty);
  return KivoStatus(kUnboundSourceCode, kMsgNameNotOpened, name);
}

namespace {

thread_local int nestingDepth = 0;

// A tag's own words come first, then the code's, then the first code entry: Key gives
// kMsgMalformedSortKey at 35, kMsgPathStepNotTaken at 40 and kMsgCommandTextMalformed at 42.
KivoMessageId wordsFor(int code, std::string_view tag) {
  for (const TagWords &known : kTagWords)
    if (known.code == code && tagText(known.tag) == tag)
      return known.words;
  for (const CodeWords &known : kCodeWords)
    if (known.code == code)
      return known.words;
  return kCodeWords[0].words;
}

} // namespace

KivoString readableStatusMessage(const KivoStatus &status) {
  const KivoString message = status.getMessage();
  const std::string_view text = message;
  for (const std::string_view tag : kFormTagTexts) {
    if (text == tag)
      return loadString(wordsFor(status.getCode(), tag), message);
    // The colon check keeps "Stipulator" from claiming "Stipulator/C: words".
    if (text.size() > tag.size() + 2 && text.starts_with(tag) && text.substr(tag.size(), 2) == ": ")
      return withDecoderText(KivoString(text.substr(tag.size() + 2)), KivoString(tag));
  }
  return message;
}

KivoString withDecoderText(const KivoString &message, const KivoString &text) {
  std::string_view sentence = message;
  // The full stop moves behind the parenthesis: "Not found." with "Key" becomes "Not found (Key)."
  if (sentence.ends_with('.'))
    sentence.remove_suffix(1);
  KivoString out(sentence);
  if (!out.isEmpty())
    out += ' ';
  out += '(';
  out += std::string_view(text);
  out += ").";
  return out;
}

StoredFormNesting::StoredFormNesting() { ++nestingDepth; }

StoredFormNesting::~StoredFormNesting() { --nestingDepth; }

bool StoredFormNesting::refuse(KivoStatus &status, FormTag tag) const {
  // The constructor has already counted this level, so level 1000 passes and 1001 is refused.
  if (nestingDepth <= kMaxStoredFormNesting)
    return false;
  fail(status, kMalformedFormCode, tag);
  return true;
}
