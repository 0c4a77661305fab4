// Word's application events and its menu bar as an add-in meets them: the events fired to the
// sinks connected to the Application, with their documents and DocumentBeforeClose's cancel
// flag, and the menus a template brings, whose buttons fire Click to their sinks.
#include "host/com/event_sink.h"
#include "host/word/automation/menu_bar.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/model/document.h"
#include "host/word/automation/automation_test_support.h"
#include "support/temp_dir.h"
#include "support/word_engine_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// The escaped ampersand reads as "&Kivo", the caption the tests look up. "One" has a macro, "Two"
// a tag and the disabled state, and "More" a nested level.
constexpr char kMenus[] = R"(<menus>
  <popup caption="&amp;Kivo">
    <button caption="One" onAction="RecordOne"/>
    <button caption="Two" tag="7" enabled="0"/>
    <popup caption="More"><button caption="Three"/></popup>
  </popup>
</menus>)";

// A template file carrying the menus above.
fs::path writeTemplate(const fs::path &file) {
  // The menus travel as a part of their own, which is found through a relationship of the
  // package's root. Both must be in the package before saveDocx writes it out with an empty
  // document as its body.
  auto package = host::word::docx::newDocxPackage();
  package.setBytes(kTemplateMenusPart, kMenus, kTemplateMenusContentType);
  package.relationships("").add(kTemplateMenusRelationship, kTemplateMenusPart);
  const host::word::Document empty;
  host::word::docx::saveDocx(empty, package, file);
  return file;
}

// Argument 0 of these events is the document as a plain dispatch pointer, so it is queried for the
// Document interface before its name can be read.
std::u16string nameOf(const DispatchArguments &arguments) {
  ComPtr<Document> document;
  const Variant given = arguments.value(0, VT_DISPATCH);
  EXPECT_EQ(given.pdispVal->QueryInterface(Document::iid, document.putVoid()), S_OK);
  return wordGet(document, &Document::get_Name);
}

class ApplicationEvents : public testing::Test {
protected:
  void SetUp() override {
    sink_ = makeComObject<DispatchEventSink>(DIID_ApplicationEvents);
    for (ApplicationEvent event :
         {ApplicationEvent::DocumentOpen, ApplicationEvent::NewDocument,
          ApplicationEvent::WindowActivate, ApplicationEvent::WindowDeactivate,
          ApplicationEvent::DocumentBeforeClose}) {
      // The event is captured by value, because the loop variable is gone by the time the handler
      // runs.
      sink_->on(static_cast<DISPID>(event), [this, event](const DispatchArguments &arguments) {
        heard_.push_back(std::to_string(static_cast<int>(event)) + " " +
                         utf8FromUtf16(nameOf(arguments)));
        // Argument 1 points to the caller's cancel flag, and writing through it is the sink's
        // answer. The name is recorded first, so a cancelled close is heard as well.
        if (event == ApplicationEvent::DocumentBeforeClose && cancelClose_) {
          *arguments.at(1).pboolVal = VARIANT_TRUE;
        }
      });
    }
    sink_->on(static_cast<DISPID>(ApplicationEvent::Quit),
              [this](const DispatchArguments &) { heard_.push_back("2"); });
    ASSERT_EQ(sink_->advise(word_.application().get()), S_OK);
  }
  // Disconnects while the members still exist. They are destroyed in reverse order, heard_ before
  // word_, so an event fired as word_ goes down would otherwise reach a handler that writes to a
  // dead vector.
  void TearDown() override { (void)sink_->unadvise(word_.application().get()); }

  WordEngineHarness word_;
  TempDir folder_;
  ComPtr<DispatchEventSink> sink_;
  std::vector<std::string> heard_;
  bool cancelClose_ = false;
};

