// Connection points: how an object with events (Word's Application, a menu button) lets
// clients connect sinks for an event interface and calls them by dispatch id.
#pragma once

#include "host/com/com_object.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace host::com {

struct IConnectionPointContainer;

struct CONNECTDATA {
  IUnknown *pUnk;
  DWORD dwCookie;
};

struct IEnumConnections : IUnknown {
  static constexpr IID iid = makeGuid("{B196B287-BAB4-101A-B69C-00AA00341D07}");
  virtual HRESULT Next(ULONG count, CONNECTDATA *items, ULONG *fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnections **copy) = 0;
};

struct IConnectionPoint : IUnknown {
  static constexpr IID iid = makeGuid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
  virtual HRESULT GetConnectionInterface(IID *iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer **container) = 0;
  virtual HRESULT Advise(IUnknown *sink, DWORD *cookie) = 0;
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections **connections) = 0;
};

struct IEnumConnectionPoints : IUnknown {
  static constexpr IID iid = makeGuid("{B196B285-BAB4-101A-B69C-00AA00341D07}");
  virtual HRESULT Next(ULONG count, IConnectionPoint **items, ULONG *fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints **copy) = 0;
};

struct IConnectionPointContainer : IUnknown {
  static constexpr IID iid = makeGuid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints **points) = 0;
  virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint **point) = 0;
};

inline constexpr IID IID_IConnectionPoint = IConnectionPoint::iid;
inline constexpr IID IID_IConnectionPointContainer = IConnectionPointContainer::iid;

// One event interface of a source object. Sinks must answer the event interface and
// IDispatch; events reach them through Invoke with the event's dispatch id.
class ConnectionPoint final : public ComObject<IConnectionPoint> {
public:
  ConnectionPoint(IConnectionPointContainer *container, REFIID eventIid);

  HRESULT GetConnectionInterface(IID *iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer **container) override;
  HRESULT Advise(IUnknown *sink, DWORD *cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections **connections) override;

  // Calls the event on every sink in the order they connected, the arguments in call order
  // (by-reference arguments let sinks answer, as a cancel flag does). Every sink is called even
  // when one fails; the first failure is answered.
  HRESULT fire(DISPID id, std::span<const VARIANT> arguments = {});
  HRESULT fire(DISPID id, std::initializer_list<Variant> arguments);
  std::size_t connectionCount() const { return sinks_.size(); }
  // The container is going away: the point no longer hands it out.
  void detachContainer() { container_ = nullptr; }

private:
  struct Sink {
    DWORD cookie;
    ComPtr<IDispatch> dispatch;
  };

  IConnectionPointContainer *container_;
  IID eventIid_;
  std::vector<Sink> sinks_;
  DWORD lastCookie_ = 0;
};

// The connection points of a container object, which forwards its two container members here.
class ConnectionPoints {
public:
  explicit ConnectionPoints(IConnectionPointContainer *container) : container_(container) {}
  ConnectionPoints(const ConnectionPoints &) = delete;
  ConnectionPoints &operator=(const ConnectionPoints &) = delete;
  ~ConnectionPoints();

  ConnectionPoint &add(REFIID eventIid);
  // Null when the container has no point for the interface.
  ConnectionPoint *find(REFIID eventIid) const;

  HRESULT EnumConnectionPoints(IEnumConnectionPoints **points);
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint **point);

private:
  IConnectionPointContainer *container_;
  std::vector<ComPtr<ConnectionPoint>> points_;
};

} // namespace host::com
