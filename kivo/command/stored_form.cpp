#include "kivo/command/stored_form.h"

#include "kivo/foundation/message_ids.h"

bool fail(KivoStatus &status, int code, const char *tag) {
  status = KivoStatus(code, KivoString(tag));
  return false;
}

KivoStatus unboundSourceStatus(const KivoString &name) {
  return KivoStatus(kUnboundSourceCode, kMsgNameNotOpened, name);
}

namespace {

thread_local int nestingDepth = 0;

} // namespace

StoredFormNesting::StoredFormNesting() { ++nestingDepth; }

StoredFormNesting::~StoredFormNesting() { --nestingDepth; }

bool StoredFormNesting::refuse(KivoStatus &status, const char *tag) const {
  if (nestingDepth <= kMaxStoredFormNesting)
    return false;
  fail(status, kMalformedFormCode, tag);
  return true;
}
