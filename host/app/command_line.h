// The host program's command line: a subcommand with its operands and the options that answer
// message boxes, drive dialogs from a script and name a document to save.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host::app {

struct CommandLine {
  // "generate", "open", "run", "menu", "studio", "register", "unregister", "help" or "version".
  std::string command;
  std::vector<std::string> operands;
  // Message ids with the button that answers each box of that id.
  std::vector<std::pair<unsigned, int>> answers;
  std::string scriptFile; // --script: the actions of the person, one a line
  std::string saveAs;     // --save-as of `kivo open`
  bool printText = false; // --text of `kivo open`: print the document's visible text
  // --road of `kivo generate`: "macro" (the add-in as a macro library) or "com" (the add-in as
  // a COM add-in with its menu).
  std::string road = "macro";
};

// Nothing, with a one-line reason, when the command line is faulty.
[[nodiscard]] std::optional<CommandLine> parseCommandLine(const std::vector<std::string> &arguments,
                                                          std::string &error);
[[nodiscard]] std::string usageText();

} // namespace host::app
