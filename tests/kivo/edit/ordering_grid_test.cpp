// The ordering grid: its blank row for adding a key, reading and writing whole rows, the strict
// row check against the attribute tree, its row menu, and what its attribute tree tells the
// dialog.
#include "host/ui/menu.h"
#include "host/ui/window_system.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/edit/ordering_grid.h"
#include "kivo/foundation/messages.h"

namespace kivo_test {
namespace {

using namespace host::ui;

// The grid's parent: the messages of the attribute tree and the cell-editor notices.
class OrderingHost : public CWnd {
public:
  std::vector<std::string> heard;
  [[nodiscard]] const MessageMap *GetMessageMap() const override {
    static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                      .on(KivoOrderingGrid::kTreeLeafMessage, &OrderingHost::onLeaf)
                                      .on(KivoOrderingGrid::kTreeExpandMessage,
                                          &OrderingHost::onExpand)
                                      .on(KivoGridCtrl::kCellEditorMessage, &OrderingHost::onEditor);
    return &map;
  }

private:
  LRESULT onLeaf(WPARAM id, LPARAM) { return note("leaf", id); }
  LRESULT onExpand(WPARAM id, LPARAM) { return note("expand", id); }
  LRESULT onEditor(WPARAM row, LPARAM) { return note("editor", row); }
  LRESULT note(const char *what, WPARAM value) {
    heard.push_back(std::string(what) + " " +
                    std::to_string(static_cast<int>(static_cast<std::intptr_t>(value))));
    return 0;
  }
};

struct Row {
  std::string path;
  bool textOrder, descending, ignoreCase;
  bool operator==(const Row &) const = default;
};

class OrderingGrid : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    ASSERT_TRUE(
        host_.CreateEx(0, "", "host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 400}, nullptr, 0));
    const HWND list = CreateWindowEx(0, WC_LISTVIEW, "",
                                     WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED |
                                         LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                     0, 0, 500, 200, host_.m_hWnd, 1669);
    ASSERT_TRUE(grid_.SubclassWindow(list));
    grid_.initColumns();
    ASSERT_NE(grid_.attributeTree(), nullptr);
    // The sort tree as the editor builds it: attributes as leaves, unary relationships as
    // branches filled when first opened.
    KivoSchemaTreeCtrl &tree = *grid_.attributeTree();
    tree.insertItem(0, "Name", false);
    tree.insertItem(0, "Size", false);
    tree.insertItem(0, "Kind", false);
    parent_ = tree.insertItem(0, "Parent", true);
  }

  static std::string path(const std::vector<std::string> &names) {
    std::string text;
    for (const std::string &name : names)
      text += (text.empty() ? "" : KivoSchemaTreeCtrl::pathSeparator().str()) + name;
    return text;
  }

  std::vector<std::string> cells(int row) const {
    std::vector<std::string> texts;
    for (int column = 0; column < 4; ++column)
      texts.push_back(grid_.cellText(row, column).str());
    return texts;
  }
  std::vector<std::string> column0() const {
    std::vector<std::string> texts;
    for (int row = 0; row < grid_.GetItemCount(); ++row)
      texts.push_back(grid_.cellText(row, 0).str());
    return texts;
  }
  void clickCell(int row, int column) {
    const RECT cell = grid_.cellRect(row, column);
    grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                      MAKELPARAM(static_cast<WORD>((cell.left + cell.right) / 2),
                                 static_cast<WORD>((cell.top + cell.bottom) / 2)));
  }
  // A right click as Windows reports it: the list selects the row under the mouse, then
  // WM_CONTEXTMENU comes at the screen point; the menu's command comes back to the grid as a
  // posted message.
  void rightClick(POINT client) {
    grid_.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON,
                      MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
    RECT at{client.x, client.y, client.x, client.y};
    grid_.ClientToScreen(&at);
    grid_.SendMessage(WM_CONTEXTMENU, static_cast<WPARAM>(grid_.m_hWnd),
                      MAKELPARAM(static_cast<WORD>(at.left), static_cast<WORD>(at.top)));
    PumpMessages();
  }
  void rightClickCell(int row, int column) {
    const RECT cell = grid_.cellRect(row, column);
    rightClick(POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
  }
  // The number of items of the last menu shown: 2 for the row menu, 1 for the empty grid's.
  static std::size_t lastMenuItems() {
    const std::vector<ShownMenu> menus = ShownMenus();
    return menus.empty() ? 0 : menus.back().items.size();
  }

  static std::string text(KivoMessageId id) { return loadString(id).str(); }

  OrderingHost host_;
  KivoOrderingGrid grid_;
  HTREEITEM parent_ = 0;
};

TEST_F(OrderingGrid, ABlankRowIsKeptLastAndAToggledBlankRowIsIncomplete) {
  ASSERT_EQ(grid_.columnCount(), 4);
  grid_.onCellCommitted();
  ASSERT_EQ(grid_.GetItemCount(), 1);
  const std::vector<std::string> blank{kGridClickToAdd, text(kMsgSortTextOrder),
                                       text(kMsgGridNo), text(kMsgGridYes)};
  EXPECT_EQ(cells(0), blank);
  EXPECT_TRUE(grid_.isBlankRow(0));
  EXPECT_EQ(grid_.currentRow(), -1) << "a blank row never becomes the current row";
  EXPECT_EQ(grid_.firstInvalidRow(0, 0), -1);
  // A second commit with the blank row last adds nothing.
  grid_.onCellCommitted();
  EXPECT_EQ(grid_.GetItemCount(), 1);

  // Each toggle cell shows its other text at each click.
  clickCell(0, 1);
  EXPECT_EQ(grid_.cellText(0, 1).str(), text(kMsgSortNumericOrder));
  EXPECT_FALSE(grid_.isBlankRow(0));
  EXPECT_EQ(grid_.firstInvalidRow(0, 0), 0) << "no attribute yet";
  clickCell(0, 2);
  clickCell(0, 3);
  EXPECT_EQ(cells(0), (std::vector<std::string>{kGridClickToAdd, text(kMsgSortNumericOrder),
                                                text(kMsgGridYes), text(kMsgGridNo)}));
  clickCell(0, 1);
  EXPECT_EQ(grid_.cellText(0, 1).str(), text(kMsgSortTextOrder));

  // Choosing an attribute in the tree with the mouse writes it and appends a blank row.
  clickCell(0, 0);
  ASSERT_TRUE(grid_.isAttributeTreeShown());
  host_.heard.clear();
  SendMessage(grid_.attributeTree()->m_hWnd, TVM_SELECTITEM, TVGN_CARET,
              static_cast<LPARAM>(grid_.attributeTree()->findItem(0, "Size")));
  // A program's selection does not end the edit; the dialog still hears of the leaf.
  EXPECT_TRUE(grid_.isAttributeTreeShown());
  EXPECT_EQ(host_.heard, (std::vector<std::string>{"leaf 1685"}));
  grid_.endEdit(0);
  EXPECT_EQ(column0(), (std::vector<std::string>{"Size", kGridClickToAdd}));
  EXPECT_EQ(grid_.firstInvalidRow(0, 0), -1);
  grid_.removeBlankRows();
  EXPECT_EQ(column0(), (std::vector<std::string>{"Size"}));
}

TEST_F(OrderingGrid, RowsReadAsTheyWereWrittenAndBlankRowsGoWhereAsked) {
  const std::vector<Row> rows{{"Name", true, false, true},
                              {"Kind", false, true, false},
                              {"Size", false, false, false}};
  for (std::size_t i = 0; i < rows.size(); ++i)
    grid_.putRow(static_cast<int>(i), rows[i].path, rows[i].textOrder, rows[i].descending,
                 rows[i].ignoreCase);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    KivoString path;
    Row read{"", false, false, false};
    EXPECT_EQ(grid_.getRow(static_cast<int>(i), path, read.textOrder, read.descending,
                           read.ignoreCase),
              static_cast<int>(i));
    read.path = path.str();
    EXPECT_EQ(read, rows[i]) << i;
  }
  KivoString path;
  bool a = false;
  bool b = false;
  bool c = false;
  EXPECT_EQ(grid_.getRow(3, path, a, b, c), -1);

