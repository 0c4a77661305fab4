// The add-in object connected to the word engine hosted in this program, as Word connects it:
// documents made on the shipped "kivo.dot" hook the "&Kivo" menu up with tags 1 to 31, a Click
// runs the command of its tag, the events are heard once, Quit shuts the add-in down, and
// nothing of it stays connected after its disconnection.
#include "host/com/bstr.h"
#include "host/ui/control_classes.h"
#include "host/ui/message_box_script.h"
#include "host/ui/user.h"
#include "host/word/automation/menu_bar.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/interfaces/word_calls.h"
#include "host/word/model/document.h"
#include "kivo/domain/domain_registry.h"
#include "kivo/edit/command_launcher.h"
#include "kivo/foundation/messages.h"
#include "kivo/shell/addin_object.h"
#include "kivo/shell/startup.h"
#include "kivo/shell/word_shell_fixture.h"

#include <filesystem>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using namespace host::word::automation;
using Ids = std::vector<unsigned>;

class AddInTest : public WordShellTest {
protected:
  void SetUp() override {
    WordShellTest::SetUp();
    addIn_ = makeComObject<KivoWordAddIn>();
    ASSERT_EQ(addIn_->OnConnection(word_.application().get(), ext_cm_Startup, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(addIn_->OnAddInsUpdate(nullptr), S_OK);
    ASSERT_EQ(addIn_->OnStartupComplete(nullptr), S_OK);
  }
  void TearDown() override {
    // Word quits before it disconnects its add-ins: the add-in shuts down as at Word's end.
    {
      KeptStreams kept;
      engine().quit();
    }
    (void)addIn_->OnBeginShutdown(nullptr);
    (void)addIn_->OnDisconnection(ext_dm_HostShutdown, nullptr);
    addIn_.reset();
    WordShellTest::TearDown();
  }

  // A new document on the template, made through Word's object model; start-up's streams kept.
  ComPtr<Document> newDocumentOn(const char16_t *templateName) {
    KeptStreams kept;
    Variant name(templateName);
    Variant none = Variant::missing();
    return wordGet(wordGet(word_.application(), &Application::get_Documents), &Documents::Add,
                   name.get(), none.get(), none.get(), none.get());
  }
  void click(int tag) {
    const ComPtr<CommandBarControl> control = addIn_->controlForTag(tag);
    ASSERT_NE(control, nullptr) << tag;
    KeptStreams kept;
    wordCall(control, &CommandBarControl::Execute);
  }

  ComPtr<KivoWordAddIn> addIn_;
};

TEST_F(AddInTest, ANewDocumentOnTheTemplateHooksTheMenuUpWithItsTags) {
  EXPECT_FALSE(addInInitialised());
  newDocumentOn(u"kivo.dot");
  EXPECT_TRUE(addInInitialised());
  EXPECT_EQ(kivoDocumentCount(), 1);
  struct Row {
    int tag;
    const char16_t *caption;
  };
  const Row rows[] = {{1, u"&Getting Started..."}, {4, u"Generate &Report"},
                      {11, u"Show &Commands"},     {16, u"&Help"},
                      {17, u"Introduction"},       {28, u"What's New"},
                      {29, u"E&xtended Help..."},  {31, u"A&bout Kivo..."}};
  for (const Row &row : rows) {
    const ComPtr<CommandBarControl> control = addIn_->controlForTag(row.tag);
    ASSERT_NE(control, nullptr) << row.tag;
    EXPECT_EQ(wordGet(control, &CommandBarControl::get_Caption), row.caption) << row.tag;
  }
  for (int tag = 1; tag <= kKivoMenuTags; ++tag) {
    const ComPtr<CommandBarControl> control = addIn_->controlForTag(tag);
    ASSERT_NE(control, nullptr) << tag;
    EXPECT_EQ(wordGet(control, &CommandBarControl::get_Tag),
              host::com::utf16FromUtf8(std::to_string(tag)));
    EXPECT_EQ(wordGet(control, &CommandBarControl::get_OnAction), u"");
    // Word reports version 10, whose menu the add-in sets up: Show Commands stays enabled.
    EXPECT_EQ(wordGet(control, &CommandBarControl::get_Enabled), VARIANT_TRUE) << tag;
  }
  // Start-up ran on the add-in road: the log's first line after its opening, the help topics.
  EXPECT_EQ(helpTopicId("Introduction"), 60021);
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(AddInTest, AClickRunsTheCommandOfItsTag) {
  newDocumentOn(u"kivo.dot");
  click(16);
  click(17);
  click(19);
  EXPECT_EQ(openedFiles(), (std::vector<std::string>{(home_ / "help/contents.html").string(),
                                                     (home_ / "help/introduction.html").string(),
                                                     (home_ / "help/templates.html").string()}));
  click(1);
  // The Getting Started wizard opened; nobody answered its first page.
  EXPECT_EQ(host::ui::CurrentScript()->cancelledDialogs(),
            std::vector<std::string>{loadString(kMsgWizardWelcomeTitle).str()});
  click(29);
  click(2);
  const std::vector<std::string> texts = shownTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], loadString(kMsgExtendedHelpUnavailable).str());
  EXPECT_EQ(texts[1],
            "Startup macro \"kivomacros.dot\" required to run this command is not loaded");
  // A click of the generation's control on a document that was never saved is refused.
  host::ui::ResetMessageBoxes();
  click(3);
  EXPECT_EQ(shownMessageIds(), Ids{40152});
}

TEST_F(AddInTest, EventsAreHeardOnceAndTheCountNeverGoesNegative) {
  // A second update does not connect the application's events again.
  ASSERT_EQ(addIn_->OnAddInsUpdate(nullptr), S_OK);
  const ComPtr<Document> first = newDocumentOn(u"kivo.dot");
  EXPECT_EQ(kivoDocumentCount(), 1);
  // The second document re-attaches the template on the NewDocument road.
  const ComPtr<Document> second = newDocumentOn(u"kivo.dot");
  EXPECT_EQ(kivoDocumentCount(), 2);
  // A document of another template is not the add-in's.
  newDocumentOn(u"");
  EXPECT_EQ(kivoDocumentCount(), 2);
  Variant none = Variant::missing();
  for (int i = 0; i < 3; ++i)
    wordCall(wordGet(word_.application(), &Application::get_ActiveDocument), &Document::Close,
             none.get(), none.get(), none.get());
  EXPECT_EQ(kivoDocumentCount(), 0);
  // Set-up re-advised the buttons at each document: one Click still runs the command once.
  newDocumentOn(u"kivo.dot");
  const std::size_t cancelled = host::ui::CurrentScript()->cancelledDialogs().size();
  click(1);
  EXPECT_EQ(host::ui::CurrentScript()->cancelledDialogs().size(), cancelled + 1);
}

TEST_F(AddInTest, QuitShutsTheAddInDownAndANewDocumentStartsItAgain) {
  newDocumentOn(u"kivo.dot");
  ASSERT_TRUE(addInInitialised());
  {
    KeptStreams kept;
    engine().quit();
  }
  EXPECT_FALSE(addInInitialised());
  EXPECT_EQ(KivoDomainRegistry::instance().getList(0).Length(), 0u);
  newDocumentOn(u"kivo.dot");
  EXPECT_TRUE(addInInitialised());
}

TEST_F(AddInTest, DisconnectionLetsGoOfEverySink) {
  newDocumentOn(u"kivo.dot");
  const ComPtr<CommandBarControl> about = addIn_->controlForTag(31);
  ASSERT_EQ(addIn_->OnDisconnection(ext_dm_UserClosed, nullptr), S_OK);
  host::ui::ResetMessageBoxes();
  wordCall(about, &CommandBarControl::Execute);
  newDocumentOn(u"kivo.dot");
  EXPECT_TRUE(shownMessageIds().empty());
  EXPECT_EQ(kivoDocumentCount(), 1);
}

TEST_F(AddInTest, WizardDocumentsGiveWayToADocumentOfTheTemplate) {
  newDocumentOn(u"kivo.wiz");
  EXPECT_EQ(kivoDocumentCount(), 2);
  ASSERT_EQ(engine().documents().size(), 1u);
  EXPECT_EQ(fs::path(engine().activeDocument().model().attachedTemplate).filename(), "kivo.dot");
  // The creation wizard gives way to a new template with its Section Wizard open.
  host::ui::ResetMessageBoxes();
  newDocumentOn(u"kivo create template.wiz");
  EXPECT_TRUE(shownMessageIds().empty());
  bool wizardShown = false;
  host::ui::EnumWindows([&wizardShown](host::ui::HWND window) {
    wizardShown = host::ui::GetClassName(window) == host::ui::WC_FRAME &&
                  host::ui::IsWindowVisible(window) &&
                  host::ui::GetWindowTextString(window).starts_with("Section Wizard - [");
    return !wizardShown;
  });
  EXPECT_TRUE(wizardShown);
  getCommandLauncher().releaseWindows();
}

TEST_F(AddInTest, TheTemplatesDocumentsShowTheirCommentMarksInColour) {
  const ComPtr<Document> document = newDocumentOn(u"kivo.dot");
  Variant commentReference(static_cast<LONG>(-40));
  const ComPtr<Font> font = wordGet(
      wordGet(wordGet(document, &Document::get_Styles), &Styles::Item, commentReference.get()),
      &Style::get_Font);
  EXPECT_EQ(wordGet(font, &Font::get_Color), 0xFF00FF);
  EXPECT_EQ(wordGet(wordGet(font, &Font::get_Shading), &Shading::get_BackgroundPatternColor),
            0x99FFFF);
  EXPECT_EQ(wordGet(document, &Document::get_Saved), VARIANT_TRUE) << "set-up marks it saved";
  // A document of another template is left alone.
  const ComPtr<Document> other = newDocumentOn(u"");
  EXPECT_EQ(wordGet(wordGet(wordGet(wordGet(other, &Document::get_Styles), &Styles::Item,
                                    commentReference.get()),
                            &Style::get_Font),
                    &Font::get_Color),
            static_cast<LONG>(0xFF000000u));
}

// A menu of more than 31 controls: the first 31 are numbered, the others keep no tag and no sink.
TEST_F(AddInTest, AMenuOfFortyControlsNumbersThirtyOne) {
  std::ostringstream menus;
  menus << "<menus><popup caption=\"&amp;Kivo\">";
  for (int i = 1; i <= 16; ++i)
    menus << "<button caption=\"B" << i << "\"/>";
  menus << "<popup caption=\"Topics\">";
  for (int i = 17; i <= 28; ++i)
    menus << "<button caption=\"B" << i << "\"/>";
  menus << "</popup>";
  for (int i = 29; i <= 40; ++i)
    menus << "<button caption=\"B" << i << "\" tag=\"33\" onAction=\"Nothing\"/>";
  menus << "</popup></menus>";
  auto package = host::word::docx::newDocxPackage();
  package.setBytes(kTemplateMenusPart, menus.str(), kTemplateMenusContentType);
  package.relationships("").add(kTemplateMenusRelationship, kTemplateMenusPart);
  const host::word::Document empty;
  fs::remove(home_ / "kivo.dot");
  host::word::docx::saveDocx(empty, package, home_ / "kivo.dot");
  newDocumentOn(u"kivo.dot");
  EXPECT_EQ(wordGet(addIn_->controlForTag(31), &CommandBarControl::get_Caption), u"B31");
  EXPECT_EQ(addIn_->controlForTag(32), nullptr);
  const ComPtr<CommandBar> bar = wordGet(
      wordGet(word_.application(), &Application::get_CommandBars), &CommandBars::get_ActiveMenuBar);
  Variant kivo(u"&Kivo");
  const ComPtr<CommandBarControl> entry =
      wordGet(wordGet(bar, &CommandBar::get_Controls), &CommandBarControls::Item, kivo.get());
  Variant last(LONG{29});
  const ComPtr<CommandBarControl> beyond =
      wordGet(wordGet(entry.as<CommandBarPopup>(), &CommandBarPopup::get_Controls),
              &CommandBarControls::Item, last.get());
  EXPECT_EQ(wordGet(beyond, &CommandBarControl::get_Caption), u"B40");
  EXPECT_EQ(wordGet(beyond, &CommandBarControl::get_Tag), u"33");
  EXPECT_EQ(wordGet(beyond, &CommandBarControl::get_OnAction), u"Nothing");
}

} // namespace
} // namespace kivo_test
