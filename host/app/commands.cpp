#include "host/app/commands.h"

#include "host/app/component_servers.h"
#include "host/app/document_names.h"
#include "host/app/document_window.h"
#include "host/app/kept_work.h"
#include "host/app/logged_messages.h"
#include "host/app/run_outcome.h"
#include "host/app/signal_watch.h"
#include "host/app/visible_text.h"
#include "host/app/word_host.h"
#include "host/com/bstr.h"
#include "host/com/hresult.h"
#include "host/ui/cancelled_dialogs.h"
#include "host/ui/dialog.h"
#include "host/ui/message_box_script.h"
#include "host/win32/library_modules.h"
#include "host/win32/shell.h"
#include "host/win32/shown_name.h"
#include "host/word/docx/docx_error.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <unistd.h>

namespace host::app {

namespace fs = std::filesystem;
using host::com::utf16FromUtf8;
using host::word::automation::OpenDocument;

namespace {

constexpr int kFailed = 1;

// A file the add-in asked to show (a help page, a source) that no viewer could show is the
// command's failure; its path is the person's to open.
bool tellUnshownFiles(PersonStreams &person) {
  bool shown = true;
  for (const host::win32::ShellOpenCall &call : host::win32::shellOpenCalls()) {
    if (call.answer != host::win32::SE_ERR_NOASSOC)
      continue;
    person.out() << call.file << "\n";
    person.err() << "kivo: no desktop viewer can show " << host::win32::shownName(call.file)
                 << "\n";
    shown = false;
  }
  return shown;
}

// What a person can do when the run cannot write in the folder where its report goes; empty when
// the folder can be written (the save failed for another reason).
// A report never saved has no folder of its own yet: it goes beside its template.
std::string unwritableFolderHint(const std::string &reportPath, const std::string &templatePath) {
  std::filesystem::path folder = std::filesystem::path(reportPath).parent_path();
  if (folder.empty())
    folder = std::filesystem::path(templatePath).parent_path();
  if (folder.empty() || ::access(folder.c_str(), W_OK) == 0)
    return "";
  return "; the folder " + folder.string() +
         " cannot be written: get write access to it, or copy the template into a folder of "
         "your own and generate it there";
}

// The way out when the report would be too large to be opened again.
std::string tooLargeReportHint(bool inPlace) {
  return inPlace ? "; generate the report anew rather than keep it up to date in place, or "
                   "from fewer records"
                 : "; generate the report from fewer records";
}

// The documents a command line gives the command: a generate's template, the documents after a
// run's macro or a menu's tag.
std::vector<std::string> documentsOf(const CommandLine &line) {
  const bool afterFirst = line.command == "run" || line.command == "menu";
  if (afterFirst && line.operands.size() > 1)
    return {line.operands.begin() + 1, line.operands.end()};
  if (!afterFirst && !line.operands.empty())
    return {line.operands.front()};
  return {};
}

// Runs the body between the add-in's start-up and shut-down; a failure thrown by the engine
// (a document that cannot be read, a command that cannot run) is the command's failure.
template <class Body>
int hosted(PersonStreams &person, const CommandLine &line, Body body, Road road = Road::Macro) {
  const SignalWatch interrupts(person, cancelNotedRunWindows, {}, runLabel(line));
  WordHost host(person, line);
  if (!host.start(road)) {
    host.finish();
    return kFailed;
  }
  const LoggedMessages logged;
  const std::size_t warnedBefore = host.engine().saveWarnings.size();
  int status = kFailed;
  try {
    status = body(host);
  } catch (const std::exception &error) {
    host.tellMessageBoxes();
    host.fail(error.what());
  }
  // The log says how many times each document was read from its file, beside the timing
  // accounts of the add-in's run: reading a large document is what a run pays most for.
  for (const auto &[file, times] : host.engine().timesRead)
    std::cout << "read from its file " << times << (times == 1 ? " time: " : " times: ") << file
              << std::endl;
  // A document written that Kivo could not open again is written all the same: whoever asked
  // is told, once.
  const auto &warnings = host.engine().saveWarnings;
  for (std::size_t i = warnedBefore; i < warnings.size(); ++i)
    host.tell("warning: ", warnings[i]);
  if (!host.finish() || !host.unansweredDialog().empty())
    status = kFailed;
  // The lines of a run over one document name it, as a generation's do, so that runs at once
  // sharing the log can be told apart.
  const std::vector<std::string> documents = documentsOf(line);
  std::string label = runLabel(line);
  if (label.empty() && documents.size() == 1)
    label = host::win32::shownName(documents.front()) + ": ";
  logged.tell(person, documents, label);
  if (!tellUnshownFiles(person))
    status = kFailed;
  if (status == kFailed)
    host.tell("", "what the messages mean and what to do: " + helpPagePath("troubleshooting.html"));
  return status;
}

std::set<const OpenDocument *> openDocuments(host::word::automation::WordEngine &engine) {
  std::set<const OpenDocument *> open;
  for (const auto &document : engine.documents())
    open.insert(document.get());
  return open;
}

void runNamed(WordHost &host, const std::string &name) {
  const std::u16string command = utf16FromUtf8(name);
  if (host.engine().hasMacro(command)) {
    host.engine().runMacro(command);
    return;
  }
  // An export that is no registered command still runs by name, as a macro of the library.
  auto exported = reinterpret_cast<short (*)()>(host.library().entry(name.c_str()));
  if (exported == nullptr)
    throw std::runtime_error("the add-in has no command or macro named " + name);
  exported();
}

// "3 paragraphs, 1 table, 2 comments": what a document holds, in a few words.
std::string contentsSummary(const host::word::Document &model) {
  const auto counted = [](std::size_t count, const char *what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
  };
  return counted(model.paragraphCount(), "paragraph") + ", " +
         counted(model.tables().size(), "table") + ", " + counted(model.commentCount(), "comment");
}

// The log a run made: the first document it opened that has no file.
OpenDocument *runLog(host::word::automation::WordEngine &engine,
                     const std::set<const OpenDocument *> &before) {
  for (const auto &document : engine.documents())
    if (before.count(document.get()) == 0 && document->model().path.empty())
      return document.get();
  return nullptr;
}

// The first message of a run's log: its lines follow the title and an empty line.
std::string firstLogLine(const OpenDocument &log) {
  const auto &model = log.model();
  const std::string text =
      host::com::utf8FromUtf16(model.viewText({0, model.length()}, host::word::ViewOptions{}));
  std::size_t start = text.find('\r');
  while (start != std::string::npos) {
    const std::size_t end = text.find('\r', start + 1);
    const std::string line =
        text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    if (!line.empty())
      return line;
    start = end;
  }
  return {};
}

// The log of a run is a new document; it is kept beside the report (or the template) under
// the report's name with "Log".
std::string saveLog(WordHost &host, OpenDocument &log, const fs::path &beside) {
  fs::path path = beside;
  path.replace_filename(beside.stem().string() + "Log" + beside.extension().string());
  host.engine().saveAs(log, utf16FromUtf8(path.string()), 0);
  return path.string();
}

// The run's warning that its report stopped short (cancelled or failed), to begin the run's one
// line with ("the report is incomplete: it stops after ..."); empty when no such warning came.
std::string incompleteReport(std::size_t boxesBefore) {
  std::string text = stoppedRunBoxSince(boxesBefore);
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  if (!text.empty())
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// The tag of the "&Kivo" menu's Generate Report button.
constexpr char kGenerateReportTag[] = "4";

// Generate and Generate Report, by tag or by the text on them.
bool isGenerationControl(const std::string &control) {
  return control == "3" || control == kGenerateReportTag || control == "Generate" ||
         control == "Generate Report";
}

// After the command the documents stay for the person (or the script) until closed; then what
// the command made is saved, and the person's changes are kept as the person answers.
void keepPersonsWork(WordHost &host, KeptWork &work, const std::function<void()> &command) {
  host::ui::SetDocumentWindow(std::make_shared<PersonDocument>(host));
  struct Clear {
    ~Clear() { host::ui::SetDocumentWindow(nullptr); }
  } clear;
  command();
  if (host.engine().active() != nullptr)
    host::ui::RunDocumentLoop();
  work.keep();
}

// Why a generation in place failed, as `kivo generate` tells it: the first message of the log it
// made, or the box that told its failure or that it stopped short; empty when it did not fail.
std::string generationFailure(WordHost &host, const std::set<const OpenDocument *> &before,
                              std::size_t boxesBefore) {
  if (const OpenDocument *log = runLog(host.engine(), before)) {
    const std::string first = firstLogLine(*log);
    return first.empty() ? "the generation wrote a log" : first;
  }
  const std::string stopped = stoppedRunBoxSince(boxesBefore);
  return stopped.empty() ? failureBoxSince(boxesBefore) : stopped;
}

} // namespace

int runGenerate(PersonStreams &person, const CommandLine &line) {
  const std::string templatePath = line.operands[0];
  if (refuseUnreadable(person, templatePath))
    return kFailed;
  return hosted(
      person, line,
      [&](WordHost &host) {
        auto &engine = host.engine();
        const auto before = openDocuments(engine);
        const auto start = fs::file_time_type::clock::now();
        const std::size_t savesFailedBefore = engine.saveFailures.size();
        std::shared_ptr<OpenDocument> opened;
        try {
          opened = host.openDocument(&templatePath);
        } catch (const host::word::docx::DocxError &error) {
          // The line names the template already, as every line of the run does.
          throw std::runtime_error(error.problem());
        }
        const std::string templateName = opened->model().fullName;
        const std::size_t boxesBefore = host::ui::ShownMessageBoxes().size();
        const std::size_t dialogsBefore = host::ui::CancelledModalDialogs().size();
        if (line.road == "com")
          clickKivoMenu(host, kGenerateReportTag);
        else
          host.engine().runMacro(u"GenerateReport");
        // The run's boxes (the question to overwrite a report, to show its log, a refusal) are told
        // with the answer taken; the last one also explains a run without a log.
        const std::string lastMessage = host.lastMessage();
        host.tellMessageBoxes();
        OpenDocument *report = nullptr;
        OpenDocument *log = runLog(engine, before);
        for (const auto &document : engine.documents()) {
          if (before.count(document.get()) != 0 || document->model().path.empty())
            continue;
          // Under the template's own name is the template, opened again, unless the run wrote it:
          // a report generated in place.
          if (document->model().fullName == templateName && !writtenSince(*document, start))
            continue;
          // A document a data source opened to read is none of the run's own: the run neither
          // wrote nor changed it.
          if (document->model().saved() && !writtenSince(*document, start))
            continue;
          // The run ends with its report active.
          if (report == nullptr || report != engine.active().get())
            report = document.get();
        }
        // A run that stopped short saved no report: a document it wrote (the previous copy of a
        // report generated in place) is none.
        const std::string incomplete = incompleteReport(boxesBefore);
        const bool written =
            report != nullptr && writtenSince(*report, start) && incomplete.empty();
        if (written)
          person.out() << report->model().fullName << "\n";
        const bool saveFailed = engine.saveFailures.size() > savesFailedBefore;
        const std::string failureBox = failureBoxSince(boxesBefore);
        if (log == nullptr && written && !saveFailed && failureBox.empty())
          return 0;
        std::string why = log != nullptr ? firstLogLine(*log) : lastMessage;
        const std::vector<std::string> cancelled = host::ui::CancelledModalDialogs();
        if (log == nullptr && !written && cancelled.size() > dialogsBefore)
          why = "the dialog \"" + cancelled[dialogsBefore] + "\" was cancelled";
        if (log != nullptr) {
          const std::string logPath =
              saveLog(host, *log, report != nullptr ? report->model().fullName : templateName);
          person.out() << logPath << "\n";
          why += " (the log is " + logPath + ")";
        }
        // Without a log, the warning that the run stopped short is the whole story (a cancel's
        // progress window was cancelled, the box was that warning).
        if (log == nullptr && !incomplete.empty())
          why.clear();
        std::string verdict = "no report was written";
        if (saveFailed) {
          verdict = "the report could not be saved";
          const auto &failure = engine.saveFailures[savesFailedBefore];
          const std::string reportName = report != nullptr ? report->model().fullName : "";
          why = failure.told + (failure.tooLarge ? tooLargeReportHint(reportName == templateName)
                                                 : unwritableFolderHint(reportName, templateName));
        } else if (!incomplete.empty()) {
          verdict = incomplete;
        } else if (report != nullptr && !failureBox.empty()) {
          verdict = "the run failed";
          if (log == nullptr)
            why = failureBox;
        } else if (report != nullptr) {
          verdict = written ? "the report has errors" : "the report was not written";
        }
        host.fail(verdict + (why.empty() ? std::string() : ": " + why));
        return kFailed;
      },
      line.road == "com" ? Road::Com : Road::Macro);
}

int runOpen(PersonStreams &person, const CommandLine &line) {
  const std::string path = line.operands[0];
  if (refuseUnreadable(person, path))
    return kFailed;
  return hosted(person, line, [&](WordHost &host) {
    const auto document = host.engine().openDocument(utf16FromUtf8(path), false);
    if (!line.saveAs.empty()) {
      host.engine().saveAs(*document, utf16FromUtf8(line.saveAs), 0);
      person.out() << document->model().fullName << "\n";
    }
    if (line.printText)
      person.out() << visibleText(document->model());
    if (line.saveAs.empty() && !line.printText)
      person.out() << "opened " << document->model().fullName << ": "
                   << contentsSummary(document->model()) << "; nothing was changed\n";
    return 0;
  });
}

int runMacro(PersonStreams &person, const CommandLine &line) {
  for (std::size_t i = 1; i < line.operands.size(); ++i)
    if (refuseUnreadable(person, line.operands[i]))
      return kFailed;
  return hosted(person, line, [&](WordHost &host) {
    // A macro's run takes no step the person could undo: its documents' histories take no copy,
    // which for a report kept in place would be one more whole document held.
    for (std::size_t i = 1; i < line.operands.size(); ++i)
      (void)host.engine().openDocument(utf16FromUtf8(line.operands[i]), false);
    KeptWork work(host);
    const bool generation = line.operands[0] == "GenerateBatch";
    std::string failure;
    const auto &saveFailures = host.engine().saveFailures;
    const std::size_t savesFailedBefore = saveFailures.size();
    keepPersonsWork(host, work, [&] {
      const auto before = openDocuments(host.engine());
      const std::size_t boxesBefore = host::ui::ShownMessageBoxes().size();
      runNamed(host, line.operands[0]);
      if (generation)
        failure = generationFailure(host, before, boxesBefore);
      if (!failure.empty())
        work.leaveWrittenUnnamed();
    });
    // The report the generation saved, in place or under its own name, is what it made: without
    // it the run did not do what it was asked.
    if (failure.empty() && generation && saveFailures.size() > savesFailedBefore) {
      const auto &saveFailure = saveFailures[savesFailedBefore];
      const bool inPlace =
          line.operands.size() > 1 &&
          saveFailure.file == fs::absolute(line.operands[1]).lexically_normal().string();
      host.fail("the report could not be saved: " + saveFailure.told +
                (saveFailure.tooLarge ? tooLargeReportHint(inPlace) : std::string()));
      return kFailed;
    }
    if (failure.empty())
      return 0;
    host.fail("the run failed: " + failure);
    return kFailed;
  });
}

int runMenu(PersonStreams &person, const CommandLine &line) {
  for (std::size_t i = 1; i < line.operands.size(); ++i)
    if (refuseUnfit(person, line.operands[i]))
      return kFailed;
  return hosted(
      person, line,
      [&](WordHost &host) {
        host.engine().expectEdits();
        for (std::size_t i = 1; i < line.operands.size(); ++i)
          (void)host.openOrNameDocument(line.operands[i]);
        // Without a document the person works in a new one, made on the template.
        if (line.operands.size() == 1)
          (void)host.openDocument(nullptr);
        KeptWork work(host);
        // A tag is a number; any other word is a control's text, as the session's `menu` takes it.
        const std::string &control = line.operands[0];
        const bool byCaption = control.find_first_not_of("0123456789") != std::string::npos;
        const std::size_t boxesBefore = host::ui::ShownMessageBoxes().size();
        keepPersonsWork(host, work, [&] { clickKivoMenu(host, control, byCaption); });
        // A generation that was refused ("never been saved", "holds no commands") or stopped short
        // did not do what it was asked.
        if (isGenerationControl(control) && !failureBoxSince(boxesBefore).empty())
          return kFailed;
        return 0;
      },
      Road::Com);
}

int runRegistration(PersonStreams &person, const CommandLine &line) {
  std::string error;
  if (registerAddIn(line.command == "register", &person.out(), error))
    return 0;
  person.err() << "kivo: " << error << "\n";
  return kFailed;
}

} // namespace host::app
