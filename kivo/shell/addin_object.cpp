/*
 * Ties the add-in to Word: it follows the application's events, prepares documents of the Kivo
 * template and turns menu clicks into commands. OnConnection must come first, since it stores the
 * application that the other steps ask; OnAddInsUpdate then connects the application's events.
 * Opening or creating a document leads to setUpDocument, which initialises the add-in once,
 * numbers the menu's controls by tag and connects a sink to each button. A click comes back
 * through onButtonClick, which picks the command by that tag. The document count and the
 * initialised flag belong to the module, not to the object.
 */
#include "kivo/shell/addin_object.h"

#include "host/com/bstr.h"
#include "host/com/com_error.h"
#include "host/com/initialize.h"
#include "host/word/interfaces/word_calls.h"
#include "kivo/foundation/charset/locale.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/shell/entry_points.h"
#include "kivo/shell/remote_report.h"
#include "kivo/shell/resource_loader.h"
#include "kivo/shell/startup.h"
#include "kivo/shell/type_library.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/word_connection.h"

#include <exception>
#include <iostream>

using namespace host::com;
using namespace host::word::automation;

namespace {

// Raised after a document has been set up, lowered before one of the template closes, and set back
// to zero by OnConnection.
int documentCount = 0;
// True from the end of the first document's initialisation until Quit has run wdAutoRemove.
bool initialised = false;

constexpr DISPID kAddInEventsSink = 100;
// dispatchNames publishes these ids and invokeMember switches on them, so a new member needs its
// id in both.
constexpr DISPID kOnConnection = 1, kOnDisconnection = 2, kOnAddInsUpdate = 3,
                 kOnStartupComplete = 4, kOnBeginShutdown = 5;

constexpr char kKivoTemplate[] = "kivo.dot";
constexpr char kRemoteReportWizard[] = "kivo remote report.wiz";
constexpr char kGettingStartedWizard[] = "kivo getting started.wiz";
constexpr char kCreateTemplateWizard[] = "kivo create template.wiz";
constexpr char kKivoWizard[] = "kivo.wiz";

// Help topics of the help pop-up's entries, tags 17 to 28.
constexpr KivoMessageId kHelpTopicsByTag[] = {60021, 60023, 60022, 60024, 60025, 60032,
                                              60026, 60027, 60028, 60029, 60030, 60034};
// Tag 17 takes the first topic, 60021, and tag 28 the twelfth, 60034: the topics must keep the
// order of the pop-up's entries.
constexpr int kFirstHelpTag = 17;

constexpr char kMacrosNotLoaded[] =
    "Startup macro \"kivomacros.dot\" required to run this command is not loaded";

// The command of each tag that runs an entry point; tags 2, 17 to 28 and 30 are handled apart.
using EntryPoint = short (*)();
// Indexed by the tag itself: tags start at 1, so the first place stays empty, and ShowCommands
// stands at 11, which kShowCommandsTag must match. Adding or moving a menu entry shifts the tags
// after it, and this table has to follow.
constexpr EntryPoint kEntryByTag[kKivoMenuTags + 1] = {
    nullptr,           GettingStarted, nullptr,       GenerateDoc,    GenerateReport,
    GenerateSection,   RefreshDomains, SectionWizard, AddKivoCommand, ModifyKivoCommand,
    DeleteKivoCommand, ShowCommands,   EditKivoLink,  VisitSource,    AdjustKivoLinks,
    KivoOptions,       KivoHelp,       nullptr,       nullptr,        nullptr,
    nullptr,           nullptr,        nullptr,       nullptr,        nullptr,
    nullptr,           nullptr,        nullptr,       nullptr,        OnExtHelp,
    nullptr,           AboutKivo};
constexpr int kGenerateWebPageTag = 2;
constexpr int kTechSupportTag = 30;
constexpr int kShowCommandsTag = 11;
constexpr int kMenuWordVersion = 10;

// No handler lets an exception reach Word's event dispatch: it is told in the log instead.
template <class Body> void guardedHandler(const char *name, Body body) {
  // An exception ends the body where it was thrown and the steps after it do not run: when
  // setUpDocument throws in onDocumentOpen, the document is not counted.
  try {
    body();
  } catch (const KivoStatus &status) {
    std::cerr << "*** KivoWordAddIn::" << name << ": " << status.getMessage().str() << std::endl;
  } catch (const ComError &error) {
    std::cerr << "*** KivoWordAddIn::" << name << ": " << error.what() << std::endl;
  } catch (const std::exception &error) {
    std::cerr << "*** KivoWordAddIn::" << name << ": " << error.what() << std::endl;
  } catch (...) {
    std::cerr << "*** KivoWordAddIn::" << name << ": unknown exception" << std::endl;
  }
}

// The leading decimal digits of a tag; 0 without them.
int tagNumber(const std::u16string &tag) {
  int number = 0;
  for (char16_t c : tag) {
    // The second test stops a long run of digits before the number can overflow. Reading also ends
    // at the first other character, so Word's version "10.0" gives 10.
    if (c < u'0' || c > u'9' || number > kKivoMenuTags * 10)
      break;
    number = number * 10 + (c - u'0');
  }
  return number;
}

bool attachedTo(const char *templateName) { return isAttachedTemplate(templateName) != 0; }

ComPtr<Document> activeDocumentOf(const ComPtr<Application> &application) {
  return wordGet(application, &Application::get_ActiveDocument);
}

// Asks for the active document at each call, so the answer changes with the window the user is in.
ComPtr<Template> attachedTemplate(const ComPtr<Application> &application) {
  return kivo_automation::attachedTemplateOf(activeDocumentOf(application));
}

void setAttachedTemplate(const ComPtr<Application> &application, const char16_t *name) {
  Variant templateName(name);
  wordCall(activeDocumentOf(application), &Document::put_AttachedTemplate, templateName.get());
}

} // namespace

