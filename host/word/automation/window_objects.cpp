// Windows, Window, View, Pane and Zoom: each open document has one window, whose view settings
// decide how text reads (hidden text, field codes) and whose comments pane moves the selection.
#include "host/word/automation/objects.h"
#include "host/word/automation/selection_state.h"
#include "host/word/automation/word_object.h"

namespace host::word::automation {

namespace {

// Index and count run over the engine's own document list, so a window's number is its document's
// place there and shifts when an earlier document closes.
class WindowsObject final : public WordObject<Windows> {
public:
  explicit WindowsObject(std::shared_ptr<WordEngine> engine) : engine_(std::move(engine)) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(engine_->documents().size()); });
  }
  HRESULT Item(VARIANT *Index, Window **window) override {
    return member([&] {
      std::optional<LONG> number = optionalLong(Index);
      // The test against 1 comes before the cast, so a negative number is never turned into a huge
      // unsigned one. With three documents open 1 to 3 pass, while 0, 4 and an index that yields
      // no number fail alike.
      if (!number || *number < 1 ||
          static_cast<std::size_t>(*number) > engine_->documents().size()) {
        fail(kNoSuchMember, u"The requested member of the collection does not exist.");
      }
      // Callers count from 1 and the list from 0: Item(1) takes documents()[0].
      auto document = engine_->documents()[static_cast<std::size_t>(*number) - 1];
      putObject(window, makeWindow(refOf(engine_, document)));
    });
  }

private:
  std::shared_ptr<WordEngine> engine_;
};

// Keeps no settings of its own. Each call goes through the DocumentRef to the open document's
// window state, so several Window objects for one document read and write the same values.
class WindowObject final : public WordObject<Window> {
public:
  explicit WindowObject(DocumentRef document) : ref_(std::move(document)) {}

  HRESULT get_Caption(BSTR *caption) override {
    return member([&] { putText(caption, utf16FromUtf8(ref_.model().name)); });
  }
  HRESULT get_Active(VARIANT_BOOL *active) override {
    return member([&] { slot(active) = fromBool(ref_.engine->active() == ref_.shared()); });
  }
  HRESULT Activate() override {
    // The engine fires WindowDeactivate and WindowActivate on a real change; activating the
    // document that is already active does nothing.
    return member([&] { ref_.engine->activate(ref_.shared()); });
  }
  HRESULT get_Next(Window **next) override {
    return member([&] {
      const auto &documents = ref_.engine->documents();
      const std::size_t index = ref_.engine->indexOf(ref_.open());
      // The remainder wraps the last window round to the first: with three documents, index 2
      // gives (2 + 1) % 3 = 0. A sole document is its own next, so a caller looping over Next has
      // to stop when it meets its starting window again.
      auto following = documents[(index + 1) % documents.size()];
      putObject(next, makeWindow(refOf(ref_.engine, following)));
    });
  }
  HRESULT get_WindowState(LONG *state) override {
    return member([&] { slot(state) = ref_.open().window.windowState; });
  }
  HRESULT put_WindowState(LONG state) override {
    return member([&] {
      // The check stands before the write, so a refused value leaves the old state in place.
      if (state < 0 || state > 2) {
        fail(kValueOutOfRange, u"The window state must be 0, 1 or 2.");
      }
      ref_.open().window.windowState = state;
    });
  }
  HRESULT get_DocumentMap(VARIANT_BOOL *shown) override {
    return member([&] { slot(shown) = fromBool(ref_.open().window.documentMap); });
  }
  HRESULT put_DocumentMap(VARIANT_BOOL shown) override {
    // Compared with VARIANT_FALSE rather than VARIANT_TRUE, which is -1, so a caller passing 1
    // also switches the map on.
    return member([&] { ref_.open().window.documentMap = shown != VARIANT_FALSE; });
  }
  HRESULT get_View(View **view) override {
    // False marks this as the window's view: its Type is kept apart from that of the view reached
    // through the pane.
    return member([&] { putObject(view, makeView(ref_, false)); });
  }
  HRESULT get_ActivePane(Pane **pane) override {
    return member([&] { putObject(pane, makePane(ref_)); });
  }
  HRESULT get_Document(Document **document) override {
    return member([&] { putObject(document, makeDocument(ref_)); });
  }
  HRESULT get_Selection(Selection **selection) override {
    return member([&] { putObject(selection, makeSelection(ref_)); });
  }

private:
  DocumentRef ref_;
};

