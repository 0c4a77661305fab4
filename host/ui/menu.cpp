/*
 * Keeps menus in one process-wide table behind a recursive mutex, where plain number handles lead
 * to records and a pop-up item holds the handle of its own record. Menus come from code or from
 * parsed resource lines, and both ways end in InsertMenu. To track a menu, the owner is first told
 * to update it, then the tree is flattened into a snapshot and the user is asked with the mutex
 * released. The choice is recorded and then returned or posted to the owner. Lookups treat a
 * handle whose record is gone as no menu, so window entries may outlive the menus they name.
 */
#include "host/ui/menu.h"

#include "host/ui/control_classes.h"
#include "host/ui/resource_fields.h"
#include "host/ui/user.h"
#include "host/ui/window_system.h"
#include "host/win32/string_resources.h"

#include <map>
#include <memory>
#include <mutex>

namespace host::ui {
namespace {

// One entry of a menu. The flags decide which field counts: popup with MF_POPUP, id for a command,
// neither for a separator. The text is stored as given, mnemonic marks included.
struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  HMENU popup = 0;
  std::string text;
};

struct MenuRecord {
  bool popup = false;
  std::vector<MenuItem> items;
};

// The state shared by the functions here. The mutex is recursive because GetSystemMenu holds it
// while calling DestroyMenu, CreatePopupMenu and AppendMenu, which lock it again.
struct MenuTable {
  std::recursive_mutex mutex;
  std::map<HMENU, MenuRecord> menus;
  std::map<HWND, HMENU> bars;
  std::map<HWND, HMENU> systemMenus;
  std::vector<ShownMenu> shown;
  HMENU next = 0x30000;
};

MenuTable &table() {
  static MenuTable menus;
  return menus;
}

// Kept per thread, so a load on one thread does not overwrite the reason another thread is about
// to read.
thread_local std::string menuError;

// The flags that describe an item's state, as opposed to its kind or how it is looked up.
// ModifyMenu replaces exactly these.
constexpr UINT stateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT;

HMENU make(bool popup) {
  auto &all = table();
  std::lock_guard guard(all.mutex);
  const HMENU menu = all.next++;
  all.menus[menu].popup = popup;
  return menu;
}

// Call with the mutex held. The pointer survives the adding of other menus, since map nodes do not
// move, but dies when this menu is destroyed.
MenuRecord *recordOf(HMENU menu) {
  auto found = table().menus.find(menu);
  return found == table().menus.end() ? nullptr : &found->second;
}

// The item by position, or by command id searched depth first; with the mutex held.
MenuItem *findItem(HMENU menu, UINT item, UINT flags, HMENU *owner = nullptr) {
  // The result points into the record's vector, so an insert or erase in that menu invalidates it.
  // By position, the search stays in this menu; by id, it descends, and owner then names the
  // pop-up that really holds the item.
  MenuRecord *record = recordOf(menu);
  if (record == nullptr)
    return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= record->items.size())
      return nullptr;
    if (owner)
      *owner = menu;
    return &record->items[item];
  }
  for (MenuItem &entry : record->items) {
    // Pop-ups and separators keep id 0, so without these tests a search for id 0 would stop at one
    // of them.
    if (!(entry.flags & MF_POPUP) && !(entry.flags & MF_SEPARATOR) && entry.id == item) {
      if (owner)
        *owner = menu;
      return &entry;
    }
    if (entry.flags & MF_POPUP)
      if (MenuItem *inner = findItem(entry.popup, item, flags, owner))
        return inner;
  }
  return nullptr;
}

MenuItem itemFrom(UINT flags, std::uintptr_t item, const std::string &text) {
  MenuItem made;
  // Masking drops lookup bits such as the MF_BYPOSITION that AppendMenu adds, so they never reach
  // the stored flags.
  made.flags = flags & (stateBits | MF_POPUP | MF_SEPARATOR);
  if (flags & MF_POPUP)
    made.popup = static_cast<HMENU>(item);
  else if (!(flags & MF_SEPARATOR))
    made.id = static_cast<UINT>(item);
  made.text = text;
  return made;
}

bool takeAway(HMENU menu, UINT item, UINT flags, bool destroy) {
  HMENU popup = 0;
  {
    std::lock_guard guard(table().mutex);
    HMENU owner = 0;
    MenuItem *found = findItem(menu, item, flags, &owner);
    if (found == nullptr)
      return false;
    // Read before the erase, which leaves found dangling. The item's index comes from its distance
    // to the start of the owner's vector, the owner perhaps being a nested pop-up.
    popup = found->popup;
    auto &items = recordOf(owner)->items;
    items.erase(items.begin() + (found - items.data()));
  }
  if (destroy && popup != 0)
    DestroyMenu(popup);
  return true;
}

