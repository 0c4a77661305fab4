// The client side of events: a sink for one event interface of a source object, calling a
// handler per dispatch id. Events without a handler are accepted and ignored.
#pragma once

#include "host/com/dispatch_object.h"

#include <functional>
#include <map>

namespace host::com {

class DispatchEventSink final : public ComObject<IDispatch> {
public:
  using Handler = std::function<void(const DispatchArguments &)>;

  explicit DispatchEventSink(REFIID eventIid) : eventIid_(eventIid) {}

  void on(DISPID id, Handler handler) { handlers_[id] = std::move(handler); }

  // Connects to the source's connection point for the event interface; a second advise while
  // connected answers S_FALSE.
  HRESULT advise(IUnknown *source);
  // Disconnects from the same source; S_FALSE when not connected.
  HRESULT unadvise(IUnknown *source);
  bool isAdvised() const { return cookie_ != 0; }

  HRESULT GetTypeInfoCount(UINT *count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo **info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR *names, UINT count, LCID lcid, DISPID *ids) override;
  // A handler's COM error or dispatch exception reaches the source as DISP_E_EXCEPTION.
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS *params, VARIANT *result,
                 EXCEPINFO *exception, UINT *argumentError) override;

protected:
  void *findOtherInterface(REFIID riid) override {
    return riid == eventIid_ ? static_cast<IDispatch *>(this) : nullptr;
  }

private:
  IID eventIid_;
  std::map<DISPID, Handler> handlers_;
  DWORD cookie_ = 0;
};

} // namespace host::com
