// CommandBars, CommandBar, CommandBarControls, CommandBarButton and CommandBarPopup: the menu
// bar of the running Word and the menus its templates bring.
#include "host/com/connection_points.h"
#include "host/word/automation/menu_bar.h"
#include "host/word/automation/word_engine.h"
#include "host/word/automation/word_object.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/package.h"

#include <algorithm>

namespace host::word::automation {

// Keeps the menu bar as a tree of controls and shows it to COM callers. The tree is made of shared
// MenuItems lists: buttons are leaves, each pop-up has a list of its own, and bar and collection
// objects are light views made per call over those lists. The standard bar is built first, and
// template XML then adds the menus whose captions it lacks. Executing a button fires its click
// event and then, unless a sink cancels, runs its macro through the engine. Calls by name on
// either kind of control go through one shared member table.
template <> const MemberTable<CommandBarControl> &memberTable<CommandBarControl>();

namespace {

// What buttons and pop-ups share: the control's own properties and its place in its bar.
struct ControlState {
  std::u16string caption;
  std::u16string tag;
  // Empty means the control has no macro to run.
  std::u16string onAction;
  bool enabled = true;
  // Weak because the list owns its controls: a strong pointer back would form a cycle and neither
  // would be freed. A caller may hold a control longer than its list lives, so lock() can give
  // null.
  std::weak_ptr<MenuItems> bar;
};

// Buttons and pop-ups answer the members they share by name (a pop-up's own members through its
// interface), so they are not WordObjects of their own interface.
template <class I, class... More>
class ControlObject : public DispatchObject<I, ISupportErrorInfo, More...> {
public:
  explicit ControlObject(ControlState state) : state_(std::move(state)) {}

  // Both ids are accepted because a caller may hold the control by its own interface or by the
  // shared one.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
    return riid == I::iid || riid == CommandBarControl::iid ? S_OK : S_FALSE;
  }

  HRESULT get_Caption(BSTR *caption) override {
    return this->member([&] { putText(caption, state_.caption); });
  }
  HRESULT put_Caption(BSTR caption) override {
    return this->member([&] { state_.caption = textOf(caption); });
  }
  HRESULT get_Tag(BSTR *tag) override {
    return this->member([&] { putText(tag, state_.tag); });
  }
  HRESULT put_Tag(BSTR tag) override {
    return this->member([&] { state_.tag = textOf(tag); });
  }
  HRESULT get_OnAction(BSTR *macro) override {
    return this->member([&] { putText(macro, state_.onAction); });
  }
  HRESULT put_OnAction(BSTR macro) override {
    return this->member([&] { state_.onAction = textOf(macro); });
  }
  HRESULT get_Enabled(VARIANT_BOOL *enabled) override {
    return this->member([&] { slot(enabled) = fromBool(state_.enabled); });
  }
  HRESULT put_Enabled(VARIANT_BOOL enabled) override {
    return this->member([&] { state_.enabled = enabled != VARIANT_FALSE; });
  }
  HRESULT get_Index(LONG *index) override {
    return this->member([&] {
      const std::shared_ptr<MenuItems> bar = state_.bar.lock();
      if (bar == nullptr) {
        fail(kObjectDeleted, u"The control has been deleted.");
      }
      const auto &controls = bar->controls;
      // The list stores CommandBarControl pointers, so this is cast to that base before the
      // addresses are compared. In an object with several bases, a bare this may have another
      // address.
      const auto found = std::find_if(controls.begin(), controls.end(), [&](const auto &control) {
        return static_cast<void *>(control.get()) == static_cast<CommandBarControl *>(this);
      });
      // The offset is 0-based and Index is 1-based: the third control lies at offset 2 and answers
      // 3.
      slot(index) = static_cast<LONG>(found - controls.begin()) + 1;
    });
  }

protected:
  // Both kinds also answer the interface they share.
  void *findOtherInterface(REFIID riid) override {
    // The cast matters because the result travels as void *: the caller will use it as a
    // CommandBarControl, so it must be the address of that base.
    return riid == CommandBarControl::iid ? static_cast<CommandBarControl *>(this) : nullptr;
  }
  template <class Body> HRESULT member(Body &&body) noexcept {
    return runMember(I::iid, std::forward<Body>(body));
  }
  // Names come from the shared interface, so a late-bound pop-up answers Caption and Execute by
  // name, but not Controls.
  std::span<const DispatchName> dispatchNames() const override {
    return memberTable<CommandBarControl>().names();
  }
  // The table's runners take a CommandBarControl, so the object is passed as that base whichever
  // kind it is.
  void invokeMember(DISPID id, WORD flags, const DispatchArguments &arguments,
                    Variant &result) override {
    memberTable<CommandBarControl>().invoke(static_cast<CommandBarControl *>(this), id, flags,
                                            arguments, result);
  }