// Call with the mutex held. A pop-up is listed itself, just before its items, so that
// FindMenuChoice can tell a user who names it to go one level further. "&File" holding "&Open"
// gives "File" and "File > Open".
void flatten(HMENU menu, const std::string &prefix, std::vector<ShownMenuItem> &out) {
  MenuRecord *record = recordOf(menu);
  if (record == nullptr)
    return;
  for (const MenuItem &item : record->items) {
    if (item.flags & MF_SEPARATOR)
      continue;
    const std::string path = prefix + WithoutMnemonics(item.text);
    out.push_back({path, item.id, item.flags});
    if (item.flags & MF_POPUP)
      flatten(item.popup, path + " > ", out);
  }
}

// "GRAYED | CHECKED" and the like.
bool parseFlags(std::string_view field, UINT &flags, std::string &error) {
  static const std::map<std::string_view, UINT> names = {
      {"GRAYED", MF_GRAYED}, {"DISABLED", MF_DISABLED}, {"CHECKED", MF_CHECKED},
      {"DEFAULT", MF_DEFAULT}};
  for (std::string_view word : splitFields(field, '|')) {
    word = trimBlanks(word);
    auto found = names.find(word);
    if (found == names.end()) {
      error = "unknown menu item flag \"" + std::string(word) + "\"";
      return false;
    }
    // Adds to what the caller passed in, so MF_POPUP survives: "GRAYED | CHECKED" on a pop-up
    // gives 0x0010 | 0x0001 | 0x0008 = 0x0019.
    flags |= found->second;
  }
  return true;
}

bool unescape(std::string_view field, std::string &text, std::string &error) {
  return host::win32::unescapeResourceText(field, text, error);
}

// Reads a menu section into a new menu; 0 with "line N: ..." on a fault.
HMENU parseMenu(const std::vector<host::win32::ResourceLine> &lines, std::string &error) {
  // A stack of the menus still being filled; items go into the last one. openedAt runs parallel to
  // it with the line that opened each pop-up, 0 standing for the outermost menu, so the two must
  // be pushed and popped together.
  std::vector<HMENU> open{CreateMenu()};
  std::vector<int> openedAt{0};
  for (const host::win32::ResourceLine &line : lines) {
    std::vector<std::string_view> fields = splitFields(line.text, '\t');
    const std::string_view keyword = fields.front();
    std::string fault;
    if (keyword == "item" && (fields.size() == 3 || fields.size() == 4)) {
      long long id = 0;
      std::string text;
      UINT flags = MF_STRING;
      // Id 0 is refused because TrackPopupMenu answers 0 for no choice, and the upper bound is
      // what fits the WORD sent with WM_COMMAND.
      if (!parseResourceNumber(fields[1], 1, 0xFFFF, id))
        fault = "the command id \"" + std::string(fields[1]) + "\" is not 1 to 65535";
      else if (unescape(fields[2], text, fault) && (fields.size() == 3 || parseFlags(fields[3], flags, fault)))
        AppendMenu(open.back(), flags, static_cast<std::uintptr_t>(id), text);
    } else if (keyword == "popup" && (fields.size() == 2 || fields.size() == 3)) {
      std::string text;
      UINT flags = MF_POPUP;
      if (unescape(fields[1], text, fault) && (fields.size() == 2 || parseFlags(fields[2], flags, fault))) {
        HMENU popup = CreatePopupMenu();
        // Attached to its parent before it has any items, so destroying the outermost menu after a
        // later fault frees the half-filled pop-ups as well.
        AppendMenu(open.back(), flags, popup, text);
        open.push_back(popup);
        openedAt.push_back(line.number);
      }
    } else if (keyword == "separator" && fields.size() == 1) {
      AppendMenu(open.back(), MF_SEPARATOR, 0);
    } else if (keyword == "end" && fields.size() == 1) {
      if (open.size() == 1)
        fault = "an end without its popup";
      else {
        open.pop_back();
        openedAt.pop_back();
      }
    } else {
      fault = "a line reads item, popup, separator or end with its tab-separated fields";
    }
    if (fault.empty() && open.size() > 64)
      fault = "pop-ups nest more than 64 deep";
    if (!fault.empty()) {
      error = "line " + std::to_string(line.number) + ": " + fault;
      DestroyMenu(open.front());
      return 0;
    }
  }
  if (open.size() > 1) {
    // Names the innermost pop-up left open, since that is the last one pushed.
    error = "line " + std::to_string(openedAt.back()) + ": the popup has no end";
    DestroyMenu(open.front());
    return 0;
  }
  return open.front();
}

