/*
 * Keeps the sinks connected to an object's events and calls them through IDispatch::Invoke. A
 * container adds a ConnectionPoint for an event interface; clients find it by interface id, pass a
 * sink to Advise for a cookie and give the cookie back to Unadvise, while fire calls the sinks
 * connected at that moment. One enumerator template serves both connections and points, working on
 * its own referenced snapshot. A point holds its container without a reference, so the container's
 * list must clear that pointer when it is destroyed.
 */
#include "host/com/connection_points.h"

#include <algorithm>

namespace host::com {
namespace {

void addReference(CONNECTDATA &item) {
  if (item.pUnk != nullptr) {
    item.pUnk->AddRef();
  }
}
void addReference(IConnectionPoint *item) { item->AddRef(); }
void dropReference(CONNECTDATA &item) {
  if (item.pUnk != nullptr) {
    item.pUnk->Release();
  }
}
void dropReference(IConnectionPoint *item) { item->Release(); }

// An enumerator over a snapshot taken when it was made; each item holds a reference.
template <class EnumInterface, class Item>
class Enumerator final : public ComObject<EnumInterface> {
public:
  // The items arrive as borrowed pointers. The enumerator adds a reference to each, which its
  // destructor drops, so a sink disconnected in the meantime stays alive while it can still be
  // enumerated.
  Enumerator(std::vector<Item> items, std::size_t position)
      : items_(std::move(items)), position_(position) {
    for (Item &item : items_) {
      addReference(item);
    }
  }
  ~Enumerator() override {
    for (Item &item : items_) {
      dropReference(item);
    }
  }

  // Gives up to count items, each with a reference the caller must release. fetched may be null
  // only for a count of at most 1, where S_OK or S_FALSE already tells how many were given. With 3
  // items left, Next(5) gives 3 and answers S_FALSE.
  HRESULT Next(ULONG count, Item *out, ULONG *fetched) override {
    if (out == nullptr || (count > 1 && fetched == nullptr)) {
      return E_POINTER;
    }
    ULONG given = 0;
    while (given < count && position_ < items_.size()) {
      out[given] = items_[position_++];
      addReference(out[given]);
      ++given;
    }
    if (fetched != nullptr) {
      *fetched = given;
    }
    return given == count ? S_OK : S_FALSE;
  }
  // Moving by no more than what is left keeps position_ within the list: with 2 items left,
  // Skip(5) moves by 2 and answers S_FALSE.
  HRESULT Skip(ULONG count) override {
    std::size_t left = items_.size() - position_;
    position_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  // The copy continues from the current position and takes its own references to the items; detach
  // passes the copy's first reference to the caller.
  HRESULT Clone(EnumInterface **copy) override {
    if (copy == nullptr) {
      return E_POINTER;
    }
    *copy = makeComObject<Enumerator>(items_, position_).detach();
    return S_OK;
  }

private:
  std::vector<Item> items_;
  std::size_t position_;
};

} // namespace

ConnectionPoint::ConnectionPoint(IConnectionPointContainer *container, REFIID eventIid)
    : container_(container), eventIid_(eventIid) {}

HRESULT ConnectionPoint::GetConnectionInterface(IID *iid) {
  if (iid == nullptr) {
    return E_POINTER;
  }
  *iid = eventIid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer **container) {
  if (container == nullptr) {
    return E_POINTER;
  }
  *container = container_;
  if (container_ == nullptr) {
    return E_UNEXPECTED;
  }
  container_->AddRef();
  return S_OK;
}

// The event interface is queried only as a check and let go on return; the IDispatch pointer is
// what the point keeps and calls. A sink lacking either is refused with the cookie left at 0,
// while the first accepted sink gets cookie 1.
HRESULT ConnectionPoint::Advise(IUnknown *sink, DWORD *cookie) {
  if (sink == nullptr || cookie == nullptr) {
    return E_POINTER;
  }
  *cookie = 0;
  ComPtr<IUnknown> events;
  ComPtr<IDispatch> dispatch;
  if (FAILED(sink->QueryInterface(eventIid_, events.putVoid())) ||
      FAILED(sink->QueryInterface(IID_IDispatch, dispatch.putVoid()))) {
    return CONNECT_E_CANNOTCONNECT;
  }
  *cookie = ++lastCookie_;
  sinks_.push_back({*cookie, dispatch});
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
  auto found = std::find_if(sinks_.begin(), sinks_.end(),
                            [&](const Sink &sink) { return sink.cookie == cookie; });
  if (found == sinks_.end()) {
    return CONNECT_E_NOCONNECTION;
  }
  // Released after it left the list: the sink's destruction may call back into this point.
  ComPtr<IDispatch> released = std::move(found->dispatch);
  sinks_.erase(found);
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections **connections) {
  if (connections == nullptr) {
    return E_POINTER;
  }
  std::vector<CONNECTDATA> items;
  for (const Sink &sink : sinks_) {
    items.push_back({sink.dispatch.get(), sink.cookie});
  }
  *connections = makeComObject<Enumerator<IEnumConnections, CONNECTDATA>>(items, 0).detach();
  return S_OK;
}

HRESULT ConnectionPoint::fire(DISPID id, std::initializer_list<Variant> arguments) {
  // The callee only reads the values; they stay owned by the caller's Variants.
  std::vector<VARIANT> values(arguments.begin(), arguments.end());
  return fire(id, std::span<const VARIANT>(values));
}

HRESULT ConnectionPoint::fire(DISPID id, std::span<const VARIANT> arguments) {
  // DISPPARAMS wants the last argument first: a call (a, b, c) is passed as c, b, a.
  std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
  // A sink may disconnect itself or others while it runs: call the ones connected now.
  std::vector<Sink> sinks = sinks_;
  HRESULT first = S_OK;
  for (const Sink &sink : sinks) {
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                      static_cast<UINT>(reversed.size()), 0};
    EXCEPINFO exception{};
    UINT argumentError = 0;
    HRESULT result = sink.dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                           &params, nullptr, &exception, &argumentError);
    // Each sink fills a fresh record, whose texts are freed here because only the HRESULT is kept.
    clearExcepInfo(exception);
    if (FAILED(result) && SUCCEEDED(first)) {
      first = result;
    }
  }
  return first;
}

