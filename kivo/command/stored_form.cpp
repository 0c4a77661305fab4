#include "kivo/command/stored_form.h"

#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"

#include <string_view>

bool fail(KivoStatus &status, int code, const char *tag) {
  status = KivoStatus(code, KivoString(tag));
  return false;
}

KivoStatus unboundSourceStatus(const KivoString &name) {
  return KivoStatus(kUnboundSourceCode, kMsgNameNotOpened, name);
}

namespace {

thread_local int nestingDepth = 0;

struct TagExplanation {
  std::string_view tag;
  KivoMessageId explanation;
};

constexpr TagExplanation kExplainedTags[] = {
    {"Key", kMsgMalformedSortKey},
    {"GeneralPredicate", kMsgConditionNotInPrefixForm},
    {"GeneralPrimary", kMsgOperandWithoutKind},
    {"GeneralModifier", kMsgMalformedFormatKind},
    {"StringModifier", kMsgMalformedFormatLetters},
    {"NumberModifier", kMsgMalformedFormatLetters},
    {"BooleanModifier", kMsgMalformedFormatLetters},
    {"GraphicModifier", kMsgMalformedFormatLetters},
};

} // namespace

KivoString readableStatusMessage(const KivoStatus &status) {
  const KivoString message = status.getMessage();
  if (status.getCode() != kMalformedFormCode)
    return message;
  for (const TagExplanation &known : kExplainedTags)
    if (std::string_view(message) == known.tag)
      return loadString(known.explanation, message);
  return message;
}

KivoString withDecoderText(const KivoString &message, const KivoString &text) {
  std::string_view sentence = message;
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

bool StoredFormNesting::refuse(KivoStatus &status, const char *tag) const {
  if (nestingDepth <= kMaxStoredFormNesting)
    return false;
  fail(status, kMalformedFormCode, tag);
  return true;
}
