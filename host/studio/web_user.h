// The person at the page, as host/ui's user: each prompt (a dialog's loop, a message box, a
// picker, a pop-up menu) is published to the page with the view around it, and the page's next
// "action" request answers it. Other requests that come while a prompt is open are refused with
// a notice, as a person cannot use the document behind a modal window; a request to end the
// studio is kept until the window has closed. The end of the studio ends the prompt (a dialog is
// cancelled, a box takes its Cancel, else its No: nothing the person did not confirm is done).
#pragma once

#include "host/studio/page_channel.h"
#include "host/studio/studio_places.h"
#include "host/ui/pickers.h"
#include "host/ui/user.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace host::studio {

class WebUser : public host::ui::User {
public:
  // `view` gives the view of the document, the menu and the documents, on the UI thread.
  WebUser(PageChannel &channel, StudioPlaces places, std::function<nlohmann::json()> view);

  std::optional<host::ui::UserAction> nextAction(const host::ui::Prompt &prompt) override;
  bool refused(const host::ui::Prompt &prompt, const host::ui::UserAction &action,
               const std::string &why) override;
  void ended(const host::ui::Prompt &prompt) override;

  // The notice shown with the next view (a refusal, a saved file), taken once.
  void notify(std::string notice) { notice_ = std::move(notice); }
  [[nodiscard]] std::string takeNotice() { return std::exchange(notice_, std::string()); }
  // Whether the page asked to end the studio while a window was open, taken once.
  [[nodiscard]] bool takeEndRequest() { return std::exchange(endRequested_, false); }

private:
  // The action a page's request stands for; nothing with a notice when it stands for none.
  std::optional<host::ui::UserAction> actionOf(const PageRequest &request);

  PageChannel &channel_;
  StudioPlaces places_;
  std::function<nlohmann::json()> view_;
  std::string notice_;
  bool endRequested_ = false;
};

// Where the page's chooser for a picker starts: the folder the dialog starts in, named as the
// page names places (the start folder when the dialog's folder lies outside the places), and the
// file name it proposes.
[[nodiscard]] nlohmann::json pickerStart(const host::ui::ShownPicker &picker,
                                         const StudioPlaces &places);

// A dialog or frame window as the page draws it: its caption and window tree; nothing when it
// has gone.
[[nodiscard]] nlohmann::json windowPrompt(host::ui::HWND window);
// What the page draws of a prompt: a dialog or frame with its window tree, a message box with
// its text and buttons, a picker, a pop-up menu.
[[nodiscard]] nlohmann::json promptView(const host::ui::Prompt &prompt);
// The prompt over the windows still open below it (the dialogs that opened it), bottom first,
// as the page stacks them.
[[nodiscard]] nlohmann::json promptStack(const host::ui::Prompt &prompt);
// The windows other threads show (a run's progress window), each with its "handle", by which
// the page acts on it while the calling thread is busy.
[[nodiscard]] nlohmann::json windowsOfOtherThreads();
// Only their handles: cheap enough to ask at every step of a run.
[[nodiscard]] std::vector<host::ui::HWND> windowHandlesOfOtherThreads();
// Whether the window is a dialog or frame a person sees: shown, and a dialog not yet ended.
[[nodiscard]] bool isOpenWindow(host::ui::HWND window);

} // namespace host::studio
