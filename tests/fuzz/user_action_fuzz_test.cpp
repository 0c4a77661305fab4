// Random lines of the action language: each is refused with a reason or read into an action
// that writes back to a line reading the same; the actions read are then performed on an open
// dialog, which must take each or say why not. Raise KIVO_FUZZ_ROUNDS to run longer by hand.
#include "host/ui/dialog.h"
#include "host/ui/tree_control.h"
#include "host/ui/user.h"
#include "host/win32/string_resources.h"

#include "fuzz/random_text.h"
#include "fuzz_rounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

// Builds lines from a fixed stock of words, parses them into actions and performs those on one
// dialog that stays open for the whole test. The words include the ids and texts of the controls
// the test creates, so that a share of the lines finds a real target, and also ids, quotes and
// numbers that fit nothing. An accepted action is first described and parsed again, and only then
// applied. The dialog keeps its state between rounds, so what a line does can depend on the lines
// before it.
const char *const words[] = {"set",
                             "type",
                             "click",
                             "tick",
                             "untick",
                             "choose",
                             "double-click",
                             "focus",
                             "none",
                             "enter",
                             "escape",
                             "tab",
                             "shift-tab",
                             "close",
                             "answer",
                             "pick",
                             "cancel",
                             "Yes",
                             "ok",
                             "1001",
                             "1002",
                             "1",
                             "2",
                             "1300",
                             "1301",
                             "-1",
                             "70000",
                             "#0",
                             "#1",
                             "#9",
                             "\"OK\"",
                             "\"&Name:\"",
                             "\"beta\"",
                             "\"a\\\"b\"",
                             "\"\\q\"",
                             "\"open",
                             "\"\xc3\xa9\"",
                             "\"\\n\"",
                             "#",
                             "\"\"",
                             "x",
                             "menu",
                             "expand",
                             "collapse",
                             "drag",
                             "4001",
                             "1626",
                             "clear",
                             "set-cell",
                             "click-cell",
                             "choose-cell",
                             "scroll",
                             "save",
                             "save-as",
                             "goto",
                             "goto-command",
                             "REPEAT",
                             "paragraph-start",
                             "paragraph-end",
                             "select-to",
                             "help",
                             "0",
                             "3",
                             "context",
                             "key",
                             "above",
                             "\"Ctrl+E\"",
                             "\"F5\"",
                             "\"Ctrl+\"",
                             "\"Shift+Alt+Delete\""};

// The first sixteen entries of words, "set" to "pick", are the ones chosen to open a line, so a
// word inserted among them pushes the last one out of that range. Three lines in four start this
// way; the others start with whatever word comes up.
std::string randomLine(std::mt19937 &random) {
  // Mostly an action's name first, so that most lines get past it.
  std::string line = random() % 4 ? std::string(words[random() % 16]) + " " : "";
  // The counter starts at 0, 1 or 2 and runs down through 0, so one to three more words follow.
  for (int i = static_cast<int>(random() % 3); i >= 0; --i) {
    line += words[random() % std::size(words)];
    line += (random() % 5 == 0) ? "\t" : " ";
  }
  // A quarter of the lines get stray characters at a random place, which can split a word or leave
  // a quote open. The byte \xe2 begins a longer UTF-8 sequence and is never completed by the other
  // characters of this alphabet.
  if (random() % 4 == 0)
    line.insert(random() % (line.size() + 1), kivo_fuzz::randomText(random, "\"\\# \t\xe2", 3));
  return line;
}

TEST(UserActionFuzz, RandomLinesReadBackTheSameAndPerformWithoutHarm) {
  using namespace host::ui;
  std::string error;
  // The control ids 1, 2, 1001, 1002, 1300, 1301 and 1626 also stand in words and must be kept in
  // step with it. The read-only edit field and the disabled button are there as targets that
  // cannot be used like the others.
  auto library = host::win32::ResourceLibrary::parse(
      "[dialog 7]\nstyle\tWS_SYSMENU\nsize\t200\t100\n"
      "control\t-1\tStatic\t\t0\t0\t50\t16\t&Name:\n"
      "control\t1001\tEdit\tWS_TABSTOP\t0\t20\t50\t20\n"
      "control\t1002\tEdit\tWS_TABSTOP | ES_READONLY\t0\t40\t50\t20\n"
      "control\t1300\tListBox\tLBS_NOTIFY | WS_TABSTOP\t60\t0\t50\t48\n"
      "control\t1301\tComboBox\tCBS_DROPDOWNLIST\t60\t50\t50\t80\n"
      "control\t1\tButton\tBS_DEFPUSHBUTTON | WS_TABSTOP\t120\t0\t50\t20\tOK\n"
      "control\t2\tButton\tWS_DISABLED\t120\t30\t50\t20\tCancel\n"
      "control\t1626\tSysTreeView32\tTVS_HASBUTTONS\t0\t60\t110\t40\n",
      error);
  ASSERT_NE(library, nullptr) << error;
  // The handle has to be set before Create, which is given only the dialog's number.
  host::win32::SetResourceHandle(library.get());
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(7)) << dialog.GetCreateError();
  // The list, the combo box and the tree get the texts "beta" and "OK", which words holds in
  // quotes, so an action that names an entry by its text can find one.
  SendMessage(GetDlgItem(dialog.m_hWnd, 1300), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta"));
  SendMessage(GetDlgItem(dialog.m_hWnd, 1301), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("OK"));
  auto insert = [&](const char *text, HTREEITEM parent) {
    TVINSERTSTRUCT item;
    item.hParent = parent;
    item.item.mask = TVIF_TEXT;
    item.item.pszText = const_cast<char *>(text);
    return static_cast<HTREEITEM>(SendMessage(GetDlgItem(dialog.m_hWnd, 1626), TVM_INSERTITEM, 0,
                                              reinterpret_cast<LPARAM>(&item)));
  };
  // The inner call runs first and puts "beta" at the root; the handle it returns becomes the
  // parent of "OK", which gives the tree something to expand and collapse.
  insert("OK", insert("beta", TVI_ROOT));

  std::mt19937 random(kivo_fuzz::seed(20261213));
  int performed = 0;
  for (int round = kivo_fuzz::rounds(5000); round > 0; --round) {
    const std::string line = randomLine(random);
    std::optional<UserAction> action = parseUserAction(line, error);
    if (!action)
      continue;
    std::string again;
    // The second parse writes its reason into a string of its own, so the failure message shows
    // why the described form was refused.
    std::optional<UserAction> reread = parseUserAction(action->describe(), again);
    ASSERT_TRUE(reread) << line << " -> " << action->describe() << ": " << again;
    // Actions are compared, not lines, since describe may space or quote a line differently from
    // the random input.
    ASSERT_EQ(*reread, *action) << line;
    const std::string fault = ApplyAction(dialog.m_hWnd, *action);
    // An empty fault means the action was performed. A refusal is just as acceptable and is merely
    // not counted.
    performed += fault.empty();
    // The later rounds use the same window, so no action may destroy it, not even one that closes
    // the dialog.
    ASSERT_TRUE(IsWindow(dialog.m_hWnd)) << line;
    EndDialog(dialog.m_hWnd, 0);
  }
  // Guards the test itself: if each line were refused, the loop would pass without having
  // performed anything.
  EXPECT_GT(performed, 0);
  // The dialog is destroyed while the library it was created from is still alive and set as the
  // resource handle.
  dialog.DestroyWindow();
  host::win32::SetResourceHandle(nullptr);
}

} // namespace
