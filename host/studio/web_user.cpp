#include "host/studio/web_user.h"

#include "host/studio/access_guard.h"
#include "host/ui/menu.h"
#include "host/ui/message_box_script.h"
#include "host/ui/pickers.h"
#include "host/ui/snapshot.h"
#include "host/ui/window_system.h"

namespace host::studio {

using host::ui::Prompt;
using host::ui::PromptKind;
using host::ui::UserAction;
using nlohmann::json;

namespace {

// The buttons of a message box by its type, as the box shows them.
json boxButtons(unsigned type) {
  static const std::vector<std::vector<const char *>> kButtons = {
      {"OK"},
      {"OK", "Cancel"},
      {"Abort", "Retry", "Ignore"},
      {"Yes", "No", "Cancel"},
      {"Yes", "No"},
      {"Retry", "Cancel"},
      {"Cancel", "TryAgain", "Continue"}};
  const unsigned kind = type & 0xF;
  return kind < kButtons.size() ? json(kButtons[kind]) : json(kButtons[0]);
}

} // namespace

json promptView(const Prompt &prompt) {
  switch (prompt.kind) {
  case PromptKind::Dialog:
    return {{"kind", "dialog"},
            {"caption", host::ui::GetWindowTextString(prompt.dialog)},
            {"snapshot", host::ui::Snapshot(prompt.dialog)}};
  case PromptKind::MessageBox:
    return {{"kind", "box"},
            {"caption", prompt.box->caption},
            {"text", prompt.box->text},
            {"buttons", boxButtons(prompt.box->type)}};
  case PromptKind::Picker:
    return {{"kind", "picker"},
            {"picker", prompt.picker->kind == host::ui::PickerKind::Folder     ? "folder"
                       : prompt.picker->kind == host::ui::PickerKind::OpenFile ? "open"
                                                                               : "save"},
            {"caption", prompt.picker->caption},
            {"text", prompt.picker->prompt},
            {"filter", prompt.picker->filter}};
  case PromptKind::Menu: {
    json items = json::array();
    for (const auto &item : prompt.menu->items)
      items.push_back({{"text", item.path}, {"id", item.id}});
    return {{"kind", "menu"}, {"items", std::move(items)}};
  }
  }
  return nullptr;
}

WebUser::WebUser(PageChannel &channel, std::filesystem::path startFolder,
                 std::function<json()> view)
    : channel_(channel), startFolder_(std::move(startFolder)), view_(std::move(view)) {}

std::optional<UserAction> WebUser::nextAction(const Prompt &prompt) {
  for (;;) {
    json view = view_();
    view["prompt"] = promptView(prompt);
    view["notice"] = takeNotice();
    const auto request = channel_.publishAndTake(std::move(view));
    if (!request)
      return std::nullopt;
    if (request->kind != "action") {
      notify("Finish the open window first.");
      continue;
    }
    if (auto action = actionOf(*request))
      return action;
  }
}

std::optional<UserAction> WebUser::actionOf(const PageRequest &request) {
  const std::string line = request.body.value("action", "");
  std::string error;
  auto action = host::ui::parseUserAction(line, error);
  if (!action) {
    notify(error.empty() ? "No action was given." : error);
    return std::nullopt;
  }
  // A picker's answer is a place below the start folder, named relative to it.
  if (action->kind == host::ui::ActionKind::Pick && !action->cancel) {
    const auto path = pathBelow(startFolder_, action->text);
    if (!path) {
      notify("Choose a place below the folder the studio was started in.");
      return std::nullopt;
    }
    action->text = path->string();
  }
  return action;
}

bool WebUser::refused(const Prompt &, const UserAction &, const std::string &why) {
  notify(why);
  return true;
}

void WebUser::ended(const Prompt &) {}

} // namespace host::studio