  ControlState state_;
};

class ButtonObject final : public ControlObject<CommandBarButton, IConnectionPointContainer> {
public:
  // The engine is held weakly because it holds the menu bar, which in turn owns the buttons; a
  // strong pointer would close that circle.
  ButtonObject(ControlState state, std::weak_ptr<WordEngine> engine)
      : ControlObject(std::move(state)), engine_(std::move(engine)), points_(this) {
    // Execute uses the result of find() directly, so the event's connection point has to be
    // registered before the first click.
    points_.add(DIID_CommandBarButtonEvents);
  }

  HRESULT get_Type(LONG *type) override {
    return member([&] { slot(type) = msoControlButton; });
  }
  // Takes a reference to itself before calling out, since a sink may release the last outside
  // reference while the click is still running.
  HRESULT Execute() override {
    return member([&] {
      if (!state_.enabled) {
        fail(kCommandFailed, u"The control is disabled.");
      }
      // The sinks hear the click first and may cancel the button's own macro.
      ComPtr<ButtonObject> self(this);
      // Sinks receive the address of this local and write through it. It starts as VARIANT_FALSE,
      // so with no sink connected the macro runs.
      VARIANT_BOOL cancel = VARIANT_FALSE;
      VARIANT cancelArgument;
      VariantInit(&cancelArgument);
      // VT_BYREF makes the variant point at cancel without owning anything, so it needs no
      // VariantClear.
      cancelArgument.vt = VT_BOOL | VT_BYREF;
      cancelArgument.pboolVal = &cancel;
      Variant control(static_cast<IDispatch *>(static_cast<CommandBarButton *>(this)));
      const VARIANT arguments[] = {control, cancelArgument};
      (void)points_.find(DIID_CommandBarButtonEvents)->fire(kCommandBarButtonClick, arguments);
      // Locked after the event, so the engine's state is judged once the sinks are done. If it is
      // gone, the click still succeeds but runs no macro.
      const std::shared_ptr<WordEngine> engine = engine_.lock();
      if (cancel == VARIANT_FALSE && !state_.onAction.empty() && engine != nullptr) {
        engine->runMacro(state_.onAction);
      }
    });
  }

  HRESULT EnumConnectionPoints(IEnumConnectionPoints **points) override {
    return points_.EnumConnectionPoints(points);
  }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint **point) override {
    return points_.FindConnectionPoint(riid, point);
  }

private:
  std::weak_ptr<WordEngine> engine_;
  ConnectionPoints points_;
};

// Shares the list instead of copying it: controls added later appear in an existing collection,
// and the list stays alive while a caller holds the collection.
class ControlsObject final : public WordObject<CommandBarControls> {
public:
  explicit ControlsObject(std::shared_ptr<MenuItems> items) : items_(std::move(items)) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(items_->controls.size()); });
  }
  HRESULT Item(VARIANT *Index, CommandBarControl **control) override {
    return member([&] {
      const Variant index(slot(Index));
      if (index.vt == VT_BSTR) {
        // The comparison is exact and includes the ampersand, so "&File" finds the menu and "File"
        // does not. With duplicate captions the first one wins.
        const std::u16string caption = textOf(index.bstrVal);
        for (const auto &each : items_->controls) {
          BSTR text = nullptr;
          checkResult(each->get_Caption(&text), each.get(), CommandBarControl::iid);
          const bool same = textOf(text) == caption;
          // Freed before the test so that the early return on a match does not leak the string.
          SysFreeString(text);
          if (same) {
            putObject(control, each);
            return;
          }
        }
        fail(kNoSuchMember, u"The requested member of the collection does not exist.");
      }
      // Any index that is not a string is converted to a LONG position, counted from 1.
      const LONG position = index.as(VT_I4).lVal;
      // Testing for less than 1 first keeps 0 and negative values from reaching the unsigned cast
      // and the subtraction below.
      if (position < 1 || static_cast<std::size_t>(position) > items_->controls.size()) {
        fail(kNoSuchMember, u"The requested member of the collection does not exist.");
      }
      putObject(control, items_->controls[static_cast<std::size_t>(position) - 1]);
    });
  }

