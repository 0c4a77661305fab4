#include "host/app/frame_steps.h"

#include "host/app/document_keys.h"
#include "host/com/bstr.h"
#include "host/studio/frame_view.h"
#include "host/ui/frame.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::app {

namespace {

// The name of the first command a frame carries out while it is held, from its tooltip.
struct FrameCommandName {
  FrameCommandName() {
    host::ui::SetFrameCommandListener([this](const host::ui::CFrameWnd &frame, host::ui::UINT id) {
      if (name.empty())
        name = host::com::utf16FromUtf8(frame.GetToolTipText(id));
    });
  }
  ~FrameCommandName() { host::ui::SetFrameCommandListener({}); }
  FrameCommandName(const FrameCommandName &) = delete;
  FrameCommandName &operator=(const FrameCommandName &) = delete;
  std::u16string name;
};

} // namespace

void actOnFrameAsStep(host::word::automation::WordEngine &engine, host::ui::HWND frame,
                      const std::function<void()> &act) {
  const std::shared_ptr<host::word::automation::OpenDocument> document = engine.active();
  std::optional<PersonEdit> edit;
  if (document != nullptr)
    edit.emplace(*document, u"Section Wizard", false);
  FrameCommandName named;
  if (host::studio::isShownFrame(frame) && host::ui::GetActiveWindow() != frame)
    host::ui::SetActiveWindow(frame);
  act();
  // What the action posted is its work too: the step ends after it.
  host::ui::PumpMessages();
  if (document != nullptr && !named.name.empty())
    document->history.nameOpenStep(named.name);
}

void leaveFrames() {
  if (host::studio::isShownFrame(host::ui::GetActiveWindow()))
    host::ui::SetActiveWindow(0);
  const host::ui::HWND focus = host::ui::GetFocus();
  if (focus != 0 && host::studio::isShownFrame(host::ui::GetTopLevel(focus)))
    (void)host::ui::SetFocus(0);
}

void rereadFrames(host::word::automation::OpenDocument &document) {
  const host::word::TextRange kept = document.selection().range();
  std::vector<host::ui::HWND> frames;
  host::ui::EnumWindows([&frames](host::ui::HWND window) {
    if (host::studio::isShownFrame(window))
      frames.push_back(window);
    return true;
  });
  for (const host::ui::HWND frame : frames)
    host::ui::SetActiveWindow(frame);
  leaveFrames();
  document.selection().setRange(kept.start, kept.end);
  // A frame's reading selected the command at its own idea of the cursor: each now shows the
  // command the kept selection is in.
  for (const host::ui::HWND frame : frames)
    if (host::ui::IsWindow(frame))
      host::ui::SendMessage(frame, host::ui::WM_DOCUMENTREREAD);
}

} // namespace host::app
