#include "host/app/word_host.h"

#include "host/app/command_labels.h"
#include "host/app/component_servers.h"
#include "host/app/document_memory.h"
#include "host/app/progress_hold.h"
#include "host/app/signal_watch.h"
#include "host/app/terminal_progress.h"
#include "host/app/write_hold.h"

#include "host/ui/message_box_script.h"
#include "host/ui/progress_display.h"
#include "host/win32/com_registration.h"
#include "host/win32/environment.h"
#include "host/win32/known_folders.h"
#include "host/win32/registry.h"
#include "host/win32/shell.h"
#include "host/win32/shown_name.h"
#include "host/word/interfaces/word_calls.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host::app {

namespace fs = std::filesystem;

namespace {

// The template Word loads the add-in's commands from.
constexpr char kProductTemplate[] = "kivo.dot";

fs::path programFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

// A box's text as one line of the person's standard error; a name in it shows no control
// character.
std::string oneLine(std::string text) {
  for (char &c : text)
    if (c == '\n' || c == '\r')
      c = ' ';
  return host::win32::shownName(text);
}

// A text of several lines (what a window showed) as lines of the person's standard error, each
// showing no control character of a name in it.
std::string shownLines(std::string_view text) {
  std::string shown;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    shown += host::win32::shownName(text.substr(start, end - start));
    if (end == std::string_view::npos)
      return shown;
    shown += '\n';
    start = end + 1;
  }
}

// A person at a terminal: the progress line is cleared before each question, which names the
// run's template first, so that of two runs on one terminal the person knows which one asks.
class TerminalPerson : public host::ui::InteractiveUser {
public:
  TerminalPerson(std::istream &in, std::ostream &out, bool geometry, std::string label)
      : InteractiveUser(in, out, geometry), out_(out), label_(std::move(label)) {}
  std::optional<host::ui::UserAction> nextAction(const host::ui::Prompt &prompt) override {
    out_ << "\r\033[K" << label_;
    return InteractiveUser::nextAction(prompt);
  }

private:
  std::ostream &out_;
  const std::string label_;
};

} // namespace

// The add-in's home folder as it finds it: the registry's setting, the environment's, else the
// installed home.
std::string addInHomeFolder() {
  using namespace host::win32;
  HKEY key = 0;
  std::string value;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD", 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    char data[4096] = {};
    DWORD size = sizeof data - 1;
    if (RegQueryValueEx(key, "KIVO_HOME", nullptr, nullptr, reinterpret_cast<BYTE *>(data),
                        &size) == ERROR_SUCCESS)
      value = data;
    RegCloseKey(key);
  }
  if (value.empty())
    value = environmentVariable("KIVO_HOME").value_or("");
  return value.empty() ? installedHomeFolder() : value;
}

std::unique_ptr<AddInLibrary> AddInLibrary::load(std::string &error) {
  const fs::path path = programFolder() / ".." / "lib" / "libkivoword.so";
  std::error_code missing;
  if (!fs::is_regular_file(path, missing)) {
    error = "the add-in library " + path.lexically_normal().string() + " does not exist";
    return nullptr;
  }
  const std::string full = fs::absolute(path).lexically_normal().string();
  std::string reason;
  host::win32::HMODULE module = host::win32::LoadLibrary(full, &reason);
  if (module == nullptr) {
    error = "the add-in library " + full + " cannot be loaded: " + reason;
    return nullptr;
  }
  return std::unique_ptr<AddInLibrary>(new AddInLibrary(module, full));
}

// The library stays loaded: objects it made may outlive the run's last call into it.
AddInLibrary::~AddInLibrary() = default;

void *AddInLibrary::entry(const char *name) const {
  return host::win32::GetProcAddress(module_, name);
}

WordHost::WordHost(PersonStreams &person, const CommandLine &line) : person_(person), line_(line) {
  host::win32::installComClassRegistry();
  registerComponentServers();
}

