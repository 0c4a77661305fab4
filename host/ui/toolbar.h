// Toolbars: a row of buttons, each a command id with an image from the toolbar's bitmap strip,
// loaded from the resource library ("[toolbar ID]" with its bitmap "bitmapID.png"). A click on
// an enabled button sends its command to the parent, as a menu item does; check buttons toggle.
// In a frame, the idle pass sets each button's state from the frame's command route; the mouse
// over a button shows its tooltip (CBRS_TOOLTIPS) and its prompt in the status bar (CBRS_FLYBY),
// both from the string of the command's id ("prompt\ntooltip").
#pragma once

#include "host/ui/control_bar.h"
#include "host/ui/images.h"
#include "host/win32/resource_library.h"

#include <optional>
#include <string>
#include <vector>

namespace host::ui {

inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
inline constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
inline constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
inline constexpr UINT TB_SETSTATE = WM_USER + 17;
inline constexpr UINT TB_GETSTATE = WM_USER + 18;
inline constexpr UINT TB_ADDBUTTONS = WM_USER + 20;
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
inline constexpr UINT TB_GETBUTTON = WM_USER + 23;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29;
inline constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
inline constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
inline constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
// The index of the button at the point (lParam: POINT*); -1 for none or a separator.
inline constexpr UINT TB_HITTEST = WM_USER + 69;
inline constexpr UINT TB_GETIMAGELIST = WM_USER + 49;

inline constexpr unsigned char TBSTATE_CHECKED = 0x01;
inline constexpr unsigned char TBSTATE_PRESSED = 0x02;
inline constexpr unsigned char TBSTATE_ENABLED = 0x04;
inline constexpr unsigned char TBSTATE_HIDDEN = 0x08;
inline constexpr unsigned char TBSTYLE_BUTTON = 0x00;
inline constexpr unsigned char TBSTYLE_SEP = 0x01;
inline constexpr unsigned char TBSTYLE_CHECK = 0x02;

struct TBBUTTON {
  int iBitmap = 0;
  int idCommand = 0;
  unsigned char fsState = TBSTATE_ENABLED;
  unsigned char fsStyle = TBSTYLE_BUTTON;
  std::uintptr_t dwData = 0;
  std::intptr_t iString = 0;
};

// A toolbar section: the image size and the buttons in order, 0 for a separator.
struct ToolbarLayout {
  int imageWidth = 16;
  int imageHeight = 15;
  std::vector<UINT> buttons;
};

[[nodiscard]] std::optional<ToolbarLayout>
parseToolbarLayout(const std::vector<host::win32::ResourceLine> &lines, std::string &error);
[[nodiscard]] std::optional<ToolbarLayout> loadToolbarLayout(host::win32::HINSTANCE module, UINT id,
                                                             std::string &error);

// Separators are 8 pixels wide; a button is its image plus 7 by its image plus 7.
inline constexpr int TOOLBAR_SEPARATOR_WIDTH = 8;

class CToolBar : public CControlBar {
public:
  // A child toolbar of the parent, along its top; `style` joins window and bar styles.
  bool Create(CWnd *parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
              UINT id = AFX_IDW_TOOLBAR);
  // Buttons and images from the resource library's toolbar and bitmap of that id; false with
  // GetLoadError saying why.
  bool LoadToolBar(UINT id);
  [[nodiscard]] const std::string &GetLoadError() const { return loadError_; }
  [[nodiscard]] int GetCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
  [[nodiscard]] UINT GetItemID(int index) const;
  [[nodiscard]] int CommandToIndex(UINT id) const {
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id));
  }
  bool EnableButton(UINT id, bool enable) { return SendMessage(TB_ENABLEBUTTON, id, enable) != 0; }
  bool CheckButton(UINT id, bool check) { return SendMessage(TB_CHECKBUTTON, id, check) != 0; }
  [[nodiscard]] bool IsButtonEnabled(UINT id) const { return SendMessage(TB_ISBUTTONENABLED, id) != 0; }
  [[nodiscard]] bool IsButtonChecked(UINT id) const { return SendMessage(TB_ISBUTTONCHECKED, id) != 0; }
  [[nodiscard]] HIMAGELIST GetImageList() const {
    return static_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST));
  }

  // The tooltip shown now; empty when the mouse is over no button or tooltips are off.
  [[nodiscard]] const std::string &GetShownToolTip() const { return shownTip_; }

  [[nodiscard]] int CalcFixedHeight() const override { return buttonHeight_; }
  void OnUpdateCmdUI(CFrameWnd *target, bool disableIfNoHandler) override;
  [[nodiscard]] const MessageMap *GetMessageMap() const override;

private:
  LRESULT onMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT onMouseLeave(WPARAM wParam, LPARAM lParam);
  // The mouse is over the button of `command` (0: over none).
  void hover(UINT command);

  CImageList images_;
  std::string loadError_;
  int buttonHeight_ = 22;
  UINT hot_ = 0;
  std::string shownTip_;
};

} // namespace host::ui
