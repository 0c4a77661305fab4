// The user while the studio opens its start document, with which the add-in starts up (its
// first document). A box raised while the add-in has no resource library is its start-up
// failing: it takes its default button at once and is kept, so that the studio ends with the
// failure instead of waiting for a page that nobody may open. Every other prompt (a box that
// needs the person's answer) goes on to the person's user, the page.
#pragma once

#include "host/ui/user.h"

#include <memory>
#include <string>

namespace host::app {

class StartUpBoxes : public host::ui::User {
public:
  explicit StartUpBoxes(std::shared_ptr<host::ui::User> person) : person_(std::move(person)) {}

  std::optional<host::ui::UserAction> nextAction(const host::ui::Prompt &prompt) override;
  bool refused(const host::ui::Prompt &prompt, const host::ui::UserAction &action,
               const std::string &why) override;
  void ended(const host::ui::Prompt &prompt) override;

  // The text of the start-up's first failing box; empty when the start-up did not fail.
  [[nodiscard]] const std::string &failure() const { return failure_; }

private:
  std::shared_ptr<host::ui::User> person_;
  std::string failure_;
};

// Whether the add-in has loaded its resource library, the source of all its texts and dialogs.
[[nodiscard]] bool addInHasResourceLibrary();

} // namespace host::app
