// The connection interface of a COM add-in: Word creates every add-in registered under its
// "Addins" key whose LoadBehavior asks for it, and tells it of its connection, of changes to the
// add-in list, of the end of its start-up and of its shut-down through these members.
#pragma once

#include "host/com/dispatch.h"
#include "host/com/safearray.h"

namespace host::word::automation {

using namespace host::com;

// How the add-in was connected: at Word's start-up, after it, from the command line.
inline constexpr LONG ext_cm_AfterStartup = 0;
inline constexpr LONG ext_cm_Startup = 1;
inline constexpr LONG ext_cm_External = 2;
inline constexpr LONG ext_cm_CommandLine = 3;
// Why it is disconnected.
inline constexpr LONG ext_dm_HostShutdown = 0;
inline constexpr LONG ext_dm_UserClosed = 1;

struct IDTExtensibility2 : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0F02-4000-8000-000000000001}");
  virtual HRESULT OnConnection(IDispatch *Application, LONG ConnectMode, IDispatch *AddInInst,
                               SAFEARRAY **custom) = 0;
  virtual HRESULT OnDisconnection(LONG RemoveMode, SAFEARRAY **custom) = 0;
  virtual HRESULT OnAddInsUpdate(SAFEARRAY **custom) = 0;
  virtual HRESULT OnStartupComplete(SAFEARRAY **custom) = 0;
  virtual HRESULT OnBeginShutdown(SAFEARRAY **custom) = 0;
};

} // namespace host::word::automation
