// Tab controls, progress bars, image lists from the resource library's pictures, and the
// snapshot of a dialog holding every common control.
#include "notice_recorder.h"
#include "support/test_paths.h"
#include "toolkit_fixture.h"

#include "host/ui/common_controls.h"
#include "host/ui/snapshot.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

using Log = std::vector<std::string>;

// Exercises the control wrappers by direct calls whose answers and notices are compared, by
// loading images and PNG headers with their error texts, and by running a scripted dialog and
// comparing its snapshot. A NoticeRecorder serves as parent; it can refuse a code, and take hands
// over what it heard. Image errors are read separately, through LastImageError.
class CommonControlsTest : public ToolkitTest {};

TEST_F(CommonControlsTest, AProgressBarKeepsItsPositionInItsRangeAndStepsAround) {
  NoticeRecorder parent;
  CProgressCtrl bar;
  ASSERT_TRUE(bar.Create(PROGRESS_CLASS, "", WS_CHILD, {0, 0, 100, 16}, &parent, 1502));
  int low = 0;
  int high = 0;
  bar.GetRange(low, high);
  EXPECT_EQ(std::make_pair(low, high), std::make_pair(0, 100)) << "the default range";
  // answer is what the call returns, position what GetPos gives afterwards. The steps share one
  // bar, so each starts where the one before ended and their order matters.
  struct Step {
    const char *what;
    std::function<int()> act;
    int answer;
    int position;
  };
  // The setters answer the old value, SetStep the old step of 10. SetPos and OffsetPos stop at the
  // range's ends, but StepIt wraps: 90 + 35 is 125, which is 25 past the top of 100, and the bar
  // stands at 25.
  const Step steps[] = {
      {"set answers the old position", [&] { return bar.SetPos(30); }, 0, 30},
      {"past the top stays at the top", [&] { return bar.SetPos(130); }, 30, 100},
      {"below the bottom stays at the bottom", [&] { return bar.OffsetPos(-500); }, 100, 0},
      {"the default step is 10", [&] { return bar.StepIt(); }, 0, 10},
      {"", [&] { return bar.SetStep(35); }, 10, 10},
      {"", [&] { return bar.SetPos(90); }, 10, 90},
      {"past the end a step starts over", [&] { return bar.StepIt(); }, 90, 25},
      {"a new range pulls the position in",
       [&] {
         bar.SetRange32(40, 60);
         return bar.GetPos();
       },
       40, 40},
  };
  for (const Step &step : steps) {
    EXPECT_EQ(step.act(), step.answer) << step.what;
    EXPECT_EQ(bar.GetPos(), step.position) << step.what;
  }
}

TEST_F(CommonControlsTest, ATabClickAsksTheParentFirstAndAProgramChoiceTellsNobody) {
  NoticeRecorder parent;
  CTabCtrl tabs;
  ASSERT_TRUE(
      tabs.Create(WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE, {0, 0, 300, 40}, &parent, 1050));
  EXPECT_EQ(tabs.InsertItem(0, "General"), 0);
  EXPECT_EQ(tabs.InsertItem(5, "Links"), 1) << "past the end: at the end";
  EXPECT_EQ(tabs.InsertItem(0, "Data"), 0);
  // The first tab inserted became the chosen one without a call; Data goes in before it, so
  // General moves from 0 to 1 and stays chosen.
  EXPECT_EQ(tabs.GetCurSel(), 1) << "the chosen tab moves with the insert";
  EXPECT_EQ(tabs.SetCurSel(2), 1);
  EXPECT_EQ(tabs.SetCurSel(9), -1);
  EXPECT_TRUE(parent.take().empty());

  RECT general;
  ASSERT_TRUE(tabs.GetItemRect(1, &general));
  // A tab is 7 pixels a character plus 16. Data takes 4 * 7 + 16 = 44, so General runs from 44 to
  // 109, and the clicks at x 60 land on it.
  EXPECT_EQ(general, (RECT{4 * 7 + 16, 0, 4 * 7 + 16 + 7 * 7 + 16, TAB_HEIGHT}));
  parent.refuse = {TCN_SELCHANGING};
  tabs.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(60, 10));
  EXPECT_EQ(tabs.GetCurSel(), 2) << "refused";
  parent.refuse.clear();
  tabs.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(60, 10));
  EXPECT_EQ(tabs.GetCurSel(), 1);
  // -552 is TCN_SELCHANGING and -551 is TCN_SELCHANGE: the refused click only asks, the second one
  // asks and then reports the change.
  EXPECT_EQ(parent.take(), (Log{"code -552", "code -552", "code -551"}));
  EXPECT_EQ(tabs.GetItemText(2), "Links");
}

