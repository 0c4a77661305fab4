// The editable grid: where a click lands, each cell kind's editor opened over its cell, its value
// written back (endEdit) or dropped, literal cells, row kinds, deleting rows and painting.
#include "kivo/edit/grid_fixture.h"

#include "host/ui/simple_controls.h"
#include "support/temp_dir.h"

#include <fstream>

namespace kivo_test {
namespace {

using namespace host::ui;

using Kind = KivoGridColumn::Kind;

TEST_F(GridTest, AClickOnABorderHitsNoCellAndOnlyTakesTheFocus) {
  addColumn(Kind::kEditBox);
  addColumn(Kind::kEditBox);
  addRows({{"a", "b"}, {"c", "d"}});
  // The left edge of column 1 is also the right edge of column 0, so this one x belongs to neither
  // cell.
  const int split = grid_.columnLeft(1);
  const RECT first = grid_.cellRect(0, 0);
  const RECT second = grid_.cellRect(1, 0);
  ASSERT_EQ(first.bottom, second.top);
  struct Case {
    int x, y, row, column;
  };
  // Borders are one pixel wide and the points lie on them or one pixel beside them: first.top + 1
  // hits row 0, while first.top misses.
  const Case cases[] = {
      {split - 1, first.top + 1, 0, 0},
      {split + 1, second.bottom - 1, 1, 1},
      {split, first.top + 5, -1, -1},    // between the columns
      {split - 1, first.bottom, -1, -1}, // between the rows
      {split - 1, first.top, -1, -1},    // the first row's top edge
      {0, first.top + 5, -1, -1},        // the left edge of the first column
      {grid_.columnRight(1), first.top + 5, -1, -1},
      {split + 1, second.bottom + 5, -1, -1}, // below the last row
  };
  for (const Case &c : cases) {
    // 7 is no row or column of this grid, so a hit that left the results unset would show.
    int row = 7;
    int column = 7;
    EXPECT_EQ(grid_.hitTest(c.x, c.y, row, column), c.row >= 0) << c.x << "," << c.y;
    if (c.row >= 0) {
      EXPECT_EQ(std::pair(row, column), std::pair(c.row, c.column)) << c.x << "," << c.y;
    }
  }

  // The focus starts on the host, which makes its move to the grid visible.
  SetFocus(host_.m_hWnd);
  click(POINT{split, first.top + 5});
  EXPECT_EQ(GetFocus(), grid_.m_hWnd);
  EXPECT_EQ(grid_.GetSelectedCount(), 0U) << "the list's own click handling does not run";
  EXPECT_TRUE(host_.editorNotices.empty());
  EXPECT_EQ(grid_.currentRow(), -1);
}

TEST_F(GridTest, AnEditCellOpensOverItsCellAndWritesOrDropsItsText) {
  addColumn(Kind::kReadOnly);
  const int edit = addColumn(Kind::kEditBox);
  addRows({{"one", "first"}, {"two", "second"}});
  CEdit *box = grid_.gridColumn(edit)->editBox();

  click(1, edit);
  // The notice carries the row whose editor opened.
  EXPECT_EQ(host_.editorNotices, std::vector<int>{1});
  EXPECT_EQ(grid_.currentRow(), 1);
  ASSERT_TRUE(visible(box));
  const RECT cell = grid_.cellRect(1, edit);
  // A plain edit box is two pixels taller than its cell at the top and at the bottom.
  EXPECT_EQ(placeOf(box), (RECT{cell.left, cell.top - 2, cell.right, cell.bottom + 2}));
  EXPECT_EQ(box->GetWindowTextString(), "second");
  int start = -1;
  int end = -1;
  box->GetSel(start, end);
  // The text "second" has six characters, hence the selection from 0 to 6.
  EXPECT_EQ(std::pair(start, end), std::pair(0, 6)) << "the whole text is selected";
  EXPECT_EQ(GetFocus(), box->m_hWnd);

  box->SetWindowText("a much longer second text");
  grid_.endEdit(edit);
  EXPECT_EQ(column(edit), (std::vector<std::string>{"first", "a much longer second text"}));
  EXPECT_FALSE(visible(box));
  EXPECT_EQ(host_.editorNotices, (std::vector<int>{1, -1}));
  EXPECT_EQ(grid_.commits, 1);
  // endEdit fits the columns again after writing: the new text plus 16 pixels exceeds the minimum
  // of 40.
  EXPECT_EQ(grid_.GetColumnWidth(edit), grid_.contentWidth(edit) + 16) << "the column grew";

  click(0, edit);
  box->SetWindowText("dropped");
  // Row -1 names no cell: the open editor closes, its text is dropped and no commit is counted.
  grid_.editCell(-1, edit);
  EXPECT_EQ(column(edit)[0], "first");
  EXPECT_FALSE(visible(box));
  EXPECT_EQ(grid_.commits, 1);

  click(0, 0);
  // The four are 1 and -1 from the first edit, then 0 and -1 from the dropped one.
  EXPECT_EQ(host_.editorNotices.size(), 4U) << "a read-only cell opens no editor";
  EXPECT_EQ(column(0)[0], "one");
}

TEST_F(GridTest, ListAndComboCellsChooseAnItemBeginningWithTheText) {
  const int list = addColumn(Kind::kListBox);
  const int combo = addColumn(Kind::kComboBox);
  addRows({{"like", "NOT"}, {"zzz", "zzz"}});
  CListBox *box = grid_.gridColumn(list)->listBox();
  CComboBox *drop = grid_.gridColumn(combo)->comboBox();
  // The order fixes the indexes expected below: 0 is "=", 1 is "!=", 2 is "LIKE" and 3 is "NOT
  // LIKE".
  for (const char *item : {"=", "!=", "LIKE", "NOT LIKE"}) {
    box->AddString(item);
    drop->AddString(item);
  }

  click(0, list);
  EXPECT_EQ(box->GetCurSel(), 2) << "case is ignored";
  const RECT client = GetClientRect(grid_.m_hWnd);
  const RECT cell = grid_.cellRect(0, list);
  // The list box fills the column from the top of the client area to its bottom, whichever row was
  // clicked.
  EXPECT_EQ(placeOf(box), (RECT{cell.left, client.top, cell.right, client.bottom}));
  box->SetCurSel(1);
  grid_.endEdit(list);
  EXPECT_EQ(column(list)[0], "!=");

  click(0, combo);
  // The cell's "NOT" is a beginning of "NOT LIKE", so item 3 is chosen and endEdit writes the item
  // in full.
  EXPECT_EQ(drop->GetCurSel(), 3);
  const RECT comboCell = grid_.cellRect(0, combo);
  // Unlike the list box, the combo box starts at its own cell; the height below leaves room for
  // its drop-down list.
  EXPECT_EQ(placeOf(drop), (RECT{comboCell.left, comboCell.top, comboCell.right, client.bottom}));
  grid_.endEdit(combo);
  EXPECT_EQ(column(combo)[0], "NOT LIKE");

  // A text no item begins with empties the cell and the first item is offered.
  click(1, list);
  // The cell is emptied on opening, before endEdit has been called.
  EXPECT_EQ(column(list)[1], "");
  EXPECT_EQ(box->GetCurSel(), 0);
  box->SetCurSel(-1);
  grid_.endEdit(list);
  EXPECT_EQ(column(list)[1], "") << "no choice leaves the cell as it is";
  click(1, combo);
  EXPECT_EQ(column(combo)[1], "");
  grid_.endEdit(combo);
  // Here the offered first item was left selected, so endEdit writes it; the list box above had
  // its selection taken away first.
  EXPECT_EQ(column(combo)[1], "=");

  click(1, combo);
  drop->SetCurSel(2);
  // The choice of "LIKE" is still only in the combo box, and closing through row -1 leaves the "="
  // written before.
  grid_.editCell(-1, combo);
  EXPECT_EQ(column(combo)[1], "=") << "a dropped choice is not written";
  EXPECT_FALSE(visible(drop));
}

TEST_F(GridTest, EachClickOnACheckCellOpensItInTheOtherState) {
  const int check = addColumn(Kind::kCheckBox);
  addRows({{" "}});
  CButton *box = grid_.gridColumn(check)->checkBox();
  // The opening click itself turns the box over and endEdit writes the result, so a blank cell
  // goes to "X", back to a blank and to "X" again.
  for (const char *expected : {"X", " ", "X"}) {
    click(0, check);
    EXPECT_EQ(placeOf(box), grid_.cellRect(0, check));
    grid_.endEdit(check);
    EXPECT_EQ(column(check)[0], expected);
  }
  EXPECT_EQ(host_.editorNotices, (std::vector<int>{0, -1, 0, -1, 0, -1}));
  click(0, check);
  // The box was opened unchecked over an "X"; without endEdit that state never reaches the cell.
  grid_.editCell(-1, check);
  EXPECT_EQ(column(check)[0], "X") << "dropped, the click changes nothing";
}

TEST_F(GridTest, AToggleCellFlipsAtEachClickWithoutEndEdit) {
  // The last two arguments are the texts the cell changes between.
  const int toggle = grid_.insertToggleColumn(0, "Order", LVCFMT_CENTER, 20, 0, Kind::kToggle, 0,
                                              "Ascending", "Descending");
  ASSERT_EQ(toggle, 0);
  addRows({{"Ascending"}, {"anything"}});
  click(0, toggle);
  EXPECT_EQ(column(toggle)[0], "Descending");
  click(0, toggle);
  EXPECT_EQ(column(toggle)[0], "Ascending");
  // A text that is neither of the two becomes the first one, here "Ascending".
  click(1, toggle);
  EXPECT_EQ(column(toggle)[1], "Ascending");
  // The click writes the cell directly, outside the opening and closing of editors, so neither a
  // commit nor a notice results.
  EXPECT_EQ(grid_.commits, 0);
  EXPECT_TRUE(host_.editorNotices.empty()) << "a toggle cell has no editor to open";
}

TEST_F(GridTest, ATreeCellOpensAtItsPathAndWritesTheChosenLeaf) {
  const int tree = addColumn(Kind::kTree, "Attribute", 145);
  KivoSchemaTreeCtrl &schema = *grid_.gridColumn(tree)->tree();
  // Cells hold a path of root and leaf joined by the tree's separator, so "SimpleName" is stored
  // together with "Files".
  fillTree(schema, {{"Files", {"Text", "SimpleName"}}, {"Dir", {"FullName"}}});
  addRows({{path({"Files", "SimpleName"})}, {path({"Dir", "FullName"})}, {"Gone"}});

  click(1, tree);
  ASSERT_TRUE(visible(&schema));
  const RECT client = GetClientRect(grid_.m_hWnd);
  const RECT first = grid_.cellRect(grid_.GetTopIndex(), tree);
  // The tree hangs from the top visible row rather than from the clicked one, and reaches one
  // pixel beyond the cell on either side.
  EXPECT_EQ(placeOf(&schema),
            (RECT{first.left - 1, first.top - 1, first.right + 1, client.bottom + 1}));
  // Opening looks the cell's path up in the tree and selects its leaf.
  EXPECT_EQ(schema.GetItemText(schema.selectedLeaf()), "FullName");
  grid_.endEdit(tree);
  EXPECT_EQ(column(tree)[1], path({"Dir", "FullName"})) << "closed without a choice, it stays";

  click(0, tree);
  // The leaf is searched for under its own root, 0 standing for the top level.
  schema.SelectItem(schema.findChildItem(schema.findItem(0, "Files"), "Text"));
  grid_.endEdit(tree);
  EXPECT_EQ(column(tree)[0], path({"Files", "Text"}));

  // The choice made on the first row does not leak into the next row opened.
  click(1, tree);
  grid_.endEdit(tree);
  EXPECT_EQ(column(tree)[1], path({"Dir", "FullName"}));

  click(2, tree);
  // The cell is rewritten on opening, and dropping the editor afterwards does not bring "Gone"
  // back.
  EXPECT_EQ(column(tree)[2], kGridClickToAdd) << "a path the tree lacks";
  grid_.editCell(-1, tree);
  EXPECT_EQ(column(tree)[2], kGridClickToAdd);
}

TEST_F(GridTest, ALiteralCellTypesItsConstantBetweenQuotes) {
  const int value = addColumn(Kind::kTreeWithLiteral, "Value", 145);
  KivoGridColumn &kept = *grid_.gridColumn(value);
  KivoSchemaTreeCtrl &schema = *kept.tree();
  // The empty list makes the literal item a leaf at the top level, beside the branch of paths.
  fillTree(schema, {{"Files", {"Text"}}, {kGridLiteralItem, {}}});
  addRows({{"\"word\""}, {kGridClickToAdd}, {"\"\""}});

  click(0, value);
  // A cell in quotes has no path to look up; the tree opens on the literal item instead.
  EXPECT_EQ(schema.GetItemText(schema.selectedLeaf()), kGridLiteralItem);
  EXPECT_EQ(kept.currentEditor(), &schema);
  // Choosing "Literal" opens the edit box on the word alone; nothing is written yet.
  grid_.transferCell(value, 0, true);
  CEdit *box = kept.editBox();
  ASSERT_TRUE(visible(box));
  EXPECT_FALSE(visible(&schema));
  EXPECT_EQ(kept.currentEditor(), box);
  // The quotes belong to the cell and not to the edit box: they are taken off here and put back by
  // endEdit, so other words is stored as "other words".
  EXPECT_EQ(box->GetWindowTextString(), "word");
  EXPECT_EQ(GetFocus(), box->m_hWnd);
  const RECT cell = grid_.cellRect(0, value);
  EXPECT_EQ(placeOf(box), (RECT{cell.left, cell.top - 2, cell.right, cell.bottom + 2}));
  EXPECT_EQ(column(value)[0], "\"word\"");
  box->SetWindowText("other words");
  grid_.endEdit(value);
  EXPECT_EQ(column(value)[0], "\"other words\"");
  EXPECT_EQ(kept.currentEditor(), &schema) << "the tree serves the next opening";

  // An unset cell starts an empty literal.
  click(1, value);
  EXPECT_EQ(schema.GetItemText(schema.selectedLeaf()), kGridLiteralItem);
  // A literal takes two calls. The first ends the tree on the literal item and opens the edit box
  // in its place; the second writes the box's text.
  grid_.endEdit(value);
  EXPECT_EQ(box->GetWindowTextString(), "");
  grid_.endEdit(value);
  // An empty constant is stored as its two quotes, which keeps it apart from an unset cell.
  EXPECT_EQ(column(value)[1], "\"\"");

  // A path chosen in the tree replaces the literal, although closing the editor closes the
  // tree around the chosen leaf first.
  click(2, value);
  schema.SelectItem(schema.findChildItem(schema.findItem(0, "Files"), "Text"));
  // One call is enough for a path: it is written at once and the edit box never opens.
  grid_.endEdit(value);
  EXPECT_EQ(column(value)[2], path({"Files", "Text"}));
  EXPECT_FALSE(visible(box));
}

TEST_F(GridTest, RowKindsChooseTheEditorOfEachRow) {
  const int narrow = addColumn(Kind::kEditOrTree, "Value", 100);
  const int wide = addColumn(Kind::kEditOrWideTree, "Other", 100);
  for (int index : {narrow, wide})
    fillTree(*grid_.gridColumn(index)->tree(), {{"Files", {"Text"}}});
  // The last argument is the row kind, kept per cell. It decides which of the column's editors a
  // click opens.
  grid_.setCell(0, narrow, path({"Files", "Text"}), KivoGridColumn::kRowTree);
  grid_.setCell(0, wide, path({"Files", "Text"}), KivoGridColumn::kRowTree);
  grid_.setCell(1, narrow, "typed", KivoGridColumn::kRowEdit);
  grid_.setCell(1, wide, "typed", KivoGridColumn::kRowBrowse);
  grid_.fitColumns();
  EXPECT_EQ(grid_.getRowKind(1, wide), KivoGridColumn::kRowBrowse);

  const RECT client = GetClientRect(grid_.m_hWnd);
  const RECT first = grid_.cellRect(grid_.GetTopIndex(), wide);
  click(0, wide);
  KivoGridColumn &wideColumn = *grid_.gridColumn(wide);
  EXPECT_EQ(wideColumn.currentEditor(), wideColumn.tree());
  // The wide tree covers the client area from side to side, whereas the narrow one below ends a
  // pixel past its own cell.
  EXPECT_EQ(placeOf(wideColumn.tree()),
            (RECT{client.left - 1, first.top - 1, client.right + 1, client.bottom + 1}));
  grid_.endEdit(wide);
  EXPECT_EQ(column(wide)[0], path({"Files", "Text"}));

  click(1, wide);
  // This column kind has no browse button, so a browse row falls back to the plain edit box.
  EXPECT_EQ(wideColumn.currentEditor(), wideColumn.editBox()) << "row kind 2 edits as 0";
  EXPECT_EQ(wideColumn.editBox()->GetWindowTextString(), "typed");
  EXPECT_FALSE(visible(wideColumn.tree()));
  grid_.endEdit(wide);

  click(0, narrow);
  KivoGridColumn &narrowColumn = *grid_.gridColumn(narrow);
  ASSERT_TRUE(visible(narrowColumn.tree()));
  EXPECT_EQ(placeOf(narrowColumn.tree()).right, grid_.cellRect(0, narrow).right + 1);
  // Clicked while the tree is still open on row 0: the editor moves to the other row and changes
  // its kind.
  click(1, narrow);
  EXPECT_TRUE(visible(narrowColumn.editBox()));
  // With -1 the answer is the edit box now in use; a row kind given by name picks that kind's
  // editor regardless of what is open.
  EXPECT_EQ(grid_.editorWindow(narrow, -1), narrowColumn.editBox());
  EXPECT_EQ(grid_.editorWindow(narrow, KivoGridColumn::kRowTree), narrowColumn.tree());
}

TEST_F(GridTest, ABrowseCellShowsItsButtonAtTheRightOfRowKindTwo) {
  const int file = addColumn(Kind::kEditWithBrowse, "File", 150);
  grid_.setCell(0, file, "plain.txt", KivoGridColumn::kRowEdit);
  grid_.setCell(1, file, "chosen.txt", KivoGridColumn::kRowBrowse);
  grid_.fitColumns();
  KivoGridColumn &kept = *grid_.gridColumn(file);

  click(1, file);
  const RECT cell = grid_.cellRect(1, file);
  ASSERT_TRUE(visible(kept.browseButton()));
  EXPECT_EQ(kept.browseButton()->GetWindowTextString(), "Browse");
  // Button and edit box divide the cell: the button takes kGridBrowseWidth at the right and the
  // box ends where it begins.
  EXPECT_EQ(placeOf(kept.browseButton()),
            (RECT{cell.right - kGridBrowseWidth, cell.top, cell.right, cell.bottom}));
  EXPECT_EQ(placeOf(kept.editBox()),
            (RECT{cell.left, cell.top, cell.right - kGridBrowseWidth, cell.bottom}));
  EXPECT_EQ(kept.editBox()->GetWindowTextString(), "chosen.txt");
  EXPECT_NE(GetFocus(), kept.editBox()->m_hWnd) << "loaded without the focus";
  grid_.editCell(-1, file);

  click(0, file);
  // The same column without a browse row: the button is hidden again and the edit box takes the
  // whole cell.
  EXPECT_FALSE(visible(kept.browseButton()));
  EXPECT_EQ(placeOf(kept.editBox()), grid_.cellRect(0, file));
  kept.editBox()->SetWindowText("edited.txt");
  grid_.endEdit(file);
  EXPECT_EQ(column(file), (std::vector<std::string>{"edited.txt", "chosen.txt"}));
}

TEST_F(GridTest, RowKindsGrowWithTheGrid) {
  const int file = addColumn(Kind::kEditWithBrowse, "File", 150);
  // Even rows get an edit kind and odd rows a browse kind, so 499 must answer browse and 300 edit.
  for (int row = 0; row < 500; ++row)
    grid_.setCell(row, file, "row " + std::to_string(row),
                  row % 2 == 0 ? KivoGridColumn::kRowEdit : KivoGridColumn::kRowBrowse);
  ASSERT_EQ(grid_.GetItemCount(), 500);
  EXPECT_EQ(grid_.getRowKind(499, file), KivoGridColumn::kRowBrowse);
  EXPECT_EQ(grid_.getRowKind(300, file), KivoGridColumn::kRowEdit);
  // Asking far beyond the last row is allowed and gives the default kind.
  EXPECT_EQ(grid_.getRowKind(5000, file), KivoGridColumn::kRowEdit) << "an unset row edits";

  // Clicks are given in client coordinates, so the row must be scrolled into view before its
  // centre can be hit.
  grid_.EnsureVisible(499, false);
  click(499, file);
  EXPECT_EQ(host_.editorNotices, std::vector<int>{499});
  EXPECT_TRUE(visible(grid_.gridColumn(file)->browseButton()));
  grid_.endEdit(file);
  EXPECT_EQ(column(file)[499], "row 499");
  EXPECT_EQ(column(file)[498], "row 498");
}

TEST_F(GridTest, UntouchedAndBitmapCellsKeepTheirText) {
  TempDir resources;
  {
    std::ofstream library(resources.path() / "bitmaps.rsc");
    library << "[strings]\n56008\t\\\\\n[end]\n";
    // A PNG header is all a picture needs here: its size.
    std::ofstream picture(resources.path() / "bitmap422.png", std::ios::binary);
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                    'I',  'H', 'D', 'R', 0,    0,    0,    20,   0, 0, 0, 30};
    picture.write(reinterpret_cast<const char *>(header), sizeof header);
  }
  std::string error;
  host::win32::HINSTANCE library =
      host::win32::LoadResourceLibrary((resources.path() / "bitmaps.rsc").string(), &error);
  ASSERT_NE(library, nullptr) << error;
  const host::win32::HINSTANCE shipped = host::win32::GetResourceHandle();
  // Bitmaps are looked up through the current resource handle while a column is inserted, so the
  // library has to be in place for the next calls.
  host::win32::SetResourceHandle(library);
  const int untouched = addColumn(Kind::kUntouched, "Note");
  // 422 has its picture file in the library's folder; 423 has none.
  const int pictured =
      grid_.insertColumn(1, "Mark", LVCFMT_CENTER, 10, 1, Kind::kBitmap, 0, 422, -1, -1);
  const int missing =
      grid_.insertColumn(2, "None", LVCFMT_CENTER, 10, 2, Kind::kBitmap, 0, 423, -1, -1);
  // The shipped handle returns before the library is freed, so the current handle never names a
  // freed one. The picture loaded on insertion is still painted below.
  host::win32::SetResourceHandle(shipped);
  host::win32::FreeResourceLibrary(library);
  EXPECT_EQ(pictured, 1);
  EXPECT_EQ(missing, -1) << "a bitmap that cannot be loaded adds no column";
  EXPECT_EQ(grid_.columnCount(), 2);

