// One run of the host program as Word: the word processor started as the running Word, the
// add-in library loaded under a module id, the person (a script, a terminal or nobody) set up
// to answer boxes and dialogs, the add-in's start-up at the beginning and its shut-down at the
// end. Message boxes the person did not see are told on the person's standard error.
#pragma once

#include "host/app/com_road.h"
#include "host/app/command_line.h"
#include "host/app/person_streams.h"
#include "host/ui/user.h"
#include "host/win32/library_modules.h"
#include "host/word/automation/running_word.h"

#include <functional>
#include <memory>
#include <string>

namespace host::app {

// The module id the host gives the add-in library, as Word numbers its add-in libraries.
inline constexpr short kAddInModuleId = 1;

// The add-in library, found beside the program (its ../lib folder).
class AddInLibrary {
public:
  // Null with a one-line reason when it cannot be found or loaded.
  [[nodiscard]] static std::unique_ptr<AddInLibrary> load(std::string &error);
  ~AddInLibrary();
  AddInLibrary(const AddInLibrary &) = delete;
  AddInLibrary &operator=(const AddInLibrary &) = delete;

  // An export by its Windows name; null when the library has none.
  [[nodiscard]] void *entry(const char *name) const;
  [[nodiscard]] host::win32::HMODULE module() const { return module_; }
  [[nodiscard]] const std::string &path() const { return path_; }

private:
  AddInLibrary(host::win32::HMODULE module, std::string path)
      : module_(module), path_(std::move(path)) {}
  host::win32::HMODULE module_;
  std::string path_;
};

// The add-in's home folder as it finds it: the registry's setting, the environment's, else the
// installed home.
[[nodiscard]] std::string addInHomeFolder();

// How the add-in comes in: as a macro library (wdAutoOpen, its exported commands) or as a COM
// add-in (registered under Word's add-in key, with the "&Kivo" menu of its template).
enum class Road { Macro, Com };

// "Plan.docx: ", the template a generation runs as each line it prints on standard error names
// it after the line's own prefix, so that the lines of runs at once can be told apart; empty for
// the other commands.
[[nodiscard]] std::string runLabel(const CommandLine &line);

class WordHost {
public:
  WordHost(PersonStreams &person, const CommandLine &line);
  ~WordHost();
  WordHost(const WordHost &) = delete;
  WordHost &operator=(const WordHost &) = delete;

  // Loads the library and runs its start-up by the road; false with the reason told when it
  // cannot. On the COM road the templates folder is the home folder.
  [[nodiscard]] bool start(Road road = Road::Macro);
  // Runs the add-in's shut-down (on the COM road Word quits and disconnects it); answers false
  // when the person's script failed.
  bool finish();
  // Opens the document, or makes a new one for a null path, as the person does; on the COM road
  // one without a template of its own is attached to "kivo.dot", as every other is. `readFrom` names a descriptor
  // that holds the file, when the caller opened it itself.
  std::shared_ptr<host::word::automation::OpenDocument>
  openDocument(const std::string *path, const std::string &readFrom = {});
  // Opens the document; a name no file has yet starts a new document, saved under that name at
  // once, as a person names the template being made.
  std::shared_ptr<host::word::automation::OpenDocument>
  openOrStartDocument(const std::string &path);
  // The same, but a new document only takes the name: its file is written when it is saved.
  std::shared_ptr<host::word::automation::OpenDocument> openOrNameDocument(const std::string &path);
  const host::com::ComPtr<host::word::automation::Application> &application() const {
    return word_.application();
  }

  host::word::automation::WordEngine &engine() { return word_.engine(); }
  AddInLibrary &library() { return *library_; }
  PersonStreams &person() { return person_; }
  // --save: changed documents are saved without the question.
  [[nodiscard]] bool saveChanges() const { return line_.saveChanges; }
  // Tells the message boxes shown since the last call, when no person saw them, and the dialogs
  // cancelled since because nobody was there to answer them.
  void tellMessageBoxes();
  // The person answers boxes in a page (the studio): the boxes they answered are not told.
  void personAnswersInPage() { personAnswersInPage_ = true; }
  // The caption of the first dialog cancelled because nobody was there to answer it; empty when
  // none was. A command whose dialog nobody saw did not do what it was asked.
  [[nodiscard]] std::string unansweredDialog() const;
  // Counts the boxes shown so far as told: a command that folds them into its own one-line
  // result says nothing more of them.
  void forgetMessageBoxes();
  // The text of the last message box shown; empty when none was.
  [[nodiscard]] std::string lastMessage() const;
  // A one-line failure on the person's standard error.
  void fail(const std::string &reason);
  // A line on the person's standard error, "kivo: " and the kind of line before the run's label
  // and the text, written at once so that the lines of runs at once do not mix.
  void tell(const std::string &kind, const std::string &text);

private:
  void setUpUser();
  // Runs `act` (a save's writing, a person's edit or copy) with the add-in's command labels
  // taken out while they are shown, and shows them again after: they are a view of the
  // commands, never the template's text. A writing leaves the document as saved as it was.
  void actWithoutLabels(host::word::automation::OpenDocument &document,
                        const std::function<void()> &act, bool writes);
  // Undo or Redo (`walk`), after which the labels are as they were before it: shown over the
  // whole document, or none.
  void walkHistoryWithLabels(host::word::automation::OpenDocument &document,
                             const std::function<void()> &walk);
  // The add-in's exports that tell whether the labels are shown and show or hide them; null
  // when the library has none.
  struct LabelExports {
    using Shown = short (*)();
    using Show = short (*)(short);
    Shown shown = nullptr;
    Show show = nullptr;
  };
  [[nodiscard]] LabelExports labelExports();
  [[nodiscard]] bool startMacroRoad();
  [[nodiscard]] bool startComRoad();
  // Lists the product template among Word's loaded add-ins.
  void loadProductTemplate();

  PersonStreams &person_;
  const CommandLine &line_;
  host::word::automation::RunningWord word_;
  std::unique_ptr<AddInLibrary> library_;
  std::shared_ptr<host::ui::ScriptedUser> script_;
  // Without a script or a terminal: the user that stands for nobody.
  std::shared_ptr<host::ui::ScriptedUser> nobody_;
  bool started_ = false;
  bool personAnswersInPage_ = false;
  Road road_ = Road::Macro;
  ComAddIns comAddIns_;
  std::size_t boxesTold_ = 0;
  std::size_t dialogsTold_ = 0;
};

} // namespace host::app
