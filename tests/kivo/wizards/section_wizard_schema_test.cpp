// The Section Wizard's schema list in its window over real templates: what it lists for the
// selected command, the navigation along unary relationships and back, and the commands that
// picks of the person insert into the template, read back from its markers.
#include "host/ui/list_control.h"
#include "host/ui/message_box_script.h"
#include "host/ui/user_action.h"
#include "host/ui/window_system.h"
#include "kivo/edit/connector_editor.h"
#include "kivo/foundation/messages.h"
#include "kivo/wizards/schema_fixture.h"
#include "kivo/wizards/section_command_tree.h"
#include "kivo/wizards/section_schema_list.h"
#include "kivo/wizards/section_wizard.h"
#include "kivo/wizards/section_wizard_list.h"
#include "kivo/wizards/tv_list_form_view.h"
#include "kivo/wizards/tv_main_frame.h"
#include "kivo/wizards/tv_tree_form_view.h"

namespace kivo_test {
namespace {

using host::ui::HWND;

// The OPEN of a site that the templates start with.
constexpr const char *kOpenSite = "C:Works:Plant:Site:Archive=^S,Region=^S";

class WizardSchema : public SchemaTest {
protected:
  void SetUp() override {
    SchemaTest::SetUp();
    readPlant();
  }
  void TearDown() override {
    // The wizard closes with its list, before the domains it shows go.
    wizards_.reset();
    SchemaTest::TearDown();
  }

  // The template made of the pieces, one of the product's templates, with its wizard shown.
  void showWizard(const std::vector<Piece> &pieces) {
    makeTemplate("Plant.docx", pieces);
    engine().activeDocument().model().attachedTemplate = "kivo.dot";
    wizards_->showForActiveDocument();
    host::ui::PumpMessages();
    wizard_ = wizards_->findOrCreate();
    ASSERT_NE(wizard_, nullptr);
    ASSERT_NE(wizard_->getFrame(), nullptr);
  }
  void showSiteTemplate() { showWizard({{"OPEN", kOpenSite}, {nullptr, "\r"}}); }

  TVListFormView &listView() const { return *wizard_->getFrame()->getListView(); }
  TVTreeFormView &treeView() const { return *wizard_->getFrame()->getTreeView(); }
  std::string title() const { return listView().columnTitle().str(); }
  // The texts of the list's rows.
  Lines rows() const {
    host::ui::CListCtrl &list = listView().getListCtrl();
    Lines texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
      texts.push_back(list.GetItemText(row, 0));
    return texts;
  }
  // One action of the person on a view, then every message it posted.
  static void apply(HWND view, const std::string &line) {
    std::string error;
    const std::optional<host::ui::UserAction> action = host::ui::parseUserAction(line, error);
    ASSERT_TRUE(action) << error;
    ASSERT_EQ(host::ui::ApplyAction(view, *action), "") << line;
    host::ui::PumpMessages();
  }
  void act(const std::string &line) { apply(listView().GetSafeHwnd(), line); }
  void pick(const std::string &row) { act("choose 1030 \"" + row + "\""); }
  // The person selects the command's item in the tree.
  void selectCommand(std::size_t index) {
    const auto &nodes = wizard_->getCommandTree().nodes();
    ASSERT_LT(index, nodes.size());
    const KivoCommandNode &node = **std::next(nodes.begin(), static_cast<long>(index));
    apply(treeView().GetSafeHwnd(), "choose 1663 \"" + node.text.str() + "\"");
  }
  // The texts of the template's commands in document order: no END markers, no MASTERs.
  static Lines commands() {
    Lines texts;
    for (const std::string &line : markerLines(*readMarkers())) {
      const std::string text = line.substr(line.find(' ') + 1);
      if (line.find(" /") == std::string::npos && text.rfind("M:", 0) != 0)
        texts.push_back(text);
    }
    return texts;
  }

  std::unique_ptr<KivoSectionWizardList> wizards_ = std::make_unique<KivoSectionWizardList>();
  KivoSectionWizard *wizard_ = nullptr;
};

TEST_F(WizardSchema, ATemplateWithoutCommandsListsTheClassesToOpen) {
  showWizard({{nullptr, "Nothing yet.\r"}});
  EXPECT_EQ(title(), loadString(kMsgSchemaOpenableTitle).str());
  const Lines shown = rows();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Plant Site"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Plant Depot"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "Plant Machine"), shown.end());
}

