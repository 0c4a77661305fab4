// What tests and the host program use around message boxes: the record of every box and beep,
// and the answers. A box takes, in this order, the answer kept for its message id, the answer
// kept for its exact text, the current user's next action (an "answer"), and else its default
// button.
#pragma once

#include "host/ui/message_box.h"

#include <vector>

namespace host::ui {

struct ShownMessageBox {
  std::string text;
  std::string caption;
  UINT type = 0;
  HWND owner = 0;
  std::optional<UINT> messageId;
  int answer = 0;
  // Answered by the current user, not by a kept answer nor by taking the default.
  bool answeredByUser = false;
};

// Answers kept until cleared: every box with this id, or with exactly this text.
void ScriptAnswerForMessage(UINT messageId, int button);
void ScriptAnswerForText(const std::string &text, int button);
// Adds an "answer" to the current script (user.h), used once, in line with the other actions.
void ScriptAnswerInOrder(int button);

[[nodiscard]] std::vector<ShownMessageBox> ShownMessageBoxes();
[[nodiscard]] std::vector<UINT> SoundedBeeps();

// Forgets the kept answers, the current user's script and every record (show-window requests
// too), and sets no active window.
void ResetMessageBoxes();

} // namespace host::ui
