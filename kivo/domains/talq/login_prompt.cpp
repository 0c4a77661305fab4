/*
 * Routes a login request to the installed prompt or, when none is installed, to a queue of
 * scripted answers. Both live in function-local statics shared by the whole process, so a script
 * or an installed prompt stays in force until it is used up, reset or replaced.
 */
#include "kivo/domains/talq/login_prompt.h"

#include "kivo/domains/talq/talq_credentials.h"

#include <deque>
#include <optional>
#include <utility>

namespace {

struct ScriptedLogin {
  KivoString userName;
  KivoString password;
};

struct HeadlessLogin {
  // Nothing stands for Cancel.
  std::deque<std::optional<ScriptedLogin>> answers;
  std::vector<KivoString> captions;
};

HeadlessLogin &headless() {
  static HeadlessLogin state;
  return state;
}

KivoLoginPrompt &installedPrompt() {
  static KivoLoginPrompt prompt;
  return prompt;
}

int answerFromScript(const KivoString &caption, KivoString &userName, KivoString &password) {
  HeadlessLogin &state = headless();
  // The caption is recorded before the queue is looked at, so cancelled logins are listed too. On
  // a cancel the caller's user name and password stay untouched.
  state.captions.push_back(caption);
  if (state.answers.empty())
    return kLoginCancelled;
  std::optional<ScriptedLogin> answer = std::move(state.answers.front());
  state.answers.pop_front();
  if (!answer)
    return kLoginCancelled;
  userName = answer->userName;
  // The old password is overwritten before the new one replaces it, and the script's own copy is
  // wiped once handed over.
  wipeText(password);
  password = answer->password;
  wipeText(answer->password);
  return kLoginAccepted;
}

} // namespace

void installLoginPrompt(KivoLoginPrompt prompt) { installedPrompt() = std::move(prompt); }

int runLoginPrompt(const KivoString &caption, KivoString &userName, KivoString &password) {
  if (installedPrompt())
    return installedPrompt()(caption, userName, password);
  return answerFromScript(caption, userName, password);
}

void scriptLogin(const KivoString &userName, const KivoString &password) {
  headless().answers.emplace_back(ScriptedLogin{userName, password});
}

void scriptLoginCancel() { headless().answers.emplace_back(std::nullopt); }

void resetLoginScript() {
  // Clearing the queue alone would release unused passwords without overwriting them. An installed
  // prompt is not removed here.
  for (auto &answer : headless().answers)
    if (answer)
      wipeText(answer->password);
  headless().answers.clear();
  headless().captions.clear();
}

std::vector<KivoString> shownLoginCaptions() { return headless().captions; }
