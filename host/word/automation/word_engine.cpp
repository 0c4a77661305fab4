/*
 * Keeps the list of open documents and the one that is active, and carries documents through
 * creating, opening, saving, renaming, reloading and closing. A document that comes in is made
 * ready for edits, put in the list, marked open, given its template's menus and made active, and
 * only then announced by an event. File names are brought to one absolute, normalised form, by
 * which an open document is recognised again. Event handlers run inside these calls and may change
 * the list, so positions in it must be looked up again after an event. Macros and the exported
 * commands of add-in libraries share one table, searched by name.
 */
#include "host/word/automation/word_engine.h"

#include "host/com/bstr.h"
#include "host/win32/library_modules.h"
#include "host/word/automation/word_object.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/docx_file.h"
#include "host/word/html/html_export.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace host::word::automation {

namespace fs = std::filesystem;

// Fills every border slot of the table with the same line. Widths count eighths of a point, so 4
// is 4/8, half a point.
void giveNewTableBorders(host::word::Table &table, const OptionSettings &options) {
  constexpr int kHalfPoint = 4; // eighths of a point
  table.properties.borders.fill({options.defaultBorderLineStyle, kHalfPoint, kAutomaticColor});
}

// Turns a caller's name into UTF-8 with forward slashes: "Forms\Letter.dot" becomes
// "Forms/Letter.dot". Letter case and drive prefixes stay as given.
std::string normalFileName(const std::u16string &fileName) {
  std::string name = utf8FromUtf16(fileName);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

namespace {

// The document is known by the file's full name from now on.
void takeFileName(ModelDocument &model, const fs::path &file) {
  // Normalising is done on the text alone, so symbolic links are not followed: "sub/../a.docx"
  // under /work becomes /work/a.docx.
  const fs::path full = fs::absolute(file).lexically_normal();
  model.name = full.filename().string();
  model.fullName = full.string();
  model.path = full.parent_path().string();
  model.readOnly = false;
}

} // namespace

// The selection is built on *model_, so model_ must be initialised before it; that order follows
// the member declarations in the class, not this list.
OpenDocument::OpenDocument(std::unique_ptr<ModelDocument> model,
                           std::optional<docx::Package> package, EditingSession &session)
    : model_(std::move(model)), package_(std::move(package)), session_(session),
      selection_(std::make_unique<host::word::Selection>(*model_, session_)) {}

OpenDocument::~OpenDocument() = default;

void OpenDocument::replaceModel(std::unique_ptr<ModelDocument> model,
                                std::optional<docx::Package> package) {
  // The selection goes first because it was built on the model about to be destroyed. References
  // to the old model taken by callers are dead after this call. The file shell is dropped too,
  // since it describes the former content; a caller that has a new one sets it afterwards.
  selection_.reset();
  model_ = std::move(model);
  package_ = std::move(package);
  fileShell_.reset();
  selection_ = std::make_unique<host::word::Selection>(*model_, session_);
  // Its steps would bring back the content just replaced.
  history.clear();
}

// Gives hidden text first, then field codes; ShowAll turns both on whatever their own flags say.
ViewOptions OpenDocument::viewOptions() const {
  return {window.view.showAll || window.view.showHiddenText,
          window.view.showAll || window.view.showFieldCodes};
}

WordEngine::WordEngine() : fontNames{u"Arial", u"Courier New", u"Symbol", u"Times New Roman"} {}

OpenDocument &WordEngine::activeDocument() const {
  if (!active_) {
    fail(kCommandFailed, u"This command is not available because no document is open.");
  }
  return *active_;
}

void WordEngine::activate(const std::shared_ptr<OpenDocument> &document) { switchActive(document); }

// For events that cannot be refused: a handler may set cancel, but the answer is dropped.
void WordEngine::fire(ApplicationEvent event, const std::shared_ptr<OpenDocument> &document) {
  bool cancel = false;
  if (applicationEvents) {
    applicationEvents(event, document, cancel);
  }
}

// True means the close may go on, which is also the answer when no handler is installed.
bool WordEngine::fireBeforeClose(const std::shared_ptr<OpenDocument> &document) {
  bool cancel = false;
  if (applicationEvents) {
    applicationEvents(ApplicationEvent::DocumentBeforeClose, document, cancel);
  }
  return !cancel;
}

void WordEngine::switchActive(const std::shared_ptr<OpenDocument> &document) {
  if (active_ == document) {
    return;
  }
  const std::shared_ptr<OpenDocument> previous = active_;
  // Set before either event, so a handler that asks for the active document gets the new one. The
  // copy in previous keeps the old document alive through its event, which is skipped if it has
  // already left the list.
  active_ = document;
  if (previous != nullptr && indexOf(*previous) != documents_.size()) {
    fire(ApplicationEvent::WindowDeactivate, previous);
  }
  if (document != nullptr) {
    fire(ApplicationEvent::WindowActivate, document);
  }
}

void WordEngine::quit() { fire(ApplicationEvent::Quit, nullptr); }

void WordEngine::expectEdits() {
  // The flag must be set before the loop, because readyForEdits does nothing without it. It stays
  // set, so documents added later are made ready as they come in.
  editsExpected_ = true;
  for (const std::shared_ptr<OpenDocument> &document : documents_)
    readyForEdits(*document);
}

void WordEngine::readyForEdits(OpenDocument &document) const {
  if (editsExpected_)
    document.history.takeAsSeen(document.model());
}

// A name that leads to a file as given wins. Otherwise the templates folder is searched for the
// bare file name without regard to case, so "Forms\Letter.dot" can find "letter.dot" there. The
// result is a full path, or empty when nothing matches.
std::string WordEngine::templateFile(const std::string &name) const {
  if (name.empty()) {
    return {};
  }
  std::error_code error;
  const fs::path given = normalFileName(utf16FromUtf8(name));
  if (fs::is_regular_file(given, error)) {
    return fs::absolute(given).lexically_normal().string();
  }
  const fs::path folder = normalFileName(options.templatesFolder);
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  const std::string wanted = lower(given.filename().string());
  // The forms taking an error code end the search at a missing or unreadable folder instead of
  // throwing. An empty folder setting means the current directory.
  for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end;
       !error && entry != end; entry.increment(error)) {
    if (entry->is_regular_file(error) && lower(entry->path().filename().string()) == wanted) {
      return fs::absolute(entry->path()).lexically_normal().string();
    }
  }
  return {};
}

