// The host program's command line: a command with its operands and the options that answer
// message boxes, drive dialogs from a script and shape the command. Options follow the GNU
// conventions: anywhere on the line, "--name value" or "--name=value", "--" ends them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host::app {

struct CommandEntry;

struct CommandLine {
  // A name of the command table; --help makes it "help" with the command as operand, --version
  // makes it "version".
  std::string command;
  std::vector<std::string> operands;
  // Message ids with the button that answers each box of that id.
  std::vector<std::pair<unsigned, int>> answers;
  std::string scriptFile; // --script: the actions of the person, one a line
  std::string saveAs;     // --save-as of `kivo open`
  bool printText = false; // --text of `kivo open`: print the document's visible text
  bool verbose = false;     // --verbose of `kivo version`
  bool saveChanges = false; // --save of `kivo run` and `kivo menu`: save without asking
  bool geometry = false;    // --geometry: a person sees dialogs with places, sizes and images
  // --road of `kivo generate`: "macro" (the add-in as a macro library) or "com" (the add-in as
  // a COM add-in with its menu).
  std::string road = "macro";
};

struct ParsedCommandLine {
  std::optional<CommandLine> line;
  // When the line is faulty: the one-line reason, and the command it concerns (null when none).
  std::string error;
  const CommandEntry *command = nullptr;
};

[[nodiscard]] ParsedCommandLine parseCommandLine(const std::vector<std::string> &arguments);

// A page of the help folder of the home the add-in uses, as a path that opens from any folder;
// the installed home's when that home has no such page.
[[nodiscard]] std::string helpPagePath(const std::string &page);

// The program's help: its commands with a line each.
[[nodiscard]] std::string usageText();
// "Usage: kivo NAME [OPTION]... OPERANDS" for the command.
[[nodiscard]] std::string usageForm(const CommandEntry &command);
// The command's help: its usage form, description and options.
[[nodiscard]] std::string commandUsageText(const CommandEntry &command);

} // namespace host::app
