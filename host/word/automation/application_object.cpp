// Application, System and FontNames: Word itself, its settings and what it knows of the machine.
#include "host/com/connection_points.h"
#include "host/ui/top_level_windows.h"
#include "host/win32/profile.h"
#include "host/win32/registry.h"
#include "host/word/automation/objects.h"
#include "host/word/automation/word_object.h"

#include <algorithm>
#include <array>

namespace host::word::automation {

namespace {

// Hands an engine event to the Application's sinks with the arguments Word gives them.
void fireApplicationEvent(ConnectionPoint &events, const std::shared_ptr<WordEngine> &engine,
                          ApplicationEvent event, const std::shared_ptr<OpenDocument> &document,
                          bool &cancel) {
  const DISPID id = static_cast<DISPID>(event);
  // Without a connected sink there is nobody to tell, so the document and window objects below are
  // not even made, and `cancel` keeps its value.
  if (events.connectionCount() == 0) {
    return;
  }
  // An event that concerns no document goes out with its id alone; the cases below all need a
  // document to build their arguments from.
  if (document == nullptr) {
    (void)events.fire(id);
    return;
  }
  const DocumentRef ref = refOf(engine, document);
  Variant doc(static_cast<IDispatch *>(makeDocument(ref).get()));
  switch (event) {
  case ApplicationEvent::DocumentBeforeClose: {
    // The sink receives a pointer to this local flag and may overwrite it, which is how it vetoes
    // the close. The flag starts from the caller's `cancel`, so a sink that leaves it alone
    // changes nothing. If `cancel` is false and the sink stores VARIANT_TRUE, `cancel` comes back
    // true. The flag has to outlive the call to `fire`, because `byReference` only points at it.
    VARIANT_BOOL flag = cancel ? VARIANT_TRUE : VARIANT_FALSE;
    VARIANT byReference;
    VariantInit(&byReference);
    byReference.vt = VT_BOOL | VT_BYREF;
    byReference.pboolVal = &flag;
    const VARIANT arguments[] = {doc, byReference};
    (void)events.fire(id, arguments);
    cancel = flag != VARIANT_FALSE;
    return;
  }
  case ApplicationEvent::WindowActivate:
  case ApplicationEvent::WindowDeactivate: {
    Variant window(static_cast<IDispatch *>(makeWindow(ref).get()));
    (void)events.fire(id, {doc, window});
    return;
  }
  // The other events carry the document alone and have no way to answer, so `cancel` stays as it
  // came.
  default:
    (void)events.fire(id, {doc});
  }
}

// Word's Application object as a thin face over the engine: settings are read from and written to
// the engine directly, so they outlast this object and are seen by others that share the engine.
// The objects it hands out come from the make functions on each request, except the Selection,
// which is kept. Its connection points let sinks subscribe to the events that the engine raises.
class ApplicationObject final : public WordObject<Application, IConnectionPointContainer> {
public:
  // Besides storing the engine, construction installs this object's event handler in it. The
  // engine has a single `applicationEvents` member, so building another Application over the same
  // engine replaces the handler, and events then reach the newer object's sinks.
  explicit ApplicationObject(std::shared_ptr<WordEngine> engine)
      : engine_(std::move(engine)), points_(this) {
    ComPtr<ConnectionPoint> events(&points_.add(DIID_ApplicationEvents));
    // The engine holds the point weakly through its engine pointer: no cycle through the sinks.
    std::weak_ptr<WordEngine> weak = engine_;
    engine_->applicationEvents = [events, weak](ApplicationEvent event,
                                                const std::shared_ptr<OpenDocument> &document,
                                                bool &cancel) {
      // The locked pointer keeps the engine alive while the sinks run, even if one of them drops
      // the last other reference to it. If the engine is already gone, the event is dropped.
      const std::shared_ptr<WordEngine> engine = weak.lock();
      if (engine != nullptr) {
        fireApplicationEvent(*events, engine, event, document, cancel);
      }
    };
  }

