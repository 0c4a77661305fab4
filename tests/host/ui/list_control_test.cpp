// The list control in report view: columns and cells, states under single selection, texts the
// parent gives, sorting, scrolling, the header, owner-drawn rows, and a person's clicks.
#include "notice_recorder.h"
#include "toolkit_fixture.h"

#include "host/ui/snapshot.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

using Log = std::vector<std::string>;

// Gives the tests a three-row list with a fixed geometry. The header and each row are 16 pixels
// high, so unscrolled row n starts at 16 + 16n and five rows fit. The columns start at 0, 100 and
// 180 and end at 300, which leaves 100 pixels to scroll in a control 200 wide.
class ListControlTest : public ToolkitTest {
protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    parent = std::make_unique<NoticeRecorder>();
    ASSERT_TRUE(list.Create(WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL,
                            {0, 0, 200, 16 + 5 * 16}, parent.get(), 1030));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Version", LVCFMT_CENTER, 80);
    list.InsertColumn(2, "Path", LVCFMT_LEFT, 120);
    const char *rows[][3] = {{"kivo", "1.2", "/opt/kivo"}, {"talq", "3.0", "/opt/talq"},
                             {"word", "16", "/opt/word"}};
    for (int i = 0; i < 3; ++i) {
      list.InsertItem(i, rows[i][0]);
      list.SetItemText(i, 1, rows[i][1]);
      list.SetItemText(i, 2, rows[i][2]);
      // The data runs against the row order, 30, 20, 10, so sorting by it visibly reverses the
      // rows.
      list.SetItemData(i, 10 * (3 - i));
    }
  }

  // Declared before the list, so it is destroyed after it and the list does not outlive its parent
  // object.
  std::unique_ptr<NoticeRecorder> parent;
  CListCtrl list;
};

TEST_F(ListControlTest, RowsKeepTheirCellsDataAndStatesAndOneSelectionAtMost) {
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItemText(1, 2), "/opt/talq");
  EXPECT_EQ(list.GetItemData(2), 10);
  EXPECT_EQ(list.GetColumnWidth(1), 80);

  EXPECT_TRUE(list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
  parent->take();
  EXPECT_TRUE(list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
  // An entry reads row, old state, new state, with 1 for focused and 2 for selected. Row 0 goes
  // from 3 to 1: it loses the selection and keeps the focus.
  EXPECT_EQ(parent->take(), (Log{"changing 0 3 -> 1", "changed 0 3 -> 1", "changing 2 0 -> 2",
                                 "changed 2 0 -> 2"}))
      << "single selection: the old row gives up its selection first";
  // The search begins after the given row, and -1 begins before the first. Nothing follows row 2,
  // so the next call finds nothing.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
  EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), -1);
  EXPECT_EQ(list.GetSelectedCount(), 1u);

  // LVN_ITEMCHANGING is sent before the state changes, so a refusal leaves the row as it was and
  // SetItemState reports false.
  parent->refuse = {LVN_ITEMCHANGING};
  EXPECT_FALSE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), 0u) << "the parent refused";
  parent->refuse.clear();

  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(list.GetItemText(0, 0), "talq");
  EXPECT_TRUE(list.DeleteColumn(1));
  EXPECT_EQ(list.GetItemText(0, 1), "/opt/talq") << "the later cells move left with the column";
  parent->take();
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(parent->take(), (Log{"code -104", "delete row 1", "delete row 0"}));
}

TEST_F(ListControlTest, ACallbackTextIsAskedOfTheParentEachTimeItIsNeeded) {
  int asked = 0;
  struct Giver : NoticeRecorder {
    int *asked = nullptr;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *result) override {
      auto *info = reinterpret_cast<NMLVDISPINFO *>(lParam);
      if (info->hdr.code != LVN_GETDISPINFO)
        return NoticeRecorder::OnNotify(wParam, lParam, result);
      ++*asked;
      const std::string text = "row " + std::to_string(info->item.iItem) + " data " +
                               std::to_string(info->item.lParam);
      // The text goes into the buffer the control supplies, whose size is cchTextMax; a longer
      // text is cut.
      std::snprintf(info->item.pszText, static_cast<std::size_t>(info->item.cchTextMax), "%s",
                    text.c_str());
      return true;
    }
  } giver;
  giver.asked = &asked;
  CListCtrl own;
  ASSERT_TRUE(own.Create(WC_LISTVIEW, "", WS_CHILD | LVS_REPORT, {0, 0, 100, 100}, &giver, 1));
  own.InsertColumn(0, "Name", LVCFMT_LEFT, 90);
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_PARAM;
  // Marks the text as not stored: the control asks its parent for it, passing the row's index and
  // data.
  item.pszText = LPSTR_TEXTCALLBACK;
  item.lParam = 77;
  own.InsertItem(&item);
  EXPECT_EQ(own.GetItemText(0, 0), "row 0 data 77");
  EXPECT_EQ(own.GetItemText(0, 0), "row 0 data 77");
  // Two reads give two requests: inserting the row asks for nothing, and the first answer is not
  // kept.
  EXPECT_EQ(asked, 2);
}