int kivoDocumentCount() { return documentCount; }

bool addInInitialised() { return initialised; }

KivoWordAddIn::KivoWordAddIn() = default;

// The sinks call back into this object: none may stay connected after it.
KivoWordAddIn::~KivoWordAddIn() { disconnectSinks(); }

HRESULT KivoWordAddIn::OnConnection(IDispatch *application, LONG connectMode, IDispatch *,
                                    SAFEARRAY **custom) {
  if (application == nullptr)
    return E_POINTER;
  // Takes a reference of its own to Word's Application interface; whatever uses application_
  // depends on this having succeeded.
  HRESULT result = application->QueryInterface(Application::iid, application_.putVoid());
  if (FAILED(result))
    return result;
  // A connection counts the documents it hears of from none.
  documentCount = 0;
  // A failure to connect is only logged, and the add-in still reports itself connected.
  guardedHandler("OnConnection", [] { connectToWord(); });
  // Word calls OnStartupComplete itself only for an add-in loaded while Word starts; one connected
  // later gets the call from here.
  if (connectMode != ext_cm_Startup)
    OnStartupComplete(custom);
  return S_OK;
}

HRESULT KivoWordAddIn::OnDisconnection(LONG, SAFEARRAY **) {
  // The sinks go before OleUninitialize, because letting go of a source is itself a COM call.
  disconnectSinks();
  OleUninitialize();
  return S_OK;
}

// Nothing of the add-in outlives its connection: every sink lets go of its source.
void KivoWordAddIn::disconnectSinks() {
  unadviseButtonEvents();
  if (applicationSink_ != nullptr && application_ != nullptr)
    (void)applicationSink_->unadvise(application_.get());
  // Dropped whether or not the unadvise succeeded; with the sink gone, a later OnAddInsUpdate can
  // connect a new one.
  applicationSink_.reset();
}