// Asks until there is a valid choice, a cancel, no further action, or a refusal after which the
// user object does not want to go on. Those last three all give nothing. Must run without the
// mutex, as the wait for the user can be long.
std::optional<UINT> askUser(ShownMenu &shown) {
  std::shared_ptr<User> user = CurrentUser();
  Prompt prompt{PromptKind::Menu, 0, nullptr, nullptr, &shown};
  for (;;) {
    std::optional<UserAction> action = user->nextAction(prompt);
    if (!action) {
      user->ended(prompt);
      return std::nullopt;
    }
    // The reason given when the action is not about menus at all; FindMenuChoice replaces it with
    // a more exact one.
    std::string fault = "a menu is open: choose an item or cancel";
    if (action->kind == ActionKind::Menu) {
      if (action->cancel)
        return std::nullopt;
      if (std::optional<UINT> chosen = FindMenuChoice(shown, action->index, action->text, fault))
        return chosen;
    }
    if (!user->refused(prompt, *action, fault))
      return std::nullopt;
  }
}

} // namespace

HMENU CreateMenu() { return make(false); }

HMENU CreatePopupMenu() { return make(true); }

bool DestroyMenu(HMENU menu) {
  std::vector<HMENU> popups;
  {
    std::lock_guard guard(table().mutex);
    MenuRecord *record = recordOf(menu);
    if (record == nullptr)
      return false;
    for (const MenuItem &item : record->items)
      if (item.flags & MF_POPUP)
        popups.push_back(item.popup);
    // The record goes before its pop-ups are destroyed, so a handle met a second time is simply
    // not found and the recursion ends there.
    table().menus.erase(menu);
  }
  for (HMENU popup : popups)
    DestroyMenu(popup);
  return true;
}

bool IsMenu(HMENU menu) {
  std::lock_guard guard(table().mutex);
  return recordOf(menu) != nullptr;
}

bool AppendMenu(HMENU menu, UINT flags, std::uintptr_t item, const std::string &text) {
  return InsertMenu(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, item, text);
}

bool InsertMenu(HMENU menu, UINT position, UINT flags, std::uintptr_t item,
                const std::string &text) {
  std::lock_guard guard(table().mutex);
  // A pop-up must exist before it can be attached; the item stores its handle, not a copy of its
  // items.
  if ((flags & MF_POPUP) && recordOf(static_cast<HMENU>(item)) == nullptr)
    return false;
  HMENU owner = menu;
  std::size_t at = 0;
  if (flags & MF_BYPOSITION) {
    MenuRecord *record = recordOf(menu);
    if (record == nullptr)
      return false;
    // Positions past the end mean the end. AppendMenu relies on this: its -1 becomes 0xFFFFFFFF,
    // which in a menu of three items is cut to 3.
    at = std::min<std::size_t>(position, record->items.size());
  } else {
    // Before the item with that command id, in whichever pop-up holds it.
    MenuItem *before = findItem(menu, position, MF_BYCOMMAND, &owner);
    if (before == nullptr)
      return false;
    at = static_cast<std::size_t>(before - recordOf(owner)->items.data());
  }
  auto &items = recordOf(owner)->items;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), itemFrom(flags, item, text));
  return true;
}

bool DeleteMenu(HMENU menu, UINT item, UINT flags) { return takeAway(menu, item, flags, true); }

bool RemoveMenu(HMENU menu, UINT item, UINT flags) { return takeAway(menu, item, flags, false); }

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard guard(table().mutex);
  MenuItem *found = findItem(menu, item, flags);
  if (found == nullptr)
    return static_cast<UINT>(-1);
  const UINT before = found->flags & (MF_GRAYED | MF_DISABLED);
  // MF_ENABLED is 0, so enabling works by clearing both bits and adding none. An item with 0x0009
  // (grayed, checked) that is enabled keeps 0x0008, and the answer is 0x0001.
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return before;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard guard(table().mutex);
  MenuItem *found = findItem(menu, item, flags);
  if (found == nullptr)
    return static_cast<DWORD>(-1);
  const DWORD before = found->flags & MF_CHECKED;
  found->flags = (found->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return before;
}

