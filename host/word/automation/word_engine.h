// The running word processor behind the object model and the C API: its open documents, each
// with one window, the active one, and the application-wide settings, options, add-ins and
// named commands. The Application object owns one; every object of the model holds it.
//
// Decisions where Word's behaviour had to be chosen:
// - A new document is "Document<n>" (n counts from 1 for the engine's life) attached to
//   "Normal.dot"; Add(Template) copies the template's content and attaches the template.
// - Opening a document that is already open activates it instead of opening it twice.
// - Closing with the prompt option (-2) has nobody to ask and does not save.
// - After SaveAs as a web page the document is the page: Save writes the page again.
// - File names take '/' and '\' as separators and are stored with '/'.
// - Application events: NewDocument after Add, DocumentOpen after Open of a file not open yet,
//   DocumentBeforeClose before a close (a sink's cancel keeps the document open), and
//   WindowDeactivate / WindowActivate whenever another document becomes the active one (also
//   the one left active by a close). Quit when the host ends Word. Startup is never seen by an
//   add-in: Word fires it before add-ins load.
// - A template named without a folder is found in the templates folder, its name compared
//   without regard to case. Its menus join the menu bar when a document attached to it opens or
//   is made from it.
#pragma once

#include "host/word/automation/menu_bar.h"
#include "host/word/docx/docx_shell.h"
#include "host/word/docx/package.h"
#include "host/word/editing/editing_session.h"
#include "host/word/editing/selection.h"
#include "host/word/interfaces/word_object_model.h"
#include "host/word/model/document.h"
#include "host/word/model/edit_history.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace host::word::automation {

// The model's records, named apart from the object model's interfaces of the same names.
using ModelDocument = host::word::Document;
using ModelComment = host::word::Comment;
using ModelField = host::word::Field;
using ModelBookmark = host::word::Bookmark;
using ModelTable = host::word::Table;
using ModelPicture = host::word::Picture;

struct ViewState {
  bool showAll = false;
  bool showFieldCodes = false;
  bool showHiddenText = false;
  int splitSpecial = 0; // 15 while the comments pane is open
  int type = 3;         // print layout
  int paneType = 3;
  int zoom = 100;
};

struct WindowState {
  int windowState = 0;
  bool documentMap = false;
  ViewState view;
};

class OpenDocument {
public:
  OpenDocument(std::unique_ptr<ModelDocument> model, std::optional<docx::Package> package,
               EditingSession &session);
  ~OpenDocument();
  OpenDocument(const OpenDocument &) = delete;
  OpenDocument &operator=(const OpenDocument &) = delete;

  ModelDocument &model() const { return *model_; }
  // Replaces the content (Reload), keeping the window; Undo starts anew.
  void replaceModel(std::unique_ptr<ModelDocument> model, std::optional<docx::Package> package);
  // Asked for to be changed: the package no longer holds what the file it was read from does.
  std::optional<docx::Package> &package() {
    fileShell_.reset();
    return package_;
  }
  ViewOptions viewOptions() const;

  WindowState window;
  // The person's edits, for Undo and Redo: the host brackets them, the object model does not.
  host::word::EditHistory history;
  bool templateSaved = true;
  // The format Save writes: 0 a .docx, 8 a web page (after SaveAs in that format).
  int fileFormat = 0;
  // The window's selection.
  host::word::Selection &selection() const { return *selection_; }
  // Among the engine's documents: from opening until closing.
  bool isOpen() const { return isOpen_; }

private:
  friend class WordEngine;
  bool isOpen_ = false;
  std::unique_ptr<ModelDocument> model_;
  std::optional<docx::Package> package_;
  // What the file the document was read from holds beside its body, while the package is as
  // read from it.
  std::optional<docx::DocxShell> fileShell_;
  EditingSession &session_;
  std::unique_ptr<host::word::Selection> selection_;
};

struct ApplicationSettings {
  bool visible = false;
  bool screenUpdating = true;
  bool printPreview = false;
  int windowState = 0;
  std::u16string defaultSaveFormat;
  std::u16string statusBar;
  std::u16string caption = u"Microsoft Word"; // also the main window's title
};

