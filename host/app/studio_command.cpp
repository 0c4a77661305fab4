// `kivo studio [DOC]`: the host as `kivo menu` starts it, drawn in a browser page. The UI thread
// runs the studio's main loop: it publishes what the page shows and takes the page's requests
// (the menu, the document's edits, File, the actions on a modeless window such as the Section
// Wizard's frame) whenever no modal window of the add-in is waiting for its person; while one
// is, the web user serves the page instead.
#include "host/allocator/return_freed_memory.h"
#include "host/app/com_road.h"
#include "host/app/commands.h"
#include "host/app/desktop_clipboard.h"
#include "host/app/document_keys.h"
#include "host/app/document_names.h"
#include "host/app/forwarding_page.h"
#include "host/app/frame_steps.h"
#include "host/app/kept_work.h"
#include "host/app/menu_edits.h"
#include "host/app/progress_hold.h"
#include "host/app/run_outcome.h"
#include "host/app/signal_watch.h"
#include "host/app/start_up_boxes.h"
#include "host/app/studio_links.h"
#include "host/app/terminal_progress.h"
#include "host/app/word_host.h"
#include "host/com/bstr.h"
#include "host/studio/document_view.h"
#include "host/studio/frame_view.h"
#include "host/studio/help_panel.h"
#include "host/studio/menu_view.h"
#include "host/studio/progress_feed.h"
#include "host/studio/studio_server.h"
#include "host/studio/web_user.h"
#include "host/talq/data_sources.h"
#include "host/ui/dialog.h"
#include "host/ui/message_box.h"
#include "host/ui/message_box_script.h"
#include "host/ui/pickers.h"
#include "host/ui/progress_display.h"
#include "host/ui/user_action.h"
#include "host/ui/window_system.h"
#include "host/win32/known_folders.h"
#include "host/win32/resource_library.h"
#include "host/win32/shell.h"
#include "host/win32/shown_name.h"
#include "host/win32/string_resources.h"
#include "host/win32/text_case.h"
#include "host/win32/utf8_text.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace host::app {

namespace fs = std::filesystem;
using host::com::utf16FromUtf8;
using host::com::utf8FromUtf16;
using host::studio::PageRequest;
using host::word::automation::OpenDocument;
using nlohmann::json;

namespace {

constexpr int kFailed = 1;

class Studio {
public:
  Studio(WordHost &host, host::studio::PageChannel &channel, host::studio::StudioPlaces places,
         fs::path helpFolder, std::function<void()> placeHold)
      : host_(host), channel_(channel), places_(std::move(places)), help_(std::move(helpFolder)),
        placeHold_(std::move(placeHold)), user_(std::make_shared<host::studio::WebUser>(
                                              channel, places_, [this] { return view(); })) {
    // The pieces of the active document that its view leaves out.
    channel_.serveBlocksFrom([this](std::size_t from, std::size_t to) {
      const auto &active = host_.engine().active();
      return active ? host::studio::documentBlocks(active->model(), from, to, channel_.pictures())
                    : json::array();
    });
  }

  std::shared_ptr<host::studio::WebUser> user() const { return user_; }
  // A help page the add-in asks to show opens in the page's side panel.
  bool showHelp(const std::string &file) { return help_.show(file); }

  void run() {
    for (;;) {
      // An end asked for while a window was open comes once it has closed.
      if (user_->takeEndRequest()) {
        leave();
        continue;
      }
      json shown = view();
      shown["prompt"] = nullptr;
      shown["notice"] = user_->takeNotice();
      const auto request = channel_.publishAndTake(std::move(shown));
      if (!request)
        break;
      try {
        std::optional<host::allocator::FreedPagesKeptForRun> keptForRun;
        if (mayRun(request->kind))
          keptForRun.emplace();
        const StudioLinks::RunWatch watch = links_.watchRun(*request);
        const std::size_t boxesBefore = host::ui::ShownMessageBoxes().size();
        const std::size_t warnedBefore = host_.engine().saveWarnings.size();
        handle(*request);
        deliverPosted();
        links_.noteRunDocuments(watch);
        tellStoppedRun(boxesBefore);
        tellSaveWarnings(warnedBefore);
      } catch (const std::exception &error) {
        user_->notify(error.what());
      }
      // Closing a document drops its report: the pages and segments the allocator still holds
      // empty go back too, as the studio may then sit idle for hours.
      if (request->kind == "close")
        host::allocator::returnFreedMemory();
    }
  }

private:
  // A run (a generation, a wizard's) is a command of the menu or of a modeless window.
  static bool mayRun(const std::string &kind) { return kind == "menu" || kind == "frame-action"; }

