/*
 * Picks a button for a message box from those its type offers, and returns it as the same kind of
 * action a person's answer would be.
 */
#include "host/studio/ending_answer.h"

#include "host/ui/message_box.h"
#include "host/ui/message_box_script.h"

#include <algorithm>

namespace host::studio {

std::optional<host::ui::UserAction> answerOnEnding(const host::ui::Prompt &prompt) {
  if (prompt.kind != host::ui::PromptKind::MessageBox || prompt.box == nullptr)
    return std::nullopt;
  const std::vector<int> buttons = host::ui::MessageBoxButtons(prompt.box->type);
  const auto has = [&](int button) {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
  };
  host::ui::UserAction answer;
  answer.kind = host::ui::ActionKind::Answer;
  // A Yes/No box gets No; a box with OK alone has neither button and falls to its default.
  answer.answer = has(host::ui::IDCANCEL) ? host::ui::IDCANCEL
                  : has(host::ui::IDNO)   ? host::ui::IDNO
                                          : host::ui::DefaultButton(prompt.box->type);
  return answer;
}

} // namespace host::studio