TEST_F(CommonControlsTest, ImageListsAreCutFromTheResourceLibrarysBitmapsBesideIt) {
  CImageList schema;
  ASSERT_TRUE(schema.Create(413, 16, 3, 0xFFFFFF)) << LastImageError();
  EXPECT_EQ(schema.GetImageCount(), 3) << "48 pixels of 16-pixel images";
  int cx = 0;
  int cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(schema.GetSafeHandle(), &cx, &cy));
  EXPECT_EQ(std::make_pair(cx, cy), std::make_pair(16, 16));

  CImageList narrow;
  // 48 / 20 gives 2 whole images and a rest of 8 pixels. The 3 passed is the growth step and does
  // not set the count.
  ASSERT_TRUE(narrow.Create(413, 20, 3, 0xFFFFFF));
  EXPECT_EQ(narrow.GetImageCount(), 2) << "a rest narrower than an image is dropped";

  const HICON icon = LoadIcon(host::win32::GetResourceHandle(), 403);
  ASSERT_NE(icon, 0u) << LastImageError();
  EXPECT_EQ(GetImageResourceId(icon), 403u);
  EXPECT_EQ(schema.Add(icon), 3);
  EXPECT_EQ(schema.GetImageCount(), 4);
  EXPECT_EQ(
      ImageList_Add(schema.GetSafeHandle(), LoadBitmap(host::win32::GetResourceHandle(), 131), 0),
      -1)
      << "a bitmap 15 high does not fit 16-high images";

  const HIMAGELIST kept = schema.GetSafeHandle();
  schema.DeleteImageList();
  EXPECT_FALSE(IsImageList(kept));

  struct Missing {
    UINT id;
    std::string error;
  };
  const std::string folder = std::string(KIVO_SOURCE_DIR) + "/tests/host/ui/fixtures/";
  // 999 has no readable picture file and 414 has a file that is not a PNG, so the two errors tell
  // a failed read from wrong contents.
  for (const Missing &missing : {Missing{999, folder + "bitmap999.png: cannot be read"},
                                 Missing{414, folder + "bitmap414.png: not a PNG file"}}) {
    CImageList none;
    EXPECT_FALSE(none.Create(missing.id, 16, 3, 0xFFFFFF));
    EXPECT_EQ(LastImageError(), missing.error);
  }
}

TEST_F(CommonControlsTest, PngHeadersGiveTheSizeOrSayWhyNot) {
  auto png = [](std::uint32_t width, std::uint32_t height, std::string_view chunk = "IHDR") {
    // The length 12 is needed because the header holds zero bytes, where a plain C string would
    // end: 8 bytes of signature, then the chunk length 13.
    std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0D", 12);
    bytes += chunk;
    // PNG stores numbers with the high byte first. With the chunk name and two sizes of 4 bytes
    // the result is 24 bytes long, so the case cut to 23 is one byte short.
    for (std::uint32_t value : {width, height})
      for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
  };
  struct Case {
    std::string bytes;
    std::optional<ImageSize> size;
    std::string error;
  };
  const Case cases[] = {
      {png(48, 16), ImageSize{48, 16}, ""},
      {png(0, 16), std::nullopt, "the PNG size 0 x 16 is not 1 to 32767 pixels each way"},
      {png(70000, 16), std::nullopt, "the PNG size 70000 x 16 is not 1 to 32767 pixels each way"},
      {png(16, 16, "IDAT"), std::nullopt, "the PNG file does not start with its header chunk"},
      {png(16, 16).substr(0, 23), std::nullopt, "not a PNG file"},
      {"GIF89a", std::nullopt, "not a PNG file"},
  };
  for (const Case &test : cases) {
    std::string error;
    EXPECT_EQ(readPngSize(test.bytes, error), test.size);
    EXPECT_EQ(error, test.error);
  }
}