  HRESULT get_Name(BSTR *name) override {
    return member([&] { putText(name, u"Microsoft Word"); });
  }
  HRESULT get_Version(BSTR *version) override {
    return member([&] { putText(version, u"10.0"); });
  }
  HRESULT get_Caption(BSTR *caption) override {
    return member([&] { putText(caption, engine_->application.caption); });
  }
  HRESULT put_Caption(BSTR caption) override {
    return member([&] {
      engine_->application.caption = textOf(caption);
      // The caption is stored in any case, but a window title is set only when a main window
      // exists, as 0 means no window. The engine keeps UTF-16 while the window call takes UTF-8,
      // hence the conversion.
      if (engine_->commandApi.mainWindow != 0) {
        host::ui::SetWindowText(engine_->commandApi.mainWindow, utf8FromUtf16(textOf(caption)));
      }
    });
  }
  HRESULT get_Visible(VARIANT_BOOL *visible) override {
    return member([&] { slot(visible) = fromBool(engine_->application.visible); });
  }
  HRESULT put_Visible(VARIANT_BOOL visible) override {
    // Callers may pass any nonzero value for true, so the test is against VARIANT_FALSE and not
    // for equality with VARIANT_TRUE.
    return member([&] { engine_->application.visible = visible != VARIANT_FALSE; });
  }
  // Activating sets the same flag as `put_Visible` does with a true value, and nothing else.
  HRESULT Activate() override {
    return member([&] { engine_->application.visible = true; });
  }
  HRESULT get_Documents(Documents **documents) override {
    return member([&] { putObject(documents, makeDocuments(engine_)); });
  }
  HRESULT get_Windows(Windows **windows) override {
    return member([&] { putObject(windows, makeWindows(engine_)); });
  }
  HRESULT get_ActiveDocument(Document **document) override {
    return member([&] { putObject(document, makeDocument(activeRef(engine_))); });
  }
  HRESULT get_ActiveWindow(Window **window) override {
    return member([&] { putObject(window, makeWindow(activeRef(engine_))); });
  }
  // The Selection of one document is always the same object: a caller asks for it at every step.
  HRESULT get_Selection(Selection **selection) override {
    return member([&] {
      DocumentRef active = activeRef(engine_);
      // The kept Selection is reused only if both the `held` parts and the documents agree.
      // `owner_before` being false in both directions means that the two pointers share one owner;
      // this compares ownership and not addresses, so a new document placed where a closed one was
      // is not mistaken for it.
      if (selection_ == nullptr || selectionOf_.held != active.held ||
          selectionOf_.document.owner_before(active.document) ||
          active.document.owner_before(selectionOf_.document)) {
        selection_ = makeSelection(active);
        // The reference is moved only after `makeSelection` has used it. If that call throws,
        // neither field has changed, and the old Selection still stands beside the document it
        // belongs to.
        selectionOf_ = std::move(active);
      }
      putObject(selection, selection_);
    });
  }
  HRESULT get_Options(Options **options) override {
    return member([&] { putObject(options, makeOptions(engine_)); });
  }
  HRESULT get_System(System **system) override {
    return member([&] { putObject(system, makeSystem(engine_)); });
  }
  HRESULT get_WordBasic(IDispatch **wordBasic) override {
    return member([&] { putObject(wordBasic, makeWordBasic(engine_)); });
  }
  HRESULT get_FontNames(FontNames **names) override {
    return member([&] { putObject(names, makeFontNames(engine_)); });
  }
  HRESULT get_AddIns(AddIns **addIns) override {
    return member([&] { putObject(addIns, makeAddIns(engine_)); });
  }
  HRESULT get_ScreenUpdating(VARIANT_BOOL *updating) override {
    return member([&] { slot(updating) = fromBool(engine_->application.screenUpdating); });
  }
  HRESULT put_ScreenUpdating(VARIANT_BOOL updating) override {
    return member([&] { engine_->application.screenUpdating = updating != VARIANT_FALSE; });
  }
  // Succeeds without doing anything, so callers that ask for a redraw can carry on.
  HRESULT ScreenRefresh() override { return S_OK; }
  HRESULT get_PrintPreview(VARIANT_BOOL *preview) override {
    return member([&] { slot(preview) = fromBool(engine_->application.printPreview); });
  }
  HRESULT put_PrintPreview(VARIANT_BOOL preview) override {
    return member([&] { engine_->application.printPreview = preview != VARIANT_FALSE; });
  }
  HRESULT get_WindowState(LONG *state) override {
    return member([&] { slot(state) = engine_->application.windowState; });
  }
  HRESULT put_WindowState(LONG state) override {
    return member([&] {
      // The check stands before the store, so a refused value leaves the old state in place. This
      // relies on `fail` not returning, as do the other checks in these classes.
      if (state < 0 || state > 2) {
        fail(kValueOutOfRange, u"The window state must be 0, 1 or 2.");
      }
      engine_->application.windowState = state;
    });
  }
  HRESULT get_UserInitials(BSTR *initials) override {
    return member([&] { putText(initials, engine_->session.userInitials); });
  }
  HRESULT put_UserInitials(BSTR initials) override {
    return member([&] { engine_->session.userInitials = textOf(initials); });
  }
  HRESULT get_DefaultSaveFormat(BSTR *format) override {
    return member([&] { putText(format, engine_->application.defaultSaveFormat); });
  }
  HRESULT put_DefaultSaveFormat(BSTR format) override {
    return member([&] { engine_->application.defaultSaveFormat = textOf(format); });
  }
  HRESULT get_StatusBar(BSTR *text) override {
    return member([&] { putText(text, engine_->application.statusBar); });
  }
  HRESULT put_StatusBar(BSTR text) override {
    return member([&] { engine_->application.statusBar = textOf(text); });
  }
  HRESULT Run(BSTR MacroName, VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *,
              VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *,
              VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *,
              VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *,
              VARIANT *, VARIANT *, VARIANT *, VARIANT *result) override {
    return member([&] {
      // The result is made an empty variant before the macro starts and is not written again, so
      // the caller finds it initialised whatever the macro does. Only the macro's name is passed
      // on; the optional arguments are not read.
      VariantInit(&slot(result));
      engine_->runMacro(textOf(MacroName));
    });
  }

