// Menus: menu bars, pop-up menus and each window's system menu, made in code or loaded from the
// resource library ("[menu ID]" sections, resource_format.md). TrackPopupMenu asks the current
// user which item to take ("menu "Text"", "menu ID" or "menu cancel"), after the owner has had
// WM_INITMENUPOPUP to enable and check its items; every tracked menu is recorded.
#pragma once

#include "host/ui/window_messages.h"
#include "host/win32/resource_module.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host::ui {

using HMENU = std::uint32_t;

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

[[nodiscard]] HMENU CreateMenu();
[[nodiscard]] HMENU CreatePopupMenu();
// Destroys the menu and its pop-ups.
bool DestroyMenu(HMENU menu);
[[nodiscard]] bool IsMenu(HMENU menu);
// `item` is the command id, or the pop-up's handle with MF_POPUP.
bool AppendMenu(HMENU menu, UINT flags, std::uintptr_t item, const std::string &text = {});
bool InsertMenu(HMENU menu, UINT position, UINT flags, std::uintptr_t item,
                const std::string &text = {});
// Takes the item away; DeleteMenu destroys its pop-up too, RemoveMenu leaves it to the caller.
bool DeleteMenu(HMENU menu, UINT item, UINT flags);
bool RemoveMenu(HMENU menu, UINT item, UINT flags);
// The item's earlier MF_GRAYED | MF_DISABLED bits, or -1 (as UINT) when there is no such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The earlier MF_CHECKED bit, or -1 (as DWORD).
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Gives the item a new text, state flags and command id; a pop-up item keeps its pop-up.
bool ModifyMenu(HMENU menu, UINT item, UINT flags, std::uintptr_t newItem, const std::string &text);
// The item's flags; -1 (as UINT) when there is none. Items by command id are found in pop-ups
// too.
[[nodiscard]] UINT GetMenuState(HMENU menu, UINT item, UINT flags);
[[nodiscard]] int GetMenuItemCount(HMENU menu);
// 0 for a separator, -1 (as UINT) for a pop-up or a position past the end.
[[nodiscard]] UINT GetMenuItemID(HMENU menu, int position);
[[nodiscard]] HMENU GetSubMenu(HMENU menu, int position);
[[nodiscard]] std::string GetMenuString(HMENU menu, UINT item, UINT flags);

// The menu of that id in the module (a resource library); 0 when it has none or the section is
// faulty, with the reason kept for LastMenuError.
HMENU LoadMenu(host::win32::HINSTANCE module, UINT id);
[[nodiscard]] const std::string &LastMenuError();

// The window's menu bar.
bool SetMenu(HWND window, HMENU menu);
[[nodiscard]] HMENU GetMenu(HWND window);
// The window's system menu (Restore, Move, Size, Minimize, Maximize, Close), made on first use;
// `revert` brings back the standard one.
HMENU GetSystemMenu(HWND window, bool revert);
// Whether the window's close box closes it: WS_SYSMENU, and Close not deleted from the system
// menu nor disabled there.
[[nodiscard]] bool CloseBoxWorks(HWND window);

// Tracks a pop-up menu for the owner: the owner hears WM_INITMENUPOPUP, then the user chooses.
// With TPM_RETURNCMD the chosen command id (0 for none) is answered; otherwise WM_COMMAND is
// posted to the owner and the answer is nonzero when an item was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT *rect = nullptr);

struct ShownMenuItem {
  std::string path; // texts from the tracked menu down, joined by " > ", '&' marks dropped
  UINT id = 0;
  UINT flags = 0;
};

struct ShownMenu {
  HWND owner = 0;
  POINT at;
  std::vector<ShownMenuItem> items; // depth first; separators left out
  std::optional<UINT> answer;       // the command chosen; nothing when cancelled
};

// The item a "menu" action names: by id or by text (its own text or its whole path), enabled;
// nothing with the reason when it does not fit.
[[nodiscard]] std::optional<UINT> FindMenuChoice(const ShownMenu &menu, std::optional<int> id,
                                                 const std::string &text, std::string &fault);
// The item of a window's menu bar that a "menu" action names, as FindMenuChoice finds it, after
// each pop-up of the bar was brought up to date as opening it would (WM_INITMENUPOPUP).
[[nodiscard]] std::optional<UINT> FindMenuBarChoice(HWND window, std::optional<int> id,
                                                    const std::string &text, std::string &fault);
[[nodiscard]] std::vector<ShownMenu> ShownMenus();
// Forgets the record and every menu made (tests start clean).
void ResetMenus();

// The MFC wrapper; it owns the menu it made or loaded until Detach.
class CMenu {
public:
  CMenu() = default;
  CMenu(const CMenu &) = delete;
  CMenu &operator=(const CMenu &) = delete;
  ~CMenu() { DestroyMenu(); }

  HMENU m_hMenu = 0;
  // A wrapper that does not own the menu, kept for the thread while the program runs.
  static CMenu *FromHandle(HMENU menu);
  bool LoadMenu(UINT id);
  bool CreatePopupMenu() { return (m_hMenu = host::ui::CreatePopupMenu()) != 0; }
  bool CreateMenu() { return (m_hMenu = host::ui::CreateMenu()) != 0; }
  bool DestroyMenu();
  HMENU Detach() { return std::exchange(m_hMenu, 0); }
  bool AppendMenu(UINT flags, std::uintptr_t item = 0, const std::string &text = {}) {
    return host::ui::AppendMenu(m_hMenu, flags, item, text);
  }
  bool DeleteMenu(UINT item, UINT flags) { return host::ui::DeleteMenu(m_hMenu, item, flags); }
  UINT EnableMenuItem(UINT item, UINT flags) { return host::ui::EnableMenuItem(m_hMenu, item, flags); }
  UINT CheckMenuItem(UINT item, UINT flags) { return host::ui::CheckMenuItem(m_hMenu, item, flags); }
  [[nodiscard]] int GetMenuItemCount() const { return host::ui::GetMenuItemCount(m_hMenu); }
  [[nodiscard]] UINT GetMenuItemID(int position) const {
    return host::ui::GetMenuItemID(m_hMenu, position);
  }
  [[nodiscard]] CMenu *GetSubMenu(int position) const {
    return FromHandle(host::ui::GetSubMenu(m_hMenu, position));
  }
  BOOL TrackPopupMenu(UINT flags, int x, int y, HWND owner, const RECT *rect = nullptr) {
    return host::ui::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner, rect);
  }

private:
  bool owned_ = true;
};

} // namespace host::ui
