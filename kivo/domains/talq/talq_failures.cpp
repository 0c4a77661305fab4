/*
 * Builds the failure statuses, all with code 63, that the guard templates store when their body
 * throws. Text taken from a COM error comes through describeComError, so passwords are masked in
 * one place.
 */
#include "kivo/domains/talq/talq_failures.h"

#include "kivo/domains/talq/talq_credentials.h"
#include "kivo/foundation/com_text.h"
#include "kivo/foundation/messages.h"

KivoString describeComError(const host::com::ComError &error) {
  return maskLocatorText(KivoString(codePageFromUtf16(error.Description())));
}

KivoStatus comFailure(KivoMessageId operation, const host::com::ComError &error) {
  return KivoStatus(63, loadString(kMsgTalqComError), loadString(operation),
                    describeComError(error));
}

KivoStatus otherFailure(KivoMessageId operation, const KivoString &suffix) {
  return KivoStatus(63, loadString(kMsgTalqFailure), loadString(operation), suffix);
}

KivoStatus stepComFailure(KivoMessageId step, const KivoString &subject,
                          const host::com::ComError &error) {
  KivoString described = subject;
  // Subject "Order" with description "Not found" reads "Order. Not found".
  described += ". ";
  described += describeComError(error);
  return KivoStatus(63, loadString(kMsgTalqComError), loadString(step), described);
}
