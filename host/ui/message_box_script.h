// What tests and the host program use around message boxes: the record of every box, beep and
// show-window request, and the script of answers. A box takes, in this order, the answer set for
// its message id, the answer set for its exact text, the next answer in line, what the prompter
// says, and else its default button.
#pragma once

#include "host/ui/message_box.h"

#include <functional>
#include <vector>

namespace host::ui {

struct ShownMessageBox {
  std::string text;
  std::string caption;
  UINT type = 0;
  HWND owner = 0;
  std::optional<UINT> messageId;
  int answer = 0;
};

struct ShowWindowRequest {
  HWND window = 0;
  int command = 0;
};

// Answers kept until cleared: every box with this id, or with exactly this text.
void ScriptAnswerForMessage(UINT messageId, int button);
void ScriptAnswerForText(const std::string &text, int button);
// Answers used once each, in order, by boxes that no per-id or per-text answer covers.
void ScriptAnswerInOrder(int button);

// Asked when the script has no answer; the host program installs one that asks the person on a
// terminal. Answering nothing lets the box take its default button.
using MessageBoxPrompter = std::function<std::optional<int>(const ShownMessageBox &box)>;
void SetMessageBoxPrompter(MessageBoxPrompter prompter);

[[nodiscard]] std::vector<ShownMessageBox> ShownMessageBoxes();
[[nodiscard]] std::vector<UINT> SoundedBeeps();
[[nodiscard]] std::vector<ShowWindowRequest> ShowWindowRequests();

// Forgets the script, the prompter and every record, and sets no active window.
void ResetMessageBoxes();

} // namespace host::ui