HRESULT KivoWordAddIn::OnAddInsUpdate(SAFEARRAY **) {
  // Called again while the sink is connected, this does nothing, so an event is not handled twice.
  // A sink whose advise failed does not count as connected and is replaced.
  if (application_ == nullptr || (applicationSink_ != nullptr && applicationSink_->isAdvised()))
    return S_OK;
  applicationSink_ = makeComObject<DispatchEventSink>(DIID_ApplicationEvents);
  applicationSink_->on(static_cast<DISPID>(ApplicationEvent::Quit),
                       [this](const DispatchArguments &) { onQuit(); });
  applicationSink_->on(static_cast<DISPID>(ApplicationEvent::DocumentOpen),
                       [this](const DispatchArguments &) { onDocumentOpen(); });
  applicationSink_->on(static_cast<DISPID>(ApplicationEvent::DocumentBeforeClose),
                       [this](const DispatchArguments &) { onDocumentBeforeClose(); });
  applicationSink_->on(static_cast<DISPID>(ApplicationEvent::NewDocument),
                       [this](const DispatchArguments &) { onNewDocument(); });
  applicationSink_->on(static_cast<DISPID>(ApplicationEvent::WindowActivate),
                       [this](const DispatchArguments &) { onWindowActivate(); });
  // Connected last, when the handlers are in place, so no event arrives before its handler. The
  // handlers hold a bare pointer to this object, which is why the destructor disconnects the sink.
  return applicationSink_->advise(application_.get());
}

HRESULT KivoWordAddIn::OnStartupComplete(SAFEARRAY **) { return S_OK; }

HRESULT KivoWordAddIn::OnBeginShutdown(SAFEARRAY **) { return S_OK; }

HRESULT KivoWordAddIn::InterfaceSupportsErrorInfo(REFIID riid) {
  return riid == IDTExtensibility2::iid ? S_OK : S_FALSE;
}

std::span<const DispatchName> KivoWordAddIn::dispatchNames() const {
  // Static, because the span returned points into the array and is read after the call has ended.
  static const DispatchName names[] = {
      {u"OnConnection", kOnConnection},       {u"OnDisconnection", kOnDisconnection},
      {u"OnAddInsUpdate", kOnAddInsUpdate},   {u"OnStartupComplete", kOnStartupComplete},
      {u"OnBeginShutdown", kOnBeginShutdown},
  };
  return names;
}

// Callers that reach the add-in through IDispatch land here and run the same methods as direct
// callers. A failed HRESULT is raised as a COM error, and an id not listed fails with
// DISP_E_MEMBERNOTFOUND.
void KivoWordAddIn::invokeMember(DISPID id, WORD, const DispatchArguments &arguments,
                                 Variant &result) {
  HRESULT answer = DISP_E_MEMBERNOTFOUND;
  switch (id) {
  case kOnConnection: {
    // Held in a variable so that the pointer inside stays valid until OnConnection has taken its
    // own reference.
    const Variant application = arguments.value(0, VT_DISPATCH);
    answer = OnConnection(application.pdispVal, arguments.value(1, VT_I4).lVal, nullptr, nullptr);
    break;
  }
  case kOnDisconnection:
    answer = OnDisconnection(arguments.value(0, VT_I4).lVal, nullptr);
    break;
  case kOnAddInsUpdate:
    answer = OnAddInsUpdate(nullptr);
    break;
  case kOnStartupComplete:
    answer = OnStartupComplete(nullptr);
    break;
  case kOnBeginShutdown:
    answer = OnBeginShutdown(nullptr);
    break;
  default:
    break;
  }
  if (FAILED(answer))
    raiseComError(answer);
  result = Variant();
}

void KivoWordAddIn::keepControl(CommandBarControl *control, int &tag) {
  // Controls beyond the last tag are left as they are, which keeps the index into controls_ within
  // the range the tags cover.
  if (tag >= kKivoMenuTags)
    return;
  ++tag;
  if (wordGet(control, &CommandBarControl::get_Enabled) == VARIANT_FALSE)
    wordCall(control, &CommandBarControl::put_Enabled, VARIANT_TRUE);
  // With OnAction empty, a click starts no macro and is left to the button's sink.
  wordCall(control, &CommandBarControl::put_OnAction, Bstr(u"").get());
  // The tag is stored as decimal text, the form onButtonClick reads back with tagNumber.
  wordCall(control, &CommandBarControl::put_Tag, Bstr(utf16FromUtf8(std::to_string(tag))).get());
  controls_[static_cast<std::size_t>(tag)] = control;
}