bool ModifyMenu(HMENU menu, UINT item, UINT flags, std::uintptr_t newItem, const std::string &text) {
  std::lock_guard guard(table().mutex);
  MenuItem *found = findItem(menu, item, flags);
  if (found == nullptr)
    return false;
  // Of the old flags just MF_POPUP is carried over, so state bits missing from the new flags are
  // cleared, and a separator becomes an ordinary command item.
  found->flags = (found->flags & MF_POPUP) | (flags & stateBits);
  if (!(found->flags & MF_POPUP))
    found->id = static_cast<UINT>(newItem);
  found->text = text;
  return true;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard guard(table().mutex);
  MenuItem *found = findItem(menu, item, flags);
  return found ? found->flags : static_cast<UINT>(-1);
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard guard(table().mutex);
  MenuRecord *record = recordOf(menu);
  return record ? static_cast<int>(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard guard(table().mutex);
  // A negative position is caught before the cast, which would turn it into a huge unsigned one.
  MenuItem *found = position < 0 ? nullptr : findItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (found == nullptr || (found->flags & MF_POPUP))
    return static_cast<UINT>(-1);
  return found->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard guard(table().mutex);
  MenuItem *found = position < 0 ? nullptr : findItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return found && (found->flags & MF_POPUP) ? found->popup : 0;
}

std::string GetMenuString(HMENU menu, UINT item, UINT flags) {
  std::lock_guard guard(table().mutex);
  MenuItem *found = findItem(menu, item, flags);
  return found ? found->text : std::string();
}

HMENU LoadMenu(host::win32::HINSTANCE module, UINT id) {
  std::string error;
  const auto *lines = resourceSection(module, "menu", id, error);
  HMENU menu = lines ? parseMenu(*lines, error) : 0;
  if (menu == 0 && lines != nullptr)
    error = "[menu " + std::to_string(id) + "] " + error;
  menuError = menu ? std::string() : error;
  return menu;
}

const std::string &LastMenuError() { return menuError; }

bool SetMenu(HWND window, HMENU menu) {
  if (!IsWindow(window) || (menu != 0 && !IsMenu(menu)))
    return false;
  std::lock_guard guard(table().mutex);
  // Menu 0 takes the bar away: the entry stays, but GetMenu finds no record for 0 and answers 0.
  table().bars[window] = menu;
  return true;
}

HMENU GetMenu(HWND window) {
  if (!IsWindow(window))
    return 0;
  std::lock_guard guard(table().mutex);
  auto found = table().bars.find(window);
  // The bar may have been destroyed since SetMenu; its stale handle then counts as no menu.
  return found == table().bars.end() || !recordOf(found->second) ? 0 : found->second;
}

HMENU GetSystemMenu(HWND window, bool revert) {
  if (!IsWindow(window))
    return 0;
  std::lock_guard guard(table().mutex);
  // A reference into the map, so the assignment below stores the new handle. An unknown window
  // gets an entry of 0, which leads on to building the menu.
  HMENU &menu = table().systemMenus[window];
  if (menu != 0 && recordOf(menu) && !revert)
    return menu;
  if (menu != 0)
    DestroyMenu(menu);
  menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(menu, MF_SEPARATOR, 0);
  AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  return menu;
}

bool CloseBoxWorks(HWND window) {
  if (!(GetWindowStyle(window) & WS_SYSMENU))
    return false;
  std::lock_guard guard(table().mutex);
  auto found = table().systemMenus.find(window);
  // No system menu was made yet, or it was destroyed, so nobody has disabled Close and the style
  // alone decides.
  if (found == table().systemMenus.end() || recordOf(found->second) == nullptr)
    return true;
  MenuItem *close = findItem(found->second, static_cast<UINT>(SC_CLOSE), MF_BYCOMMAND);
  return close != nullptr && !(close->flags & (MF_GRAYED | MF_DISABLED));
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT *) {
  if (!IsMenu(menu) || !IsWindow(owner))
    return 0;
  // Must come before the flattening, so that items the owner enables, checks or adds in response
  // show up in the snapshot. Sent without the mutex, since the owner's handler runs arbitrary
  // code.
  SendMessage(owner, WM_INITMENUPOPUP, menu, MAKELPARAM(0, 0));
  ShownMenu shown;
  shown.owner = owner;
  shown.at = {x, y};
  {
    std::lock_guard guard(table().mutex);
    flatten(menu, "", shown.items);
  }
  shown.answer = askUser(shown);
  {
    std::lock_guard guard(table().mutex);
    // Recorded after the answer is known, cancelled menus included, and before WM_COMMAND is
    // posted.
    table().shown.push_back(shown);
  }
  if (!shown.answer)
    return 0;
  if (flags & TPM_RETURNCMD)
    return static_cast<BOOL>(*shown.answer);
  PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(*shown.answer), 0), 0);
  return 1;
}

