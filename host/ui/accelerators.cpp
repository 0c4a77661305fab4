/*
 * Turns accelerator text into tables and key presses into commands. LoadAccelerators parses a
 * resource section line by line, files the table under a new handle and returns it;
 * TranslateAccelerator later copies that table, compares it with the pressed key and the held
 * modifiers, and sends WM_COMMAND. The tables are shared by all threads under one mutex, while the
 * last load error and the set of held keys belong to each thread. SetKeyState must therefore be
 * called on the thread that translates, before the key press is handled.
 */
#include "host/ui/accelerators.h"

#include "host/ui/resource_fields.h"
#include "host/ui/window_system.h"
#include "host/win32/text_case.h"

#include <map>
#include <mutex>
#include <set>

namespace host::ui {
namespace {

// Handles count up and are not reused when a table is destroyed, so a stale handle finds nothing
// rather than another table; 0 is left to mean failure.
struct AcceleratorTables {
  std::mutex mutex;
  std::map<HACCEL, std::vector<ACCEL>> tables;
  HACCEL next = 0x40000;
};

AcceleratorTables &tables() {
  static AcceleratorTables all;
  return all;
}

thread_local std::string acceleratorError;
thread_local std::set<int> keysDown;

const std::map<std::string, WORD> &namedKeys() {
  static const std::map<std::string, WORD> keys = {
      {"backspace", 0x08},
      {"tab", static_cast<WORD>(VK_TAB)},
      {"enter", static_cast<WORD>(VK_RETURN)},
      {"escape", static_cast<WORD>(VK_ESCAPE)},
      {"space", static_cast<WORD>(VK_SPACE)},
      {"pageup", static_cast<WORD>(VK_PRIOR)},
      {"pagedown", static_cast<WORD>(VK_NEXT)},
      {"end", static_cast<WORD>(VK_END)},
      {"home", static_cast<WORD>(VK_HOME)},
      {"left", static_cast<WORD>(VK_LEFT)},
      {"up", static_cast<WORD>(VK_UP)},
      {"right", static_cast<WORD>(VK_RIGHT)},
      {"down", static_cast<WORD>(VK_DOWN)},
      {"insert", static_cast<WORD>(VK_INSERT)},
      {"delete", static_cast<WORD>(VK_DELETE)},
  };
  return keys;
}

// Expects the name in lower case. Letters and digits map to their upper-case ASCII codes, so "s"
// gives 'S', and "f5" gives VK_F1 + 4. A lone "f" is the letter, because one-character names are
// settled first.
std::optional<WORD> keyCode(const std::string &name) {
  if (name.size() == 1 &&
      ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
    return static_cast<WORD>(name[0] >= 'a' ? name[0] - 'a' + 'A' : name[0]);
  if (name.size() >= 2 && name[0] == 'f') {
    long long number = 0;
    if (parseResourceNumber(std::string_view(name).substr(1), 1, 12, number))
      return static_cast<WORD>(VK_F1 + static_cast<WPARAM>(number) - 1);
  }
  auto found = namedKeys().find(name);
  return found == namedKeys().end() ? std::nullopt : std::optional<WORD>(found->second);
}

bool down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

} // namespace

// Modifiers count only before the last part, so "Ctrl" alone is refused. "Ctrl+Shift+N" gives
// FVIRTKEY, FCONTROL and FSHIFT, together 0x0D, with key 'N'; cmd stays 0 for the caller to fill.
std::optional<ACCEL> parseAcceleratorKey(std::string_view text, std::string &error) {
  ACCEL accel;
  std::vector<std::string_view> parts = splitFields(trimBlanks(text), '+');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string part = host::win32::toLowerAscii(trimBlanks(parts[i]));
    const bool last = i + 1 == parts.size();
    if (!last && part == "ctrl") {
      accel.fVirt |= FCONTROL;
    } else if (!last && part == "shift") {
      accel.fVirt |= FSHIFT;
    } else if (!last && part == "alt") {
      accel.fVirt |= FALT;
    } else if (std::optional<WORD> code = last ? keyCode(part) : std::nullopt) {
      accel.key = *code;
    } else {
      error = "\"" + std::string(text) +
              "\" is no key: modifiers Ctrl, Shift, Alt joined by '+' "
              "before a letter, a digit, F1 to F12 or a named key";
      return std::nullopt;
    }
  }
  return accel;
}

std::string acceleratorKeyText(const ACCEL &accel) {
  std::string text;
  if (accel.fVirt & FCONTROL)
    text += "Ctrl+";
  if (accel.fVirt & FSHIFT)
    text += "Shift+";
  if (accel.fVirt & FALT)
    text += "Alt+";
  if ((accel.key >= 'A' && accel.key <= 'Z') || (accel.key >= '0' && accel.key <= '9'))
    return text + static_cast<char>(accel.key);
  if (accel.key >= VK_F1 && accel.key < VK_F1 + 12)
    return text + "F" + std::to_string(accel.key - VK_F1 + 1);
  // The codes in the map are distinct, so at most one name fits; with a second name for a listed
  // key, the alphabetically first would win.
  for (const auto &[name, code] : namedKeys())
    if (code == accel.key)
      return text + static_cast<char>(name[0] - 'a' + 'A') + name.substr(1);
  return text + "#" + std::to_string(accel.key);
}

std::optional<std::vector<ACCEL>>
parseAccelerators(const std::vector<host::win32::ResourceLine> &lines, std::string &error) {
  std::vector<ACCEL> table;
  for (const host::win32::ResourceLine &line : lines) {
    std::vector<std::string_view> fields = splitFields(line.text, '\t');
    std::string fault;
    long long command = 0;
    std::optional<ACCEL> accel;
    // Each test leaves its reason in fault; the empty branch is for a key that parseAcceleratorKey
    // has already explained. Past the check below accel is therefore set. One bad line drops the
    // whole table.
    if (fields.size() != 2)
      fault = "a line reads the key, a tab and the command id";
    else if (!(accel = parseAcceleratorKey(fields[0], fault)))
      ;
    else if (!parseResourceNumber(fields[1], 1, 0xFFFF, command))
      fault = "the command id \"" + std::string(fields[1]) + "\" is not 1 to 65535";
    if (!fault.empty()) {
      error = "line " + std::to_string(line.number) + ": " + fault;
      return std::nullopt;
    }
    accel->cmd = static_cast<WORD>(command);
    table.push_back(*accel);
  }
  return table;
}

HACCEL LoadAccelerators(host::win32::HINSTANCE module, UINT id) {
  std::string error;
  const auto *lines = resourceSection(module, "accelerators", id, error);
  std::optional<std::vector<ACCEL>> table = lines ? parseAccelerators(*lines, error) : std::nullopt;
  if (!table) {
    acceleratorError = lines ? "[accelerators " + std::to_string(id) + "] " + error : error;
    return 0;
  }
  acceleratorError.clear();
  auto &all = tables();
  std::lock_guard guard(all.mutex);
  const HACCEL handle = all.next++;
  all.tables[handle] = std::move(*table);
  return handle;
}

const std::string &LastAcceleratorError() { return acceleratorError; }

std::vector<ACCEL> CopyAcceleratorTable(HACCEL table) {
  auto &all = tables();
  std::lock_guard guard(all.mutex);
  auto found = all.tables.find(table);
  return found == all.tables.end() ? std::vector<ACCEL>() : found->second;
}

bool DestroyAcceleratorTable(HACCEL table) {
  auto &all = tables();
  std::lock_guard guard(all.mutex);
  return all.tables.erase(table) > 0;
}

bool TranslateAccelerator(HWND window, HACCEL table, const MSG &message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
    return false;
  // The held modifiers must equal the entry's exactly: Ctrl+Shift+S does not fire Ctrl+S. FVIRTKEY
  // is included because parsed entries carry it.
  unsigned char held = FVIRTKEY;
  held |= down(static_cast<int>(VK_CONTROL)) ? FCONTROL : 0;
  held |= down(static_cast<int>(VK_SHIFT)) ? FSHIFT : 0;
  held |= down(static_cast<int>(VK_MENU)) ? FALT : 0;
  // Works on a copy so that the mutex is free while SendMessage runs; a handler that loads or
  // destroys a table would otherwise lock it twice. The first matching entry wins.
  for (const ACCEL &accel : CopyAcceleratorTable(table)) {
    if (accel.key == message.wParam && accel.fVirt == held) {
      SendMessage(window, WM_COMMAND, MAKEWPARAM(accel.cmd, 1), 0);
      return true;
    }
  }
  return false;
}

// 0x8000 as a short is negative, so callers may test either the sign or the high bit.
short GetKeyState(int key) { return keysDown.contains(key) ? static_cast<short>(0x8000) : 0; }

void SetKeyState(int key, bool isDown) {
  if (isDown)
    keysDown.insert(key);
  else
    keysDown.erase(key);
}

} // namespace host::ui
