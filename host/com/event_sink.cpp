/*
 * Connects a sink to a source's events and passes each event to the handler registered for its id.
 * advise finds the source's connection point and keeps the cookie it gives; the source then calls
 * Invoke, and unadvise returns the cookie to end the connection. A nonzero cookie_ is the sole
 * mark of being connected, so a sink holds one connection at a time.
 */
#include "host/com/event_sink.h"

#include "host/com/connection_points.h"

namespace host::com {
namespace {

// Shared by advise and unadvise; a source without connection points, or without this event
// interface, fails with the source's own code.
HRESULT findPoint(IUnknown *source, REFIID eventIid, ComPtr<IConnectionPoint> &point) {
  if (source == nullptr) {
    return E_POINTER;
  }
  ComPtr<IConnectionPointContainer> container;
  HRESULT result = source->QueryInterface(IID_IConnectionPointContainer, container.putVoid());
  if (FAILED(result)) {
    return result;
  }
  return container->FindConnectionPoint(eventIid, point.put());
}

} // namespace

HRESULT DispatchEventSink::advise(IUnknown *source) {
  // A second connection would overwrite the cookie, and the first could then no longer be ended.
  if (cookie_ != 0) {
    return S_FALSE;
  }
  ComPtr<IConnectionPoint> point;
  HRESULT result = findPoint(source, eventIid_, point);
  if (FAILED(result)) {
    return result;
  }
  return point->Advise(static_cast<IDispatch *>(this), &cookie_);
}

// The sink does not remember its source, and a cookie means something only to the connection point
// that issued it, so the caller must pass the same source again.
HRESULT DispatchEventSink::unadvise(IUnknown *source) {
  if (cookie_ == 0) {
    return S_FALSE;
  }
  ComPtr<IConnectionPoint> point;
  HRESULT result = findPoint(source, eventIid_, point);
  if (FAILED(result)) {
    return result;
  }
  result = point->Unadvise(cookie_);
  // The cookie is kept when Unadvise fails, so the sink still counts as connected and the call can
  // be repeated.
  if (SUCCEEDED(result)) {
    cookie_ = 0;
  }
  return result;
}

HRESULT DispatchEventSink::GetTypeInfoCount(UINT *count) {
  if (count == nullptr) {
    return E_INVALIDARG;
  }
  *count = 0;
  return S_OK;
}

HRESULT DispatchEventSink::GetTypeInfo(UINT, LCID, ITypeInfo **info) {
  if (info != nullptr) {
    *info = nullptr;
  }
  return E_NOTIMPL;
}

HRESULT DispatchEventSink::GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID, DISPID *ids) {
  // With an empty table any name gives DISP_E_UNKNOWNNAME and the ids are set to DISPID_UNKNOWN;
  // handlers are found by id alone.
  return dispatchIdsOfNames({}, names, count, ids);
}

HRESULT DispatchEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *params,
                                  VARIANT *result, EXCEPINFO *exception, UINT *argumentError) {
  auto found = handlers_.find(id);
  if (found == handlers_.end()) {
    return S_OK;
  }
  // The handler may replace itself or drop the sink's last other reference while it runs.
  Handler handler = found->second;
  ComPtr<IDispatch> keepAlive(this);
  return invokeDispatchMember(
      [&](const DispatchArguments &arguments, Variant &) { handler(arguments); }, params, result,
      exception, argumentError);
}

} // namespace host::com
