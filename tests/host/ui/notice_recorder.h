// A parent window for control tests that writes down each notification its controls send, in
// words, and can be told to refuse one code or to do something while one is handled.
#pragma once

#include "host/ui/cwnd.h"
#include "host/ui/list_control.h"
#include "host/ui/tree_control.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class NoticeRecorder : public host::ui::CWnd {
public:
  NoticeRecorder() {
    CreateEx(0, "", "parent", host::ui::WS_POPUP | host::ui::WS_VISIBLE, {0, 0, 400, 300}, nullptr,
             0);
  }

  std::vector<std::string> log;
  // Codes the parent answers with nonzero (refusing the change, or keeping a double-click).
  std::vector<host::ui::UINT> refuse;
  // Runs while the notification with that code is handled, after it is written down.
  std::map<host::ui::UINT, std::function<void(host::ui::NMHDR *)>> during;
  // The tree whose item texts the log uses.
  host::ui::CTreeCtrl *tree = nullptr;

  bool OnNotify(host::ui::WPARAM, host::ui::LPARAM lParam, host::ui::LRESULT *result) override;

  std::vector<std::string> take() { return std::exchange(log, {}); }
};