  json view() {
    auto &engine = host_.engine();
    json documents = json::array();
    for (const auto &document : engine.documents())
      documents.push_back({{"name", document->model().name},
                           {"saved", document->model().saved()},
                           {"active", document == engine.active()}});
    json shown = {{"documents", std::move(documents)},
                  {"menu", host::studio::menuView(host_.application().get())},
                  {"help", help_.view()},
                  {"templates", templateNames()},
                  {"frames", host::studio::frameViews()}};
    if (const auto &active = engine.active()) {
      shown["document"] = host::studio::documentView(active->model(), active->selection().range(),
                                                     channel_.pictures());
      // What Copy and Cut give the desktop's clipboard: the page writes it inside the person's
      // copy or cut, which cannot wait for an answer from the studio. Null for the insertion
      // point; a selection of a lone command mark gives no text, yet is copied.
      shown["document"]["selectedText"] = active->selection().isCollapsed()
                                              ? json(nullptr)
                                              : json(desktopText(active->selection()));
      // What Edit > Undo and Redo would take; null when nothing. A change the history did not
      // see leaves nothing to redo. What a menu command does while its windows wait is looked at
      // once it ends: a run's own edits of a template it gives back are no person's step.
      if (!commandRunning_)
        active->history.notice(active->model());
      const auto step = [](bool any, const std::u16string &name) {
        return any ? json(utf8FromUtf16(name)) : json(nullptr);
      };
      shown["undo"] = step(active->history.canUndo(), active->history.undoName());
      shown["redo"] = step(active->history.canRedo(), active->history.redoName());
    }
    return shown;
  }

  OpenDocument &active() { return host_.engine().activeDocument(); }

  // A run that stopped short (cancelled, failed) told the page; whoever started the studio reads
  // it too, with where the report stops: the report was not saved. The report's last words are
  // the data's: they show no control character on the terminal, as `kivo generate`'s do.
  void tellStoppedRun(std::size_t boxesBefore) {
    const std::string stopped = stoppedRunBoxSince(boxesBefore);
    if (stopped.empty())
      return;
    host_.fail(stopped);
    host_.person().err().flush();
  }

  // A document saved that Kivo could not open again (a report too large for its reader) is
  // written all the same: the page says so, and whoever started the studio reads it too.
  void tellSaveWarnings(std::size_t warnedBefore) {
    const auto &warnings = host_.engine().saveWarnings;
    for (std::size_t i = warnedBefore; i < warnings.size(); ++i) {
      user_->notify(warnings[i]);
      host_.tell("warning: ", warnings[i]);
    }
    host_.person().err().flush();
  }

  fs::path templatesFolder() {
    return fs::path(utf8FromUtf16(host_.engine().options.templatesFolder));
  }

