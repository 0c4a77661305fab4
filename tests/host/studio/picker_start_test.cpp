// Where the page's chooser starts for each picker the add-in shows: the dialog's own folder when
// it lies below the studio's folder or in the person's own Kivo folder, else the studio's folder,
// with the file name the dialog proposes (none for a pattern).
#include "host/studio/web_user.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace host::studio {
namespace {

namespace fs = std::filesystem;
using host::ui::PickerKind;
using nlohmann::json;

TEST(PickerStartTest, TheChooserStartsWhereTheDialogDoesWhenThatIsBelowTheStudiosFolder) {
  kivo_test::TempDir world;
  const fs::path root = world.path() / "start";
  fs::create_directories(root / "notes" / "old");
  const std::string below = (root / "notes").string();
  fs::create_directories(world.path() / "user" / "temp");
  fs::create_directories(world.path() / "other");
  const std::string own = fs::canonical(world.path() / "user").generic_string();
  const std::string inOwn = (world.path() / "user" / "temp").string();
  const std::string outside = (world.path() / "other").string();
  struct Case {
    PickerKind kind;
    std::string initial;
    std::string folder;
    json start;
  };
  const Case cases[] = {
      {PickerKind::Folder, below + "/old", "", {{"folder", "notes/old"}, {"name", ""}}},
      {PickerKind::Folder, outside, "", {{"folder", ""}, {"name", ""}}},
      {PickerKind::Folder, inOwn, "", {{"folder", own + "/temp"}, {"name", ""}}},
      {PickerKind::SaveFile, inOwn + "/folder.docx", "", {{"folder", own + "/temp"}, {"name", "folder.docx"}}},
      {PickerKind::OpenFile, below + "/*.txt", "", {{"folder", "notes"}, {"name", ""}}},
      {PickerKind::OpenFile, "", below, {{"folder", "notes"}, {"name", ""}}},
      {PickerKind::SaveFile, outside + "/copy.docx", "", {{"folder", ""}, {"name", "copy.docx"}}},
      {PickerKind::SaveFile,
       below + "\\old\\copy.docx",
       "",
       {{"folder", "notes/old"}, {"name", "copy.docx"}}},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.initial);
    host::ui::ShownPicker picker;
    picker.kind = test.kind;
    picker.initial = test.initial;
    picker.folder = test.folder;
    EXPECT_EQ(pickerStart(picker, StudioPlaces(root, world.path() / "user")), test.start);
  }
}

} // namespace
} // namespace host::studio
