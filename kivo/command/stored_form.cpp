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

StoredFormNesting::StoredFormNesting() { ++nestingDepth; }

StoredFormNesting::~StoredFormNesting() { --nestingDepth; }

bool StoredFormNesting::refuse(KivoStatus &status, const char *tag) const {
  if (nestingDepth <= kMaxStoredFormNesting)
    return false;
  fail(status, kMalformedFormCode, tag);
  return true;
}