TEST_F(WizardSchema, TheSelectedOpenListsItsClassAndTheHistoryWalksUnaryRelationships) {
  showSiteTemplate();
  EXPECT_EQ(title(), "Schema of Works");
  EXPECT_EQ(rows(), (Lines{"Name", "Budget", "Open", "Logo", "Manager", "Equipment"}));
  pick("Manager");
  EXPECT_EQ(wizard_->getNavigationPath(), (std::vector<KivoString>{KivoString("Manager")}));
  EXPECT_EQ(title(), "Schema of Manager");
  EXPECT_EQ(rows(), (Lines{"Go back to Site", "Name", "Boss", "Desk", "Reports"}));
  pick("Boss");
  pick("Boss");
  EXPECT_EQ(title(), "Schema of Boss");
  EXPECT_EQ(rows().front(), "Go back to Site.Manager.Boss");
  pick("Go back to Site.Manager.Boss");
  EXPECT_EQ(wizard_->getNavigationPath(),
            (std::vector<KivoString>{KivoString("Manager"), KivoString("Boss")}));
  EXPECT_EQ(rows().front(), "Go back to Site.Manager");
  pick("Desk");
  EXPECT_EQ(rows(), Lines{"Go back to Site.Manager.Boss"});
  // Nothing was inserted on the way.
  EXPECT_EQ(commands(), Lines{kOpenSite});
}

TEST_F(WizardSchema, PickedAttributesInsertDisplays) {
  showSiteTemplate();
  struct Case {
    const char *row;
    const char *stored;
  };
  // Every type gets a text modifier but the picture, which gets a picture modifier.
  const Case cases[] = {
      {"Name", "F:Works:Plant:Site::Name:SAAA:"},
      {"Budget", "F:Works:Plant:Site::Budget:SAAA:"},
      {"Open", "F:Works:Plant:Site::Open:SAAA:"},
      {"Logo", "F:Works:Plant:Site::Logo:GAA:"},
  };
  Lines expected{kOpenSite};
  for (const Case &each : cases) {
    pick(each.row);
    expected.push_back(each.stored);
  }
  EXPECT_EQ(commands(), expected);
}

TEST_F(WizardSchema, ADisplayAlongTheHistoryStoresItsRelationships) {
  showSiteTemplate();
  pick("Manager");
  pick("Boss");
  pick("Name");
  EXPECT_EQ(commands(), (Lines{kOpenSite, "F:Works:Plant:Site:U=Manager.U=Boss:Name:SAAA:"}));
}

TEST_F(WizardSchema, ARepeatOverAClassWithSubclassesAsksWhichClass) {
  showSiteTemplate();
  struct Case {
    const char *answer;
    const char *stored;
  };
  const Case cases[] = {
      {"enter", "R:Machine:Plant:Machine:Works:Plant:Site:N=Machines:"},
      {"choose 1703 \"Press\"\nenter", "R:Press:Plant:Press:Works:Plant:Site:N=Machines:"},
      {"double-click 1703 \"Lathe\"", "R:Lathe:Plant:Lathe:Works:Plant:Site:N=Machines:"},
      // The class's name is taken: the relationship's, then the class's numbered.
      {"click \"Cancel\"", "R:Equipment:Plant:Machine:Works:Plant:Site:N=Machines:"},
      {"enter", "R:Machine2:Plant:Machine:Works:Plant:Site:N=Machines:"},
  };
  for (const Case &each : cases) {
    selectCommand(0);
    script(each.answer);
    pick("Equipment");
    // Each goes right behind the OPEN, in front of those made before.
    const Lines made = commands();
    ASSERT_GT(made.size(), 1U);
    EXPECT_EQ(made[1], each.stored) << each.answer;
  }
  EXPECT_EQ(user_->captions.back(), loadString(kMsgPickSubclassCaption).str());
  // The wizard's window has the mouse back once the list is gone.
  EXPECT_EQ(host::ui::GetCapture(), HWND{0});
}

TEST_F(WizardSchema, APickedClassInsertsItsOpenAndAsksForTheArguments) {
  installConnectorEditor();
  showWizard({{nullptr, "Nothing yet.\r"}});
  script("click 1");
  pick("Plant Depot");
  EXPECT_EQ(commands(), Lines{"C:Plant_Depot:Plant:Depot:Code=^S"});
  EXPECT_EQ(host::ui::GetCapture(), HWND{0});
  EXPECT_EQ(title(), "Schema of Plant_Depot");
  EXPECT_EQ(rows(), Lines{"Code"});
}

TEST_F(WizardSchema, OpensOfEveryOpenableClassStartWithEmptyArguments) {
  showWizard({{nullptr, "Nothing yet.\r"}});
  const auto opened = [&](const char *domain, const char *className) {
    KivoSectionSchemaEntry entry{KivoString(className), KivoString(domain), KivoString("x"),
                                 kSchemaOpenableClass};
    KivoString stored;
    EXPECT_TRUE(wizard_->makeConnectorCommand(entry.text, stored, entry)) << className;
    return stored.str();
  };
  EXPECT_EQ(opened("Plant", "Site"), "C:Plant_Site:Plant:Site:Archive=^S,Region=^S");
  EXPECT_EQ(opened("Plant", "Depot"), "C:Plant_Depot:Plant:Depot:Code=^S");
  EXPECT_EQ(opened("FileSys", "Directory"), "C:FileSys_Directory:FileSys:Directory:Filename=^S");
  // A proposed name never holds what would end it in the stored form.
  schemaClass("Plant", "Depot").setAlias(KivoString("Big Depot.2"));
  EXPECT_EQ(opened("Plant", "Big Depot.2"), "C:Plant_Big_Depot_2:Plant:Depot:Code=^S");
}

