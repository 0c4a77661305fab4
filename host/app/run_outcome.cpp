/*
 * Judges a finished run by its traces: the message boxes shown after the count the caller took
 * beforehand, and a document's saved state and file time. One box search goes by buttons and icon,
 * the other by message id; both return the earliest match.
 */
#include "host/app/run_outcome.h"

#include "host/ui/message_box.h"
#include "host/ui/message_box_script.h"

#include <algorithm>
#include <iterator>

namespace host::app {

namespace {

constexpr host::ui::UINT kIconMask = 0xF0;
// The add-in's warnings that a run stopped short: failed (40591, 40592) or cancelled (40595 to
// 40598).
constexpr host::ui::UINT kStoppedRunMessages[] = {40591, 40592, 40595, 40596, 40597, 40598};

} // namespace

std::string failureBoxSince(std::size_t boxesBefore) {
  const std::vector<host::ui::ShownMessageBox> boxes = host::ui::ShownMessageBoxes();
  // A count equal to or above the list's size skips the loop, so the answer is empty.
  for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
    const host::ui::UINT type = boxes[i].type;
    // An OK box without an icon counts as a failure too: its masked bits are 0, not the
    // information icon.
    if ((type & host::ui::MB_TYPEMASK) == host::ui::MB_OK &&
        (type & kIconMask) != host::ui::MB_ICONINFORMATION)
      return boxes[i].text;
  }
  return {};
}

std::string stoppedRunBoxSince(std::size_t boxesBefore) {
  const std::vector<host::ui::ShownMessageBox> boxes = host::ui::ShownMessageBoxes();
  for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
    const std::optional<host::ui::UINT> id = boxes[i].messageId;
    // A box without an id is passed over, whatever its text.
    if (id && std::find(std::begin(kStoppedRunMessages), std::end(kStoppedRunMessages), *id) !=
                  std::end(kStoppedRunMessages))
      return boxes[i].text;
  }
  return {};
}

bool writtenSince(const host::word::automation::OpenDocument &document,
                  std::filesystem::file_time_type start) {
  const auto &model = document.model();
  if (model.path.empty() || !model.saved())
    return false;
  // Taking the error code makes a missing file answer false instead of throwing.
  std::error_code error;
  const auto written = std::filesystem::last_write_time(model.fullName, error);
  return !error && written >= start;
}

} // namespace host::app