TEST_F(ListControlTest, RowsSortByTheCallersComparisonOfTheirData) {
  // The trailing 1 reaches the comparison as ascending, so smaller data comes first: word has 10,
  // talq 20 and kivo 30.
  list.SortItems([](LPARAM a, LPARAM b, LPARAM ascending) {
    return static_cast<int>(ascending ? a - b : b - a);
  }, 1);
  EXPECT_EQ(list.GetItemText(0, 0), "word");
  EXPECT_EQ(list.GetItemText(2, 0), "kivo");
}

// Five rows fit below the header; a person's scroll box and the scroll action move the first
// row in view, never past the last page.
TEST_F(ListControlTest, VerticalScrollingMovesTheFirstRowInViewWithinTheRows) {
  for (int i = 3; i < 8; ++i)
    list.InsertItem(i, "row " + std::to_string(i + 1));
  const int perPage = static_cast<int>(list.SendMessage(LVM_GETCOUNTPERPAGE));
  ASSERT_EQ(perPage, 5);
  struct Step {
    WORD request;
    int position;
    int top;
  };
  // Each step starts where the one before it ended, and the highest first row is 8 - 5 = 3.
  // SB_PAGEDOWN from 1 would reach 6 and stops at 3; SB_PAGEUP from 3 stops at 0.
  const Step steps[] = {
      {SB_LINEUP, 0, 0},      {SB_LINEDOWN, 0, 1}, {SB_PAGEDOWN, 0, 3},
      {SB_LINEDOWN, 0, 3},    {SB_TOP, 0, 0},      {SB_THUMBPOSITION, 2, 2},
      {SB_THUMBTRACK, 40, 3}, {SB_BOTTOM, 0, 3},   {SB_PAGEUP, 0, 0},
  };
  for (const Step &step : steps) {
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(step.request, static_cast<WORD>(step.position)));
    EXPECT_EQ(list.GetTopIndex(), step.top) << step.request << " " << step.position;
  }
  std::string error;
  // The action counts rows from 1, so its row 3 is index 2.
  const std::optional<UserAction> scroll = parseUserAction("scroll 1030 3", error);
  ASSERT_TRUE(scroll) << error;
  EXPECT_EQ(scroll->describe(), "scroll 1030 3");
  EXPECT_EQ(ApplyAction(parent->m_hWnd, *scroll), "");
  EXPECT_EQ(list.GetTopIndex(), 2);
  RECT cell;
  // LVM_GETSUBITEMRECT reads its request from the rectangle it fills: top holds the column and
  // left the kind of rectangle, so both are set before sending.
  cell.top = 0;
  cell.left = LVIR_BOUNDS;
  list.SendMessage(LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&cell));
  EXPECT_EQ(cell.top, 16) << "the row scrolled to is the first below the header";
  const std::optional<WindowRecord> shown = SnapshotRecord(list.m_hWnd);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->top, 2);
  EXPECT_EQ(shown->rowsInView, 5);
}

TEST_F(ListControlTest, HorizontalScrollingMovesRectanglesHitTestsAndTheHeaderClicks) {
  // 300 pixels of columns in 200: the scroll position goes from 0 to 100.
  struct Case {
    int scrollBy;
    int position;
  };
  // Scroll moves relative to the current position and stops at the ends: 40 + 500 is held at 100,
  // 100 - 30 gives 70, and 70 - 500 is held at 0.
  for (const Case &step : {Case{40, 40}, Case{500, 100}, Case{-30, 70}, Case{-500, 0}}) {
    list.Scroll(step.scrollBy, 0);
    EXPECT_EQ(GetScrollPos(list.m_hWnd, SB_HORZ), step.position) << step.scrollBy;
  }
  list.Scroll(60, 0);
  RECT cell;
  ASSERT_TRUE(list.GetSubItemRect(1, 2, LVIR_BOUNDS, &cell));
  // Path covers 180 to 300 before scrolling. Its right edge, now 240, lies outside the control, so
  // the rectangle is not clipped.
  EXPECT_EQ(cell, (RECT{180 - 60, 32, 300 - 60, 48}));
  LVHITTESTINFO hit;
  // 130 + 60 = 190 falls into Path, and 40 lies in row 1, which covers 32 to 48.
  hit.pt = {130, 40};
  EXPECT_EQ(list.SubItemHitTest(&hit), 1);
  EXPECT_EQ(hit.iSubItem, 2);
  EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);
  UINT flags = 0;
  EXPECT_EQ(list.HitTest({10, 8}, &flags), -1);
  EXPECT_EQ(flags, LVHT_ABOVE) << "the header row";
  EXPECT_EQ(list.HitTest({10, 16 + 3 * 16 + 2}, &flags), -1);
  EXPECT_EQ(flags, LVHT_NOWHERE);

  CWnd *header = list.GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  parent->take();
  header->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(50, 8)); // 110 into the columns: Version
  header->EnableWindow(false);
  header->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(50, 8));
  EXPECT_EQ(parent->take(), Log{"column 1"}) << "a disabled header takes no clicks";
  EXPECT_NE(Snapshot(list.m_hWnd).find(" scroll 60 header-disabled\n"), std::string::npos);
}