struct ControlsDialog : CDialog {
  ControlsDialog() : CDialog(105) {}
  CTreeCtrl tree;
  CListCtrl grid;
  CTabCtrl tabs;
  CProgressCtrl bar;
  CImageList images;
  std::string snapshot;
  bool OnInitDialog() override {
    // The wrappers attach to the controls the dialog has already made from its layout; before
    // that, the calls below would have no window to go to.
    tree.SubclassDlgItem(1626, this);
    grid.SubclassDlgItem(1030, this);
    tabs.SubclassDlgItem(1050, this);
    bar.SubclassDlgItem(1502, this);
    images.Create(413, 16, 3, 0xFFFFFF);
    tree.SetImageList(&images, TVSIL_NORMAL);
    const HTREEITEM files = tree.InsertItem("Files", 0, 0);
    tree.InsertItem("a.txt", 2, 2, files);
    tree.InsertItem("Notes", 2, 2);
    tree.SelectItem(tree.GetChildItem(files));
    grid.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    grid.InsertColumn(1, "Version", LVCFMT_LEFT, 90);
    grid.InsertItem(0, "kivo");
    grid.SetItemText(0, 1, "1.2");
    grid.InsertItem(1, "talq");
    grid.SetItemText(1, 1, "3.0");
    tabs.InsertItem(0, "General");
    tabs.InsertItem(1, "Links");
    bar.SetPos(40);
    return CDialog::OnInitDialog();
  }
  void OnCancel() override {
    // The snapshot is taken before the base class ends the dialog, while the controls still exist.
    snapshot = Snapshot(m_hWnd);
    CDialog::OnCancel();
  }
};

TEST_F(CommonControlsTest, TheSnapshotShowsTreesGridsTabsAndProgress) {
  // The script is set up before DoModal, which does not return until the dialog closes. Its escape
  // ends in OnCancel, where the snapshot is made.
  auto user = script("choose 1030 \"talq\"\nchoose 1050 \"Links\"\nescape\n");
  ControlsDialog dialog;
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(user->failures().empty());
  // The image list's handle is a run-time number, so the expected text is put together around it.
  // The (3) after it is the image count, 48 / 16.
  const std::string images = std::to_string(dialog.images.GetSafeHandle());
  EXPECT_EQ(dialog.snapshot, "dialog \"Controls\" @312,234 400x300 close-box\n"
                             "  tree 1626 @8,8 180x160 images " +
                                 images +
                                 " (3)\n"
                                 "        [-] \"Files\"\n"
                                 "          >     \"a.txt\"\n"
                                 "            \"Notes\"\n"
                                 "  grid 1030 @196,8 196x112 focus\n"
                                 "      columns: \"Name\" 100 \"Version\" 90\n"
                                 "        \"kivo\" | \"1.2\"\n"
                                 "      > \"talq\" | \"3.0\"\n"
                                 // A tab control takes no focus from a click.
                                 "  tabs 1050 @196,128 196x40\n"
                                 "        \"General\"\n"
                                 "      > \"Links\"\n"
                                 "  progress 1502 @8,176 180x16 40 of 0-100\n"
                                 "  button 1 \"OK\" @260,260 63x22 default\n"
                                 "  button 2 \"Cancel\" @330,260 63x22\n");
}

} // namespace