ConnectionPoints::~ConnectionPoints() {
  // A client may hold a point longer than the container lives. With the back pointer cleared,
  // GetConnectionPointContainer answers E_UNEXPECTED instead of handing out a dangling pointer.
  for (ComPtr<ConnectionPoint> &point : points_) {
    point->detachContainer();
  }
}

// The returned reference stays valid when more points are added, since a growing vector moves the
// ComPtrs and not the points they hold.
ConnectionPoint &ConnectionPoints::add(REFIID eventIid) {
  points_.push_back(makeComObject<ConnectionPoint>(container_, eventIid));
  return *points_.back();
}

ConnectionPoint *ConnectionPoints::find(REFIID eventIid) const {
  for (const ComPtr<ConnectionPoint> &point : points_) {
    IID iid;
    point->GetConnectionInterface(&iid);
    if (iid == eventIid) {
      return point.get();
    }
  }
  return nullptr;
}

HRESULT ConnectionPoints::EnumConnectionPoints(IEnumConnectionPoints **points) {
  if (points == nullptr) {
    return E_POINTER;
  }
  std::vector<IConnectionPoint *> items;
  for (const ComPtr<ConnectionPoint> &point : points_) {
    items.push_back(point.get());
  }
  *points = makeComObject<Enumerator<IEnumConnectionPoints, IConnectionPoint *>>(items, 0).detach();
  return S_OK;
}

HRESULT ConnectionPoints::FindConnectionPoint(REFIID riid, IConnectionPoint **point) {
  if (point == nullptr) {
    return E_POINTER;
  }
  ConnectionPoint *found = find(riid);
  *point = found;
  if (found == nullptr) {
    return CONNECT_E_NOCONNECTION;
  }
  // find lends its pointer without a reference, so the caller's own is added here.
  found->AddRef();
  return S_OK;
}

} // namespace host::com
