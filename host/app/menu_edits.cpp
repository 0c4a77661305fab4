#include "host/app/menu_edits.h"

#include "host/app/command_labels.h"
#include "host/app/document_keys.h"
#include "host/ui/window_system.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace host::app {

namespace {

struct Entry {
  int tag;
  MenuCommand command;
};
constexpr Entry kCommands[] = {
    {2, {MenuWork::Generation, u""}},
    {3, {MenuWork::Generation, u""}},
    {4, {MenuWork::Generation, u""}},
    {5, {MenuWork::Generation, u""}},
    {7, {MenuWork::Edit, u"Section Wizard"}},
    {8, {MenuWork::Edit, u"Add Command"}},
    {9, {MenuWork::Edit, u"Modify Command"}},
    {10, {MenuWork::Edit, u"Delete Command"}},
    {11, {MenuWork::View, u""}},
    {12, {MenuWork::Edit, u"Edit Link"}},
    {14, {MenuWork::Edit, u"Adjust Links"}},
};

} // namespace

MenuCommand menuCommand(const std::string &tag) {
  constexpr std::size_t kDigits = 4;
  int number = 0;
  for (std::size_t i = 0;
       i < tag.size() && i < kDigits && std::isdigit(static_cast<unsigned char>(tag[i])); ++i)
    number = number * 10 + (tag[i] - '0');
  for (const Entry &entry : kCommands)
    if (entry.tag == number)
      return entry.command;
  return {};
}

void runMenuCommand(host::word::automation::WordEngine &engine, const std::string &tag,
                    const std::function<void()> &click) {
  using host::word::automation::OpenDocument;
  const MenuCommand command = menuCommand(tag);
  // Held, so that a command that closes the document leaves the step a document to end in.
  const std::shared_ptr<OpenDocument> document = engine.active();
  std::vector<std::pair<std::shared_ptr<OpenDocument>, std::string>> before;
  for (const auto &open : engine.documents())
    before.emplace_back(open, open->model().fullName);
  std::vector<std::uint64_t> revisions;
  for (const auto &open : engine.documents())
    revisions.push_back(open->model().contentRevision());
  {
    std::optional<PersonEdit> edit;
    if (command.work == MenuWork::Edit && document != nullptr)
      edit.emplace(*document, std::u16string(command.name), false);
    if (command.work == MenuWork::View && document != nullptr)
      changeLabels(*document, click);
    else
      click();
    // What the command posted is its work too: the step ends after it.
    host::ui::PumpMessages();
  }
  if (command.work != MenuWork::Generation)
    return;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto &[open, name] = before[i];
    // The run made its report of the template's own window (saved under the report's name, or
    // closed) and opened the template again from its file: that document keeps the template's
    // steps, and what the run wrote went with the window it left.
    std::shared_ptr<OpenDocument> reopened;
    if (!open->isOpen() || open->model().fullName != name)
      for (const auto &now : engine.documents())
        if (now->model().fullName == name &&
            std::none_of(before.begin(), before.end(),
                         [&](const auto &held) { return held.first == now; }))
          reopened = now;
    if (reopened != nullptr) {
      reopened->history = std::move(open->history);
      reopened->history.takeAsSeen(reopened->model());
    }
    // A document the run rewrote in place has nothing left for Undo to take back.
    if (open->isOpen() && open->model().contentRevision() != revisions[i]) {
      open->history.clear();
      open->history.takeAsSeen(open->model());
    }
  }
}

} // namespace host::app