WordHost::~WordHost() {
  engine().aroundSave = nullptr;
  engine().aroundHistoryWalk = nullptr;
  host::ui::SetProgressDisplay({});
  host::ui::ResetUser();
  // The process ends with its command, and what the documents had to write is written: a
  // report of a million records is gigabytes of small blocks that the exit gives back at once,
  // where freeing them one by one took a twentieth of the run. An owner that is never freed
  // keeps them reachable, so that leak checkers see nothing lost.
  static auto *const leftToExit =
      new std::vector<std::shared_ptr<host::word::automation::OpenDocument>>();
  for (const auto &document : engine().documents())
    leftToExit->push_back(document);
}

void WordHost::setUpUser() {
  for (const auto &[id, button] : line_.answers)
    host::ui::ScriptAnswerForMessage(id, button);
  if (!line_.scriptFile.empty()) {
    std::string error;
    script_ = host::ui::ScriptedUser::fromFile(line_.scriptFile, error);
    if (!script_)
      throw std::runtime_error(error);
    host::ui::SetUser(script_);
  } else if (person_.terminal()) {
    host::ui::SetUser(
        std::make_shared<TerminalPerson>(std::cin, person_.err(), line_.geometry, runLabel(line_)));
  } else {
    nobody_ = host::ui::CurrentScript();
  }
  // A person reads help pages and opened sources in the desktop's viewer.
  host::win32::setShellOpenMode(host::win32::ShellOpenMode::Desktop);
  // Progress is for a person watching: one line, rewritten in place, cleared at the end. The
  // run's windows are known for Ctrl-C to cancel.
  std::shared_ptr<TerminalProgress> progress;
  if (person_.errorIsTerminal())
    progress =
        std::make_shared<TerminalProgress>(person_.err(), progressInterval(), runLabel(line_));
  holdWriteFromEnvironment();
  lowerDocumentMemoryFromEnvironment(engine());
  // A run held shows its window first: Ctrl-C at the hold finds it.
  auto hold = ProgressHold::fromEnvironment(
      [](const std::string &, int position) { noteRunWindows(position); });
  host::ui::SetProgressDisplay(
      [progress, hold = std::move(hold)](const std::string &text, int position, bool now) mutable {
        noteRunWindows(position);
        if (progress)
          progress->show(text, position, now);
        if (hold && (*hold)(text, position))
          hold.reset();
      });
}

bool WordHost::start(Road road) {
  try {
    setUpUser();
  } catch (const std::exception &error) {
    fail(error.what());
    return false;
  }
  road_ = road;
  if (!(road == Road::Com ? startComRoad() : startMacroRoad()))
    return false;
  // Every save, whoever asks for it, leaves the labels of Show Commands out of the file.
  engine().aroundSave = [this](host::word::automation::OpenDocument &document,
                               const std::function<void()> &write) {
    actWithoutLabels(document, write, true);
  };
  engine().aroundEditOfView = [this](host::word::automation::OpenDocument &document,
                                     const std::function<void()> &edit) {
    actWithoutLabels(document, edit, false);
  };
  engine().aroundHistoryWalk = [this](host::word::automation::OpenDocument &document,
                                      const std::function<void()> &walk) {
    walkHistoryWithLabels(document, walk);
  };
  return true;
}

bool WordHost::startComRoad() {
  engine().options.templatesFolder = host::com::utf16FromUtf8(addInHomeFolder());
  // Every document without a template of its own is on the product's template, whoever opens
  // it: the person, or the add-in (a template reopened after a generation, Getting Started's
  // copy), so that the Section Wizard takes each alike.
  engine().plainDocumentTemplate = u"kivo.dot";
  std::string error;
  // The first run by this road registers the add-in, as an installation would have.
  if (!registerAddInOnFirstUse(error)) {
    fail(error);
    return false;
  }
  started_ = true;
  if (!comAddIns_.connect(application().get(), error)) {
    started_ = false;
    fail(error);
    return false;
  }
  tellMessageBoxes();
  return true;
}

