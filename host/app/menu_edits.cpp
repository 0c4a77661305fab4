#include "host/app/menu_edits.h"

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
  std::vector<std::pair<std::shared_ptr<OpenDocument>, std::uint64_t>> before;
  for (const auto &open : engine.documents())
    before.emplace_back(open, open->model().contentRevision());
  {
    std::optional<PersonEdit> edit;
    if (command.work == MenuWork::Edit && document != nullptr)
      edit.emplace(*document, std::u16string(command.name), false);
    click();
    // What the command posted is its work too: the step ends after it.
    host::ui::PumpMessages();
  }
  if (command.work != MenuWork::Generation)
    return;
  for (const auto &[open, revision] : before) {
    if (open->isOpen()) {
      if (open->model().contentRevision() != revision)
        open->history.clear();
      continue;
    }
    // A template the run closed and opened again from its file keeps its steps; what the run
    // wrote into it went with the closed copy.
    for (const auto &now : engine.documents())
      if (now->model().fullName == open->model().fullName &&
          std::none_of(before.begin(), before.end(),
                       [&](const auto &held) { return held.first == now; })) {
        now->history = std::move(open->history);
        now->history.takeAsSeen(now->model());
        break;
      }
  }
}

} // namespace host::app