// Adds a template's menus to the menu bar once per engine, however many documents are attached to
// it. The package, when given, is the template already read, which saves opening the file again.
void WordEngine::takeTemplate(OpenDocument &document, docx::Package *templatePackage) {
  ModelDocument &model = document.model();
  const auto lowerName = [](const std::string &text) {
    std::string name = fs::path(text).filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
  };
  if (!plainDocumentTemplate.empty() &&
      (model.attachedTemplate.empty() || lowerName(model.attachedTemplate) == "normal.dot")) {
    model.attachedTemplate = normalFileName(plainDocumentTemplate);
    // The package passed in is not that of the template just attached, so the menus must be read
    // from the new template's own file.
    templatePackage = nullptr;
  }
  const std::string file = templateFile(model.attachedTemplate);
  // The insert both asks and records: it reports false when the file is already in the set, and
  // the menus are not added a second time.
  if (file.empty() || !templatesWithMenus_.insert(file).second) {
    return;
  }
  if (templatePackage != nullptr) {
    addTemplateMenus(menuBar, *templatePackage, weak_from_this());
    return;
  }
  // A template that cannot be read brings no menus; the document opens all the same.
  try {
    docx::Package package = docx::Package::open(file);
    addTemplateMenus(menuBar, package, weak_from_this());
  } catch (const std::exception &) {
    // Taken out of the set again so that the next document with this template makes another
    // attempt.
    templatesWithMenus_.erase(file);
  }
}

// Compares addresses, not names. A document not in the list gives the list's size, which callers
// must test before using the result as an index.
std::size_t WordEngine::indexOf(const OpenDocument &document) const {
  for (std::size_t i = 0; i < documents_.size(); ++i) {
    if (documents_[i].get() == &document) {
      return i;
    }
  }
  return documents_.size();
}