  addRows({{"note", "x"}, {"other", ""}});
  click(0, untouched);
  click(0, pictured);
  EXPECT_EQ(column(untouched)[0], "note");
  EXPECT_EQ(column(pictured)[0], "x");

  grid_.UpdateWindow();
  const std::vector<PaintRecord> painted = PaintRecords(grid_.m_hWnd);
  // One record for each row, though only the first row has a text in the picture column.
  ASSERT_EQ(painted.size(), 2U);
  const RECT cell = grid_.cellRect(0, pictured);
  int images = 0;
  for (const PaintRecord &record : painted)
    for (const DrawOperation &operation : record.operations)
      if (operation.kind == DrawOperation::Kind::Image) {
        ++images;
        EXPECT_EQ(operation.image, 422);
        EXPECT_EQ(operation.rect.left, cell.left);
        EXPECT_EQ(operation.rect.top, cell.top);
        // The picture is 30 pixels high; a lower row cuts it to the cell's height so that it does
        // not run into the next row.
        EXPECT_EQ(operation.rect.height(), std::min(30, static_cast<int>(cell.height())))
            << "cut at the cell";
      }
  EXPECT_EQ(images, 1) << "an empty cell shows no picture";
}

TEST_F(GridTest, ScrollingClosesTheEditorWithoutWriting) {
  const int wide = addColumn(Kind::kEditBox, "Wide", 300);
  const int edit = addColumn(Kind::kEditBox, "Far", 300);
  // Two columns of 300 pixels in a grid 400 wide: the second reaches from 300 to 600, and its
  // centre at 450 lies outside.
  addRows({{"left", "right"}});
  // A click on the part of the cell that shows.
  click(POINT{grid_.columnLeft(edit) + 20, centreOf(0, edit).y});
  EXPECT_EQ(grid_.cellRect(0, edit).right, kWidth) << "the cell was scrolled into view";
  CEdit *box = grid_.gridColumn(edit)->editBox();
  ASSERT_TRUE(visible(box));
  box->SetWindowText("typed");
  // Sent as the scroll bar sends it; the editor closes as if dropped, and "typed" is lost.
  grid_.SendMessage(WM_HSCROLL, SB_LINELEFT);
  EXPECT_FALSE(visible(box));
  EXPECT_EQ(column(edit)[0], "right");
  EXPECT_EQ(column(wide)[0], "left");

  // Up and down as well: an editor left open would lie over another row once the rows move.
  click(POINT{grid_.columnLeft(edit) + 20, centreOf(0, edit).y});
  ASSERT_TRUE(visible(box));
  box->SetWindowText("typed");
  grid_.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_FALSE(visible(box));
  EXPECT_EQ(column(edit)[0], "right");
}

TEST_F(GridTest, DeletingRowsSelectsTheRowThatTakesTheirPlace) {
  const int edit = addColumn(Kind::kEditBox);
  addRows({{"a"}, {"b"}, {"c"}});
  EXPECT_FALSE(grid_.deleteCurrentRow()) << "no row is selected";

  click(2, edit);
  // Deleting is refused while an editor is open, because the editor belongs to a row that would go
  // or move.
  EXPECT_FALSE(grid_.canDeleteRow()) << "an editor is open";
  EXPECT_FALSE(grid_.deleteCurrentRow());
  // Closing the editor keeps row 2 as the selected row, which the deletion then takes.
  grid_.editCell(-1, edit);
  ASSERT_TRUE(grid_.deleteCurrentRow());
  EXPECT_EQ(column(edit), (std::vector<std::string>{"a", "b"}));
  // Nothing follows the deleted last row, so the selection falls back from 2 to 1.
  EXPECT_EQ(grid_.GetNextItem(-1, LVNI_SELECTED), 1) << "the new last row";

  click(0, edit);
  grid_.editCell(-1, edit);
  ASSERT_TRUE(grid_.deleteCurrentRow());
  EXPECT_EQ(column(edit), std::vector<std::string>{"b"});
  // "b" has moved up into index 0, the place of the deleted "a".
  EXPECT_EQ(grid_.GetNextItem(-1, LVNI_SELECTED), 0);
  // No click is needed this time: the selection left by the last deletion names the row.
  ASSERT_TRUE(grid_.deleteCurrentRow());
  EXPECT_EQ(grid_.GetItemCount(), 0);
  EXPECT_FALSE(grid_.deleteCurrentRow());
}

TEST_F(GridTest, SelectingARowClosesEditorsAndSkipsPlaceholderRows) {
  const int edit = addColumn(Kind::kEditBox);
  addRows({{"a"}, {"b"}});
  click(0, edit);
  // The open editor on row 0 is closed without writing, and the list's selection moves.
  grid_.selectRow(1);
  EXPECT_FALSE(visible(grid_.gridColumn(edit)->editBox()));
  EXPECT_EQ(column(edit)[0], "a");
  EXPECT_EQ(grid_.GetNextItem(-1, LVNI_SELECTED), 1);
  // The click made row 0 current. Selecting a placeholder row moves the list's selection but not
  // currentRow, so the two differ here.
  EXPECT_EQ(grid_.currentRow(), 0) << "every row is a placeholder to the plain grid";

  class DataGrid : public KivoGridCtrl {
  public:
    // With this override just the rows offering to add something are placeholders, and a row with
    // data can become current.
    bool isPlaceholderRow(int row) override { return cellText(row, 0) == kGridClickToAdd; }
  };
  DataGrid data;
  const HWND list = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | LVS_REPORT | LVS_SINGLESEL, 0, 0,
                                   kWidth, kHeight, host_.m_hWnd, 1667);
  ASSERT_TRUE(data.SubclassWindow(list));
  data.insertColumn(0, "Left", LVCFMT_CENTER, 40, 0, Kind::kEditBox, 0, 1101, -1, -1);
  data.setCell(0, 0, "value", -1);
  data.setCell(1, 0, kGridClickToAdd, -1);
  data.selectRow(0);
  data.selectRow(1);
  // Row 0 holds "value" and became current; row 1 is a placeholder and did not replace it.
  EXPECT_EQ(data.currentRow(), 0);
}

