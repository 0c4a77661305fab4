// The template chooser of remote reports as the shell reaches it: a service that the wizards
// replace. The headless default answers a scripted template path and result, one per showing,
// and cancels when none is left.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <functional>
#include <utility>
#include <vector>

inline constexpr int kChooserGenerate = 0; // confirmed: generate the report
inline constexpr int kChooserHtml = 1;     // confirmed with the check box: the HTML road
inline constexpr int kChooserCancelled = 2;

// Shows the chooser for the domain with the keyword text; answers the result and, when
// confirmed, the chosen template's path (empty when cancelled).
using KivoTemplateChooser =
    std::function<int(const KivoString &domainName, const KivoString &keywords, KivoString &path)>;

// Empty puts the headless default back.
void installTemplateChooser(KivoTemplateChooser chooser);
int runTemplateChooser(const KivoString &domainName, const KivoString &keywords, KivoString &path);

void scriptTemplateChoice(const KivoString &path, int result);
// Forgets the scripted answers and what was shown.
void resetTemplateChooserScript();
// The domain name and keyword text of each showing of the headless default, in order.
[[nodiscard]] std::vector<std::pair<KivoString, KivoString>> shownTemplateChoosers();
