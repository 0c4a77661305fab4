// How the repository facade reports failures: a COM error becomes status 63 with message 55300,
// the operation's message and the error's description; any other failure 63 with 55302 and the
// operation's message. Descriptions pass through the password mask on their way.
#pragma once

#include "kivo/foundation/kivo_status.h"

#include "host/com/com_error.h"

[[nodiscard]] KivoString describeComError(const host::com::ComError &error);
[[nodiscard]] KivoStatus comFailure(KivoMessageId operation, const host::com::ComError &error);
[[nodiscard]] KivoStatus otherFailure(KivoMessageId operation, const KivoString &suffix = {});
// A step of reading a repository's schema that names its subject: status 63 with message 55300,
// the step's message, the subject and the error's description, or 55302, the step's message and
// the subject.
[[nodiscard]] KivoStatus stepComFailure(KivoMessageId step, const KivoString &subject,
                                        const host::com::ComError &error);

// Runs the body; a failure escaping it replaces the status. A thrown status is copied unchanged
// when `passStatus` is set, and counts as any other failure otherwise.
template <class Body>
void guardTALQ(KivoStatus &status, KivoMessageId operation, bool passStatus, Body body,
               const KivoString &suffix = {}) {
  try {
    body();
  } catch (const host::com::ComError &error) {
    status = comFailure(operation, error);
  } catch (const KivoStatus &thrown) {
    status = passStatus ? thrown : otherFailure(operation, suffix);
  } catch (...) {
    status = otherFailure(operation, suffix);
  }
}

// Runs a guarded step of schema reading; a failure escaping it replaces the status.
template <class Body>
void guardTALQStep(KivoStatus &status, KivoMessageId step, const KivoString &subject, Body body) {
  try {
    body();
  } catch (const host::com::ComError &error) {
    status = stepComFailure(step, subject, error);
  } catch (...) {
    status = otherFailure(step, subject);
  }
}