  HRESULT get_CommandBars(CommandBars **bars) override {
    return member([&] { putObject(bars, makeCommandBars(engine_)); });
  }
  HRESULT get_CustomizationContext(IDispatch **context) override {
    return member([&] {
      // Null with a success code is the answer whenever the test below does not hold. The stored
      // context is a file name, and it becomes an object again only if the active document is
      // attached to that same template, because the Template is made from that document's
      // reference. A context set for another document's template therefore reads as null until
      // such a document is active.
      slot(context) = nullptr;
      const std::shared_ptr<OpenDocument> &active = engine_->active();
      if (active != nullptr && !engine_->customizationContext.empty() &&
          normalFileName(engine_->customizationContext) == active->model().attachedTemplate) {
        putObject(context, ComPtr<IDispatch>(makeTemplate(refOf(engine_, active)).get()));
      }
    });
  }
  HRESULT put_CustomizationContext(IDispatch *context) override {
    return member([&] {
      ComPtr<Template> given;
      // A null context and an object that is not a Template are refused alike; the null test has
      // to come first, since the second test calls through the pointer.
      if (context == nullptr || FAILED(context->QueryInterface(Template::iid, given.putVoid()))) {
        fail(kBadParameter, u"CustomizationContext takes a Template.");
      }
      // Only the template's full name is kept, not the object, so the context does not hold the
      // caller's Template alive. The string returned by `get_FullName` belongs to this body, which
      // frees it once the engine has its text.
      BSTR full = nullptr;
      checkResult(given->get_FullName(&full), given.get(), Template::iid);
      engine_->customizationContext = textOf(full);
      SysFreeString(full);
    });
  }

  // Both container methods pass straight to `points_`, where the constructor added the application
  // events point. A sink connected to that point is one that `fireApplicationEvent` reaches.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints **points) override {
    return points_.EnumConnectionPoints(points);
  }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint **point) override {
    return points_.FindConnectionPoint(riid, point);
  }

private:
  // Shared ownership: the engine lives at least as long as this object. The reverse link, the
  // event handler, is weak.
  std::shared_ptr<WordEngine> engine_;
  ConnectionPoints points_;
  // Goes with `selectionOf_`, which records the document this Selection was made for;
  // `get_Selection` changes the two together, and replacing one alone would hand out the Selection
  // of the wrong document.
  ComPtr<Selection> selection_;
  DocumentRef selectionOf_;
};

