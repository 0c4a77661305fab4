// kivo: the host program. It plays Word for a person on Linux: it starts the word processor as
// the running Word, loads the add-in library and runs its start-up, then the command given,
// then its shut-down.
#include "host/app/command_line.h"
#include "host/app/command_table.h"
#include "host/app/log_lines.h"
#include "host/app/person_streams.h"

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

int main(int argc, char **argv) {
  // Taken first: the add-in's start-up sends the process's own streams into its log file.
  host::app::PersonStreams person;
  host::app::writeLogInWholeLines();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const host::app::ParsedCommandLine parsed = host::app::parseCommandLine(arguments);
  if (!parsed.line) {
    person.err() << "kivo: " << parsed.error << "\n";
    if (parsed.command != nullptr)
      person.err() << host::app::usageForm(*parsed.command) << "Try 'kivo help "
                   << parsed.command->name << "'.\n";
    else
      person.err() << "Try 'kivo --help'.\n";
    return 2;
  }
  const int status = host::app::findCommand(parsed.line->command)->run(person, *parsed.line);
  if (const int error = person.outputError()) {
    person.err() << "kivo: could not write to standard output: " << std::strerror(error) << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}