TEST_F(WizardSchema, AnOpenOfAClassOrDomainThatIsGoneIsRefused) {
  showWizard({{nullptr, "Nothing yet.\r"}});
  script("answer OK\nanswer OK");
  KivoString stored;
  KivoSectionSchemaEntry entry{KivoString("Site"), KivoString("Gone"), KivoString("Gone Site"),
                               kSchemaOpenableClass};
  EXPECT_FALSE(wizard_->makeConnectorCommand(entry.text, stored, entry));
  entry.domainName = KivoString("Plant");
  entry.className = KivoString("Gone");
  EXPECT_FALSE(wizard_->makeConnectorCommand(entry.text, stored, entry));
  Lines texts;
  for (const host::ui::ShownMessageBox &box : host::ui::ShownMessageBoxes())
    texts.push_back(box.text);
  ASSERT_EQ(texts.size(), 2U);
  EXPECT_EQ(texts[0].rfind(loadString(kMsgSchemaDomainNotFound, KivoString("Gone")).str(), 0), 0U);
  EXPECT_EQ(texts[1].rfind(loadString(kMsgSchemaClassNotFound, KivoString("Gone")).str(), 0), 0U);
  EXPECT_EQ(stored, KivoString());
}

TEST_F(WizardSchema, KeyboardMovesInTheListPickNothing) {
  showSiteTemplate();
  const HWND list = listView().getListCtrl().GetSafeHwnd();
  act("focus 1030");
  for (const host::ui::WPARAM key :
       {host::ui::VK_DOWN, host::ui::VK_DOWN, host::ui::VK_DOWN, host::ui::VK_UP}) {
    host::ui::SendMessage(list, host::ui::WM_KEYDOWN, key);
    host::ui::PumpMessages();
  }
  EXPECT_EQ(commands(), Lines{kOpenSite});
  EXPECT_TRUE(wizard_->getNavigationPath().empty());
  // Enter picks the entry the keys reached, once.
  act("enter");
  EXPECT_EQ(commands(), (Lines{kOpenSite, "F:Works:Plant:Site::Budget:SAAA:"}));
}

TEST_F(WizardSchema, EachDeliberateActionPicksOnceAndTheProgramsSelectionNever) {
  showSiteTemplate();
  host::ui::CListCtrl &list = listView().getListCtrl();
  list.SetItemState(1, host::ui::LVIS_SELECTED | host::ui::LVIS_FOCUSED,
                    host::ui::LVIS_SELECTED | host::ui::LVIS_FOCUSED);
  host::ui::PumpMessages();
  EXPECT_EQ(commands(), Lines{kOpenSite});
  act("double-click 1030 \"Name\"");
  EXPECT_EQ(commands(), (Lines{kOpenSite, "F:Works:Plant:Site::Name:SAAA:"}));
  act("choose 1030 \"Open\"");
  EXPECT_EQ(commands().size(), 3U);
}

TEST_F(WizardSchema, AnotherSourceClearsTheHistoryEvenOfTheSameClass) {
  showWizard({{"OPEN", kOpenSite},
              {nullptr, "\r"},
              {"OPEN", "C:Annex:Plant:Site:Archive=^S,Region=^S"},
              {nullptr, "\r"}});
  selectCommand(0);
  pick("Manager");
  EXPECT_EQ(title(), "Schema of Manager");
  selectCommand(1);
  EXPECT_TRUE(wizard_->getNavigationPath().empty());
  EXPECT_EQ(title(), "Schema of Annex");
  EXPECT_EQ(rows().front(), "Name");
  selectCommand(0);
  EXPECT_EQ(title(), "Schema of Works");
}

TEST_F(WizardSchema, RepeatNamesKeepCountingPastNineHundredNinetyNine) {
  // Every name up to the class's with 999 is taken, and the relationship's too.
  std::vector<Piece> pieces{{"OPEN", kOpenSite}, {nullptr, "\r"}};
  const auto open = [&pieces](const std::string &name) {
    pieces.push_back({"OPEN", "C:" + name + ":Plant:Depot:Code=^S"});
  };
  open("Machine");
  open("Equipment");
  for (int number = 2; number <= 999; ++number)
    open("Machine" + std::to_string(number));
  showWizard(pieces);
  selectCommand(0);
  script("enter");
  pick("Equipment");
  EXPECT_EQ(commands()[1], "R:Machine1000:Plant:Machine:Works:Plant:Site:N=Machines:");
}

TEST_F(WizardSchema, APickOfAnEntryNotListedNowDoesNothing) {
  showSiteTemplate();
  pick("Manager");
  // What a pick posted before the list was built again would name: no entry of this level.
  KivoSectionSchemaEntry gone{KivoString(), KivoString(), KivoString("Boss"),
                              kSchemaUnaryRelationship};
  wizard_->pickSchemaEntry(&gone);
  wizard_->pickSchemaEntry(nullptr);
  EXPECT_EQ(wizard_->getNavigationPath(), (std::vector<KivoString>{KivoString("Manager")}));
}

} // namespace
} // namespace kivo_test