class ZoomObject final : public WordObject<Zoom> {
public:
  explicit ZoomObject(DocumentRef document) : ref_(std::move(document)) {}
  HRESULT get_Percentage(LONG *percentage) override {
    return member([&] { slot(percentage) = ref_.open().window.view.zoom; });
  }
  HRESULT put_Percentage(LONG percentage) override {
    return member([&] {
      // Both ends are allowed: 10 and 500 are stored, 9 and 501 fail and leave the zoom as it was.
      if (percentage < 10 || percentage > 500) {
        fail(kValueOutOfRange, u"The zoom percentage must lie between 10 and 500.");
      }
      ref_.open().window.view.zoom = percentage;
    });
  }

private:
  DocumentRef ref_;
};

// Serves both Window.View and Pane.View over one shared ViewState. The ofPane flag matters for
// Type alone; a change to the show flags, the split or the zoom through either view is seen
// through the other.
class ViewObject final : public WordObject<View> {
public:
  ViewObject(DocumentRef document, bool ofPane) : ref_(std::move(document)), ofPane_(ofPane) {}

  HRESULT get_ShowAll(VARIANT_BOOL *show) override {
    return member([&] { slot(show) = fromBool(view().showAll); });
  }
  HRESULT put_ShowAll(VARIANT_BOOL show) override {
    // Leaves the flags for hidden text and field codes untouched. OpenDocument::viewOptions ors
    // ShowAll with each of them, so switching it off brings back whatever the two were set to, and
    // while it is on, clearing them has no effect on the text read.
    return member([&] { view().showAll = show != VARIANT_FALSE; });
  }
  HRESULT get_ShowFieldCodes(VARIANT_BOOL *show) override {
    return member([&] { slot(show) = fromBool(view().showFieldCodes); });
  }
  HRESULT put_ShowFieldCodes(VARIANT_BOOL show) override {
    return member([&] { view().showFieldCodes = show != VARIANT_FALSE; });
  }
  HRESULT get_ShowHiddenText(VARIANT_BOOL *show) override {
    return member([&] { slot(show) = fromBool(view().showHiddenText); });
  }
  HRESULT put_ShowHiddenText(VARIANT_BOOL show) override {
    return member([&] { view().showHiddenText = show != VARIANT_FALSE; });
  }
  HRESULT get_SplitSpecial(LONG *pane) override {
    return member([&] { slot(pane) = view().splitSpecial; });
  }
  HRESULT put_SplitSpecial(LONG pane) override {
    return member([&] {
      if (pane != wdPaneNone && pane != wdPaneComments) {
        fail(kBadParameter, u"Only the comments pane can be opened in this view.");
      }
      // Goes through setCommentsPane, as Pane.Close does, instead of writing splitSpecial here, so
      // that opening and closing the pane take the same path.
      setCommentsPane(ref_, pane == wdPaneComments);
    });
  }
  HRESULT get_Type(LONG *type) override {
    // The pane's type and the window's are separate fields, so setting one leaves the other alone;
    // put_Type chooses between them in the same way.
    return member([&] { slot(type) = ofPane_ ? view().paneType : view().type; });
  }
  HRESULT put_Type(LONG type) override {
    return member([&] {
      if (type < 1 || type > 7) {
        fail(kValueOutOfRange, u"Value out of range.");
      }
      (ofPane_ ? view().paneType : view().type) = type;
    });
  }
  HRESULT get_Zoom(Zoom **zoom) override {
    // The zoom object gets the document but not ofPane, so both views hand out the same
    // percentage.
    return member([&] { putObject(zoom, ComPtr<Zoom>(makeComObject<ZoomObject>(ref_))); });
  }

private:
  // Looks the state up anew on each call rather than keeping a reference to it. The result is not
  // const although the method is, because the setters write through it.
  ViewState &view() const { return ref_.open().window.view; }
  DocumentRef ref_;
  bool ofPane_;
};

