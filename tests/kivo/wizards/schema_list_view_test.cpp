// The Section Wizard's schema list view: its entries, column and title, and the commands it
// posts its frame, once for each pick a person makes and never for the program's changes.
#include "host/ui/control_classes.h"
#include "host/ui/user.h"
#include "kivo/wizards/section_schema_list.h"
#include "kivo/wizards/section_view_fixture.h"

namespace kivo_test {
namespace {

using namespace host::ui;

class SchemaListView : public SectionViewTest {
protected:
  // The entries are all in place before a test calls fill, because the list items keep the
  // addresses of the vector's elements, and a vector that grows may move them.
  void SetUp() override {
    SectionViewTest::SetUp();
    listView = &openView<TVListFormView>();
    ASSERT_TRUE(listView->attachImages());
    for (const auto &[text, kind] : std::vector<std::pair<const char *, int>>{
             {"Name", 1}, {"Parent", 11}, {"Contents", 3}, {"Go back to File", 12},
             {"FileSys Directory", 0}}) {
      KivoSectionSchemaEntry entry;
      entry.text = text;
      entry.kind = kind;
      entries.push_back(entry);
    }
  }
  void fill() {
    for (KivoSectionSchemaEntry &entry : entries)
      ASSERT_TRUE(listView->addEntry(&entry));
  }
  CListCtrl &list() { return listView->getListCtrl(); }
  // Plays one line of user script on the view's window; ApplyAction answers with an empty text
  // when the action worked.
  void act(const std::string &line) {
    std::string error;
    const auto action = parseUserAction(line, error);
    ASSERT_TRUE(action) << error;
    EXPECT_EQ(ApplyAction(listView->m_hWnd, *action), "") << line;
  }
  // A person's double-click at a point of the list.
  void doubleClickAt(POINT point) {
    // The messages Windows sends for a double-click: the second press arrives as WM_LBUTTONDBLCLK
    // in place of a button-down. The button flag is set only while the button is held.
    for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
      SendMessage(list().m_hWnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                  LParamOf(point));
  }

  TVListFormView *listView = nullptr;
  std::vector<KivoSectionSchemaEntry> entries;
};

TEST_F(SchemaListView, EntriesShowTheirTextAndTheImageOfTheirKind) {
  fill();
  ASSERT_EQ(list().GetItemCount(), 5);
  EXPECT_EQ(listView->getItemCount(), 5);
  // The images do not follow the numbers of the kinds: kinds 1, 11, 3, 12 and 0 show images 0, 6,
  // 2, 7 and 1.
  const int images[] = {0, 6, 2, 7, 1};
  for (int row = 0; row < 5; ++row) {
    LVITEM record;
    record.mask = LVIF_IMAGE | LVIF_PARAM;
    record.iItem = row;
    ASSERT_TRUE(list().GetItem(&record));
    EXPECT_EQ(record.iImage, images[row]) << row;
    EXPECT_EQ(record.lParam, reinterpret_cast<LPARAM>(&entries[static_cast<std::size_t>(row)]));
    EXPECT_EQ(list().GetItemText(row, 0), entries[static_cast<std::size_t>(row)].text.str());
  }

  listView->setColumnTitle("Attributes of Files");
  EXPECT_EQ(listView->columnTitle(), "Attributes of Files");
  // A width of -1 fits the column to its title plus 50; another width, such as the 120 below, is
  // taken as given.
  listView->fitColumn(-1);
  EXPECT_EQ(list().GetColumnWidth(0), TextWidth("Attributes of Files") + 50);
  listView->fitColumn(120);
  EXPECT_EQ(list().GetColumnWidth(0), 120);

  ASSERT_TRUE(listView->clearList());
  EXPECT_EQ(list().GetItemCount(), 0);
  EXPECT_EQ(listView->getItemCount(), 0);
  EXPECT_EQ(listView->columnTitle(), "");
  RECT client;
  list().GetClientRect(&client);
  // Clearing also drops the title and stretches the column over the whole client area, undoing the
  // 120 set above.
  EXPECT_EQ(list().GetColumnWidth(0), client.width());
  EXPECT_EQ(takeCommands(), std::vector<UINT>{}) << "the program's changes tell nobody";
}

TEST_F(SchemaListView, EachPickOfAPersonPostsOneCommand) {
  fill();
  act("choose 1030 \"Parent\"");
  EXPECT_EQ(takeCommands(), std::vector<UINT>{32835});
  EXPECT_EQ(listView->getChosenEntry(), &entries[1]);
  act("choose 1030 \"Parent\"");
  EXPECT_EQ(takeCommands(), std::vector<UINT>{32835}) << "a click on the chosen entry picks it";
  act("double-click 1030 \"Contents\"");
  EXPECT_EQ(takeCommands(), std::vector<UINT>{32835});
  EXPECT_EQ(listView->getChosenEntry(), &entries[2]);
  // Enter picks the entry already chosen, so the command is posted again although the selection
  // has not changed.
  act("enter");
  EXPECT_EQ(takeCommands(), std::vector<UINT>{32835});
  EXPECT_EQ(listView->getChosenEntry(), &entries[2]);

  // Selections by the program, and a new fill, post nothing.
  list().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  listView->clearList();
  fill();
  EXPECT_EQ(takeCommands(), std::vector<UINT>{});
}

TEST_F(SchemaListView, ADoubleClickBelowTheEntriesGoesUpOneLevel) {
  RECT client;
  list().GetClientRect(&client);
  // Ten pixels above the lower edge, which is below the five rows once the list is filled.
  const POINT empty{20, client.bottom - 10};
  doubleClickAt(empty);
  EXPECT_EQ(takeCommands(), std::vector<UINT>{}) << "an empty list";
  fill();
  // An entry is selected beforehand to show that the double-click goes by where it lands: only the
  // command to go up is posted, not the one for a pick.
  list().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  doubleClickAt(empty);
  EXPECT_EQ(takeCommands(), std::vector<UINT>{32841});
}

} // namespace
} // namespace kivo_test