// Finds the Kivo menu by its caption and numbers its controls in reading order. The help pop-up
// gets no tag of its own; its entries are numbered in its place. The tables therefore need sixteen
// controls before it: they take tags 1 to 16, and the pop-up's first entry becomes 17.
bool KivoWordAddIn::hookUpMenu() {
  menuBar_ = wordGet(wordGet(application_, &Application::get_CommandBars),
                     &CommandBars::get_ActiveMenuBar);
  const ComPtr<CommandBarControls> entries = wordGet(menuBar_, &CommandBar::get_Controls);
  ComPtr<CommandBarControl> entry;
  const LONG entryCount = wordGet(entries, &CommandBarControls::get_Count);
  // Office collections count from 1, here and in the loops below.
  for (LONG i = 1; i <= entryCount && entry == nullptr; ++i) {
    Variant index(i);
    ComPtr<CommandBarControl> control = wordGet(entries, &CommandBarControls::Item, index.get());
    if (wordGet(control, &CommandBarControl::get_Caption) == kKivoMenuCaption)
      entry = control;
  }
  if (entry == nullptr)
    return false;
  ComPtr<CommandBarPopup> menu;
  // The collection hands out plain controls; only the pop-up interface leads to the controls
  // inside the menu.
  checkResult(entry->QueryInterface(CommandBarPopup::iid, menu.putVoid()), entry.get(),
              CommandBarControl::iid);
  const ComPtr<CommandBarControls> controls =
      wordGet(wordGet(menu, &CommandBarPopup::get_CommandBar), &CommandBar::get_Controls);
  int tag = 0;
  const LONG count = wordGet(controls, &CommandBarControls::get_Count);
  for (LONG i = 1; i <= count; ++i) {
    Variant index(i);
    ComPtr<CommandBarControl> control = wordGet(controls, &CommandBarControls::Item, index.get());
    if (i != kHelpPopupIndex) {
      keepControl(control.get(), tag);
      continue;
    }
    ComPtr<CommandBarPopup> popup;
    if (FAILED(control->QueryInterface(CommandBarPopup::iid, popup.putVoid())))
      return false;
    const ComPtr<CommandBarControls> topics = wordGet(popup, &CommandBarPopup::get_Controls);
    const LONG topicCount = wordGet(topics, &CommandBarControls::get_Count);
    for (LONG j = 1; j <= topicCount; ++j) {
      Variant topicIndex(j);
      keepControl(wordGet(topics, &CommandBarControls::Item, topicIndex.get()).get(), tag);
    }
  }
  const std::u16string version = wordGet(application_, &Application::get_Version);
  // Has to follow the loop, since keepControl enables what it finds disabled. Version "10.0" reads
  // as 10 and leaves ShowCommands enabled; "11.0" reads as 11 and disables it.
  if (tagNumber(version) != kMenuWordVersion && controls_[kShowCommandsTag] != nullptr)
    wordCall(controls_[kShowCommandsTag], &CommandBarControl::put_Enabled, VARIANT_FALSE);
  // Tagging the controls changes the template; marking it saved keeps Word from asking the user to
  // save those changes.
  wordCall(attachedTemplate(application_), &Template::put_Saved, VARIANT_TRUE);
  return true;
}

// Empties each slot even when the unadvise fails, so a second call finds nothing left to
// disconnect.
void KivoWordAddIn::unadviseButtonEvents() {
  for (ButtonSink &button : buttonSinks_) {
    if (button.sink != nullptr && button.source != nullptr)
      (void)button.sink->unadvise(button.source.get());
    button = ButtonSink{};
  }
}