// Holds just the document: there is no pane number, so a Pane from any ActivePane call on the same
// window acts on the same comments pane.
class PaneObject final : public WordObject<Pane> {
public:
  explicit PaneObject(DocumentRef document) : ref_(std::move(document)) {}
  // Closing the active pane closes the comments pane; the main pane stays.
  HRESULT Close() override {
    return member([&] { setCommentsPane(ref_, false); });
  }
  HRESULT get_View(View **view) override {
    return member([&] { putObject(view, makeView(ref_, true)); });
  }

private:
  DocumentRef ref_;
};

} // namespace

// The tables here tie the names callers use to the interface methods. Each is a function's static,
// built once on first use and shared by all objects of that interface, so it must hold nothing
// that belongs to one document.
template <> const MemberTable<Windows> &memberTable<Windows>() {
  static const MemberTable<Windows> table{
      property<&Windows::get_Count>(u"Count"),
      function<&Windows::Item>(u"Item"),
  };
  return table;
}

// An entry naming just a getter gives a property that can be read but not set; WindowState and
// DocumentMap name both methods. A new member needs its entry here as well as its override above.
template <> const MemberTable<Window> &memberTable<Window>() {
  using W = Window;
  static const MemberTable<W> table{
      property<&W::get_Caption>(u"Caption"),
      property<&W::get_Active>(u"Active"),
      statement<&W::Activate>(u"Activate"),
      property<&W::get_Next>(u"Next"),
      property<&W::get_WindowState, &W::put_WindowState>(u"WindowState"),
      property<&W::get_DocumentMap, &W::put_DocumentMap>(u"DocumentMap"),
      property<&W::get_View>(u"View"),
      property<&W::get_ActivePane>(u"ActivePane"),
      property<&W::get_Document>(u"Document"),
      property<&W::get_Selection>(u"Selection"),
  };
  return table;
}

template <> const MemberTable<View> &memberTable<View>() {
  static const MemberTable<View> table{
      property<&View::get_ShowAll, &View::put_ShowAll>(u"ShowAll"),
      property<&View::get_ShowFieldCodes, &View::put_ShowFieldCodes>(u"ShowFieldCodes"),
      property<&View::get_ShowHiddenText, &View::put_ShowHiddenText>(u"ShowHiddenText"),
      property<&View::get_SplitSpecial, &View::put_SplitSpecial>(u"SplitSpecial"),
      property<&View::get_Type, &View::put_Type>(u"Type"),
      property<&View::get_Zoom>(u"Zoom"),
  };
  return table;
}

template <> const MemberTable<Pane> &memberTable<Pane>() {
  static const MemberTable<Pane> table{
      statement<&Pane::Close>(u"Close"),
      property<&Pane::get_View>(u"View"),
  };
  return table;
}

template <> const MemberTable<Zoom> &memberTable<Zoom>() {
  static const MemberTable<Zoom> table{
      property<&Zoom::get_Percentage, &Zoom::put_Percentage>(u"Percentage"),
  };
  return table;
}

// The make functions are the way in from outside, since the classes are local to this file; the
// classes also call them to hand out one another.
ComPtr<Windows> makeWindows(std::shared_ptr<WordEngine> engine) {
  return makeComObject<WindowsObject>(std::move(engine));
}
ComPtr<Window> makeWindow(DocumentRef document) {
  return makeComObject<WindowObject>(std::move(document));
}
ComPtr<View> makeView(DocumentRef document, bool ofPane) {
  return makeComObject<ViewObject>(std::move(document), ofPane);
}
ComPtr<Pane> makePane(DocumentRef document) {
  return makeComObject<PaneObject>(std::move(document));
}

} // namespace host::word::automation