std::shared_ptr<OpenDocument>
WordEngine::addDocument(const std::optional<std::u16string> &templateName) {
  std::unique_ptr<ModelDocument> model;
  std::optional<docx::Package> package;
  std::string attached = "Normal.dot";
  if (templateName && !templateName->empty()) {
    const std::string file = templateFile(utf8FromUtf16(*templateName));
    if (file.empty()) {
      failUtf8(kFileError, "Document template not found: " + normalFileName(*templateName));
    }
    docx::OpenedDocx opened = docx::openDocx(file, {}, documentLimits);
    // The template's name must be read before the next statement moves the model out of opened.
    attached = opened.document->fullName;
    model = std::move(opened.document);
    package = std::move(opened.package);
  } else {
    model = std::make_unique<ModelDocument>();
  }
  // The number is taken after the template has been read, so a template that fails uses none up.
  // Numbers are not reused when documents close.
  std::string name = "Document" + std::to_string(++newDocuments_);
  model->name = name;
  model->fullName = name;
  // An empty path marks a document that has no file yet: save and reload refuse it.
  model->path.clear();
  model->attachedTemplate = attached;
  // An untouched new document counts as saved, so closing it with saveChanges -1 does not run into
  // save, which would fail for want of a path.
  model->setSaved(true);
  auto document = std::make_shared<OpenDocument>(std::move(model), std::move(package), session);
  readyForEdits(*document);
  documents_.push_back(document);
  document->isOpen_ = true;
  takeTemplate(*document, document->package() ? &*document->package() : nullptr);
  switchActive(document);
  fire(ApplicationEvent::NewDocument, document);
  return document;
}

// The file name gives the document its identity; readFrom, when given, is where the bytes come
// from. If a document of that full name is already open it is made active and returned as it is:
// nothing is read, readOnly is ignored and no DocumentOpen fires.
std::shared_ptr<OpenDocument> WordEngine::openDocument(const std::u16string &fileName,
                                                       bool readOnly, const std::string &readFrom) {
  fs::path file = normalFileName(fileName);
  if (!fs::exists(readFrom.empty() ? file : fs::path(readFrom))) {
    failUtf8(kFileError, "This file could not be found: " + file.string());
  }
  const std::string full = fs::absolute(file).lexically_normal().string();
  for (const auto &open : documents_) {
    if (open->model().fullName == full) {
      switchActive(open);
      return open;
    }
  }
  docx::OpenedDocx opened = docx::openDocx(file, readFrom, documentLimits);
  ++timesRead[full];
  opened.document->readOnly = readOnly;
  opened.document->fullName = full;
  // The file read through a descriptor is stamped through it: the one read, whatever the name
  // now names.
  std::optional<docx::DocxShell> shell =
      docx::shellOf(*opened.document, full, readFrom.empty() ? full : readFrom);
  auto document = std::make_shared<OpenDocument>(std::move(opened.document),
                                                 std::move(opened.package), session);
  document->fileShell_ = std::move(shell);
  admitOpened(document);
  return document;
}

// The document enters the list before the menus and events, so a handler already finds it there
// and can close it.
void WordEngine::admitOpened(const std::shared_ptr<OpenDocument> &document) {
  readyForEdits(*document);
  documents_.push_back(document);
  document->isOpen_ = true;
  takeTemplate(*document, nullptr);
  switchActive(document);
  fire(ApplicationEvent::DocumentOpen, document);
}

// Opens a document from what was kept when the source was read, without parsing the file again.
// Null is no error: it says this shortcut does not apply.
std::shared_ptr<OpenDocument> WordEngine::openFileShell(OpenDocument &source,
                                                        const std::u16string &fileName) {
  const fs::path file = normalFileName(fileName);
  const std::string full = fs::absolute(file).lexically_normal().string();
  const std::optional<docx::DocxShell> &shell = source.fileShell_;
  // The shell serves only for the very file it was taken from, and only while that file's stamp is
  // unchanged.
  if (!shell || !source.package_ || shell->file != full || docx::stampOf(full) != shell->stamp)
    return nullptr;
  // This covers the source as well: while it is open under the file's name the answer is null, so
  // it must first be renamed or saved elsewhere.
  for (const auto &open : documents_)
    if (open->model().fullName == full)
      return nullptr;
  std::unique_ptr<ModelDocument> model = docx::documentFromShell(*shell);
  const fs::path absolute = fs::absolute(file);
  model->name = absolute.filename().string();
  model->fullName = full;
  model->path = absolute.parent_path().string();
  auto document =
      std::make_shared<OpenDocument>(std::move(model), source.package_->copy(file), session);
  admitOpened(document);
  // Its file still holds the body.
  document->model().setSaved(false);
  return document;
}

