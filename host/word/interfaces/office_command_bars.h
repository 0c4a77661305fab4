// The Office command-bar interfaces Word hands out as Application.CommandBars: the menu bar,
// its controls (buttons and pop-ups, 1-based), and the Click event of a button, which sinks
// connect to through the button's connection point for _CommandBarButtonEvents.
#pragma once

#include "host/com/dispatch.h"

namespace host::word::automation {

using namespace host::com;

// Office's control types.
inline constexpr LONG msoControlButton = 1;
inline constexpr LONG msoControlPopup = 10;

// Click(the clicked CommandBarButton, CancelDefault by reference as VARIANT_BOOL).
inline constexpr IID DIID_CommandBarButtonEvents =
    makeGuid("{000C0351-0000-0000-C000-000000000046}");
inline constexpr DISPID kCommandBarButtonClick = 1;

struct CommandBar;
struct CommandBarControls;

struct CommandBarControl : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0F01-4000-8000-000000000001}");
  virtual HRESULT get_Caption(BSTR *caption) = 0;
  virtual HRESULT put_Caption(BSTR caption) = 0;
  virtual HRESULT get_Tag(BSTR *tag) = 0;
  virtual HRESULT put_Tag(BSTR tag) = 0;
  virtual HRESULT get_OnAction(BSTR *macro) = 0;
  virtual HRESULT put_OnAction(BSTR macro) = 0;
  virtual HRESULT get_Enabled(VARIANT_BOOL *enabled) = 0;
  virtual HRESULT put_Enabled(VARIANT_BOOL enabled) = 0;
  virtual HRESULT get_Type(LONG *type) = 0;
  // The 1-based place among the controls of its command bar.
  virtual HRESULT get_Index(LONG *index) = 0;
  // A button fires Click to its sinks, then runs its OnAction macro unless a sink cancelled it;
  // a disabled control fails.
  virtual HRESULT Execute() = 0;
};

struct CommandBarButton : CommandBarControl {
  static constexpr IID iid = makeGuid("{4B495630-0F01-4000-8000-000000000002}");
};

struct CommandBarPopup : CommandBarControl {
  static constexpr IID iid = makeGuid("{4B495630-0F01-4000-8000-000000000003}");
  virtual HRESULT get_CommandBar(CommandBar **bar) = 0;
  virtual HRESULT get_Controls(CommandBarControls **controls) = 0;
};

struct CommandBarControls : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0F01-4000-8000-000000000004}");
  virtual HRESULT get_Count(LONG *count) = 0;
  // Index: a 1-based number or a caption.
  virtual HRESULT Item(VARIANT *Index, CommandBarControl **control) = 0;
};

struct CommandBar : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0F01-4000-8000-000000000005}");
  virtual HRESULT get_Name(BSTR *name) = 0;
  virtual HRESULT get_Controls(CommandBarControls **controls) = 0;
};

struct CommandBars : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0F01-4000-8000-000000000006}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(VARIANT *Index, CommandBar **bar) = 0;
  virtual HRESULT get_ActiveMenuBar(CommandBar **bar) = 0;
};

} // namespace host::word::automation