std::optional<UINT> FindMenuChoice(const ShownMenu &menu, std::optional<int> id,
                                   const std::string &text, std::string &fault) {
  const std::string wanted = WithoutMnemonics(text);
  for (const ShownMenuItem &item : menu.items) {
    // An id, when given, wins over the text. Otherwise the whole path or its last part must match:
    // in "File > Open" the last " > " is at 4, so the part from 7 on, "Open", is compared.
    const bool named = id ? (!(item.flags & MF_POPUP) && item.id == static_cast<UINT>(*id))
                          : (item.path == wanted ||
                             item.path.substr(item.path.rfind(" > ") == std::string::npos
                                                  ? 0
                                                  : item.path.rfind(" > ") + 3) == wanted);
    if (!named)
      continue;
    // The first match decides. A disabled item or a pop-up ends the search with its reason, even
    // if a later item has the same text.
    if (item.flags & (MF_GRAYED | MF_DISABLED)) {
      fault = "the menu item \"" + item.path + "\" is disabled";
      return std::nullopt;
    }
    if (item.flags & MF_POPUP) {
      fault = "\"" + item.path + "\" opens a pop-up; choose one of its items";
      return std::nullopt;
    }
    return item.id;
  }
  fault = "the menu has no item " + (id ? std::to_string(*id) : "\"" + text + "\"");
  return std::nullopt;
}

std::optional<UINT> FindMenuBarChoice(HWND window, std::optional<int> id, const std::string &text,
                                      std::string &fault) {
  const HMENU bar = GetMenu(window);
  if (bar == 0) {
    fault = "the window has no menu";
    return std::nullopt;
  }
  // The count and the window are checked anew each round because a handler may change the bar or
  // destroy the window. A bar that has vanished counts -1, which ends the loop.
  for (int position = 0; position < GetMenuItemCount(bar) && IsWindow(window); ++position)
    if (HMENU popup = GetSubMenu(bar, position))
      SendMessage(window, WM_INITMENUPOPUP, popup, MAKELPARAM(static_cast<WORD>(position), 0));
  ShownMenu shown;
  shown.owner = window;
  {
    std::lock_guard guard(table().mutex);
    flatten(bar, "", shown.items);
  }
  return FindMenuChoice(shown, id, text, fault);
}

std::vector<ShownMenu> ShownMenus() {
  std::lock_guard guard(table().mutex);
  return table().shown;
}

void ResetMenus() {
  // The handle counter is left running, so handles from before the reset are not given out again
  // at once and stay unknown.
  std::lock_guard guard(table().mutex);
  table().menus.clear();
  table().bars.clear();
  table().systemMenus.clear();
  table().shown.clear();
}

CMenu *CMenu::FromHandle(HMENU menu) {
  if (menu == 0)
    return nullptr;
  thread_local std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
  // Drops this thread's wrappers whose menus are gone, so a returned pointer lasts no longer than
  // the first call here after its menu was destroyed.
  std::erase_if(wrappers, [](const auto &entry) { return !IsMenu(entry.first); });
  auto &wrapper = wrappers[menu];
  if (!wrapper) {
    wrapper = std::make_unique<CMenu>();
    wrapper->m_hMenu = menu;
    // Without this, dropping the wrapper or ending the thread would destroy a menu that belongs to
    // someone else.
    wrapper->owned_ = false;
  }
  return wrapper.get();
}

bool CMenu::LoadMenu(UINT id) {
  // The old menu goes first, so a failed load leaves the wrapper empty rather than holding the
  // earlier menu.
  DestroyMenu();
  m_hMenu = host::ui::LoadMenu(host::win32::GetResourceHandle(), id);
  return m_hMenu != 0;
}

bool CMenu::DestroyMenu() {
  // Clearing the handle first makes a second call, such as the destructor's, do nothing. A wrapper
  // that does not own its menu just lets go of it and answers false.
  const HMENU menu = std::exchange(m_hMenu, 0);
  return owned_ && menu != 0 && host::ui::DestroyMenu(menu);
}

} // namespace host::ui
