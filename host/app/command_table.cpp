/*
 * Holds the program's commands in one constant table and gives access to it, whole or by name. An
 * entry joins what the parser needs (name, operand limits, option names), what the help prints and
 * the function to call, so that these stay together. Callers get views and pointers into the table
 * itself, which stay valid while the program runs because it is never changed. The table is filled
 * during start-up, before main, so the initialisers of globals in other source files must not rely
 * on it.
 */
#include "host/app/command_table.h"

#include "host/app/commands.h"
#include "host/app/schema_command.h"

#include <algorithm>

namespace host::app {

namespace {

// The command's own options and those of every command that starts the add-in: how boxes and
// dialogs are answered.
std::vector<std::string_view> withPersonOptions(std::initializer_list<std::string_view> own) {
  // Copies the views and not the characters, so the names passed in must outlive the table, as
  // string literals do. The command's own options come first: {"road"} becomes road, answer,
  // script, geometry.
  std::vector<std::string_view> options(own);
  options.insert(options.end(), {"answer", "script", "geometry"});
  return options;
}

// The values follow the order of CommandEntry's members: name, operand form, least and most
// operands, options, summary, description, function. Option names stand without their dashes.
// Commands that take no answers to boxes or dialogs, such as register and help, list their options
// directly instead of through withPersonOptions. The operand limits include the macro or tag of
// run and menu, so 1 to 1000 means at most 999 documents. The entries register and unregister
// share runRegistration, which tells them apart by comparing the command's name with "register";
// renaming that entry alone would turn it into a removal.
const std::vector<CommandEntry> kCommands = {
    {"generate", "TEMPLATE.docx", 1, 1, withPersonOptions({"road"}),
     "generate the template's report and print its path",
     "Generates the report of the template beside it (PlanRpt.docx for Plan.docx) and prints its\n"
     "path. A run that logged messages also saves its log (PlanRptLog.docx, or PlanLog.docx\n"
     "when no report was written), prints its path and fails. Ctrl-C while the run shows its\n"
     "progress cancels it at its next record: a run cancelled, or stopped by a failure, saves no\n"
     "report (the file keeps what it held), prints no report path, says where the report it\n"
     "left stops, and fails; Ctrl-C again ends kivo at once. The save (\"Saving the report...\")\n"
     "cannot be cancelled: Ctrl-C then says so, and Ctrl-C again ends kivo, the file whole.",
     runGenerate},
    {"open", "DOC", 1, 1, withPersonOptions({"save-as", "text"}),
     "open a document; save it under another name or print its text",
     "Opens the document as Word does for the add-in. Without an option it says what the\n"
     "document holds; --save-as saves it again under another name, --text prints its text as a\n"
     "reader sees it.",
     runOpen},
    {"run", "MACRO [DOC...]", 1, 1000, withPersonOptions({"save"}),
     "run a command or exported macro of the add-in by name",
     "Opens the documents (the last one active) and runs the add-in's command or exported\n"
     "macro of that name.",
     runMacro},
    {"menu", "TAG [DOC...]", 1, 1000, withPersonOptions({"save"}),
     "click a control of the \"&Kivo\" menu",
     "Opens the documents (or a new one) on the template kivo.dot and clicks the control of\n"
     "the \"&Kivo\" menu with that tag (1 to 31) or text (\"Add Command\") through the COM\n"
     "add-in, which is registered on first use: 3 Generate, 4 Generate Report, 7 Section Wizard,\n"
     "8 Add Command, 11 Show Commands, 16 Help, 17 to 28 the help topics. A document name that\n"
     "no file has yet starts a new document under that name, written when it is saved. A window\n"
     "the command leaves open stays until it is closed. The paths of the files the command wrote\n"
     "are printed. Generate and Generate Report fail when they were refused, cancelled (Ctrl-C\n"
     "cancels as in generate) or stopped short.",
     runMenu},
    {"studio", "[DOC.docx]", 0, 1, withPersonOptions({}),
     "draw the document, the menu and the dialogs in a browser page",
     "Opens the document (or a new one on the template kivo.dot; a name that no file has yet\n"
     "starts a new document saved under it) and serves one page on 127.0.0.1 that draws it,\n"
     "the \"&Kivo\" menu and every dialog the add-in opens. Prints the\n"
     "page's address with its access token and opens it where a desktop is present. File opens\n"
     "and saves documents below the current folder only, and every file or folder the add-in\n"
     "asks for is chosen there; File > New makes a document on a template or wizard of the\n"
     "home folder. Closing the page or Ctrl-C ends it.",
     runStudio},
    {"schema", "[DOMAIN [CLASS]]", 0, 2, withPersonOptions({}),
     "list the domains, a domain's classes or a class's members",
     "Lists the domains the add-in loaded; with a domain, its classes; with a class, its\n"
     "constructor arguments, attributes (with their types) and relationships (with their\n"
     "target classes), as a template's commands name them.",
     runSchema},
    {"register",
     "",
     0,
     0,
     {},
     "write the add-in's registration",
     "Registers the add-in and the version-information server in the registry: the build\n"
     "tree's own (home/registry.ini) for a program run from its build tree, else the user's,\n"
     "unless KIVO_REGISTRY names one.",
     runRegistration},
    {"unregister",
     "",
     0,
     0,
     {},
     "remove the add-in's registration",
     "Removes what register wrote.",
     runRegistration},
    {"help",
     "[COMMAND]",
     0,
     1,
     {},
     "show the program's or a command's help",
     "Shows the list of commands, or the usage and options of one command.",
     runHelp},
    {"version",
     "",
     0,
     0,
     {"verbose"},
     "print the program's version",
     "Prints the program's version; with --verbose also the add-in library's path and version\n"
     "block.",
     runVersion},
};

} // namespace

// A view in the order written above, without a copy; the caller owns nothing.
std::span<const CommandEntry> commandTable() { return kCommands; }

// Searches from the front and needs the exact name: "Open" or the beginning "gen" finds nothing,
// and neither does an empty name, as no entry has one.
const CommandEntry *findCommand(std::string_view name) {
  // The view on the right makes this a comparison of characters; two plain char pointers would be
  // compared by address.
  const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                  [name](const CommandEntry &entry) { return entry.name == name; });
  // Points at the entry in the table and not at a copy, so the result may be kept but must not be
  // deleted. The end iterator refers to no entry, hence the test before it is dereferenced.
  return found == kCommands.end() ? nullptr : &*found;
}

} // namespace host::app
