// kivo: the host program. It plays Word for a person on Linux: it starts the word processor as
// the running Word, loads the add-in library and runs its start-up, then the command given,
// then its shut-down.
#include "host/app/commands.h"
#include "host/app/person_streams.h"

#include <ostream>
#include <string>
#include <vector>

int main(int argc, char **argv) {
  // Taken first: the add-in's start-up sends the process's own streams into its log file.
  host::app::PersonStreams person;
  std::string error;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto line = host::app::parseCommandLine(arguments, error);
  if (!line) {
    person.err() << "kivo: " << error << "\nTry 'kivo --help'.\n";
    return 2;
  }
  if (line->command == "help") {
    person.out() << host::app::usageText();
    return 0;
  }
  if (line->command == "version")
    return host::app::runVersion(person);
  if (line->command == "generate")
    return host::app::runGenerate(person, *line);
  if (line->command == "open")
    return host::app::runOpen(person, *line);
  if (line->command == "run")
    return host::app::runMacro(person, *line);
  if (line->command == "menu")
    return host::app::runMenu(person, *line);
  if (line->command == "studio")
    return host::app::runStudio(person, *line);
  return host::app::runRegistration(person, *line);
}
