// The host program's commands, one entry each: how the command line names and shapes it, its
// help, and the function that runs it. A new command is one entry in command_table.cpp.
#pragma once

#include "host/app/command_line.h"
#include "host/app/person_streams.h"

#include <span>
#include <string_view>
#include <vector>

namespace host::app {

struct CommandEntry {
  const char *name;
  // The operands' usage form ("TEMPLATE.docx", "MACRO [DOC...]"); empty for none.
  const char *operands;
  std::size_t minimumOperands;
  std::size_t maximumOperands;
  // The long names of the options the command takes besides --help (see command_line.cpp).
  std::vector<std::string_view> options;
  // One line for the list of commands, then the paragraphs of the command's own help.
  const char *summary;
  const char *description;
  // Answers the program's exit status: 0 on success, 1 when the command failed.
  int (*run)(PersonStreams &person, const CommandLine &line);
};

[[nodiscard]] std::span<const CommandEntry> commandTable();
// Null for a name that is no command.
[[nodiscard]] const CommandEntry *findCommand(std::string_view name);

} // namespace host::app