private:
  std::shared_ptr<MenuItems> items_;
};

class BarObject final : public WordObject<CommandBar> {
public:
  BarObject(std::u16string name, std::shared_ptr<MenuItems> items)
      : name_(std::move(name)), items_(std::move(items)) {}

  HRESULT get_Name(BSTR *name) override {
    return member([&] { putText(name, name_); });
  }
  HRESULT get_Controls(CommandBarControls **controls) override {
    return member([&] { putObject<CommandBarControls>(controls, makeComObject<ControlsObject>(items_)); });
  }

private:
  std::u16string name_;
  std::shared_ptr<MenuItems> items_;
};

// Two lists are in play: items_ holds the pop-up's children, while state_.bar points to the list
// the pop-up itself sits in.
class PopupObject final : public ControlObject<CommandBarPopup> {
public:
  explicit PopupObject(ControlState state)
      : ControlObject(std::move(state)), items_(std::make_shared<MenuItems>()) {}

  HRESULT get_Type(LONG *type) override {
    return member([&] { slot(type) = msoControlPopup; });
  }
  // An enabled pop-up succeeds without doing anything; neither an event nor its OnAction macro is
  // run.
  HRESULT Execute() override {
    return member([&] {
      if (!state_.enabled) {
        fail(kCommandFailed, u"The control is disabled.");
      }
    });
  }
  HRESULT get_CommandBar(CommandBar **bar) override {
    // The bar takes the caption as its name at this moment, so a later change of caption does not
    // rename a bar already handed out. The controls remain shared.
    return member([&] { putObject<CommandBar>(bar, makeComObject<BarObject>(state_.caption, items_)); });
  }
  HRESULT get_Controls(CommandBarControls **controls) override {
    return member([&] { putObject<CommandBarControls>(controls, makeComObject<ControlsObject>(items_)); });
  }

  const std::shared_ptr<MenuItems> &items() const { return items_; }

private:
  std::shared_ptr<MenuItems> items_;
};

class BarsObject final : public WordObject<CommandBars> {
public:
  explicit BarsObject(std::shared_ptr<WordEngine> engine) : engine_(std::move(engine)) {}

  HRESULT get_Count(LONG *count) override {
    // The menu bar is the one bar offered, in step with Item, which accepts 1 or its name.
    return member([&] { slot(count) = 1; });
  }
  HRESULT Item(VARIANT *Index, CommandBar **bar) override {
    return member([&] {
      const Variant index(slot(Index));
      const bool menuBar = index.vt == VT_BSTR ? textOf(index.bstrVal) == kMenuBarName
                                               : index.as(VT_I4).lVal == 1;
      if (!menuBar) {
        fail(kNoSuchMember, u"The requested member of the collection does not exist.");
      }
      putObject(bar, activeMenuBar());
    });
  }
  HRESULT get_ActiveMenuBar(CommandBar **bar) override {
    return member([&] { putObject(bar, activeMenuBar()); });
  }

private:
  static constexpr std::u16string_view kMenuBarName = u"Menu Bar";

  // Reads the engine's list on each call and wraps it in a new object, so two calls give different
  // objects over the same controls.
  ComPtr<CommandBar> activeMenuBar() const {
    return makeComObject<BarObject>(std::u16string(kMenuBarName), engine_->menuBar);
  }

  std::shared_ptr<WordEngine> engine_;
};

// A missing attribute reads as an empty string.
std::u16string attributeText(const pugi::xml_node &node, const char *name) {
  return utf16FromUtf8(node.attribute(name).as_string());
}

ControlState stateOf(const pugi::xml_node &node, const std::shared_ptr<MenuItems> &bar) {
  ControlState state;
  state.caption = attributeText(node, "caption");
  state.tag = attributeText(node, "tag");
  state.onAction = attributeText(node, "onAction");
  // Controls are enabled unless the XML says otherwise: a missing attribute gives true, and
  // enabled="0" gives false.
  state.enabled = node.attribute("enabled").as_bool(true);
  state.bar = bar;
  return state;
}

// Appends a control for each button or popup child of parent, in document order, and calls itself
// for a pop-up's children. Elements of other kinds are skipped together with their contents.
void addControls(const std::shared_ptr<MenuItems> &items, const pugi::xml_node &parent,
                 const std::weak_ptr<WordEngine> &engine) {
  for (const pugi::xml_node &node : parent.children()) {
    const std::string kind = node.name();
    if (kind == "button") {
      items->controls.push_back(makeComObject<ButtonObject>(stateOf(node, items), engine));
    } else if (kind == "popup") {
      auto popup = makeComObject<PopupObject>(stateOf(node, items));
      // The children go into the pop-up's own list, which also becomes their bar, so their Index
      // counts within the pop-up and not within the outer menu.
      addControls(popup->items(), node, engine);
      items->controls.push_back(popup);
    }
  }
}

