/*
 * Holds a single copy of Word's initials for the whole program, so saveUserInitials has to run
 * before restoreUserInitials, which writes back whatever the copy holds.
 */
#include "kivo/word/services/user_initials.h"

#include "kivo/word/automation/application_facade.h"
#include "kivo/word/capi/word_api_state.h"

namespace {

constexpr int kWordCommandFailed = 63;

KivoString userInitials;

} // namespace

void saveUserInitials() { userInitials = readUserInitials(); }

void restoreUserInitials(KivoStatus &) { writeUserInitials(userInitials); }

void setUserInitials(KivoStatus &status, const KivoString &text) {
  writeUserInitials(text);
  // On success the caller's status is left as it was.
  if (wordLastResult() != 0) {
    status = KivoStatus(kWordCommandFailed, wordLastErrorText());
  }
}

KivoString savedUserInitials() { return userInitials; }
