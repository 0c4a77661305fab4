/*
 * Wraps the person's user during start-up: each call tests the prompt afresh, then answers it here
 * or passes it to person_.
 */
#include "host/app/start_up_boxes.h"

#include "host/ui/message_box_script.h"
#include "host/win32/resource_library.h"
#include "host/win32/string_resources.h"

namespace host::app {

namespace {

bool startUpFailing(const host::ui::Prompt &prompt) {
  return prompt.kind == host::ui::PromptKind::MessageBox && !addInHasResourceLibrary();
}

} // namespace

bool addInHasResourceLibrary() {
  // The cast gives null both for a null handle and for one of another type, so either counts as
  // not loaded.
  return dynamic_cast<const host::win32::ResourceLibrary *>(host::win32::GetResourceHandle()) !=
         nullptr;
}

std::optional<host::ui::UserAction> StartUpBoxes::nextAction(const host::ui::Prompt &prompt) {
  if (!startUpFailing(prompt))
    return person_->nextAction(prompt);
  // Later boxes must not replace the first text, which openStartDocument reports; an empty text
  // leaves room for the next.
  if (failure_.empty())
    failure_ = prompt.box->text;
  return std::nullopt;
}

bool StartUpBoxes::refused(const host::ui::Prompt &prompt, const host::ui::UserAction &action,
                           const std::string &why) {
  return person_->refused(prompt, action, why);
}

void StartUpBoxes::ended(const host::ui::Prompt &prompt) {
  // person_ was not asked about such a box, so it is not told of its end.
  if (!startUpFailing(prompt))
    person_->ended(prompt);
}

} // namespace host::app