TEST_F(ApplicationEvents, ReachTheSinksWithTheirDocuments) {
  const auto first = addDocument(word_.application());
  const fs::path file = folder_.path() / "Plan.docx";
  Variant name(utf16FromUtf8(file.string()));
  Variant none = missing();
  wordCall(first, &Document::SaveAs, &name, &none, &none, &none, &none, &none, &none, &none,
           &none, &none, &none);
  (void)addDocument(word_.application());
  auto &engine = word_.engine();
  // The front document is the first one, by now saved as Plan.docx. Document2 is active, so this
  // close fires DocumentBeforeClose without a change of window.
  engine.closeDocument(*engine.documents().front(), 0);
  (void)engine.openDocument(utf16FromUtf8(file.string()), false);
  // Opening it again while it is active fires nothing.
  (void)engine.openDocument(utf16FromUtf8(file.string()), false);
  engine.quit();
  // 10 and 11 are a window's activation and deactivation, 9 a new document, 4 an opened one, 6 the
  // question before a close. The old window is left before the new one is entered, and the window
  // events come before 9 or 4. Saving adds no entry, but later ones carry the new name.
  const std::vector<std::string> expected{
      "10 Document1", "9 Document1",  "11 Plan.docx", "10 Document2", "9 Document2",
      "6 Plan.docx",  "11 Document2", "10 Plan.docx", "4 Plan.docx",  "2"};
  EXPECT_EQ(heard_, expected);
}

TEST_F(ApplicationEvents, ACancelledCloseKeepsTheDocumentOpen) {
  const auto document = addDocument(word_.application());
  cancelClose_ = true;
  Variant none = missing();
  wordCall(document, &Document::Close, &none, &none, &none);
  EXPECT_EQ(word_.engine().documents().size(), 1u);
  cancelClose_ = false;
  wordCall(document, &Document::Close, &none, &none, &none);
  EXPECT_TRUE(word_.engine().documents().empty());
  // Both closes asked the sink, the cancelled one and the one that went through.
  EXPECT_EQ(std::count(heard_.begin(), heard_.end(), "6 Document1"), 2);
}

// The helpers walk from the Application down to the menus afresh at each call, so the tests see
// the bar as it is at that moment.
class MenuBar : public testing::Test {
protected:
  ComPtr<CommandBarControls> menuBarControls() {
    auto bars = wordGet(word_.application(), &Application::get_CommandBars);
    return wordGet(wordGet(bars, &CommandBars::get_ActiveMenuBar), &CommandBar::get_Controls);
  }
  // The index is either a position counted from 1 or a caption, as the callers pass number() or
  // text().
  ComPtr<CommandBarControl> item(const ComPtr<CommandBarControls> &controls, Variant index) {
    return wordGet(controls, &CommandBarControls::Item, index.get());
  }
  // The child controls belong to the popup interface, so the control is queried for it first.
  ComPtr<CommandBarControls> controlsOf(const ComPtr<CommandBarControl> &control) {
    return wordGet(control.as<CommandBarPopup>(), &CommandBarPopup::get_Controls);
  }
  // The name is in capitals while the tests write "kivo.dot", so the lookup has to ignore case
  // even on a file system that does not.
  ComPtr<Document> documentOnTemplate() {
    Variant templateName(u"KIVO.DOT");
    Variant none = missing();
    return wordGet(wordGet(word_.application(), &Application::get_Documents), &Documents::Add,
                   &templateName, &none, &none, &none);
  }

  WordEngineHarness word_;
  TempDir folder_;
};

TEST_F(MenuBar, ATemplatesMenusJoinTheBarOnceWhenADocumentOnItIsMade) {
  word_.engine().options.templatesFolder = utf16FromUtf8(folder_.path().string());
  writeTemplate(folder_.path() / "kivo.dot");
  // Counted before the template is used, so the test does not depend on how many menus the bar has
  // by itself.
  const LONG standard = wordGet(menuBarControls(), &CommandBarControls::get_Count);
  EXPECT_EQ(wordGet(item(menuBarControls(), number(1)), &CommandBarControl::get_Caption),
            u"&File");
  const auto document = documentOnTemplate();
  (void)documentOnTemplate();
  const auto bar = menuBarControls();
  // Two documents were made on the template, yet its menu is added once.
  ASSERT_EQ(wordGet(bar, &CommandBarControls::get_Count), standard + 1);
  const auto kivo = item(bar, text(u"&Kivo"));
  EXPECT_EQ(wordGet(kivo, &CommandBarControl::get_Index), standard + 1);
  EXPECT_EQ(wordGet(kivo, &CommandBarControl::get_Type), msoControlPopup);
  const auto controls = controlsOf(kivo);
  ASSERT_EQ(wordGet(controls, &CommandBarControls::get_Count), 3);
  const auto two = item(controls, number(2));
  EXPECT_EQ(wordGet(two, &CommandBarControl::get_Tag), u"7");
  EXPECT_EQ(wordGet(two, &CommandBarControl::get_Enabled), VARIANT_FALSE);
  EXPECT_EQ(wordGet(two, &CommandBarControl::get_Type), msoControlButton);
  EXPECT_EQ(wordGet(item(controlsOf(item(controls, number(3))), number(1)),
                    &CommandBarControl::get_Caption),
            u"Three");
  // The attached template is the file found in the templates folder.
  Variant attached = wordGet(document, &Document::get_AttachedTemplate);
  ComPtr<Template> templateObject;
  ASSERT_EQ(attached.pdispVal->QueryInterface(Template::iid, templateObject.putVoid()), S_OK);
  // The name is that of the file on disk, in lower case, not the one asked for.
  EXPECT_EQ(wordGet(templateObject, &Template::get_Name), u"kivo.dot");
}