bool WordHost::startMacroRoad() {
  std::string error;
  library_ = AddInLibrary::load(error);
  if (!library_) {
    fail(error);
    return false;
  }
  engine().commandApi.libraryModules[kAddInModuleId] = library_->module();
  loadProductTemplate();
  auto autoOpen = reinterpret_cast<short (*)(short)>(library_->entry("wdAutoOpen"));
  if (autoOpen == nullptr) {
    fail("the add-in library exports no wdAutoOpen");
    return false;
  }
  started_ = true;
  if (autoOpen(kAddInModuleId) == 0) {
    const std::string why = lastMessage();
    forgetMessageBoxes();
    fail("the add-in's start-up failed" + (why.empty() ? std::string() : ": " + why));
    return false;
  }
  tellMessageBoxes();
  return true;
}

// Word runs the add-in's commands because it loaded "kivo.dot" as a global template, so the
// add-in finds it among Word's add-ins whatever template a document is attached to; no document
// gets a template it did not have.
void WordHost::loadProductTemplate() {
  using namespace host::word::automation;
  const host::com::Bstr file =
      host::com::Bstr::fromUtf8((fs::path(addInHomeFolder()) / kProductTemplate).string());
  host::com::Variant install(true);
  (void)wordGet(wordGet(application(), &Application::get_AddIns), &AddIns::Add, file.get(),
                install.get());
}

bool WordHost::finish() {
  if (started_ && road_ == Road::Com) {
    engine().quit();
    comAddIns_.disconnect();
    started_ = false;
  }
  if (started_) {
    if (auto autoRemove = reinterpret_cast<short (*)()>(library_->entry("wdAutoRemove")))
      autoRemove();
    started_ = false;
  }
  tellMessageBoxes();
  if (script_ == nullptr || script_->failures().empty())
    return true;
  for (const std::string &failure : script_->failures())
    tell("", "the script did not fit: " + shownLines(failure));
  return false;
}

std::shared_ptr<host::word::automation::OpenDocument>
WordHost::openDocument(const std::string *path, const std::string &readFrom) {
  auto &engine = this->engine();
  return path != nullptr ? engine.openDocument(host::com::utf16FromUtf8(*path), false, readFrom)
                         : engine.addDocument(std::nullopt);
}

std::shared_ptr<host::word::automation::OpenDocument>
WordHost::openOrStartDocument(const std::string &path) {
  auto document = openOrNameDocument(path);
  // Only a new document is unsaved here.
  if (!document->model().saved())
    engine().save(*document);
  return document;
}

namespace {

// Show Commands writes its labels as COMMENTS fields: a document without one shows none.
bool mayShowLabels(const host::word::Document &model) {
  const std::vector<host::word::Field *> fields = model.fieldsIn({0, model.length()});
  return std::any_of(fields.begin(), fields.end(), [&](const host::word::Field *field) {
    return model.fieldType(*field) == host::word::field_type::Comments;
  });
}

} // namespace

WordHost::LabelExports WordHost::labelExports() {
  // On the COM road Word loaded the add-in through its registration: its exports are the same
  // library's.
  if (!library_) {
    std::string error;
    library_ = AddInLibrary::load(error);
  }
  if (!library_)
    return {};
  return {reinterpret_cast<LabelExports::Shown>(library_->entry("_CommandsVisible@0")),
          reinterpret_cast<LabelExports::Show>(library_->entry("_SetShowCommands@4"))};
}

void WordHost::actWithoutLabels(host::word::automation::OpenDocument &document,
                                const std::function<void()> &act, bool writes) {
  if (!mayShowLabels(document.model())) {
    act();
    return;
  }
  const LabelExports exports = labelExports();
  if (exports.shown == nullptr || exports.show == nullptr) {
    act();
    return;
  }
  // The add-in shows and hides the commands of the active document: the one acted on is active
  // meanwhile, as Word shows each document it asks about at its end.
  auto &engine = this->engine();
  const std::shared_ptr<host::word::automation::OpenDocument> before = engine.active();
  std::shared_ptr<host::word::automation::OpenDocument> saved;
  for (const auto &open : engine.documents())
    if (open.get() == &document)
      saved = open;
  struct Reactivate {
    host::word::automation::WordEngine &engine;
    const std::shared_ptr<host::word::automation::OpenDocument> &before;
    ~Reactivate() {
      if (before != nullptr && before != engine.active() && before->isOpen())
        engine.activate(before);
    }
  } reactivate{engine, before};
  if (saved != nullptr && saved != before)
    engine.activate(saved);
  if (engine.active().get() != &document || exports.shown() == 0) {
    act();
    return;
  }
  const bool savedBefore = document.model().saved();
  changeLabels(document, [&] { (void)exports.show(0); });
  // The labels taken out and put back are no change of the person's, whether the file was
  // written or not.
  struct ShowAgain {
    host::word::automation::OpenDocument &document;
    const LabelExports::Show show;
    const bool savedBefore;
    const bool writes;
    ~ShowAgain() {
      changeLabels(document, [this] { (void)show(1); });
      if (writes)
        document.model().setSaved(savedBefore);
    }
  } showAgain{document, exports.show, savedBefore, writes};
  act();
}

