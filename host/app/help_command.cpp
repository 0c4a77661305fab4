/*
 * Prints the general usage when no operand is given, else the usage of the command the first
 * operand names; an unknown name is told on the error stream and returns 2.
 */
#include "host/app/command_line.h"
#include "host/app/command_table.h"
#include "host/app/commands.h"

#include <ostream>

namespace host::app {

int runHelp(PersonStreams &person, const CommandLine &line) {
  if (line.operands.empty()) {
    person.out() << usageText();
    return 0;
  }
  const CommandEntry *command = findCommand(line.operands[0]);
  if (command == nullptr) {
    person.err() << "kivo: unknown command " << line.operands[0] << "\nTry 'kivo --help'.\n";
    return 2;
  }
  person.out() << commandUsageText(*command);
  return 0;
}

} // namespace host::app