void KivoWordAddIn::adviseButtonEvents() {
  // Runs again for each document set up: without dropping the former sinks first, one click would
  // run its command several times.
  unadviseButtonEvents();
  for (int tag = 1; tag <= kKivoMenuTags; ++tag) {
    const ComPtr<CommandBarControl> &control = controls_[static_cast<std::size_t>(tag)];
    if (control == nullptr)
      continue;
    auto sink = makeComObject<DispatchEventSink>(DIID_CommandBarButtonEvents);
    // The clicked control comes from the event's argument, not from the loop, and its tag alone
    // decides what runs.
    sink->on(kCommandBarButtonClick, [this](const DispatchArguments &arguments) {
      const Variant clicked = arguments.value(0, VT_DISPATCH);
      ComPtr<CommandBarControl> control;
      if (clicked.pdispVal != nullptr &&
          SUCCEEDED(clicked.pdispVal->QueryInterface(CommandBarControl::iid, control.putVoid())))
        onButtonClick(control.get());
    });
    // A pop-up has no Click: only buttons take a sink.
    if (SUCCEEDED(sink->advise(control.get())))
      buttonSinks_[static_cast<std::size_t>(tag)] = ButtonSink{sink, control};
  }
}

ComPtr<CommandBarControl> KivoWordAddIn::controlForTag(int tag) const {
  // Null for a tag outside the menu as well as for one no control has taken.
  return tag >= 1 && tag <= kKivoMenuTags ? controls_[static_cast<std::size_t>(tag)] : nullptr;
}

void KivoWordAddIn::runWordMacro(const char16_t *name) {
  try {
    Bstr macro(name);
    // Application.Run takes the macro's name and thirty optional arguments, and through this
    // interface each one must be passed, marked as missing.
    Variant missing[30];
    for (Variant &argument : missing)
      argument = Variant::missing();
    VARIANT result;
    VariantInit(&result);
    checkResult(application_->Run(
                    macro.get(), &missing[0], &missing[1], &missing[2], &missing[3], &missing[4],
                    &missing[5], &missing[6], &missing[7], &missing[8], &missing[9], &missing[10],
                    &missing[11], &missing[12], &missing[13], &missing[14], &missing[15],
                    &missing[16], &missing[17], &missing[18], &missing[19], &missing[20],
                    &missing[21], &missing[22], &missing[23], &missing[24], &missing[25],
                    &missing[26], &missing[27], &missing[28], &missing[29], &result),
                application_.get(), Application::iid);
    VariantClear(&result);
  } catch (...) {
    showMessage(KivoString(kMacrosNotLoaded), 0, -1);
  }
}

void KivoWordAddIn::onButtonClick(CommandBarControl *control) {
  guardedHandler("onButtonClick", [&] {
    const int tag = tagNumber(wordGet(control, &CommandBarControl::get_Tag));
    if (tag < 1 || tag > kKivoMenuTags)
      return;
    // The table is asked first, then the two tags that run macros; what is left is taken for a
    // help topic.
    if (kEntryByTag[tag] != nullptr) {
      kEntryByTag[tag]();
    } else if (tag == kGenerateWebPageTag) {
      runWordMacro(u"KIVO.mGenerateWebPage");
    } else if (tag == kTechSupportTag) {
      runWordMacro(u"KIVO.mTechSupport");
    } else {
      // Tag 18 gives index 1 and so topic 60023. A new tag without an entry point needs its own
      // branch above, or it would index the topics with a number that is not theirs.
      const KivoString topic = loadString(kHelpTopicsByTag[tag - kFirstHelpTag]);
      KXEHelp(topic.c_str());
    }
  });
}

namespace {

// Comment marks stand out in the template's documents: magenta on light yellow.
void colourCommentMarks(const ComPtr<Application> &application) {
  // A built-in style asked for by number, which is found whatever language names the styles.
  constexpr LONG kCommentReferenceStyle = -40;
  constexpr LONG kMarkColour = 0xFF00FF;
  // Word stores colours with blue in the highest byte: 0x99FFFF is red FF, green FF and blue 99, a
  // light yellow. Magenta reads the same in either order.
  constexpr LONG kMarkShading = 0x99FFFF;
  Variant style(kCommentReferenceStyle);
  const ComPtr<Font> font =
      wordGet(wordGet(wordGet(activeDocumentOf(application), &Document::get_Styles), &Styles::Item,
                      style.get()),
              &Style::get_Font);
  wordCall(font, &Font::put_Color, kMarkColour);
  wordCall(wordGet(font, &Font::get_Shading), &Shading::put_BackgroundPatternColor, kMarkShading);
}

} // namespace

