/*
 * Runs a row of image buttons that send commands to the parent window. ToolbarProc owns the
 * buttons and their state bits; CToolBar fills it from a resource and otherwise works through TB_
 * messages. LoadToolBar parses the layout text, sets the image size and list, and then adds the
 * buttons. A click goes from hitTest to a WM_COMMAND, mouse moves go through hover to the frame's
 * tip and message texts, and OnUpdateCmdUI lets the command route enable and check buttons through
 * ToolCmdUI.
 */
#include "host/ui/toolbar.h"

#include "host/ui/control_classes.h"
#include "host/ui/frame.h"
#include "host/ui/resource_fields.h"
#include "host/win32/string_resources.h"

#include <algorithm>

namespace host::ui {
namespace {

struct ToolbarData : ClassData {
  std::vector<TBBUTTON> buttons;
  int imageWidth = 16;
  int imageHeight = 15;
  HIMAGELIST images = 0;
};

// A hidden button is 0 wide, so the buttons after it close up. Separators are tested first and
// keep their width whatever their state.
int widthOf(const ToolbarData &data, const TBBUTTON &button) {
  if (button.fsStyle & TBSTYLE_SEP)
    return TOOLBAR_SEPARATOR_WIDTH;
  return (button.fsState & TBSTATE_HIDDEN) ? 0 : data.imageWidth + 7;
}

// Positions are not stored but summed from the widths before the button, so hiding or deleting one
// needs no new layout. With images 16 wide, the second of two buttons spans 23 to 46. The index
// must be valid.
RECT buttonRect(const ToolbarData &data, int index) {
  int left = 0;
  for (int i = 0; i < index; ++i)
    left += widthOf(data, data.buttons[static_cast<std::size_t>(i)]);
  return {left, 0, left + widthOf(data, data.buttons[static_cast<std::size_t>(index)]),
          data.imageHeight + 7};
}

// Separators are passed over whatever id they hold. When two buttons share a command, the first
// one is found.
int indexOf(const ToolbarData &data, WPARAM id) {
  for (std::size_t i = 0; i < data.buttons.size(); ++i)
    if (!(data.buttons[i].fsStyle & TBSTYLE_SEP) &&
        data.buttons[i].idCommand == static_cast<int>(id))
      return static_cast<int>(i);
  return -1;
}

// Sets or clears state bits of the button with the command id; false when there is none.
LRESULT changeState(ToolbarData &data, WPARAM id, unsigned char bits, bool on) {
  const int index = indexOf(data, id);
  if (index < 0)
    return 0;
  unsigned char &state = data.buttons[static_cast<std::size_t>(index)].fsState;
  // Other bits stay as they are: clearing TBSTATE_CHECKED leaves an enabled button enabled.
  state = on ? static_cast<unsigned char>(state | bits) : static_cast<unsigned char>(state & ~bits);
  return 1;
}

// The button at the point, separators included; -1 for none.
int hitTest(const ToolbarData &data, POINT point) {
  for (int i = 0; i < static_cast<int>(data.buttons.size()); ++i) {
    RECT rect = buttonRect(data, i);
    // Right and bottom edges are outside, so x = 23 belongs to the second button alone. A hidden
    // button's empty rectangle contains no point.
    if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
        point.y < rect.bottom)
      return i;
  }
  return -1;
}

void click(HWND toolbar, POINT point) {
  ToolbarData &data = ClassDataOf<ToolbarData>(toolbar);
  if (const int i = hitTest(data, point); i >= 0) {
    TBBUTTON &button = data.buttons[static_cast<std::size_t>(i)];
    if ((button.fsStyle & TBSTYLE_SEP) || !(button.fsState & TBSTATE_ENABLED))
      return;
    // Toggled before the command is sent, so a handler that asks for the state sees the new one.
    if (button.fsStyle & TBSTYLE_CHECK)
      button.fsState ^= TBSTATE_CHECKED;
    // Kept as the last step: the handler may change the buttons or destroy the toolbar, and
    // `button` refers into that data.
    if (HWND parent = GetParent(toolbar))
      SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button.idCommand), BN_CLICKED),
                  static_cast<LPARAM>(toolbar));
  }
}

// A button's state as the command route sets it.
class ToolCmdUI : public CCmdUI {
public:
  explicit ToolCmdUI(HWND toolbar) : toolbar_(toolbar) {}
  void Enable(bool on) override {
    m_bEnableChanged = true;
    SendMessage(toolbar_, TB_ENABLEBUTTON, m_nID, on);
  }
  // A button is either checked or not, so an undetermined 2 counts as checked.
  void SetCheck(int check) override { SendMessage(toolbar_, TB_CHECKBUTTON, m_nID, check != 0); }
  void SetText(const std::string &) override {}

private:
  HWND toolbar_;
};

} // namespace