struct OptionSettings {
  int saveInterval = 10;
  bool savePropertiesPrompt = false;
  bool pagination = true;
  bool backgroundSave = true;
  bool smartCutPaste = true;
  int measurementUnit = 0;
  int defaultBorderLineStyle = 1;
  std::u16string documentsFolder; // empty: the user's home folder
  std::u16string templatesFolder; // empty: the current folder
};

struct AddInRecord {
  std::u16string name;
  std::u16string path;
  bool installed = true;
};

// What the C API keeps between commands.
struct CommandApiState {
  std::uint32_t mainWindow = 0; // Word's main window handle
  char16_t tableSeparator = u'\t';
  bool option342 = false;
  bool busy = false; // every command answers "busy" (102), as Word does while it is occupied
  // Add-in libraries the host loaded, by the module id it gave each: their commands are looked
  // up in them.
  std::map<int, void *> libraryModules;
  // The cell text field of the cell-format command, by table id, row and cell.
  std::map<std::tuple<std::uint64_t, std::size_t, int>, std::string> cellTexts;
};

class WordEngine : public std::enable_shared_from_this<WordEngine> {
public:
  using Macro = std::function<void()>;
  // The document of the event (none for Startup and Quit) and DocumentBeforeClose's cancel flag.
  using EventHandler =
      std::function<void(ApplicationEvent, const std::shared_ptr<OpenDocument> &, bool &cancel)>;

  WordEngine();

  ApplicationSettings application;
  // The user's name and initials, the clock and the clipboard of every document.
  EditingSession session;
  OptionSettings options;
  std::vector<AddInRecord> addIns;
  std::vector<std::u16string> fontNames;
  // Fonts made for a language: giving text such a font gives it that language, as Word's
  // keyboard and font linking do. Others leave the language alone.
  std::map<std::u16string, int> fontLanguages;
  CommandApiState commandApi;
  // What went wrong with each save that failed, as Word tells its user whoever asked for the save.
  struct SaveFailure {
    std::string told;
    std::string file; // the full name it was to be saved under
    // The document would have been too large to be opened again.
    bool tooLarge = false;
  };
  std::vector<SaveFailure> saveFailures;
  // The warning, in words and naming the file, of each save written past the memory Kivo's
  // reader may take, which Kivo could not open again: to tell whoever asked for the save.
  std::vector<std::string> saveWarnings;
  // How many times each file, by its full name, was read into a document (opened or reloaded):
  // reading a large document is the costliest step of a run that opens it, so the host program
  // tells it.
  std::map<std::string, std::size_t> timesRead;
  // The bounds every document is opened within, which its saves keep to: the reader's own,
  // unless a test lowers them to reach them with small documents.
  docx::PackageLimits documentLimits;
  // Where the application events go; the Application fires them to its sinks.
  EventHandler applicationEvents;
  // The menu bar, with the menus of the templates met so far.
  std::shared_ptr<MenuItems> menuBar = makeStandardMenuBar();
  // Runs every save's writing (Save, SaveAs, a close that saves), whoever asked for it: the host
  // fills it to take out of the file what is only a view of the document, and to give the view
  // back after. Unset, the save just writes.
  std::function<void(OpenDocument &, const std::function<void()> &write)> aroundSave;
  // Runs Undo and Redo (`walk`) of a document's history: the host fills it to put right after
  // them what is only a view of the document. Unset, the walk just runs.
  std::function<void(OpenDocument &, const std::function<void()> &walk)> aroundHistoryWalk;
  // Runs an edit or a copy of the person's (`edit`) over a selection that holds what is only a
  // view of the document: the host fills it to take the view out around it, so that the edit
  // meets the document's own text alone. Unset, the edit just runs.
  std::function<void(OpenDocument &, const std::function<void()> &edit)> aroundEditOfView;
  // The full name of the template whose customizations Word changes.
  std::u16string customizationContext;
  // While set, documents opened or made without a template of their own (none, or Normal.dot)
  // are attached to this template: the host program sets it for the COM road, whoever opens
  // the document.
  std::u16string plainDocumentTemplate;