TEST_F(ListControlTest, TheLastColumnFillsTheRestAndAutoSizeFitsTheTexts) {
  list.SetColumnWidth(0, LVSCW_AUTOSIZE);
  EXPECT_EQ(list.GetColumnWidth(0), 4 * 7 + 12);
  list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
  EXPECT_EQ(list.GetColumnWidth(1), 7 * 7 + 12) << "the header is the widest text";
  // The last column takes what the others leave, so their widths have to be settled first: 200 -
  // 101 = 99.
  list.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
  EXPECT_EQ(list.GetColumnWidth(2), 200 - 40 - 61);
}

// A grid that paints its own rows, as the command dialogs' grids do.
struct PaintingGrid : CListCtrl {
  // Paints one row: rcItem bounds the whole row, and the cells are marked off inside it by adding
  // up the column widths.
  void DrawItem(DRAWITEMSTRUCT *item) override {
    CDC dc(item->hDC);
    // The fill covers the whole row, so it has to come before the texts.
    if (item->itemState & ODS_SELECTED)
      dc.FillSolidRect(&item->rcItem, 0x800000);
    RECT cell = item->rcItem;
    for (int column = 0; column < 2; ++column) {
      cell.right = cell.left + GetColumnWidth(column);
      dc.DrawText(GetItemText(static_cast<int>(item->itemID), column), &cell,
                  DT_SINGLELINE | DT_CENTER);
      cell.left = cell.right;
    }
  }
};

TEST_F(ListControlTest, OwnerDrawnRowsArePaintedThroughTheControlsOwnDrawItem) {
  PaintingGrid grid;
  // The height holds the header and two rows, so the third row inserted below is not painted.
  ASSERT_TRUE(grid.Create(WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED,
                          {0, 0, 200, 16 + 2 * 16}, parent.get(), 1031));
  grid.InsertColumn(0, "Name", LVCFMT_CENTER, 100);
  grid.InsertColumn(1, "Value", LVCFMT_CENTER, 100);
  for (int i = 0; i < 3; ++i) {
    grid.InsertItem(i, "name" + std::to_string(i));
    grid.SetItemText(i, 1, "value" + std::to_string(i));
  }
  grid.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  grid.UpdateWindow();
  const std::vector<PaintRecord> painted = PaintRecords(grid.m_hWnd);
  ASSERT_EQ(painted.size(), 2u) << "only the rows on the page";
  EXPECT_EQ(painted[1].item, 1u);
  EXPECT_EQ(painted[1].state, ODS_SELECTED);
  EXPECT_EQ(painted[1].rect, (RECT{0, 32, 200, 48}));
  using Kind = DrawOperation::Kind;
  EXPECT_EQ(painted[1].operations,
            (std::vector<DrawOperation>{
                {Kind::Fill, {0, 32, 200, 48}, "", 0x800000, 0, -1},
                {Kind::Text, {0, 32, 100, 48}, "name1", 0, DT_SINGLELINE | DT_CENTER, -1},
                {Kind::Text, {100, 32, 200, 48}, "value1", 0, DT_SINGLELINE | DT_CENTER, -1}}));
}

TEST_F(ListControlTest, ClicksSelectTheRowUnderTheMouseAndTellTheCell) {
  parent->take();
  // x = 120 lies in column 1, which covers 100 to 180, and y = 36 in row 1, which covers 32 to 48.
  list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(120, 16 + 16 + 4));
  list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(120, 16 + 16 + 4));
  // The first press takes row 1 from no state to focused and selected, 1 + 2 = 3. The double click
  // finds it so already and adds no change notices.
  EXPECT_EQ(parent->take(), (Log{"changing 1 0 -> 3", "changed 1 0 -> 3", "click 1,1",
                                 "double-click 1,1"}));
  list.SendMessage(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2) << "the arrow keys move the selection";
}

} // namespace