// A saveChanges of -1 saves unsaved changes first; other values drop them. If that save fails, the
// error leaves this method before the list is touched and the document stays open.
void WordEngine::closeDocument(OpenDocument &document, int saveChanges) {
  std::size_t index = indexOf(document);
  if (index != documents_.size() && !fireBeforeClose(documents_[index])) {
    return;
  }
  if (saveChanges == -1 && !document.model().saved()) {
    save(document);
  }
  // A sink may have closed documents itself.
  index = indexOf(document);
  if (index == documents_.size()) {
    return;
  }
  // This copy keeps the document alive once it is erased from the list, which may have held its
  // last owner.
  const std::shared_ptr<OpenDocument> closing = documents_[index];
  bool wasActive = active_ == closing;
  documents_.erase(documents_.begin() + static_cast<std::ptrdiff_t>(index));
  closing->isOpen_ = false;
  if (wasActive) {
    active_ = nullptr;
    // After the erase the same index names the document that followed. Closing the last of three
    // leaves index 2 and size 2, so min(2, 1) picks the new last one. With none left,
    // switchActive(nullptr) finds active_ already null and fires nothing.
    switchActive(documents_.empty() ? nullptr : documents_[std::min(index, documents_.size() - 1)]);
  }
}

void WordEngine::save(OpenDocument &document) {
  ModelDocument &model = document.model();
  if (model.path.empty()) {
    fail(kCommandFailed, u"The document has not been saved yet: use SaveAs with a file name.");
  }
  if (model.readOnly) {
    fail(kCommandFailed, u"This document is read-only.");
  }
  saveAs(document, utf16FromUtf8(model.fullName), document.fileFormat);
}

// Writes to writeTo when it is given, but fileName is what the document is called afterwards and
// what messages show. Format 0 writes a docx and 8 writes HTML.
void WordEngine::saveAs(OpenDocument &document, const std::u16string &fileName, int fileFormat,
                        const std::string &writeTo) {
  fs::path file = normalFileName(fileName);
  const fs::path target = writeTo.empty() ? file : fs::path(writeTo);
  if (file.empty()) {
    fail(kBadParameter, u"The file name is empty.");
  }
  if (fileFormat != 0 && fileFormat != 8) {
    fail(kBadParameter, u"This file format is not supported.");
  }
  ModelDocument &model = document.model();
  // Saving stamps the time, as Word keeps it in the built-in properties.
  model.properties.builtIn[builtin_property::LastSaveTime] =
      host::word::DocumentProperty{u"Last save time", property_type::Date, session.clock()};
  std::string warning;
  // Wrapped up as a function so that aroundSave, when installed, can do work before and after the
  // writing. An exception from that work is reported as a failed save too.
  const auto write = [&] {
    if (fileFormat == 8) {
      html::exportHtml(model, target);
    } else {
      if (!document.package()) {
        document.package() = docx::newDocxPackage();
      }
      // Saved over the file it was read from, the document is the person's own, to be opened
      // and worked on again; saved under another name (a report beside its template), it may be
      // for other word processors alone.
      const std::string readFrom = document.package()->file();
      // Compares the document's new name, not target: a file read as /r/a.docx and saved as
      // /r/x/../a.docx counts as its own, even when the bytes go through another path.
      const bool overItsFile = !readFrom.empty() && fs::absolute(readFrom).lexically_normal() ==
                                                        fs::absolute(file).lexically_normal();
      warning =
          docx::saveDocx(model, *document.package(), target,
                         overItsFile ? docx::Reopening::Required : docx::Reopening::NotRequired);
    }
  };
  try {
    if (aroundSave) {
      aroundSave(document, write);
    } else {
      write();
    }
  } catch (const std::exception &error) {
    // A file that cannot be written is Word's own error to its caller, with the reason, as any
    // other failed call: not a fault of the program that asked. It names the file as the person
    // knows it, not the descriptor it was written through.
    const auto *docxError = dynamic_cast<const docx::DocxError *>(&error);
    // If target is /dev/fd/7 and the name is /r/a.docx, an error about the former is told as
    // "/r/a.docx: " and the problem. Other errors keep their own text.
    const std::string told = docxError != nullptr && docxError->file() == target.string()
                                 ? file.string() + ": " + docxError->problem()
                                 : error.what();
    saveFailures.push_back({told, fs::absolute(file).lexically_normal().string(),
                            dynamic_cast<const docx::DocxTooLargeError *>(&error) != nullptr});
    failUtf8(kCommandFailed, told);
  }
  if (!warning.empty())
    saveWarnings.push_back(file.string() + ": " + warning);
  // Reached only after a successful write, so a failed save leaves the format, the name and the
  // unsaved mark as they were.
  document.fileFormat = fileFormat;
  takeFileName(model, file);
  model.setSaved(true);
}