  // The person edits the documents from now on (the studio, a menu's or a macro's run): each
  // open one, and each opened, made or reloaded later, has its history take its copy of the
  // story at once, so that the first keystroke costs what a later one does. A command that only
  // reads, prints or saves a document never pays for that copy.
  void expectEdits();

  const std::vector<std::shared_ptr<OpenDocument>> &documents() const { return documents_; }
  // Null when no document is open.
  const std::shared_ptr<OpenDocument> &active() const { return active_; }
  // The active document; raises Word's error when none is open.
  OpenDocument &activeDocument() const;
  void activate(const std::shared_ptr<OpenDocument> &document);
  std::size_t indexOf(const OpenDocument &document) const; // 0-based; documents().size() if not

  std::shared_ptr<OpenDocument> addDocument(const std::optional<std::u16string> &templateName);
  // A caller that checked where the file lies reads it through a descriptor it holds:
  // `readFrom` names it so ("/proc/self/fd/N"); the document is still `fileName`.
  std::shared_ptr<OpenDocument> openDocument(const std::u16string &fileName, bool readOnly,
                                             const std::string &readFrom = {});
  // Opens the file `source` was read from as a new document with its body deleted, from what
  // `source` kept of that file, without reading it: null when `fileName` names another file, the
  // file or `source`'s package changed since, a document of that name is open, or deleting the
  // body would leave more than the final paragraph mark.
  std::shared_ptr<OpenDocument> openFileShell(OpenDocument &source, const std::u16string &fileName);
  void closeDocument(OpenDocument &document, int saveChanges);
  void save(OpenDocument &document);
  // `writeTo`, when given, is where the file is written: `fileName` through a descriptor of its
  // folder that the caller holds ("/proc/self/fd/N/NAME").
  void saveAs(OpenDocument &document, const std::u16string &fileName, int fileFormat,
              const std::string &writeTo = {});
  // Gives the document a file name without writing it: the next save writes that file. Fails
  // when another open document has the name.
  void rename(OpenDocument &document, const std::u16string &fileName);
  void reload(OpenDocument &document);

  // Commands run by name (Application.Run and the C API): registered by the host or an add-in.
  void registerMacro(const std::u16string &name, Macro macro);
  bool hasMacro(const std::u16string &name) const;
  void runMacro(const std::u16string &name);

  std::u16string documentsFolder() const;
  // The file of a template: the name itself when it names an existing file, else the file of
  // that name (ignoring case) in the templates folder; empty when there is none.
  std::string templateFile(const std::string &name) const;
  // Fires Quit, as Word does when it ends.
  void quit();

private:
  void fire(ApplicationEvent event, const std::shared_ptr<OpenDocument> &document);
  bool fireBeforeClose(const std::shared_ptr<OpenDocument> &document);
  void switchActive(const std::shared_ptr<OpenDocument> &document);
  // Attaches the plain-document template when wanted and adds the template's menus.
  void takeTemplate(OpenDocument &document, docx::Package *templatePackage);
  // The history's first look at a document opened, made or reloaded, when edits are expected.
  void readyForEdits(OpenDocument &document) const;
  // Takes a document just read in among the open ones, as the active one.
  void admitOpened(const std::shared_ptr<OpenDocument> &document);

  std::vector<std::shared_ptr<OpenDocument>> documents_;
  std::shared_ptr<OpenDocument> active_;
  int newDocuments_ = 0;
  bool editsExpected_ = false;
  std::vector<std::pair<std::u16string, Macro>> macros_;
  std::set<std::string> templatesWithMenus_;
};

// Registers the exported function `name` of a loaded library as a command; running it calls the
// function. The name is looked up in the module (through its name table for decorated names),
// or in every library of the process when the module is null.
void registerLibraryCommand(WordEngine &engine, const std::u16string &name, void *module = nullptr);

// A table made from text gets Word's borders for new tables: every side in the default border
// line style, half a point wide, in the automatic colour.
void giveNewTableBorders(host::word::Table &table, const OptionSettings &options);

// A file name as the engine stores it: '\' read as a separator, written as '/'.
std::string normalFileName(const std::u16string &fileName);

} // namespace host::word::automation
