// Dialog layouts read from resource-library sections: what a layout holds, and each fault with
// the line that has it.
#include "host/ui/dialog_layout.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

std::vector<host::win32::ResourceLine> linesOf(std::initializer_list<const char *> texts) {
  std::vector<host::win32::ResourceLine> lines;
  int number = 10;
  for (const char *text : texts)
    lines.push_back({number++, text});
  return lines;
}

TEST(DialogLayoutTest, ALayoutGivesCaptionStylesSizeAndControls) {
  std::string error;
  auto layout = parseDialogLayout(
      linesOf({"caption\tGenerate \\t\"Section\"",
               "style\tWS_POPUP | WS_CAPTION | 0x80 | WS_EX_CLIENTEDGE", "size\t280\t120",
               "control\t1200\tButton\tBS_AUTORADIOBUTTON|WS_GROUP| "
               "~WS_VISIBLE\t8\t30\t100\t16\t&First",
               "control\t-1\tStatic\t\t8\t8\t90\t16",
               "control\t1687\tKivoGrid\tWS_TABSTOP | WS_DISABLED\t0\t0\t32767\t1"}),
      error);
  ASSERT_TRUE(layout) << error;
  // In the caption, a backslash and a t written out become a real tab; a raw tab would already
  // have ended the field.
  EXPECT_EQ(layout->caption, "Generate \t\"Section\"");
  // Named styles and numbers mix: 0x80 is DS_MODALFRAME. The WS_EX_ name goes to exStyle instead.
  EXPECT_EQ(layout->style, WS_POPUP | WS_CAPTION | DS_MODALFRAME);
  EXPECT_EQ(layout->exStyle, WS_EX_CLIENTEDGE);
  EXPECT_EQ(layout->width, 280);
  EXPECT_EQ(layout->height, 120);
  ASSERT_EQ(layout->controls.size(), 3u);
  const ControlLayout &radio = layout->controls[0];
  EXPECT_EQ(radio.id, 1200);
  EXPECT_EQ(radio.className, "Button");
  // WS_CHILD and WS_VISIBLE are given to a control unasked, and ~WS_VISIBLE takes the second away.
  EXPECT_EQ(radio.style, WS_CHILD | BS_AUTORADIOBUTTON | WS_GROUP);
  // The line gives a width and a height, the rectangle holds edges: 8 + 100 = 108 and 30 + 16 =
  // 46.
  EXPECT_EQ(radio.rect, (RECT{8, 30, 108, 46}));
  EXPECT_EQ(radio.text, "&First");
  EXPECT_EQ(layout->controls[1].id, -1);
  EXPECT_EQ(layout->controls[1].style, WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(layout->controls[1].text, "");
  EXPECT_EQ(layout->controls[2].className, "KivoGrid") << "classes are checked when made";
}

TEST(DialogLayoutTest, FaultsNameTheirLine) {
  struct Case {
    std::initializer_list<const char *> lines;
    const char *error;
  };
  const Case cases[] = {
      {{"caption\tx"}, "line 10: the dialog has no size"},
      {{}, "line 0: the dialog has no size"},
      {{"size\t10\t10", "size\t10\t10"}, "line 11: the size is given twice"},
      {{"size\t0\t10"}, "line 10: the width and height are numbers from 1 to 32767"},
      {{"size\t10"},
       "line 10: a line reads caption, style, size or control with its "
       "tab-separated fields"},
      {{"width\t10"},
       "line 10: a line reads caption, style, size or control with its "
       "tab-separated fields"},
      {{"size\t10\t10", "style\tWS_POPUP | WS_FANCY"}, "line 11: unknown style \"WS_FANCY\""},
      {{"size\t10\t10", "style\t~"}, "line 11: unknown style \"\""},
      {{"size\t10\t10", "caption\tbad \\q"}, "line 11: unknown escape \\q"},
      {{"size\t9\t9", "control\t1\tButton\t\t0\t0\t10"},
       "line 11: a control line reads control, id, class, styles, x, y, width, height and text"},
      {{"size\t9\t9", "control\t70000\tButton\t\t0\t0\t10\t10"},
       "line 11: the control id \"70000\" is not -1 or 0 to 65535"},
      {{"size\t9\t9", "control\t1\t \t\t0\t0\t10\t10"}, "line 11: a control needs a class"},
      {{"size\t9\t9", "control\t1\tButton\t\t-1\t0\t10\t10"},
       "line 11: the control's x, y, width and height are numbers from 0 to 32767"},
      {{"size\t9\t9", "control\t1\tButton\t\t0\t0\t10\t10\ttext\\"},
       "line 11: a backslash ends the text"},
  };
  for (const Case &c : cases) {
    std::string error;
    EXPECT_FALSE(parseDialogLayout(linesOf(c.lines), error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(DialogLayoutTest, ALayoutIsFoundByItsIdInALoadedLibrary) {
  std::string error;
  auto library =
      host::win32::ResourceLibrary::parse("[strings]\n1\tx\n[dialog 453]\nsize\t50\t20\n", error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_TRUE(loadDialogLayout(library.get(), 453, error));
  EXPECT_FALSE(loadDialogLayout(library.get(), 454, error));
  EXPECT_EQ(error, "no layout [dialog 454] in the resource library");
  // A string table goes in through the same parameter as a parsed library, so the lookup must cope
  // with a source that has no sections; null is answered with false as well.
  host::win32::StringTable compiled{{1, "x"}};
  EXPECT_FALSE(loadDialogLayout(&compiled, 453, error)) << "a string table has no layouts";
  EXPECT_FALSE(loadDialogLayout(nullptr, 453, error));
}

} // namespace
