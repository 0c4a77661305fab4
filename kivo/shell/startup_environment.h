// The steps that prepare the environment at start-up: the per-user folder with its "logs" and
// "temp" folders and its copy of the ini file, the log file that takes over standard output
// and standard error, and the loading of the domains.
#pragma once

#include "kivo/foundation/kivo_status.h"

// 1 when the folders exist and the ini copy step ran, 0 after a message. An existing ini copy
// is overwritten only while it is still, byte for byte, a file an earlier version shipped.
int createUserFolders(KivoStatus &status);
// Makes "<user folder>/logs/kivo.log" the process's standard output and standard error, opened
// for appending with a separator line, so that earlier runs stay readable. A log that cannot be
// opened leaves both streams where they were.
void openLogFile();
// The built-in domains, then the schema files and repository domains, then DOMAIN.EXT; each
// failure is logged and shown. The status keeps the result of the extension file.
void loadDomains(KivoStatus &status);