TEST_F(GridTest, FittingWidensAutoSizedColumnsAndLocksTheHeader) {
  const int fitted = addColumn(Kind::kEditBox, "Title", 10);
  const int fixed = addColumn(Kind::kEditBox, "Fixed", 60);
  // Must come before addRows, which fits the columns as its last step.
  grid_.setAutoSize(fixed, false);
  addRows({{"a rather long cell text", "a rather long cell text"}});
  EXPECT_EQ(grid_.contentWidth(fitted), TextWidth("a rather long cell text"));
  EXPECT_EQ(grid_.GetColumnWidth(fitted), grid_.contentWidth(fitted) + 16);
  // The same long text as in the first column, yet the width stays at its minimum.
  EXPECT_EQ(grid_.GetColumnWidth(fixed), 60);
  EXPECT_FALSE(grid_.GetHeaderCtrl()->IsWindowEnabled());
  EXPECT_EQ(grid_.columnLeft(fixed), grid_.columnRight(fitted));
  EXPECT_EQ(grid_.minWidth(fixed), 60);
  // SetItemText changes the list alone, so the columns have to be fitted again by hand. The width
  // can shrink as well as grow.
  grid_.SetItemText(0, fitted, "");
  grid_.fitColumns();
  EXPECT_EQ(grid_.GetColumnWidth(fitted), TextWidth("Title") + 16) << "the title's width counts";
}