// Changes the name without touching the disk. The document's own present name is accepted; that of
// another open document is refused, as two with one full name could not be told apart.
void WordEngine::rename(OpenDocument &document, const std::u16string &fileName) {
  const fs::path file = normalFileName(fileName);
  if (file.empty()) {
    fail(kBadParameter, u"The file name is empty.");
  }
  const std::string full = fs::absolute(file).lexically_normal().string();
  for (const auto &open : documents_) {
    if (open.get() != &document && open->model().fullName == full) {
      fail(kCommandFailed, u"Another open document has this name.");
    }
  }
  ModelDocument &model = document.model();
  takeFileName(model, file);
  // Its file does not hold it yet.
  model.setSaved(false);
}

void WordEngine::reload(OpenDocument &document) {
  ModelDocument &model = document.model();
  if (model.path.empty()) {
    fail(kCommandFailed, u"The document has never been saved and cannot be reloaded.");
  }
  // Read in full before anything is replaced, so a file that cannot be opened leaves the document
  // as it was.
  docx::OpenedDocx opened = docx::openDocx(model.fullName, {}, documentLimits);
  ++timesRead[model.fullName];
  opened.document->readOnly = model.readOnly;
  opened.document->fullName = model.fullName;
  std::optional<docx::DocxShell> shell =
      docx::shellOf(*opened.document, model.fullName, model.fullName);
  // Destroys the object that model refers to, so whatever is needed from it has to be taken before
  // this line. The shell is set after it because replaceModel clears the old one.
  document.replaceModel(std::move(opened.document), std::move(opened.package));
  document.fileShell_ = std::move(shell);
  readyForEdits(document);
}

// A name registered again replaces the earlier macro in its place, so the table holds one entry
// per name. Names are compared exactly, letter case included.
void WordEngine::registerMacro(const std::u16string &name, Macro macro) {
  for (auto &entry : macros_) {
    if (entry.first == name) {
      entry.second = std::move(macro);
      return;
    }
  }
  macros_.emplace_back(name, std::move(macro));
}

bool WordEngine::hasMacro(const std::u16string &name) const {
  return std::any_of(macros_.begin(), macros_.end(),
                     [&](const auto &entry) { return entry.first == name; });
}

void WordEngine::runMacro(const std::u16string &name) {
  for (auto &entry : macros_) {
    if (entry.first == name) {
      Macro macro = entry.second; // the macro may register others while it runs
      macro();
      return;
    }
  }
  fail(kCommandFailed, u"Unable to run the specified macro: " + name);
}

// The macro's name is also the exported symbol looked up. A missing export fails here, at
// registration, and nothing is added to the table.
void registerLibraryCommand(WordEngine &engine, const std::u16string &name, void *module) {
  const std::string symbol = utf8FromUtf16(name);
  void *function = host::win32::GetProcAddress(module, symbol.c_str());
  if (function == nullptr) {
    failUtf8(kCommandFailed, "No loaded library exports the command " + symbol + ".");
  }
  // Commands of an add-in library take nothing and answer a short, as Word calls them.
  auto command = reinterpret_cast<short (*)()>(function);
  // The command's short result is dropped. The macro keeps the bare function address, so the
  // library must stay loaded for as long as the command can be run.
  engine.registerMacro(name, [command] { command(); });
}

// The setting comes first, then the HOME variable; with neither the result is empty, which callers
// must allow for.
std::u16string WordEngine::documentsFolder() const {
  if (!options.documentsFolder.empty()) {
    return options.documentsFolder;
  }
  const char *home = std::getenv("HOME");
  return utf16FromUtf8(home != nullptr ? home : "");
}

} // namespace host::word::automation
