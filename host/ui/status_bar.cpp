/*
 * Shows a row of text panes and keeps them up to date. StatusBarProc holds what the window
 * displays, the right edges and the texts, while CStatusBar holds each pane's id, width and
 * original string and reaches the window through SB_ messages. SetIndicators builds the panes,
 * layOut turns their widths into edges, and a resize runs layOut again. On each update pass,
 * OnUpdateCmdUI wraps an indicator in a StatusCmdUI, whose calls end in SetPaneText.
 */
#include "host/ui/status_bar.h"

#include "host/ui/control_classes.h"
#include "host/ui/frame.h"
#include "host/ui/resource_fields.h"

#include <algorithm>

namespace host::ui {
namespace {

struct StatusData : ClassData {
  std::vector<int> edges; // right edges; -1 reaches the bar's end
  std::vector<std::string> texts;
};

// An indicator pane's state as the command route sets it: disabled, it shows nothing.
class StatusCmdUI : public CCmdUI {
public:
  // Starts from the pane's original string, so Enable(true) can bring back a text that an earlier
  // pass blanked.
  StatusCmdUI(CStatusBar &bar, std::string text) : bar_(bar), text_(std::move(text)) {}
  void Enable(bool on) override {
    m_bEnableChanged = true;
    bar_.SetPaneText(static_cast<int>(m_nIndex), on ? text_ : std::string());
  }
  void SetCheck(int) override {}
  void SetText(const std::string &text) override {
    // Remembered as well as shown, so a later Enable(true) in the same pass keeps the new text.
    text_ = text;
    bar_.SetPaneText(static_cast<int>(m_nIndex), text);
  }

private:
  CStatusBar &bar_;
  std::string text_;
};

} // namespace

LRESULT StatusBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  StatusData &data = ClassDataOf<StatusData>(bar);
  // Pane messages take the low word: an index of -1 becomes 65535, past the 256 panes allowed, and
  // is refused.
  const std::size_t index = LOWORD(wParam);
  switch (message) {
  case SB_SETPARTS: {
    const auto *edges = reinterpret_cast<const int *>(lParam);
    if (edges == nullptr || wParam == 0 || wParam > 256)
      return 0;
    data.edges.assign(edges, edges + wParam);
    // Resizing keeps the texts of the panes that remain, so a new layout after WM_SIZE does not
    // blank the bar.
    data.texts.resize(wParam);
    return 1;
  }
  case SB_GETPARTS: {
    // `wParam` is the room in the caller's array. With room for 2 of 3 edges, 2 are copied and 3
    // is returned; a null array just asks for the count.
    if (auto *edges = reinterpret_cast<int *>(lParam))
      std::copy_n(data.edges.begin(), std::min<std::size_t>(wParam, data.edges.size()), edges);
    return static_cast<LRESULT>(data.edges.size());
  }
  case SB_SETTEXT:
    if (index >= data.texts.size())
      return 0;
    data.texts[index] = lParam ? reinterpret_cast<const char *>(lParam) : "";
    return 1;
  case SB_GETTEXTLENGTH:
    return index < data.texts.size() ? static_cast<LRESULT>(data.texts[index].size()) : 0;
  case SB_GETTEXT:
    // The buffer holds SB_GETTEXTLENGTH + 1 bytes, as the caller asked first.
    if (index >= data.texts.size())
      return 0;
    CopyText(data.texts[index], reinterpret_cast<char *>(lParam),
             static_cast<int>(data.texts[index].size()) + 1);
    return static_cast<LRESULT>(data.texts[index].size());
  default:
    return DefWindowProc(bar, message, wParam, lParam);
  }
}

bool CStatusBar::Create(CWnd *parent, DWORD style, UINT id) {
  return CreateBar(STATUSCLASSNAME, parent, style, id, STATUS_BAR_HEIGHT);
}

bool CStatusBar::SetIndicators(const UINT *ids, int count) {
  // Built aside, so a missing string leaves the present panes untouched.
  std::vector<Pane> panes;
  for (int i = 0; i < count; ++i) {
    Pane pane{ids[i], 0, {}};
    if (pane.id != ID_SEPARATOR) {
      pane.text = resourceString(pane.id);
      if (pane.text.empty())
        return false;
      pane.width = TextWidth(pane.text) + CHARACTER_WIDTH;
    }
    panes.push_back(std::move(pane));
  }
  panes_ = std::move(panes);
  layOut();
  // Has to follow layOut, whose SB_SETPARTS makes the slots that SB_SETTEXT writes to.
  for (std::size_t i = 0; i < panes_.size(); ++i)
    SetPaneText(static_cast<int>(i), panes_[i].text);
  return true;
}

void CStatusBar::layOut() {
  if (panes_.empty())
    return;
  // Indicators keep their widths at the right; separators share what is left.
  const int width = host::ui::GetClientRect(m_hWnd).width();
  int fixed = 0;
  int stretching = 0;
  for (const Pane &pane : panes_) {
    fixed += pane.width;
    stretching += pane.id == ID_SEPARATOR;
  }
  // A bar 401 wide with indicators of 50 and 60 and two separators gives each separator (401 -
  // 110) / 2 = 145. When the indicators alone overfill the bar, the share is 0.
  const int share = stretching ? std::max(width - fixed, 0) / stretching : 0;
  std::vector<int> edges;
  int right = 0;
  for (const Pane &pane : panes_) {
    right += pane.id == ID_SEPARATOR ? share : pane.width;
    edges.push_back(right);
  }
  // The last pane runs to the bar's end and so takes up the pixel lost in the division.
  edges.back() = -1;
  SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].id : 0;
}

// The first match wins, so ID_SEPARATOR finds the leftmost separator.
int CStatusBar::CommandToIndex(UINT id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (panes_[static_cast<std::size_t>(i)].id == id)
      return i;
  return -1;
}

bool CStatusBar::SetPaneText(int index, const std::string &text) {
  return SendMessage(SB_SETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

std::string CStatusBar::GetPaneText(int index) const {
  // One byte more than the text for the terminating null; the resize below drops it again. A bad
  // index yields an empty string.
  std::string text(static_cast<std::size_t>(SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(index))) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      SendMessage(SB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd *target, bool) {
  const HWND bar = m_hWnd;
  // A handler run by DoUpdate may destroy the bar, so the window is tested before each pane.
  for (int index = 0; index < GetCount() && IsWindow(bar); ++index) {
    const Pane &pane = panes_[static_cast<std::size_t>(index)];
    if (pane.id == ID_SEPARATOR)
      continue;
    StatusCmdUI state(*this, pane.text);
    state.m_nID = pane.id;
    state.m_nIndex = static_cast<UINT>(index);
    // An indicator nobody answers for stays as it is.
    state.DoUpdate(target, false);
  }
}

LRESULT CStatusBar::onSize(WPARAM, LPARAM) {
  layOut();
  return Default();
}

const MessageMap *CStatusBar::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CControlBar::GetMessageMap()).on(WM_SIZE, &CStatusBar::onSize);
  return &map;
}

} // namespace host::ui
