/*
 * Routes each request for a template to the installed chooser or, while none is installed, to a
 * queue of scripted answers that is used up in order and records each showing.
 */
#include "kivo/shell/template_chooser.h"

#include <deque>

namespace {

struct HeadlessChooser {
  std::deque<std::pair<KivoString, int>> answers;
  std::vector<std::pair<KivoString, KivoString>> shown;
};

HeadlessChooser &headless() {
  static HeadlessChooser state;
  return state;
}

KivoTemplateChooser &installed() {
  static KivoTemplateChooser chooser;
  return chooser;
}

} // namespace

void installTemplateChooser(KivoTemplateChooser chooser) { installed() = std::move(chooser); }

int runTemplateChooser(const KivoString &domainName, const KivoString &keywords, KivoString &path) {
  // An installed chooser takes the whole call: no scripted answer is used up and nothing is
  // recorded.
  if (installed())
    return installed()(domainName, keywords, path);
  HeadlessChooser &state = headless();
  state.shown.emplace_back(domainName, keywords);
  path.clear();
  if (state.answers.empty())
    return kChooserCancelled;
  // The pair is copied, not referenced, because pop_front destroys the element.
  const auto [chosen, result] = state.answers.front();
  state.answers.pop_front();
  if (result != kChooserCancelled)
    path = chosen;
  return result;
}

void scriptTemplateChoice(const KivoString &path, int result) {
  headless().answers.emplace_back(path, result);
}

void resetTemplateChooserScript() {
  headless().answers.clear();
  headless().shown.clear();
}

std::vector<std::pair<KivoString, KivoString>> shownTemplateChoosers() { return headless().shown; }
