#include "host/studio/web_user.h"

#include "host/studio/ending_answer.h"
#include "host/studio/frame_view.h"
#include "host/studio/window_view.h"
#include "host/ui/control_classes.h"
#include "host/ui/dialog_base_units.h"
#include "host/ui/dialog.h"
#include "host/ui/menu.h"
#include "host/ui/message_box.h"
#include "host/ui/message_box_script.h"
#include "host/ui/pickers.h"
#include "host/ui/snapshot.h"
#include "host/ui/window_system.h"
#include "host/win32/utf8_text.h"
#include "host/word/model/word_chars.h"

#include <algorithm>

namespace host::studio {

using host::ui::Prompt;
using host::ui::PromptKind;
using host::ui::UserAction;
using nlohmann::json;

namespace {

// The document's own reason for such a character.
constexpr char kObjectCharacterRefusal[] = "object characters cannot be typed";
// A NUL would end the text early wherever it is read as a C string (a command's own text).
constexpr char kNulRefusal[] = "a NUL character (U+0000) cannot be typed";

json buttonNames(const std::vector<int> &buttons) {
  json names = json::array();
  for (int button : buttons)
    names.push_back(host::ui::answerName(button));
  return names;
}

const char *boxIcon(unsigned type) {
  switch (type & 0xF0) {
  case host::ui::MB_ICONHAND:
    return "error";
  case host::ui::MB_ICONQUESTION:
    return "question";
  case host::ui::MB_ICONEXCLAMATION:
    return "warning";
  case host::ui::MB_ICONASTERISK:
    return "information";
  default:
    return "";
  }
}

} // namespace

bool isOpenWindow(host::ui::HWND window) {
  const std::string className = host::ui::GetClassName(window);
  if (className != host::ui::WC_DIALOG && className != host::ui::WC_FRAME)
    return false;
  return host::ui::IsWindowVisible(window) &&
         !(className == host::ui::WC_DIALOG && host::ui::IsDialogEnded(window));
}

json pickerStart(const host::ui::ShownPicker &picker, const StudioPlaces &places) {
  std::string initial = picker.initial;
  std::replace(initial.begin(), initial.end(), '\\', '/');
  std::filesystem::path folder = initial;
  std::string name;
  if (picker.kind != host::ui::PickerKind::Folder) {
    const std::filesystem::path file(initial);
    folder = picker.folder.empty() ? file.parent_path() : std::filesystem::path(picker.folder);
    // A pattern ("*.docx") only says what to list.
    name = file.filename().string();
    if (name.find_first_of("*?") != std::string::npos)
      name.clear();
  }
  std::error_code error;
  if (folder.empty() || folder.is_relative())
    folder = std::filesystem::current_path(error) / folder;
  return {{"folder", places.nameOf(folder).value_or("")}, {"name", name}};
}

json windowPrompt(host::ui::HWND window) {
  const std::optional<host::ui::WindowRecord> record = host::ui::SnapshotRecord(window);
  if (!record)
    return nullptr;
  // The page converts the window's places and sizes through dialog units into its own font.
  const host::ui::BaseUnits units = host::ui::DialogBaseUnits();
  return {{"kind", "dialog"},
          {"caption", host::ui::WithoutMnemonics(record->text.value_or(""))},
          {"baseUnits", {{"x", units.x}, {"y", units.y}}},
          {"window", windowView(*record)}};
}

json promptView(const Prompt &prompt) {
  switch (prompt.kind) {
  case PromptKind::Dialog:
    return windowPrompt(prompt.dialog);
  case PromptKind::MessageBox:
    return {{"kind", "box"},
            {"caption", prompt.box->caption},
            {"text", prompt.box->text},
            {"icon", boxIcon(prompt.box->type)},
            {"buttons", buttonNames(host::ui::MessageBoxButtons(prompt.box->type))},
            {"default", host::ui::answerName(host::ui::DefaultButton(prompt.box->type))}};
  case PromptKind::Picker: {
    const host::ui::ShownPicker &picker = *prompt.picker;
    const bool folder = picker.kind == host::ui::PickerKind::Folder;
    return {{"kind", "picker"},
            {"picker", folder                                          ? "folder"
                       : picker.kind == host::ui::PickerKind::OpenFile ? "open"
                                                                       : "save"},
            {"caption", picker.caption},
            {"text", picker.prompt},
            {"filter", picker.filter},
            {"extension", picker.defaultExtension},
            {"files", !folder || (picker.flags & host::ui::BIF_BROWSEINCLUDEFILES) != 0}};
  }
  case PromptKind::Menu: {
    json items = json::array();
    for (const auto &item : prompt.menu->items) {
      json shown = {{"text", item.path}, {"id", item.id}};
      if (item.flags & (host::ui::MF_GRAYED | host::ui::MF_DISABLED))
        shown["disabled"] = true;
      items.push_back(std::move(shown));
    }
    // Where the pop-up opens, in its owner's client area (the window's own origin here), which
    // the page draws a frame beside the document from.
    const host::ui::RECT owner = host::ui::GetWindowRect(prompt.menu->owner);
    return {{"kind", "menu"},
            {"items", std::move(items)},
            {"owner", prompt.menu->owner},
            {"at", {prompt.menu->at.x - owner.left, prompt.menu->at.y - owner.top}}};
  }
  case PromptKind::Document:
    break;
  }
  return nullptr;
}

json promptStack(const Prompt &prompt) {
  json stack = json::array();
  // The windows open under the prompt, oldest first: the dialogs that opened it. A modeless
  // frame is drawn beside the document instead (frameViews).
  host::ui::EnumWindows([&](host::ui::HWND window) {
    if (prompt.kind == PromptKind::Dialog && window == prompt.dialog)
      return false;
    if (isOpenWindow(window) && !isShownFrame(window))
      if (json shown = windowPrompt(window); !shown.is_null())
        stack.push_back(std::move(shown));
    return true;
  });
  if (json shown = promptView(prompt); !shown.is_null())
    stack.push_back(std::move(shown));
  return stack;
}

json windowsOfOtherThreads() {
  json windows = json::array();
  host::ui::EnumWindows([&](host::ui::HWND window) {
    if (isOpenWindow(window) && !host::ui::IsWindowOnCurrentThread(window))
      if (json shown = windowPrompt(window); !shown.is_null()) {
        shown["handle"] = window;
        windows.push_back(std::move(shown));
      }
    return true;
  });
  return windows;
}

std::vector<host::ui::HWND> windowHandlesOfOtherThreads() {
  std::vector<host::ui::HWND> handles;
  host::ui::EnumWindows([&](host::ui::HWND window) {
    if (isOpenWindow(window) && !host::ui::IsWindowOnCurrentThread(window))
      handles.push_back(window);
    return true;
  });
  return handles;
}

WebUser::WebUser(PageChannel &channel, StudioPlaces places, std::function<json()> view)
    : channel_(channel), places_(std::move(places)), view_(std::move(view)) {}

std::optional<UserAction> WebUser::nextAction(const Prompt &prompt) {
  for (;;) {
    json view = view_();
    json stack = promptStack(prompt);
    if (prompt.kind == PromptKind::Picker && !stack.empty())
      stack.back()["start"] = pickerStart(*prompt.picker, places_);
    view["prompt"] = stack.empty() ? json() : stack.back();
    view["prompts"] = std::move(stack);
    view["notice"] = takeNotice();
    const auto request = channel_.publishAndTake(std::move(view));
    if (!request)
      return answerOnEnding(prompt);
    if (request->kind == "exit") {
      endRequested_ = true;
      notify("The studio ends once the open window is closed.");
      continue;
    }
    if (request->kind != "action") {
      notify("Finish the open window first.");
      continue;
    }
    if (auto action = actionOf(*request))
      return action;
  }
}

std::optional<UserAction> WebUser::actionOf(const PageRequest &request) {
  // Read whole where it came in: an "action" request always carries its action.
  if (!request.action)
    return std::nullopt;
  UserAction action = *request.action;
  // What a box takes goes on into the document (a command's name, a value): a character that
  // stands for an object is refused here, as the document refuses it, not by the command later.
  const bool typing = action.kind == host::ui::ActionKind::Type ||
                      action.kind == host::ui::ActionKind::Set ||
                      action.kind == host::ui::ActionKind::SetCell;
  if (typing && action.text.find('\0') != std::string::npos) {
    notify(kNulRefusal);
    return std::nullopt;
  }
  if (typing && std::any_of(action.text.begin(), action.text.end(), [](char c) {
        return host::word::isObjectChar(static_cast<unsigned char>(c));
      })) {
    notify(kObjectCharacterRefusal);
    return std::nullopt;
  }
  // A picker's answer is a place of the studio's places, named as the page names them.
  if (action.kind == host::ui::ActionKind::Pick && !action.cancel) {
    const auto path = places_.resolve(action.text);
    if (!path) {
      notify(StudioPlaces::kRefusal);
      return std::nullopt;
    }
    if (!host::win32::isUtf8(path->string())) {
      notify(StudioPlaces::notUtf8(*path));
      return std::nullopt;
    }
    action.text = path->string();
  }
  return action;
}

bool WebUser::refused(const Prompt &, const UserAction &, const std::string &why) {
  notify(why);
  return true;
}

void WebUser::ended(const Prompt &) {}

} // namespace host::studio