  // The special positions, with row 1 current.
  struct Case {
    int position;
    int current;
    int blankAt;
  };
  const Case cases[] = {
      {KivoOrderingGrid::kAtCurrentRow, 1, 1},
      {KivoOrderingGrid::kAfterCurrentRow, 1, 2},
      {KivoOrderingGrid::kAtTop, 1, 0},
      {KivoOrderingGrid::kAtEnd, 1, 3},
  };
  for (const Case &row : cases) {
    grid_.selectRow(row.current);
    grid_.putRow(row.position, "ignored", false, true, false);
    ASSERT_EQ(grid_.GetItemCount(), 4) << row.position;
    EXPECT_TRUE(grid_.isBlankRow(row.blankAt)) << row.position;
    // All other rows valid: the new blank row is selected, which keeps the current row.
    EXPECT_EQ(grid_.currentRow(), row.current) << row.position;
    EXPECT_EQ(grid_.GetItemState(row.blankAt, LVIS_SELECTED), LVIS_SELECTED) << row.position;
    grid_.removeBlankRows();
  }

  // With a blank first row nothing is read, whatever the row asked for.
  grid_.putRow(KivoOrderingGrid::kAtTop, KivoString(), false, false, false);
  EXPECT_EQ(grid_.getRow(1, path, a, b, c), -1);
  EXPECT_EQ(grid_.getRow(0, path, a, b, c), -1);

