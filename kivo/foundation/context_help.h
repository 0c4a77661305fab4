// Context help: every dialog's Help button opens the help file of its topic. The help folder
// under the installation folder holds the files and an index that maps topic keys (the texts
// of the topic messages) to file names.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/message_ids.h"

// Opens the topic's help file, or tells the user in a warning box why it cannot. The help
// folder is taken from the installation-folder setting at the first request and kept.
void showHelpTopic(KivoMessageId topic);

void showRepeatHelp();
void showLimitHelp();
void showDisplayHelp();
// The OPEN editor asks for one topic with its flag set and another without.
void showOpenHelp(bool flag);
void showGenerateHelp();
void showEditLinkHelp();
void showAdjustLinksHelp();
void showAddCommandHelp();
void showDeleteCommandHelp();
void showGenerateSectionHelp();
// The common entry of the command editors.
void showCommandHelp();

// The key's value in the section of the profile file; empty when any of them is missing.
KivoString readIniString(const KivoString &file, const KivoString &section, const KivoString &key);