// Reads a value under a registry path written as Word's PrivateProfileString takes it
// ("HKEY_LOCAL_MACHINE\SOFTWARE\..."); empty text when it is not there.
std::u16string registryText(const std::string &section, const std::string &valueName) {
  using namespace host::win32;
  static const std::array<std::pair<std::string_view, HKEY>, 3> roots{{
      {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
      {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
      {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
  }};
  std::string path = section;
  // Forward slashes are accepted as separators too. "HKEY_CURRENT_USER/Software/Demo" becomes the
  // root name "HKEY_CURRENT_USER" and the subkey "Software\Demo".
  std::replace(path.begin(), path.end(), '/', '\\');
  const std::size_t cut = path.find('\\');
  const std::string rootName = path.substr(0, cut);
  const std::string subKey = cut == std::string::npos ? "" : path.substr(cut + 1);
  for (const auto &[name, root] : roots) {
    // The root's name must match exactly, letter case included; a name outside the table falls out
    // of the loop and yields empty text.
    if (rootName != name) {
      continue;
    }
    HKEY key = 0;
    if (RegOpenKeyEx(root, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != 0) {
      return {};
    }
    DWORD size = 0;
    DWORD type = 0;
    std::string data;
    // The value is read in two calls: the first passes no buffer and learns the size, the second
    // fills a buffer of that size. If either fails, `data` is empty and the caller gets empty
    // text, not an error.
    if (RegQueryValueEx(key, valueName.c_str(), nullptr, &type, nullptr, &size) == 0 && size > 0) {
      data.resize(size);
      if (RegQueryValueEx(key, valueName.c_str(), nullptr, &type,
                          reinterpret_cast<BYTE *>(data.data()), &size) != 0) {
        data.clear();
      }
    }
    RegCloseKey(key);
    // Going through `c_str()` ends the text at its first zero byte, which drops the terminator
    // that a stored string may count in its size: four bytes "abc" and a zero give "abc".
    return utf16FromUtf8(data.c_str());
  }
  return {};
}

// Serves one property from two sources: with a file name it reads and writes that settings file,
// and with an empty one it reads the registry, taking the section as a key path. Registry writes
// are refused.
class SystemObject final : public WordObject<System> {
public:
  explicit SystemObject(std::shared_ptr<WordEngine> engine) : engine_(std::move(engine)) {}

  HRESULT get_PrivateProfileString(BSTR FileName, BSTR Section, BSTR Key, BSTR *value) override {
    return member([&] {
      const std::string file = utf8FromUtf16(bstrView(FileName));
      const std::string section = utf8FromUtf16(bstrView(Section));
      const std::string key = utf8FromUtf16(bstrView(Key));
      if (file.empty()) {
        putText(value, registryText(section, key));
        return;
      }
      std::string buffer(4096, '\0');
      DWORD length = host::win32::GetPrivateProfileString(section.c_str(), key.c_str(), "",
                                                          buffer.data(), 4096, file.c_str());
      // The call answers how many characters it wrote, and the buffer is cut to that so its zero
      // fill does not end up in the text: a five-character value leaves 5 of the 4096.
      buffer.resize(length);
      putText(value, utf16FromUtf8(buffer));
    });
  }
  HRESULT put_PrivateProfileString(BSTR FileName, BSTR Section, BSTR Key, BSTR value) override {
    return member([&] {
      const std::string file = utf8FromUtf16(bstrView(FileName));
      if (file.empty()) {
        fail(kCommandFailed,
             u"Writing the registry through PrivateProfileString is not supported.");
      }
      // The converted strings are temporaries that live until the whole call expression ends, so
      // the `c_str()` pointers stay valid throughout the write.
      if (!host::win32::WritePrivateProfileString(
              utf8FromUtf16(bstrView(Section)).c_str(), utf8FromUtf16(bstrView(Key)).c_str(),
              utf8FromUtf16(bstrView(value)).c_str(), file.c_str())) {
        fail(kFileError, u"The settings file could not be written.");
      }
    });
  }

private:
  std::shared_ptr<WordEngine> engine_;
};

// A read-only collection over the engine's own list, which is consulted on every call and not
// copied, so a change to the list shows at once in both the count and the items.
class FontNamesObject final : public WordObject<FontNames> {
public:
  explicit FontNamesObject(std::shared_ptr<WordEngine> engine) : engine_(std::move(engine)) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(engine_->fontNames.size()); });
  }
  HRESULT Item(LONG Index, BSTR *name) override {
    return member([&] {
      // Indexes count from 1, as in Word's collections. With three names, 1 to 3 are accepted and
      // 3 reads element 2, while 0 and 4 fail. Testing for less than 1 first keeps a negative
      // index from turning into a huge unsigned one.
      if (Index < 1 || static_cast<std::size_t>(Index) > engine_->fontNames.size()) {
        fail(kNoSuchMember, u"The requested member of the collection does not exist.");
      }
      putText(name, engine_->fontNames[static_cast<std::size_t>(Index) - 1]);
    });
  }

private:
  std::shared_ptr<WordEngine> engine_;
};

} // namespace