TEST_F(MenuBar, AButtonFiresClickToItsSinksAndRunsItsMacroUnlessCancelled) {
  word_.engine().options.templatesFolder = utf16FromUtf8(folder_.path().string());
  writeTemplate(folder_.path() / "kivo.dot");
  (void)documentOnTemplate();
  int macroRuns = 0;
  // The name is the onAction of the button "One", which ties the button to this counter.
  word_.engine().registerMacro(u"RecordOne", [&] { ++macroRuns; });
  const auto one = item(controlsOf(item(menuBarControls(), text(u"&Kivo"))), number(1));
  std::vector<std::u16string> clicked;
  bool cancel = false;
  auto sink = makeComObject<DispatchEventSink>(DIID_CommandBarButtonEvents);
  // The sink gets the clicked control as argument 0 and the cancel flag as argument 1. It reads
  // `cancel` by reference, so the test can change the answer between clicks.
  sink->on(kCommandBarButtonClick, [&](const DispatchArguments &arguments) {
    ComPtr<CommandBarControl> control;
    ASSERT_EQ(arguments.value(0, VT_DISPATCH).pdispVal->QueryInterface(CommandBarControl::iid,
                                                                       control.putVoid()),
              S_OK);
    clicked.push_back(wordGet(control, &CommandBarControl::get_Caption));
    *arguments.at(1).pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
  });
  // Reached again through the bar, the button is the same object with the same sinks.
  ASSERT_EQ(sink->advise(item(controlsOf(item(menuBarControls(), text(u"&Kivo"))), number(1))
                             .get()),
            S_OK);
  wordCall(one, &CommandBarControl::Execute);
  cancel = true;
  wordCall(one, &CommandBarControl::Execute);
  EXPECT_EQ(clicked, (std::vector<std::u16string>{u"One", u"One"}));
  // Both clicks reached the sink, but the second was cancelled and its macro did not run.
  EXPECT_EQ(macroRuns, 1);
  EXPECT_EQ(sink->unadvise(one.get()), S_OK);
  wordCall(one, &CommandBarControl::Execute);
  // After unadvise the click is no longer heard, so the count stays at two.
  EXPECT_EQ(clicked.size(), 2u);
  // A disabled control cannot be clicked.
  const auto two = item(controlsOf(item(menuBarControls(), text(u"&Kivo"))), number(2));
  // Called directly instead of through wordCall, since the failing result itself is what is
  // checked.
  EXPECT_NE(two->Execute(), S_OK);
}

TEST_F(MenuBar, TheHostsTemplateIsAttachedToPlainDocuments) {
  word_.engine().options.templatesFolder = utf16FromUtf8(folder_.path().string());
  writeTemplate(folder_.path() / "kivo.dot");
  // Names the template for documents made without one: addDocument below passes every argument as
  // missing.
  word_.engine().plainDocumentTemplate = u"kivo.dot";
  const auto document = addDocument(word_.application());
  Variant attached = wordGet(document, &Document::get_AttachedTemplate);
  ComPtr<Template> templateObject;
  ASSERT_EQ(attached.pdispVal->QueryInterface(Template::iid, templateObject.putVoid()), S_OK);
  EXPECT_EQ(wordGet(templateObject, &Template::get_Name), u"kivo.dot");
  (void)item(menuBarControls(), text(u"&Kivo"));
}

} // namespace
} // namespace kivo_test
