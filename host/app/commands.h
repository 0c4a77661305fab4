// The host program's commands. Each answers the program's exit status: 0 on success, 1 when
// the command failed (with a one-line reason on the person's standard error).
#pragma once

#include "host/app/command_line.h"
#include "host/app/person_streams.h"

namespace host::app {

int runGenerate(PersonStreams &person, const CommandLine &line);
int runOpen(PersonStreams &person, const CommandLine &line);
int runMacro(PersonStreams &person, const CommandLine &line);
int runMenu(PersonStreams &person, const CommandLine &line);
// The host drawn in a browser page served on the loopback until the page or Ctrl-C ends it.
int runStudio(PersonStreams &person, const CommandLine &line);
int runRegistration(PersonStreams &person, const CommandLine &line);
// The program's version; with --verbose the add-in library's version block as well.
int runVersion(PersonStreams &person, const CommandLine &line);
// The program's help, or one command's.
int runHelp(PersonStreams &person, const CommandLine &line);

} // namespace host::app