// Stops at the first bad line and returns no layout, with the line's number in `error`. Entries
// keep the order of the lines, and 0 stands for a separator, which is why command ids start at 1.
// When several size lines are given, the last one counts.
std::optional<ToolbarLayout> parseToolbarLayout(const std::vector<host::win32::ResourceLine> &lines,
                                                std::string &error) {
  ToolbarLayout layout;
  for (const host::win32::ResourceLine &line : lines) {
    std::vector<std::string_view> fields = splitFields(line.text, '\t');
    std::string fault;
    long long first = 0;
    long long second = 0;
    if (fields.front() == "size" && fields.size() == 3) {
      if (!parseResourceNumber(fields[1], 1, 256, first) ||
          !parseResourceNumber(fields[2], 1, 256, second))
        fault = "the image width and height are numbers from 1 to 256";
      layout.imageWidth = static_cast<int>(first);
      layout.imageHeight = static_cast<int>(second);
    } else if (fields.front() == "button" && fields.size() == 2) {
      if (!parseResourceNumber(fields[1], 1, 0xFFFF, first))
        fault = "the command id \"" + std::string(fields[1]) + "\" is not 1 to 65535";
      // Also runs after a failed parse, but the fault below then discards the whole layout.
      layout.buttons.push_back(static_cast<UINT>(first));
    } else if (fields.front() == "separator" && fields.size() == 1) {
      layout.buttons.push_back(0);
    } else {
      fault = "a line reads size, button or separator with its tab-separated fields";
    }
    if (!fault.empty()) {
      error = "line " + std::to_string(line.number) + ": " + fault;
      return std::nullopt;
    }
  }
  return layout;
}

std::optional<ToolbarLayout> loadToolbarLayout(host::win32::HINSTANCE module, UINT id,
                                               std::string &error) {
  const auto *lines = resourceSection(module, "toolbar", id, error);
  if (lines == nullptr)
    return std::nullopt;
  std::optional<ToolbarLayout> layout = parseToolbarLayout(*lines, error);
  if (!layout)
    error = "[toolbar " + std::to_string(id) + "] " + error;
  return layout;
}

