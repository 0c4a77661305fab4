/*
 * Reads the arguments once from left to right into a CommandLine, then checks the finished line
 * against a table of operand counts and against the options tied to one command. The second step
 * has to wait for the whole line, since options may stand before the command. The first fault ends
 * the parse with no value and its reason in `error`. The usage text is fixed and not built from
 * the table, so a new command has to be written in both.
 */
#include "host/app/command_line.h"

#include "host/ui/user_action.h"

#include <charconv>

namespace host::app {

namespace {

// Both limits are inclusive and count the words after the command's name.
struct CommandShape {
  const char *name;
  std::size_t minimumOperands;
  std::size_t maximumOperands;
};

// For run and menu the macro or tag is itself the first operand, so a minimum of 1 lets them go
// without a document. Help and version are absent because the parser returns before the lookup.
constexpr CommandShape kCommands[] = {
    {"generate", 1, 1}, {"open", 1, 1},       {"run", 1, 1000}, {"menu", 1, 1000},
    {"register", 0, 0}, {"unregister", 0, 0}, {"studio", 0, 1},
};

// "ID=Yes": a message id and a button word (Yes, No, Cancel, OK and the other box buttons).
bool parseAnswer(const std::string &text, std::pair<unsigned, int> &answer, std::string &error) {
  const std::size_t equals = text.find('=');
  unsigned id = 0;
  const char *end = equals == std::string::npos ? nullptr : text.data() + equals;
  // The number must reach right up to the "=", so "40001x=No" is refused. The test for equals at 0
  // is needed for "=Yes": reading an empty number stops at once at its end, which would otherwise
  // pass.
  if (end == nullptr || std::from_chars(text.data(), end, id).ptr != end || equals == 0) {
    error = "--answer takes ID=BUTTON, such as 40001=No; got \"" + text + "\"";
    return false;
  }
  // Zero stands for a word that names no button, so it can never be stored as an answer.
  const int button = host::ui::answerFromName(text.substr(equals + 1));
  if (button == 0) {
    error = "--answer: \"" + text.substr(equals + 1) + "\" is no button (Yes, No, Cancel, OK)";
    return false;
  }
  answer = {id, button};
  return true;
}

} // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string> &arguments,
                                            std::string &error) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    // Steps `i` forward itself, so the loop does not read the value again as an argument. The next
    // word is taken whatever it looks like: after --script, "--text" is a file name. As the last
    // argument an option gets null, with `error` set.
    const auto value = [&](const char *option) -> const std::string * {
      if (i + 1 >= arguments.size()) {
        error = std::string(option) + " needs a value";
        return nullptr;
      }
      return &arguments[++i];
    };
    // Returns at once: the arguments after it are not read, and the checks of operands and options
    // are skipped.
    if (argument == "--help" || argument == "-h") {
      line.command = "help";
      return line;
    }
    if (argument == "--version") {
      line.command = "version";
      return line;
    }
    if (argument == "--answer") {
      const std::string *text = value("--answer");
      std::pair<unsigned, int> answer;
      if (text == nullptr || !parseAnswer(*text, answer, error))
        return std::nullopt;
      line.answers.push_back(answer);
    } else if (argument == "--script" || argument == "--save-as") {
      // Passing the argument itself lets the shared branch name the right option when its value is
      // missing.
      const std::string *text = value(argument.c_str());
      if (text == nullptr)
        return std::nullopt;
      (argument == "--script" ? line.scriptFile : line.saveAs) = *text;
    } else if (argument == "--road") {
      const std::string *text = value("--road");
      if (text == nullptr)
        return std::nullopt;
      if (*text != "macro" && *text != "com") {
        error = "--road takes macro or com; got \"" + *text + "\"";
        return std::nullopt;
      }
      line.road = *text;
    } else if (argument == "--text") {
      line.printText = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      // A lone "-" has length 1 and does not come here; it counts as a command or operand.
      error = "unknown option " + argument;
      return std::nullopt;
    } else if (line.command.empty()) {
      // The first word that is neither an option nor an option's value is the command, and later
      // ones are operands.
      line.command = argument;
    } else {
      line.operands.push_back(argument);
    }
  }
  if (line.command.empty()) {
    error = "no command given";
    return std::nullopt;
  }
  for (const CommandShape &shape : kCommands) {
    if (line.command != shape.name)
      continue;
    // "open a.docx b.docx" fails here with 2 operands against a maximum of 1, while studio passes
    // with none or one.
    if (line.operands.size() < shape.minimumOperands ||
        line.operands.size() > shape.maximumOperands) {
      error = "wrong number of operands for " + line.command;
      return std::nullopt;
    }
    // When both options are given to another command, the message names --text.
    if ((!line.saveAs.empty() || line.printText) && line.command != "open") {
      error = std::string(line.printText ? "--text" : "--save-as") + " belongs to the open command";
      return std::nullopt;
    }
    // Compared with the default value, so an explicit "--road macro" passes with any command.
    if (line.road != "macro" && line.command != "generate") {
      error = "--road belongs to the generate command";
      return std::nullopt;
    }
    return line;
  }
  // Reached only when no entry has the name, because a match returns from inside the loop.
  error = "unknown command " + line.command;
  return std::nullopt;
}

// The adjacent literals join into one string, so each line needs its own line end. Descriptions
// start after 28 characters; a form too long for that, such as generate's, has its description on
// the next line.
std::string usageText() {
  return "Usage: kivo COMMAND [OPTIONS]\n"
         "\n"
         "Plays Word for the Kivo add-in: starts the word processor, loads libkivoword.so,\n"
         "runs the add-in's start-up, then the command, then its shut-down.\n"
         "\n"
         "Commands:\n"
         "  generate TEMPLATE.docx [--road macro|com]\n"
         "                            generate the template's report; prints the report's path\n"
         "                            (and the message log's, when the run logged messages);\n"
         "                            the road is the add-in's macro library (the default) or\n"
         "                            its COM add-in and the \"&Kivo\" menu\n"
         "  open DOC [--save-as OUT] [--text]\n"
         "                            open a document; save it again under OUT, print its\n"
         "                            text as Word shows it\n"
         "  run MACRO [DOC...]        open the documents (the last one active) and run a\n"
         "                            command or exported macro of the add-in by name\n"
         "  menu TAG [DOC...]         open the documents (or a new one) on the kivo.dot\n"
         "                            template and click the \"&Kivo\" menu's control with\n"
         "                            that tag (1 to 31) through the COM add-in\n"
         "  studio [DOC.docx]         draw the document (or a new one on kivo.dot), the \"&Kivo\"\n"
         "                            menu and the add-in's dialogs in a browser page served\n"
         "                            on 127.0.0.1; prints the page's address\n"
         "  register, unregister      write or remove the add-in's registration\n"
         "\n"
         "Options:\n"
         "  --answer ID=BUTTON        answer every message box of that message id with\n"
         "                            Yes, No, Cancel or OK (may be repeated)\n"
         "  --script FILE             take the person's actions (dialogs, boxes) from FILE\n"
         "  --help, --version\n"
         "\n"
         "Without --script, on a terminal the questions are asked; otherwise each box takes\n"
         "its default button. Exit status 0 on success, 1 when the command failed, 2 for a\n"
         "faulty command line.\n";
}

} // namespace host::app
