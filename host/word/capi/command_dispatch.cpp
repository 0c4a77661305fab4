/*
 * Runs numbered C API commands: a table maps each number to a handler, which reads its operands
 * and writes its results through a CommandCall. dispatchToRunningWord finds the running engine and
 * hands over to dispatchWordCommand, which tests for busy, then for an unknown number, and only
 * then runs the handler. Handlers keep nothing themselves; what lasts between calls lives in the
 * engine, its documents and its commandApi state. A handler reports failure by its status, and an
 * exception it throws becomes kCommandFailed.
 */
#include "host/word/capi/command_dispatch.h"

#include "host/com/bstr.h"
#include "host/word/automation/running_word.h"
#include "host/word/automation/selection_state.h"
#include "host/word/automation/word_object.h"
#include "host/word/capi/command_call.h"

#include <map>
#include <utility>

namespace host::word::capi {

using namespace host::word::automation;

namespace {

short mainWindow(CommandCall &call) {
  call.answer(static_cast<std::int32_t>(call.engine.commandApi.mainWindow));
  return kCommandOk;
}

// Positional: the module id, the exported function's name, an optional description.
short addCommand(CommandCall &call) {
  WordCommandOperand *name = call.arguments.positional(1);
  if (name == nullptr) {
    return kCommandFailed;
  }
  // Stays null when the module id is absent or not among the loaded libraries; the name is then
  // looked up in every library of the process instead of the command failing.
  void *module = nullptr;
  if (WordCommandOperand *moduleId = call.arguments.positional(0)) {
    const auto loaded =
        call.engine.commandApi.libraryModules.find(CommandOperands::number(*moduleId));
    if (loaded != call.engine.commandApi.libraryModules.end()) {
      module = loaded->second;
    }
  }
  registerLibraryCommand(call.engine, utf16FromUtf8(CommandOperands::text(*name)), module);
  return kCommandOk;
}

short windowCount(CommandCall &call) {
  call.answer(static_cast<std::int32_t>(call.engine.documents().size()));
  return kCommandOk;
}

short nextWindow(CommandCall &call) {
  const auto &documents = call.engine.documents();
  if (documents.empty()) {
    return kCommandFailed;
  }
  const std::size_t index = call.engine.indexOf(*call.engine.active());
  // The modulo wraps from the last document to the first: with three open and index 2 active, (2 +
  // 1) % 3 gives 0. With a single document it activates that one again.
  call.engine.activate(documents[(index + 1) % documents.size()]);
  return kCommandOk;
}

// Field 406 names the folder asked for; 313 receives it.
short documentsFolder(CommandCall &call) {
  // Leaving the field out counts as asking for DOC-PATH; any other name fails before 313 is
  // written.
  if (call.inFieldText(406).value_or("DOC-PATH") != "DOC-PATH") {
    return kCommandFailed;
  }
  call.writeFieldText(313, utf8FromUtf16(call.engine.documentsFolder()));
  return kCommandOk;
}

short runNamedCommand(CommandCall &call) {
  std::optional<std::string> name = call.inFieldText(1);
  if (!name || !call.engine.hasMacro(utf16FromUtf8(*name))) {
    return kCommandFailed;
  }
  call.engine.runMacro(utf16FromUtf8(*name));
  return kCommandOk;
}

short markRevisions(CommandCall &call) {
  ModelDocument &model = call.active().model();
  // The one operand decides the direction. Sent in, it sets the flag and writeField skips it;
  // marked out, inField gives nothing and the current flag is written. Without the field nothing
  // changes and the call still succeeds.
  if (std::optional<std::int32_t> on = call.inField(208)) {
    model.trackRevisions = *on != 0;
  }
  call.writeField(208, model.trackRevisions ? 1 : 0);
  return kCommandOk;
}

short option342(CommandCall &call) {
  if (std::optional<std::int32_t> on = call.inField(342)) {
    // Works both ways like markRevisions, but the flag belongs to the engine, so it holds across
    // documents.
    call.engine.commandApi.option342 = *on != 0;
  }
  call.writeField(342, call.engine.commandApi.option342 ? 1 : 0);
  return kCommandOk;
}

template <int ViewType> short viewState(CommandCall &call) {
  ViewState &view = call.active().open().window.view;
  // A function call only asks, a statement switches. In view type 3, command 32885 called as a
  // function answers -1 for true and 32883 answers 0.
  if (call.isFunction()) {
    call.answer(view.type == ViewType ? -1 : 0);
  } else {
    view.type = ViewType;
  }
  return kCommandOk;
}

// As a statement, sets the separator from the text's first character; as a function, answers
// it.
short tableSeparator(CommandCall &call) {
  if (call.isFunction()) {
    call.answerText(utf8FromUtf16(std::u16string(1, call.engine.commandApi.tableSeparator)));
    return kCommandOk;
  }
  WordCommandOperand *text = call.arguments.positional(0);
  if (text == nullptr) {
    return kCommandFailed;
  }
  std::u16string separator = utf16FromUtf8(CommandOperands::text(*text));
  // Must come before front(), which is undefined on an empty string; the old separator stays in
  // place.
  if (separator.empty()) {
    return kCommandFailed;
  }
  call.engine.commandApi.tableSeparator = separator.front();
  return kCommandOk;
}

short selectionStart(CommandCall &call) {
  call.answer(static_cast<std::int32_t>(selectionRange(call.active()).start));
  return kCommandOk;
}

short selectionEnd(CommandCall &call) {
  call.answer(static_cast<std::int32_t>(selectionRange(call.active()).end));
  return kCommandOk;
}

short setSelection(CommandCall &call) {
  std::optional<std::int32_t> start = call.arguments.numberAt(0);
  std::optional<std::int32_t> end = call.arguments.numberAt(1);
  if (!start || !end || *start < 0 || *end < 0) {
    return kCommandFailed;
  }
  // Only missing and negative positions are refused above. Unlike in rangeText, an end below the
  // start or past the text is passed on as given.
  windowSelection(call.active()).setRange(*start, *end);
  return kCommandOk;
}

// The raw characters of [start, end) of the main story, as UTF-8.
short rangeText(CommandCall &call) {
  std::optional<std::int32_t> start = call.arguments.numberAt(0);
  std::optional<std::int32_t> end = call.arguments.numberAt(1);
  ModelDocument &model = call.active().model();
  // As start is at least 0 here, the last test also refuses a negative end.
  if (!start || !end || *start < 0 || *end < *start) {
    return kCommandFailed;
  }
  const Position length = model.length();
  // Positions past the end are clamped rather than refused: with a length of 10, 4 to 50 reads 4
  // to 10, and 20 to 50 becomes the empty range 10 to 10.
  TextRange range{std::min<Position>(*start, length), std::min<Position>(*end, length)};
  call.answerText(utf8FromUtf16(model.rawText(range)));
  return kCommandOk;
}

// Field 1 names the bookmark; 152 adds it over the selection, 645 deletes it, 11 goes to it.
short bookmark(CommandCall &call) {
  std::optional<std::string> name = call.inFieldText(1);
  if (!name || name->empty()) {
    return kCommandFailed;
  }
  DocumentRef document = call.active();
  ModelDocument &model = document.model();
  const std::u16string bookmarkName = utf16FromUtf8(*name);
  // The first non-zero field wins, in the order 152, 645, 11: a call with both 152 and 645 set
  // only adds. A field holding 0 counts as absent, and with none set the command fails.
  if (call.inField(152).value_or(0) != 0) {
    model.addBookmark(bookmarkName, selectionRange(document));
  } else if (call.inField(645).value_or(0) != 0) {
    // Looked up first so that an unknown name is answered with a failure status before
    // deleteBookmark is called.
    if (model.bookmark(bookmarkName) == nullptr) {
      return kCommandFailed;
    }
    model.deleteBookmark(bookmarkName);
  } else if (call.inField(11).value_or(0) != 0) {
    const ModelBookmark *found = model.bookmark(bookmarkName);
    if (found == nullptr) {
      return kCommandFailed;
    }
    selectRange(document, model.bookmarkRange(*found));
  } else {
    return kCommandFailed;
  }
  return kCommandOk;
}

const std::map<int, Handler> &handlers() {
  // Built once, on the first command, and shared by all later calls.
  static const std::map<int, Handler> table = [] {
    std::map<int, Handler> all{
        {33249, mainWindow},     {33142, addCommand},    {32826, windowCount},
        {22, nextWindow},        {225, documentsFolder}, {215, runNamedCommand},
        {197, markRevisions},    {209, option342},       {32883, viewState<1>},
        {32884, viewState<2>},   {32885, viewState<3>},  {33248, tableSeparator},
        {33135, selectionStart}, {33136, selectionEnd},  {33137, setSelection},
        {33138, rangeText},      {168, bookmark},
    };
    for (const auto &[command, handler] : selectionCommands()) {
      // emplace keeps an entry that is already there, so a number listed above wins over the same
      // number in selectionCommands.
      all.emplace(command, handler);
    }
    return all;
  }();
  return table;
}

} // namespace

short dispatchWordCommand(const std::shared_ptr<WordEngine> &engine, short command, short,
                          short count, WordCommandOperand *arguments, WordCommandOperand *result) {
  // Tested before the lookup, so even an unknown number answers busy.
  if (engine->commandApi.busy) {
    return kBusy;
  }
  // Numbers above 32767 arrive as negative shorts: 33249 comes in as -32287, and the cast turns it
  // back into 33249. Without it, none of those table entries would be found.
  auto found = handlers().find(static_cast<std::uint16_t>(command));
  if (found == handlers().end()) {
    return kUnknownCommand;
  }
  // Callers get only a status, so every exception stops here, including one from wrapping the
  // operands.
  try {
    CommandCall call{*engine, engine, CommandOperands(arguments, count), result};
    return found->second(call);
  } catch (...) {
    return kCommandFailed;
  }
}

short dispatchToRunningWord(short command, short options, short count,
                            WordCommandOperand *arguments, WordCommandOperand *result) {
  // This shared pointer keeps the engine alive until the command has returned.
  std::shared_ptr<WordEngine> engine = runningEngine();
  if (!engine) {
    return kCommandFailed;
  }
  return dispatchWordCommand(engine, command, options, count, arguments, result);
}

} // namespace host::word::capi