TEST_F(GridTest, RowsArePaintedInBandsWithTheSelectionInWhite) {
  addColumn(Kind::kEditBox, "Left", 40, 0x0000BF);
  addColumn(Kind::kReadOnly, "Right", 40, 0x00BF00);
  addRows({{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}});
  // A click on a read-only cell selects the row without opening an editor over it.
  click(2, 1);
  // Carries out the pending painting now, so the records are complete when they are read.
  grid_.UpdateWindow();
  const std::vector<PaintRecord> painted = PaintRecords(grid_.m_hWnd);
  ASSERT_EQ(painted.size(), 4U);
  // Row 2 would have the grey band of row 0, but the selection's colour takes precedence.
  const COLORREF fills[] = {0xF3F3F3, 0xFFFFFF, 0x7F7F00, 0xFFFFFF};
  const COLORREF normal[] = {0x0000BF, 0x00BF00};
  const COLORREF white[] = {0xFFFFFF, 0xFFFFFF};
  const COLORREF *texts[] = {normal, normal, white, normal};
  for (std::size_t row = 0; row < 4; ++row) {
    const std::vector<DrawOperation> &drawn = painted[row].operations;
    // A row is painted as one fill and then a text per column, so the text of column 0 is
    // operation 1 and that of column 1 operation 2.
    ASSERT_EQ(drawn.size(), 3U);
    EXPECT_EQ(drawn[0].kind, DrawOperation::Kind::Fill);
    EXPECT_EQ(drawn[0].color, fills[row]) << row;
    for (int cell = 0; cell < 2; ++cell) {
      const DrawOperation &text = drawn[static_cast<std::size_t>(cell) + 1];
      EXPECT_EQ(text.color, texts[row][cell]) << row << "," << cell;
      EXPECT_EQ(text.format, DT_CENTER | DT_VCENTER);
      EXPECT_EQ(text.rect, grid_.cellRect(static_cast<int>(row), cell));
    }
  }
}

TEST_F(GridTest, ResetRemovesRowsColumnsAndTheirEditors) {
  addColumn(Kind::kEditBox);
  addColumn(Kind::kTree);
  addRows({{"a", "b"}});
  // The handle is taken beforehand, as the column and its tree cannot be reached after the reset.
  const HWND editor = grid_.gridColumn(1)->tree()->m_hWnd;
  grid_.reset();
  EXPECT_EQ(grid_.GetItemCount(), 0);
  EXPECT_EQ(grid_.columnCount(), 0);
  EXPECT_FALSE(IsWindow(editor));
  LVCOLUMN record;
  // The list control's own column is gone too, not just the grid's record of it.
  EXPECT_FALSE(grid_.GetColumn(0, &record));
}

} // namespace
} // namespace kivo_test