  // What File > New offers, as Word's dialog does: the templates and wizards of Word's templates
  // folder (the home folder).
  json templateNames() {
    json names = json::array();
    std::error_code error;
    for (fs::directory_iterator entry(templatesFolder(), error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string extension = host::win32::toLowerAscii(entry->path().extension().string());
      std::error_code statusError;
      if ((extension == ".dot" || extension == ".dotx" || extension == ".wiz") &&
          entry->is_regular_file(statusError))
        names.push_back(entry->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // A new document on a template File > New offered; a wizard's document starts its wizard,
  // whose dialogs the page serves as they open. A frame open beside the documents (the Section
  // Wizard's) stays beside them: the page draws frames, no loop of the studio's holds them.
  void newDocument(const std::string &name) {
    const json offered = templateNames();
    if (std::find(offered.begin(), offered.end(), name) == offered.end())
      throw std::runtime_error("There is no template " + name + " to make a document on.");
    (void)host_.engine().addDocument(utf16FromUtf8((templatesFolder() / name).string()));
  }

  // The file the page names to read (StudioPlaces::fileToRead), or the folder to save it in
  // (placeToSave), opened below its place: the file is read or written through that descriptor,
  // so a folder on its way swapped for a link meanwhile changes nothing.
  using Holding = std::optional<host::studio::HeldPlace> (host::studio::StudioPlaces::*)(
      std::string_view, std::string &) const;
  host::studio::HeldPlace hold(Holding holding, const std::string &name) {
    std::string why;
    auto place = (places_.*holding)(name, why);
    if (!place)
      throw std::runtime_error(why);
    if (placeHold_)
      placeHold_();
    return std::move(*place);
  }

  std::shared_ptr<OpenDocument> openHeld(const host::studio::HeldPlace &place) {
    const std::string path = place.path.string();
    return host_.openDocument(&path, place.through);
  }

  // A file of the studio's places is written through its folder opened below the place; one
  // elsewhere (a document named on the command line outside them) by its name.
  void saveAt(OpenDocument &document, const std::string &path, int fileFormat) {
    if (const auto name = places_.nameAsGiven(path)) {
      const host::studio::HeldPlace place = hold(&host::studio::StudioPlaces::placeToSave, *name);
      host_.engine().saveAs(document, utf16FromUtf8(place.path.string()), fileFormat,
                            place.through);
    } else {
      host_.engine().saveAs(document, utf16FromUtf8(path), fileFormat);
    }
  }

  // What a command posted and the idle pass's command states, before the page is shown them.
  static void deliverPosted() {
    host::ui::PumpMessages();
    host::ui::RunIdlePass();
  }

  // An action on a modeless window, one step of the document (see actOnFrameAsStep); a modal
  // dialog it opens is served by the web user until it closes.
  void actOnFrame(const PageRequest &request) {
    const host::ui::HWND frame = request.window;
    if (!host::studio::isShownFrame(frame)) {
      user_->notify("That window has closed.");
      return;
    }
    actOnFrameAsStep(host_.engine(), frame, [&] {
      if (!host::studio::isShownFrame(frame))
        return;
      if (std::string fault = host::ui::ApplyAction(frame, *request.action); !fault.empty())
        user_->notify(fault);
      deliverPosted();
    });
  }

  // The person sizes a modeless window in the page (the page fits it beside the document when it
  // first shows): its views lay themselves out anew for the size.
  void sizeFrame(const PageRequest &request) {
    constexpr int kSmallest = 160;
    constexpr int kLargest = 4000;
    const host::ui::HWND frame = request.window;
    if (!host::studio::isShownFrame(frame)) {
      user_->notify("That window has closed.");
      return;
    }
    const int width = std::clamp(request.width, kSmallest, kLargest);
    const int height = std::clamp(request.height, kSmallest, kLargest);
    const host::ui::RECT place = host::ui::GetWindowRect(frame);
    (void)host::ui::MoveWindow(frame, place.left, place.top, width, height);
  }

  void handle(const PageRequest &request) {
    if (request.kind == "frame-action") {
      actOnFrame(request);
      return;
    }
    if (request.kind == "frame-size") {
      sizeFrame(request);
      return;
    }
    leaveFrames();
    if (request.kind == "menu") {
      const bool runningBefore = commandRunning_;
      commandRunning_ = true;
      const struct EndRunning {
        bool &running;
        const bool before;
        ~EndRunning() { running = before; }
      } endRunning{commandRunning_, runningBefore};
      runMenuCommand(host_.engine(), request.tag, [&] {
        std::string error;
        if (!clickMenuControl(host_.application().get(), request.tag, error))
          user_->notify(error);
      });
    } else if (request.kind == "caret") {
      placeCaret(active().selection(), request.start, request.end);
    } else if (request.kind == "select") {
      selectAround(active().selection(), request.start, request.unit == "paragraph");
    } else if (request.kind == "type") {
      typeInDocument(host_.engine(), active(), utf16FromUtf8(request.text));
    } else if (request.kind == "paste") {
      pasteDesktopTextInDocument(host_.engine(), active(), request.text);
    } else if (request.kind == "key") {
      pressKeyInDocument(host_.engine(), active(), request.key, request.shift);
      if (request.key == "undo" || request.key == "redo")
        rereadFrames(active());
    } else if (request.kind == "activate") {
      const auto &documents = host_.engine().documents();
      if (request.index < documents.size())
        host_.engine().activate(documents[request.index]);
    } else if (request.kind == "new") {
      newDocument(request.templateName);
    } else if (request.kind == "open") {
      (void)openHeld(hold(&host::studio::StudioPlaces::fileToRead, request.path));
    } else if (request.kind == "save") {
      (void)saveForPerson(active());
    } else if (request.kind == "saveas") {
      saveAs(active(), request.path);
    } else if (request.kind == "follow") {
      if (std::string nowhere = links_.follow(request.link); !nowhere.empty())
        user_->notify(nowhere);
    } else if (request.kind == "close") {
      closeActive();
    } else if (request.kind == "exit") {
      leave();
    } else if (request.kind == "action") {
      user_->notify("No window is open.");
    }
  }

  // File > Save As onto the place the page names: a file there is replaced only after the
  // question, as when a document never saved is saved; No keeps both files and leaves the
  // document unsaved.
  void saveAs(OpenDocument &document, const std::string &name) {
    // A name without a Word document's extension is given one, as the chooser's own answer is.
    const std::string named = host::ui::withDefaultExtension(name, "docx");
    const host::studio::HeldPlace place = hold(&host::studio::StudioPlaces::placeToSave, named);
    refuseFileOfOtherTab(document, place.path, place.through);
    if (AskToReplace(place.path.string(), place.through) != host::ui::IDYES)
      return;
    host_.engine().saveAs(document, utf16FromUtf8(place.path.string()), 0, place.through);
    user_->notify("Saved " + host::win32::shownName(document.model().fullName) + ".");
  }

  // Two tabs on one file would each overwrite what the other saved: a document is never saved
  // over the file of another tab.
  void refuseFileOfOtherTab(const OpenDocument &document, const fs::path &path,
                            const std::string &reached = {}) {
    for (const auto &other : host_.engine().documents()) {
      if (other.get() == &document || other->model().path.empty())
        continue;
      const fs::path file(other->model().fullName);
      std::error_code error;
      if (file.lexically_normal() == path.lexically_normal() ||
          fs::equivalent(file, reached.empty() ? path : fs::path(reached), error))
        throw std::runtime_error("The document " + path.string() + " is open in the tab " +
                                 other->model().name +
                                 ": close that tab first, or save under another name.");
    }
  }

  // A document with a file is saved there; one never saved goes through the Save As chooser, and
  // a file it names is replaced only after the question. False when the person cancelled.
  bool saveForPerson(OpenDocument &document) {
    if (document.model().path.empty()) {
      std::optional<std::string> path;
      do {
        path = chooseWhereToSave(document);
        if (!path)
          return false;
        for (const std::string &why : {host::studio::StudioPlaces::unsavableName(*path),
                                       host::studio::StudioPlaces::tooLongName(*path)})
          if (!why.empty())
            throw std::runtime_error(why);
        refuseFileOfOtherTab(document, *path);
        const int answer = AskToReplace(*path);
        if (answer == host::ui::IDCANCEL)
          return false;
        if (answer != host::ui::IDYES)
          path.reset();
      } while (!path);
      saveAt(document, *path, 0);
    } else if (document.model().readOnly) {
      host_.engine().save(document); // refused, with Word's own reason
    } else {
      saveAt(document, document.model().fullName, document.fileFormat);
    }
    user_->notify("Saved " + host::win32::shownName(document.model().fullName) + ".");
    return true;
  }

  std::optional<std::string> chooseWhereToSave(const OpenDocument &document) {
    host::ui::OpenFileRequest request;
    request.title = "Save As";
    request.initialFile = document.model().name + ".docx";
    request.initialFolder = places_.startFolder().string();
    request.filter = "Word Documents (*.docx)|*.docx||";
    request.defaultExtension = "docx";
    request.flags = host::ui::OFN_HIDEREADONLY | host::ui::OFN_PATHMUSTEXIST;
    return host::ui::GetSaveFileName(request);
  }

  // Whether the document may go: its unsaved changes are kept or dropped as the person answers;
  // false on Cancel, also in the chooser of a document never saved.
  bool letGo(OpenDocument &document) {
    if (document.model().saved())
      return true;
    const int answer = AskToSaveChanges(document.model().name);
    if (answer == host::ui::IDYES)
      return saveForPerson(document);
    return answer != host::ui::IDCANCEL;
  }

  // Closing asks to keep unsaved changes, as Word does.
  void closeActive() {
    OpenDocument &document = active();
    if (letGo(document))
      host_.engine().closeDocument(document, 0);
  }

  // The end of the studio asks about each document with unsaved changes; Cancel goes on working.
  void leave() {
    for (const auto &document : std::vector(host_.engine().documents()))
      if (!letGo(*document))
        return;
    channel_.close();
  }

  WordHost &host_;
  host::studio::PageChannel &channel_;
  // While a menu command runs (its windows served by the page), the histories do not look.
  bool commandRunning_ = false;
  host::studio::StudioPlaces places_;
  host::studio::HelpPanel help_;
  std::function<void()> placeHold_;
  std::shared_ptr<host::studio::WebUser> user_;
  StudioLinks links_{host_, places_};
};

// The folder of the resource library the add-in loaded, whose pictures the page shows; empty
// until the add-in has loaded it. Asked on the server's threads.
fs::path resourceFolder() {
  const auto *library =
      dynamic_cast<const host::win32::ResourceLibrary *>(host::win32::GetResourceHandle());
  return library != nullptr ? library->folder() : fs::path();
}

// A test swaps a folder for a link between the check of a place the page named and its use: with
// KIVO_PLACE_HOLD naming a pipe, the studio reads a line from it each time it holds such a
// place, before it reads or writes the file. Nothing holds without it.
std::function<void()> placeHold() {
  const char *file = std::getenv("KIVO_PLACE_HOLD");
  if (file == nullptr || *file == '\0')
    return {};
  return [path = std::string(file)] {
    std::ifstream held(path);
    std::string line;
    std::getline(held, line);
  };
}

// The start document opens once the page can be served, so that a box its open raises reaches
// the page. The add-in starts up with it: a start-up that fails ends the studio at once, as it
// ends `kivo generate`.
void openStartDocument(WordHost &host, const std::shared_ptr<host::studio::WebUser> &person,
                       const CommandLine &line) {
  const auto watch = std::make_shared<StartUpBoxes>(person);
  host::ui::SetUser(watch);
  struct PersonAfter {
    const std::shared_ptr<host::studio::WebUser> &person;
    ~PersonAfter() { host::ui::SetUser(person); }
  } personAfter{person};
  if (line.operands.empty())
    (void)host.openDocument(nullptr);
  else
    (void)host.openOrStartDocument(line.operands[0]);
  if (!watch->failure().empty()) {
    // Its boxes are the failure, said once.
    host.forgetMessageBoxes();
    throw std::runtime_error("the add-in's start-up failed: " + watch->failure());
  }
}

// Where a desktop is present, its browser opens the page: through a page only this user can
// read, since a command line is seen by every local user and the address carries the token.
std::unique_ptr<ForwardingPage> openOnDesktop(const std::string &address) {
  if (!host::win32::desktopSessionPresent())
    return nullptr;
  auto page = std::make_unique<ForwardingPage>(address);
  if (!page->file().empty())
    (void)host::win32::startDesktopOpener(page->file().string());
  return page;
}

// Escape in each window the run shows (its progress window's Cancel).
RunCancel cancelRun(const host::studio::PageChannel &channel) {
  return cancelRunWindows(channel.progressWindows());
}

// The studio hands every name to the word processor as UTF-16: a start folder or document whose
// name is not UTF-8 would come out as another name, one no file has. Told, with the way out.
bool refuseNameNotUtf8(PersonStreams &person, const CommandLine &line) {
  std::error_code error;
  const std::string folder = fs::current_path(error).string();
  if (!host::win32::isUtf8(folder)) {
    person.err() << "kivo: the folder " << host::win32::shownName(host::win32::shownAsUtf8(folder))
                 << " is not named in UTF-8, and the studio hands names to the word processor as "
                    "UTF-16, which cannot hold it: start the studio in a folder named in UTF-8\n";
    return true;
  }
  if (!line.operands.empty() && !host::win32::isUtf8(line.operands[0])) {
    person.err() << "kivo: " << host::win32::shownName(host::win32::shownAsUtf8(line.operands[0]))
                 << ": the name is not UTF-8, and the studio hands names to the word processor "
                    "as UTF-16, which cannot hold it: rename the file in UTF-8\n";
    return true;
  }
  return false;
}

// The person's own Kivo folder, which the choosers reach beside the start folder; left out, and
// said, when its name is not UTF-8 (the page names places in UTF-8 only).
fs::path ownFolderOfChoosers(PersonStreams &person) {
  const fs::path own = host::talq::userDataFolder();
  if (host::win32::isUtf8(own.string()))
    return own;
  person.err() << "kivo: your Kivo folder "
               << host::win32::shownName(host::win32::shownAsUtf8(own.string()))
               << " is not named in UTF-8: the studio's choosers leave it out\n";
  return {};
}

} // namespace

int runStudio(PersonStreams &person, const CommandLine &line) {
  if (refuseNameNotUtf8(person, line) ||
      (!line.operands.empty() && refuseUnfit(person, line.operands[0])))
    return kFailed;
  {
    std::error_code error;
    (void)ForwardingPage::removeStale(fs::temp_directory_path(error));
  }
  host::studio::PageChannel channel;
  std::atomic<bool> ending{false};
  SignalWatch interrupts(
      person, [&channel] { return cancelRun(channel); },
      [&] {
        ending = true;
        channel.close();
      });
  WordHost host(person, line);
  if (!host.start(Road::Com)) {
    channel.close();
    host.finish();
    return kFailed;
  }
  // The wizards propose their copies in the person's own Kivo folder: the choosers reach it too.
  const host::studio::StudioPlaces places(fs::current_path(), ownFolderOfChoosers(person));
  const fs::path helpFolder = fs::path(addInHomeFolder()) / "help";
  Studio studio(host, channel, places, helpFolder, placeHold());
  host.engine().expectEdits();
  host::ui::SetUser(studio.user());
  host.personAnswersInPage();
  host::win32::setShellViewer([&studio](const std::string &file) { return studio.showHelp(file); });
  auto progress = std::make_shared<host::studio::ProgressFeed>(channel, progressInterval());
  auto hold = ProgressHold::fromEnvironment(
      [progress](const std::string &text, int position) { progress->showNow(text, position); });
  host::ui::SetProgressDisplay([&ending, &channel, progress, hold = std::move(hold)](
                                   const std::string &text, int position, bool now) mutable {
    if (now)
      progress->showNow(text, position);
    else
      progress->show(text, position);
    if (hold && (*hold)(text, position))
      hold.reset();
    // Once the end is ordered, the window a run shows is cancelled before the run goes on.
    if (ending)
      (void)cancelRun(channel);
  });
  int status = 0;
  try {
    host::studio::StudioServer server(channel, places,
                                      fs::path(host::win32::installedHomeFolder()) / "studio",
                                      helpFolder, resourceFolder);
    server.whenPageGoneWithWork([&person] {
      person.out() << "The page has gone, but a document is unsaved or a run goes on: the studio "
                      "waits until its address is opened again, or Ctrl-C ends it.\n";
      person.out().flush();
    });
    if (!server.start())
      throw std::runtime_error("no port of 127.0.0.1 is free for the studio");
    person.out() << "The studio is at " << server.address() << "\n"
                 << "Open it in a browser; close the page or press Ctrl-C to end.\n";
    person.out().flush();
    const auto forwarding = openOnDesktop(server.address());
    openStartDocument(host, studio.user(), line);
    // Taken back before the server goes, on every way out of this block.
    const auto asking = interrupts.askPageFirst([&] {
      if (!server.pageIsAlive() || !channel.post(host::studio::PageRequest("exit")))
        return false;
      person.out() << "The studio asks about unsaved documents in its page; Ctrl-C again ends it "
                      "at once.\n";
      person.out().flush();
      return true;
    });
    studio.run();
    server.stop();
    // Nobody is left to ask: what the page did not save is said, not written.
    for (const auto &document : host.engine().documents())
      if (!document->model().saved())
        person.err() << "kivo: the changes to " << host::win32::shownName(document->model().name)
                     << " were not saved (File > Save in the studio keeps them)\n";
  } catch (const std::exception &error) {
    host.fail(error.what());
    status = kFailed;
  }
  channel.close();
  host::ui::SetProgressDisplay({});
  host::win32::setShellViewer({});
  if (!host.finish())
    status = kFailed;
  return status;
}

} // namespace host::app