bool hasCaption(const MenuItems &bar, const std::u16string &caption) {
  return std::any_of(bar.controls.begin(), bar.controls.end(), [&](const auto &control) {
    BSTR text = nullptr;
    // A control whose caption can't be read counts as no match here, whereas the collection's Item
    // reports the failure.
    if (FAILED(control->get_Caption(&text))) {
      return false;
    }
    const bool same = textOf(text) == caption;
    SysFreeString(text);
    return same;
  });
}

} // namespace

// Declared at the top of the file because ControlObject uses it before this point, and an explicit
// specialization must be declared before its first use. Type and Index have no setter, so a
// late-bound assignment to them fails with DISP_E_MEMBERNOTFOUND.
template <> const MemberTable<CommandBarControl> &memberTable<CommandBarControl>() {
  using C = CommandBarControl;
  static const MemberTable<C> table{
      property<&C::get_Caption, &C::put_Caption>(u"Caption"),
      property<&C::get_Tag, &C::put_Tag>(u"Tag"),
      property<&C::get_OnAction, &C::put_OnAction>(u"OnAction"),
      property<&C::get_Enabled, &C::put_Enabled>(u"Enabled"),
      property<&C::get_Type>(u"Type"),
      property<&C::get_Index>(u"Index"),
      statement<&C::Execute>(u"Execute"),
  };
  return table;
}

// Item is the default member, so a late-bound caller can index the collection directly.
template <> const MemberTable<CommandBarControls> &memberTable<CommandBarControls>() {
  static const MemberTable<CommandBarControls> table{
      property<&CommandBarControls::get_Count>(u"Count"),
      function<&CommandBarControls::Item>(u"Item"),
  };
  return table;
}

template <> const MemberTable<CommandBar> &memberTable<CommandBar>() {
  static const MemberTable<CommandBar> table{
      property<&CommandBar::get_Name>(u"Name"),
      property<&CommandBar::get_Controls>(u"Controls"),
  };
  return table;
}

template <> const MemberTable<CommandBars> &memberTable<CommandBars>() {
  static const MemberTable<CommandBars> table{
      property<&CommandBars::get_Count>(u"Count"),
      function<&CommandBars::Item>(u"Item"),
      property<&CommandBars::get_ActiveMenuBar>(u"ActiveMenuBar"),
  };
  return table;
}

// The nine menus start with no controls in them. Their captions matter beyond display, since
// addTemplateMenus compares against them to decide what to add.
std::shared_ptr<MenuItems> makeStandardMenuBar() {
  auto bar = std::make_shared<MenuItems>();
  for (const char16_t *caption : {u"&File", u"&Edit", u"&View", u"&Insert", u"F&ormat", u"&Tools",
                                  u"T&able", u"&Window", u"&Help"}) {
    ControlState state;
    state.caption = caption;
    state.bar = bar;
    bar->controls.push_back(makeComObject<PopupObject>(std::move(state)));
  }
  return bar;
}

void addTemplateMenus(const std::shared_ptr<MenuItems> &bar, docx::Package &package,
                      const std::weak_ptr<WordEngine> &engine) {
  if (!package.hasPart(kTemplateMenusPart)) {
    return;
  }
  const pugi::xml_node menus = package.xml(kTemplateMenusPart).child("menus");
  for (const pugi::xml_node &menu : menus.children("popup")) {
    // Tested against the bar as it grows, so a menu repeated within one template, or brought again
    // by another, is added once. A menu named like a standard one, such as "&Tools", is skipped
    // whole, not merged.
    if (!hasCaption(*bar, attributeText(menu, "caption"))) {
      // addControls works on the children of the node it is given. Passing menus would add all of
      // them, and passing menu would spill its items straight onto the bar, so the one menu is
      // copied under a document node of its own.
      pugi::xml_document one;
      one.append_copy(menu);
      addControls(bar, one, engine);
    }
  }
}

ComPtr<CommandBars> makeCommandBars(std::shared_ptr<WordEngine> engine) {
  return makeComObject<BarsObject>(std::move(engine));
}

} // namespace host::word::automation