// Brings the active document and its template to a working state; it expects that document to be
// the one the event is about.
void KivoWordAddIn::setUpDocument() {
  Variant context(static_cast<IDispatch *>(attachedTemplate(application_).get()));
  // Comes before the menu is touched: Word stores changes to menus in the customization context,
  // so they go to the attached template.
  wordCall(application_, &Application::put_CustomizationContext, context.pdispVal);
  colourCommentMarks(application_);
  if (!initialised) {
    initLocale();
    loadResourceLibrary();
    initializeAddIn(application_);
    // Set only after the three steps have returned; if one throws, the next document tries them
    // all again.
    initialised = true;
  }
  (void)hookUpMenu();
  // Follows hookUpMenu, which fills the controls_ that the sinks are connected to.
  adviseButtonEvents();
  // The recoloured comment style counts as an edit; without this Word would ask to save a document
  // the user has not changed.
  wordCall(activeDocumentOf(application_), &Document::put_Saved, VARIANT_TRUE);
}

void KivoWordAddIn::onDocumentOpen() {
  guardedHandler("DocumentOpen", [&] {
    if (!attachedTo(kKivoTemplate))
      return;
    setUpDocument();
    ++documentCount;
  });
}

void KivoWordAddIn::onNewDocument() {
  guardedHandler("NewDocument", [&] {
    const char *const names[] = {kRemoteReportWizard, kGettingStartedWizard, kCreateTemplateWizard,
                                 kKivoWizard, kKivoTemplate};
    const char *found = nullptr;
    for (const char *name : names) {
      if (found == nullptr && attachedTo(name))
        found = name;
    }
    // As a std::string, the comparisons below compare characters and not pointers.
    const std::string name = found != nullptr ? found : "";
    if (name == kKivoTemplate && documentCount > 0) {
      setAttachedTemplate(application_, u"normal.dot");
      setAttachedTemplate(application_, u"kivo.dot");
    }
    if (found == nullptr)
      return;
    if (name == kCreateTemplateWizard || name == kKivoWizard) {
      // The wizard document only starts the work: a document of the template takes its place,
      // and its own NewDocument sets it up.
      Variant missing = Variant::missing();
      wordCall(activeDocumentOf(application_), &Document::Close, missing.get(), missing.get(),
               missing.get());
      Variant kivoTemplate(u"kivo.dot");
      (void)wordGet(wordGet(application_, &Application::get_Documents), &Documents::Add,
                    kivoTemplate.get(), missing.get(), missing.get(), missing.get());
    }
    setUpDocument();
    // The wizards start after setUpDocument, so even the first document of a session finds the
    // locale and the resource library loaded.
    if (name == kGettingStartedWizard) {
      closeEmptyNewDocuments();
      GettingStarted();
    } else if (name == kCreateTemplateWizard) {
      SectionWizard();
    } else if (name == kRemoteReportWizard) {
      startRemoteReport();
    }
    ++documentCount;
  });
}

void KivoWordAddIn::onDocumentBeforeClose() {
  guardedHandler("DocumentBeforeClose", [&] {
    // The count never drops below zero, even for a document that was open before OnConnection
    // reset it.
    if (attachedTo(kKivoTemplate) && documentCount > 0)
      --documentCount;
  });
}

void KivoWordAddIn::onWindowActivate() {
  guardedHandler("WindowActivate", [&] {
    if (!attachedTo(kKivoTemplate))
      return;
    // Moves the customization context along with the user, so later menu changes go to the
    // template of the window now active.
    Variant context(static_cast<IDispatch *>(attachedTemplate(application_).get()));
    wordCall(application_, &Application::put_CustomizationContext, context.pdispVal);
  });
}

void KivoWordAddIn::onQuit() {
  guardedHandler("Quit", [&] {
    // Nothing to remove when no document was ever set up, and a second Quit ends here too, as the
    // flag is cleared below.
    if (!initialised)
      return;
    wdAutoRemove();
    initialised = false;
  });
}

host::com::ComPtr<host::com::ITypeInfo> KivoWordAddIn::typeInfo() {
  return addInInterfaceTypeInfo();
}
