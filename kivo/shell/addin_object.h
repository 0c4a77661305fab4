// The add-in object KivoWordAddIn, the one class the library serves as a COM server. Word
// creates it from its add-in key and connects it; the object listens to Word's application
// events, and whenever a document of the system's template ("kivo.dot", or a wizard document)
// opens or is made it prepares the document, runs the add-in road's first start-up and numbers
// the controls of the template's "&Kivo" menu with tags 1 to 31: a Click on a control runs the
// command its tag names.
//
// Where Word's behaviour had to be chosen:
// - Controls are kept by their tag (the pop-up at index 17 is walked, not kept); a menu with
//   more than 31 controls leaves the rest untouched, without tag or sink.
// - Each set-up disconnects every button sink from the control it was connected to before it
//   connects new ones; disconnection lets go of every sink, the application's included, so
//   nothing of the add-in outlives its connection.
// - No handler lets an exception out: a failure is written to the log's standard error.
#pragma once

#include "host/com/dispatch_object.h"
#include "host/com/error_info.h"
#include "host/com/event_sink.h"
#include "host/word/interfaces/addin_connection.h"
#include "host/word/interfaces/word_object_model.h"

#include <array>

inline constexpr host::com::CLSID CLSID_KivoWordAddIn =
    host::com::makeGuid("{55AB4B97-272C-4866-85E8-F260FA911299}");
inline constexpr host::com::GUID LIBID_KIVOWORDLib =
    host::com::makeGuid("{8042B357-0E1F-4E8C-9CF4-10BA3D10A72B}");

struct IKivoWordAddIn : host::com::IDispatch {
  static constexpr host::com::IID iid =
      host::com::makeGuid("{DB9B6B5E-519F-4E47-9601-9C7079C1C242}");
};

// The menu's tags run from 1 to this.
inline constexpr int kKivoMenuTags = 31;
// The menu entry the template provides, and the index of its help pop-up.
inline constexpr char16_t kKivoMenuCaption[] = u"&Kivo";
inline constexpr long kHelpPopupIndex = 17;

class KivoWordAddIn
    : public host::com::DispatchObject<IKivoWordAddIn, host::word::automation::IDTExtensibility2,
                                       host::com::ISupportErrorInfo> {
public:
  using HRESULT = host::com::HRESULT;
  using LONG = host::com::LONG;
  using SAFEARRAY = host::com::SAFEARRAY;

  KivoWordAddIn();
  ~KivoWordAddIn() override;

  HRESULT OnConnection(host::com::IDispatch *application, LONG connectMode,
                       host::com::IDispatch *addInInstance, SAFEARRAY **custom) override;
  HRESULT OnDisconnection(LONG removeMode, SAFEARRAY **custom) override;
  HRESULT OnAddInsUpdate(SAFEARRAY **custom) override;
  HRESULT OnStartupComplete(SAFEARRAY **custom) override;
  HRESULT OnBeginShutdown(SAFEARRAY **custom) override;
  HRESULT InterfaceSupportsErrorInfo(host::com::REFIID riid) override;

  // True when the "&Kivo" entry of the active menu bar was found and its controls numbered.
  bool hookUpMenu();
  // Connects one sink to each kept control, after disconnecting the sinks of the last set-up.
  void adviseButtonEvents();
  void unadviseButtonEvents();
  // Runs the command of the clicked control's tag.
  void onButtonClick(host::word::automation::CommandBarControl *control);

  // The control kept for the tag (1 to 31); null when there is none.
  [[nodiscard]] host::com::ComPtr<host::word::automation::CommandBarControl>
  controlForTag(int tag) const;

protected:
  host::com::ComPtr<host::com::ITypeInfo> typeInfo() override;
  std::span<const host::com::DispatchName> dispatchNames() const override;
  void invokeMember(host::com::DISPID id, host::com::WORD flags,
                    const host::com::DispatchArguments &arguments,
                    host::com::Variant &result) override;

private:
  struct ButtonSink {
    host::com::ComPtr<host::com::DispatchEventSink> sink;
    host::com::ComPtr<host::word::automation::CommandBarControl> source;
  };

  void onDocumentOpen();
  void onNewDocument();
  void onDocumentBeforeClose();
  void onWindowActivate();
  void onQuit();
  void setUpDocument();
  void disconnectSinks();
  void keepControl(host::word::automation::CommandBarControl *control, int &tag);
  void runWordMacro(const char16_t *name);

  host::com::ComPtr<host::word::automation::Application> application_;
  host::com::ComPtr<host::word::automation::CommandBar> menuBar_;
  std::array<host::com::ComPtr<host::word::automation::CommandBarControl>, kKivoMenuTags + 1>
      controls_;
  std::array<ButtonSink, kKivoMenuTags + 1> buttonSinks_;
  host::com::ComPtr<host::com::DispatchEventSink> applicationSink_;
};

// Template documents that the handlers have set up and that have not been closed; never
// negative.
[[nodiscard]] int kivoDocumentCount();
// True after the first template document ran the add-in road's start-up, until Quit.
[[nodiscard]] bool addInInitialised();