  // An empty grid takes a blank row at 0 from every position.
  for (const int position : {-1, -2, -3, -4}) {
    grid_.deleteAllRows();
    grid_.putRow(position, KivoString(), false, false, false);
    EXPECT_EQ(grid_.GetItemCount(), 1);
    EXPECT_TRUE(grid_.isBlankRow(0)) << position;
  }
}

TEST_F(OrderingGrid, TheStrictCheckResetsPathsTheTreeDoesNotKnow) {
  struct Case {
    const char *path;
    bool valid;
    const char *after;
  };
  const Case cases[] = {
      {"Name", true, "Name"},
      {"Nowhere", false, kGridClickToAdd},
      {"\"quoted\"", true, "\"quoted\""},
      {kGridClickToAdd, false, kGridClickToAdd},
  };
  for (const Case &row : cases) {
    grid_.deleteAllRows();
    // Numeric order: no row of the table is blank.
    grid_.putRow(0, row.path, false, false, true);
    EXPECT_EQ(grid_.checkRow(0, false), std::string(row.path) != kGridClickToAdd)
        << "the loose check trusts any path: " << row.path;
    EXPECT_EQ(grid_.checkRow(0, true), row.valid) << row.path;
    EXPECT_EQ(grid_.cellText(0, 0).str(), row.after) << row.path;
  }

  // A path through a branch fills it through the dialog, which is told of the expansion.
  grid_.deleteAllRows();
  grid_.putRow(0, "Size", true, false, true);
  grid_.putRow(1, path({"Parent", "Name"}), true, false, true);
  grid_.putRow(2, "Gone", true, false, true);
  EXPECT_EQ(grid_.firstInvalidRow(0, 0), 1) << "Parent has no children until the dialog adds them";
  EXPECT_EQ(host_.heard, (std::vector<std::string>{"expand 1685"}));
  EXPECT_EQ(grid_.cellText(1, 0).str(), kGridClickToAdd);
  EXPECT_EQ(grid_.firstInvalidRow(2, 0), 2);
  EXPECT_EQ(grid_.firstInvalidRow(0, 1), -1) << "the range ends before row 1";
}

TEST_F(OrderingGrid, TheRowMenuInsertsAndDeletesRows) {
  // An empty grid: the second pop-up, which inserts the first row.
  script("menu 4000");
  rightClick(POINT{100, 150});
  ASSERT_EQ(lastMenuItems(), 1U);
  ASSERT_EQ(grid_.GetItemCount(), 1);
  EXPECT_TRUE(grid_.isBlankRow(0));

  // The only row, unset: again the second pop-up; on any other row the first.
  script("menu cancel");
  rightClickCell(0, 2);
  EXPECT_EQ(lastMenuItems(), 1U);
  grid_.putRow(0, "Name", true, false, true);
  script("menu cancel");
  rightClickCell(0, 1);
  EXPECT_EQ(lastMenuItems(), 2U);
  // Beside the rows of a grid that has some, no menu.
  const std::size_t shown = ShownMenus().size();
  rightClick(POINT{100, 150});
  EXPECT_EQ(ShownMenus().size(), shown);

  // Insert at the row clicked; delete the row clicked.
  script("menu 4000");
  rightClickCell(0, 0);
  EXPECT_EQ(column0(), (std::vector<std::string>{kGridClickToAdd, "Name", kGridClickToAdd}));
  script("menu 4001");
  rightClickCell(1, 0);
  EXPECT_EQ(column0(), (std::vector<std::string>{kGridClickToAdd, kGridClickToAdd}));

  // Deleting the last remaining row leaves one blank row.
  grid_.deleteAllRows();
  grid_.putRow(0, "Size", false, false, false);
  script("menu 4001");
  rightClickCell(0, 0);
  ASSERT_EQ(grid_.GetItemCount(), 1);
  EXPECT_TRUE(grid_.isBlankRow(0));
}

} // namespace
} // namespace kivo_test