// Two ways to name a button meet here: delete, get and rectangle messages take a position, while
// state messages take a command id and go through indexOf. A bad position or null pointer returns
// 0 and changes nothing.
LRESULT ToolbarProc(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolbarData &data = ClassDataOf<ToolbarData>(toolbar);
  switch (message) {
  case TB_ADDBUTTONS: {
    const auto *buttons = reinterpret_cast<const TBBUTTON *>(lParam);
    if (buttons == nullptr)
      return 0;
    // `wParam` is the count. The buttons are copied to the end of the row, so the caller's array
    // need not outlive the call.
    data.buttons.insert(data.buttons.end(), buttons, buttons + wParam);
    return 1;
  }
  case TB_DELETEBUTTON:
    if (wParam >= data.buttons.size())
      return 0;
    data.buttons.erase(data.buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
    return 1;
  case TB_GETBUTTON:
    if (wParam >= data.buttons.size() || lParam == 0)
      return 0;
    *reinterpret_cast<TBBUTTON *>(lParam) = data.buttons[wParam];
    return 1;
  case TB_BUTTONCOUNT:
    return static_cast<LRESULT>(data.buttons.size());
  case TB_COMMANDTOINDEX:
    return indexOf(data, wParam);
  case TB_ENABLEBUTTON:
    return changeState(data, wParam, TBSTATE_ENABLED, LOWORD(static_cast<std::uintptr_t>(lParam)) != 0);
  case TB_CHECKBUTTON:
    return changeState(data, wParam, TBSTATE_CHECKED, LOWORD(static_cast<std::uintptr_t>(lParam)) != 0);
  case TB_PRESSBUTTON:
    return changeState(data, wParam, TBSTATE_PRESSED, LOWORD(static_cast<std::uintptr_t>(lParam)) != 0);
  case TB_HIDEBUTTON:
    return changeState(data, wParam, TBSTATE_HIDDEN, LOWORD(static_cast<std::uintptr_t>(lParam)) != 0);
  case TB_ISBUTTONENABLED:
  case TB_ISBUTTONCHECKED:
  case TB_ISBUTTONHIDDEN:
  case TB_GETSTATE: {
    const int index = indexOf(data, wParam);
    // TB_GETSTATE answers -1 for a missing button because 0 is a real state, one with no bits set.
    if (index < 0)
      return message == TB_GETSTATE ? -1 : 0;
    const unsigned char state = data.buttons[static_cast<std::size_t>(index)].fsState;
    if (message == TB_GETSTATE)
      return state;
    const unsigned char bit = message == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                              : message == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                                                              : TBSTATE_HIDDEN;
    return (state & bit) != 0;
  }
  case TB_SETSTATE: {
    const int index = indexOf(data, wParam);
    if (index < 0)
      return 0;
    // Replaces the whole state, unlike the messages that go through changeState: a bit left out of
    // the value is cleared.
    data.buttons[static_cast<std::size_t>(index)].fsState =
        static_cast<unsigned char>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    return 1;
  }
  case TB_GETITEMRECT:
    if (wParam >= data.buttons.size() || lParam == 0)
      return 0;
    *reinterpret_cast<RECT *>(lParam) = buttonRect(data, static_cast<int>(wParam));
    return 1;
  case TB_SETBITMAPSIZE:
    // At least 1 each way, so a visible button is never smaller than 8 by 8.
    data.imageWidth = std::max<int>(LOWORD(static_cast<std::uintptr_t>(lParam)), 1);
    data.imageHeight = std::max<int>(HIWORD(static_cast<std::uintptr_t>(lParam)), 1);
    return 1;
  case TB_SETIMAGELIST:
    // Hands back the previous list and destroys neither, so ownership stays with the caller.
    return std::exchange(data.images, static_cast<HIMAGELIST>(lParam));
  case TB_GETIMAGELIST:
    return data.images;
  case TB_HITTEST: {
    const int index = lParam ? hitTest(data, *reinterpret_cast<const POINT *>(lParam)) : -1;
    // hitTest also finds separators; here they count as no button, so the mouse over one clears
    // the tip.
    return index >= 0 && !(data.buttons[static_cast<std::size_t>(index)].fsStyle & TBSTYLE_SEP)
               ? index
               : -1;
  }
  case WM_LBUTTONDOWN:
    click(toolbar, PointOf(lParam));
    return 0;
  default:
    return DefWindowProc(toolbar, message, wParam, lParam);
  }
}

bool CToolBar::Create(CWnd *parent, DWORD style, UINT id) {
  return CreateBar(TOOLBARCLASSNAME, parent, style, id, buttonHeight_);
}

bool CToolBar::LoadToolBar(UINT id) {
  loadError_.clear();
  const host::win32::HINSTANCE module = host::win32::GetResourceHandle();
  std::optional<ToolbarLayout> layout = loadToolbarLayout(module, id, loadError_);
  if (!layout)
    return false;
  SendMessage(TB_SETBITMAPSIZE, 0,
              MAKELPARAM(static_cast<WORD>(layout->imageWidth), static_cast<WORD>(layout->imageHeight)));
  // `images_` owns the list and the window gets just its handle, so the member must last as long
  // as the window uses it.
  if (!images_.Create(id, layout->imageWidth, 0, 0xC0C0C0)) {
    loadError_ = LastImageError();
    return false;
  }
  SendMessage(TB_SETIMAGELIST, 0, images_.GetSafeHandle());
  buttonHeight_ = layout->imageHeight + 7;
  // Position and width stay; the height follows the images, so images 15 high make a bar of 22.
  RECT rect = GetWindowPlacement(m_hWnd);
  MoveWindow(rect.left, rect.top, rect.width(), buttonHeight_);
  std::vector<TBBUTTON> buttons;
  int image = 0;
  for (UINT command : layout->buttons) {
    TBBUTTON button;
    if (command == 0) {
      button.fsStyle = TBSTYLE_SEP;
    } else {
      button.idCommand = static_cast<int>(command);
      // Separators use up no image: commands 101, 0, 102 get images 0 and 1 for the two buttons.
      button.iBitmap = image++;
    }
    buttons.push_back(button);
  }
  SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  return true;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd *target, bool disableIfNoHandler) {
  const HWND toolbar = m_hWnd;
  const int count = GetCount();
  // A handler run by DoUpdate may destroy the toolbar, so the window is tested before each button.
  for (int index = 0; index < count && IsWindow(toolbar); ++index) {
    ToolCmdUI state(toolbar);
    state.m_nID = GetItemID(index);
    state.m_nIndex = static_cast<UINT>(index);
    state.DoUpdate(target, disableIfNoHandler);
  }
}

void CToolBar::hover(UINT command) {
  // Mouse moves within one button end here, so the frame is not asked for the same texts again.
  if (command == hot_)
    return;
  hot_ = command;
  // Cleared before the frame is looked up, so the old tip goes away even when there is no frame.
  shownTip_.clear();
  CFrameWnd *frame = GetParentFrame();
  if (frame == nullptr)
    return;
  if (command != 0 && (GetBarStyle() & CBRS_TOOLTIPS))
    shownTip_ = frame->GetToolTipText(command);
  // Moving off the buttons, command 0, puts the idle message back.
  if (GetBarStyle() & CBRS_FLYBY)
    frame->SendMessage(WM_SETMESSAGESTRING, command != 0 ? command : AFX_IDS_IDLEMESSAGE);
}

LRESULT CToolBar::onMouseMove(WPARAM, LPARAM lParam) {
  POINT point = PointOf(lParam);
  const auto index = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
  // Empty space and separators both arrive as -1 and become command 0.
  hover(index < 0 ? 0 : GetItemID(index));
  return 0;
}

LRESULT CToolBar::onMouseLeave(WPARAM, LPARAM) {
  hover(0);
  return 0;
}

const MessageMap *CToolBar::GetMessageMap() const {
  static const MessageMap map = MessageMap(CControlBar::GetMessageMap())
                                    .on(WM_MOUSEMOVE, &CToolBar::onMouseMove)
                                    .on(WM_MOUSELEAVE, &CToolBar::onMouseLeave);
  return &map;
}

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON button;
  // 0 means no such button, and hover reads it the same way.
  if (index < 0 || !SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
    return 0;
  return static_cast<UINT>(button.idCommand);
}

} // namespace host::ui