// Undo and Redo put back stretches as they were, labels or not: the labels are shown again over
// the whole document as they were before, which puts each back after its mark with its number.
void WordHost::walkHistoryWithLabels(host::word::automation::OpenDocument &document,
                                     const std::function<void()> &walk) {
  const LabelExports exports = labelExports();
  const bool reachable = exports.shown != nullptr && exports.show != nullptr &&
                         engine().active().get() == &document;
  const bool shownBefore =
      reachable && mayShowLabels(document.model()) && exports.shown() != 0;
  const std::uint64_t revision = document.model().contentRevision();
  walk();
  if (!reachable || document.model().contentRevision() == revision ||
      !mayShowLabels(document.model()))
    return;
  changeLabels(document, [&] { (void)exports.show(0); });
  if (shownBefore)
    changeLabels(document, [&] { (void)exports.show(1); });
}

std::shared_ptr<host::word::automation::OpenDocument>
WordHost::openOrNameDocument(const std::string &path) {
  std::error_code error;
  if (std::filesystem::exists(path, error))
    return openDocument(&path);
  auto document = openDocument(nullptr);
  engine().rename(*document, host::com::utf16FromUtf8(path));
  return document;
}

void WordHost::tellMessageBoxes() {
  const std::vector<host::ui::ShownMessageBox> boxes = host::ui::ShownMessageBoxes();
  // A person at a terminal saw each box as it was asked.
  if (!person_.terminal() || !line_.scriptFile.empty()) {
    for (std::size_t i = boxesTold_; i < boxes.size(); ++i)
      if (!(personAnswersInPage_ && boxes[i].answeredByUser))
        tell("message: ",
             oneLine(boxes[i].text) + " [" + host::ui::answerName(boxes[i].answer) + "]");
  }
  boxesTold_ = boxes.size();
  if (nobody_ == nullptr)
    return;
  const std::vector<std::string> &dialogs = nobody_->cancelledDialogs();
  for (; dialogsTold_ < dialogs.size(); ++dialogsTold_)
    tell("dialog: ", oneLine(dialogs[dialogsTold_]) +
                         " [Cancel]: nobody was there to answer it; run kivo at a terminal or "
                         "answer it with --script FILE");
}

std::string WordHost::unansweredDialog() const {
  return nobody_ == nullptr || nobody_->cancelledDialogs().empty()
             ? std::string()
             : oneLine(nobody_->cancelledDialogs().front());
}

void WordHost::forgetMessageBoxes() { boxesTold_ = host::ui::ShownMessageBoxes().size(); }

std::string WordHost::lastMessage() const {
  const std::vector<host::ui::ShownMessageBox> boxes = host::ui::ShownMessageBoxes();
  return boxes.empty() ? std::string() : oneLine(boxes.back().text);
}

void WordHost::fail(const std::string &reason) { tell("", oneLine(reason)); }

void WordHost::tell(const std::string &kind, const std::string &text) {
  person_.err() << "kivo: " + kind + runLabel(line_) + text + "\n";
}

std::string runLabel(const CommandLine &line) {
  return line.command == "generate" && !line.operands.empty()
             ? host::win32::shownName(line.operands.front()) + ": "
             : std::string();
}

} // namespace host::app
