// Every dialog of the shipped resource library gives each text room enough at the toolkit's
// metrics (a character 7 pixels wide, a row 16 high), the metrics its layouts are measured in: a
// label's text wraps into the rows it has, a check box or radio button's text fits beside its box,
// a push button's and a group box's caption fit in their frame. The studio's page draws the same
// layouts in a font no wider, so nothing a dialog says is cut.
#include "host/ui/control_classes.h"
#include "host/ui/dialog_layout.h"
#include "host/ui/window_system.h"
#include "support/test_paths.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace host::ui;

namespace {

const std::string kLibrary = std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc";
// The box of a check box or radio button and the gap before its text.
constexpr int kBoxRoom = 20;
// A push button's and a group box's frame on both sides of the caption.
constexpr int kFrameRoom = 8;

// The rows a label's text takes when wrapped at word boundaries in `width` pixels.
int wrappedRows(const std::string &text, int width) {
  int rows = 0;
  std::istringstream paragraphs(text);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    ++rows;
    int used = 0;
    std::istringstream words(paragraph);
    for (std::string word; words >> word;) {
      const int needed = (used == 0 ? 0 : CHARACTER_WIDTH) + TextWidth(word);
      if (used > 0 && used + needed > width) {
        ++rows;
        used = TextWidth(word);
      } else {
        used += needed;
      }
    }
  }
  return rows;
}

// Why the control's text does not fit; empty when it does.
std::string cutText(const ControlLayout &control) {
  const std::string text = WithoutMnemonics(control.text);
  if (text.empty())
    return {};
  const int width = control.rect.right - control.rect.left;
  const int height = control.rect.bottom - control.rect.top;
  const int needed = TextWidth(text);
  if (control.className == "Static") {
    const int rows = std::max(1, height / ROW_HEIGHT);
    return wrappedRows(text, width) > rows ? "needs more than " + std::to_string(rows) + " rows"
                                           : "";
  }
  if (control.className != "Button")
    return {};
  const DWORD type = control.style & BS_TYPEMASK;
  const bool boxed = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                     type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
  const int room = width - (boxed ? kBoxRoom : kFrameRoom);
  return needed > room
             ? "needs " + std::to_string(needed) + " of " + std::to_string(room) + " pixels"
             : "";
}

TEST(ShippedDialogsTest, EveryTextFitsItsControl) {
  std::string error;
  const auto library = host::win32::ResourceLibrary::load(kLibrary, error);
  ASSERT_NE(library, nullptr) << error;
  const std::string text = kivo_test::readFile(kLibrary);
  const std::regex heading(R"(\n\[(dialog \d+)\])");
  int dialogs = 0;
  for (std::sregex_iterator found(text.begin(), text.end(), heading), end; found != end; ++found) {
    const std::string name = (*found)[1];
    const auto *lines = library->section(name);
    ASSERT_NE(lines, nullptr) << name;
    const auto layout = parseDialogLayout(*lines, error);
    ASSERT_TRUE(layout) << name << ": " << error;
    ++dialogs;
    for (const ControlLayout &control : layout->controls)
      if (const std::string why = cutText(control); !why.empty())
        ADD_FAILURE() << "[" << name << "] control " << control.id << " \"" << control.text << "\" "
                      << why;
  }
  EXPECT_GT(dialogs, 20);
}

} // namespace