// Pairs member names with the methods that serve them; the table is built on the first call and
// shared afterwards. A property listed with one method can only be read through it. `Run` is a
// function and not a statement because it has a result to give back. The rows point at the
// interface's methods, so calls reach the implementing class by virtual dispatch.
template <> const MemberTable<Application> &memberTable<Application>() {
  using A = Application;
  static const MemberTable<A> table{
      property<&A::get_Name>(u"Name"),
      property<&A::get_Version>(u"Version"),
      property<&A::get_Caption, &A::put_Caption>(u"Caption"),
      property<&A::get_Visible, &A::put_Visible>(u"Visible"),
      statement<&A::Activate>(u"Activate"),
      property<&A::get_Documents>(u"Documents"),
      property<&A::get_Windows>(u"Windows"),
      property<&A::get_ActiveDocument>(u"ActiveDocument"),
      property<&A::get_ActiveWindow>(u"ActiveWindow"),
      property<&A::get_Selection>(u"Selection"),
      property<&A::get_Options>(u"Options"),
      property<&A::get_System>(u"System"),
      property<&A::get_WordBasic>(u"WordBasic"),
      property<&A::get_FontNames>(u"FontNames"),
      property<&A::get_AddIns>(u"AddIns"),
      property<&A::get_ScreenUpdating, &A::put_ScreenUpdating>(u"ScreenUpdating"),
      statement<&A::ScreenRefresh>(u"ScreenRefresh"),
      property<&A::get_PrintPreview, &A::put_PrintPreview>(u"PrintPreview"),
      property<&A::get_WindowState, &A::put_WindowState>(u"WindowState"),
      property<&A::get_UserInitials, &A::put_UserInitials>(u"UserInitials"),
      property<&A::get_DefaultSaveFormat, &A::put_DefaultSaveFormat>(u"DefaultSaveFormat"),
      property<&A::get_StatusBar, &A::put_StatusBar>(u"StatusBar"),
      function<&A::Run>(u"Run"),
      property<&A::get_CommandBars>(u"CommandBars"),
      property<&A::get_CustomizationContext, &A::put_CustomizationContext>(
          u"CustomizationContext"),
  };
  return table;
}

template <> const MemberTable<System> &memberTable<System>() {
  // This property takes arguments: file, section and key come before the value in both the get and
  // the put method, and their order has to stay the same in the two.
  static const MemberTable<System> table{
      property<&System::get_PrivateProfileString, &System::put_PrivateProfileString>(
          u"PrivateProfileString"),
  };
  return table;
}

template <> const MemberTable<FontNames> &memberTable<FontNames>() {
  static const MemberTable<FontNames> table{
      property<&FontNames::get_Count>(u"Count"),
      function<&FontNames::Item>(u"Item"),
  };
  return table;
}

// The object classes are local to this source, so callers get them through these functions and see
// only the interfaces. The engine pointer is moved along, and the new object shares in owning the
// engine.
ComPtr<Application> makeApplication(std::shared_ptr<WordEngine> engine) {
  return makeComObject<ApplicationObject>(std::move(engine));
}
ComPtr<System> makeSystem(std::shared_ptr<WordEngine> engine) {
  return makeComObject<SystemObject>(std::move(engine));
}
ComPtr<FontNames> makeFontNames(std::shared_ptr<WordEngine> engine) {
  return makeComObject<FontNamesObject>(std::move(engine));
}

} // namespace host::word::automation
