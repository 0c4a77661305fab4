/*
 * Checks events in both directions of the connection point protocol: a sink connects to the point
 * for its interface, the point fires by dispatch id, and the sink passes the arguments to the
 * handler set for that id. EventSource is the container under test and DispatchEventSink the
 * listener. A connection holds a reference on its sink, so tests disconnect before they check that
 * the sink's count is back at 1. The remaining tests cover refused connections, the enumerators,
 * and a point that outlives its container.
 */
#include "host/com/connection_points.h"

#include "host/com/event_sink.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host::com {
namespace {

using test::referenceCount;

constexpr IID applicationEvents = makeGuid("{000209FE-0000-0000-C000-000000000046}");
constexpr IID buttonEvents = makeGuid("{000C0351-0000-0000-C000-000000000046}");
constexpr DISPID quitId = 2;
constexpr DISPID documentBeforeCloseId = 6;

// An event source as Word's Application is one: a container with one point per event
// interface.
class EventSource final : public ComObject<IConnectionPointContainer> {
public:
  EventSource() {
    // The order of these two calls shows outside: the enumerator test expects buttonEvents at
    // index 1.
    points_.add(applicationEvents);
    points_.add(buttonEvents);
  }
  HRESULT EnumConnectionPoints(IEnumConnectionPoints **points) override {
    return points_.EnumConnectionPoints(points);
  }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint **point) override {
    return points_.FindConnectionPoint(riid, point);
  }
  // The dereference relies on the constructor having added this interface, so that find has a
  // point to return.
  ConnectionPoint &application() { return *points_.find(applicationEvents); }

private:
  // The points are given their container, which they hand out in GetConnectionPointContainer. As a
  // member initializer this runs before the constructor body adds the points.
  ConnectionPoints points_{this};
};

TEST(ConnectionPoints, EventsReachAdvisedSinksByDispatchIdWithTheirArguments) {
  auto source = makeComObject<EventSource>();
  std::vector<std::string> heard;
  auto sink = makeComObject<DispatchEventSink>(applicationEvents);
  // The handlers capture locals by reference, so events must not be fired at this sink after the
  // test function returns.
  sink->on(quitId, [&](const DispatchArguments &arguments) {
    heard.push_back("Quit " + std::to_string(arguments.count()));
  });
  sink->on(documentBeforeCloseId, [&](const DispatchArguments &arguments) {
    // Index 0 is the first argument in call order: fire is given the name and then the flag, and
    // at(0) is the name.
    heard.push_back("BeforeClose " + Bstr(bstrView(arguments.at(0).bstrVal)).utf8());
    // The cancel flag comes by reference so that the sink can answer.
    *arguments.at(1).pboolVal = VARIANT_TRUE;
  });

  ASSERT_EQ(sink->advise(source.get()), S_OK);
  EXPECT_TRUE(sink->isAdvised());
  // A repeated advise changes nothing and says so with S_FALSE, leaving a single connection.
  // Without that the handlers would run twice for each event.
  EXPECT_EQ(sink->advise(source.get()), S_FALSE);
  EXPECT_EQ(source->application().connectionCount(), 1u);

  EXPECT_EQ(source->application().fire(quitId), S_OK);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  Variant cancelFlag;
  // The variant holds the address of cancel instead of a value, so the handler's write lands in
  // the local variable checked after the call.
  cancelFlag.vt = VT_BOOL | VT_BYREF;
  cancelFlag.pboolVal = &cancel;
  EXPECT_EQ(source->application().fire(documentBeforeCloseId, {Variant(u"Plan.docx"), cancelFlag}),
            S_OK);
  EXPECT_EQ(cancel, VARIANT_TRUE);
  // Events without a handler are accepted.
  EXPECT_EQ(source->application().fire(9), S_OK);
  EXPECT_EQ(heard, (std::vector<std::string>{"Quit 0", "BeforeClose Plan.docx"}));

  ASSERT_EQ(sink->unadvise(source.get()), S_OK);
  EXPECT_FALSE(sink->isAdvised());
  EXPECT_EQ(sink->unadvise(source.get()), S_FALSE);
  source->application().fire(quitId);
  EXPECT_EQ(heard.size(), 2u);
  // Disconnecting released the point's reference, and only the test's own is left.
  EXPECT_EQ(referenceCount(sink.get()), 1u);
}

TEST(ConnectionPoints, EverySinkHearsInOrderAndOneMayLeaveWhileHearing) {
  auto source = makeComObject<EventSource>();
  std::vector<int> order;
  auto first = makeComObject<DispatchEventSink>(applicationEvents);
  auto second = makeComObject<DispatchEventSink>(applicationEvents);
  first->on(quitId, [&](const DispatchArguments &) {
    order.push_back(1);
    // The sink disconnects itself from inside fire, which must neither skip the second sink nor
    // upset the walk over the connections.
    first->unadvise(source.get());
  });
  second->on(quitId, [&](const DispatchArguments &) {
    order.push_back(2);
    // The exception does not pass through fire; it comes back as DISP_E_EXCEPTION.
    raiseComError(E_FAIL);
  });
  first->advise(source.get());
  second->advise(source.get());
  // The second sink's failure is answered; the first was still called.
  EXPECT_EQ(source->application().fire(quitId), DISP_E_EXCEPTION);
  EXPECT_EQ(source->application().fire(quitId), DISP_E_EXCEPTION);
  // The first event reaches both sinks, giving 1 and 2. By the second event the first sink has
  // left, so only another 2 is added.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
  second->unadvise(source.get());
}

TEST(ConnectionPoints, AdviseAndUnadviseRefuseWhatDoesNotFit) {
  auto source = makeComObject<EventSource>();
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(source->FindConnectionPoint(applicationEvents, point.put()), S_OK);
  IID iid;
  point->GetConnectionInterface(&iid);
  EXPECT_EQ(iid, applicationEvents);
  ComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(point->GetConnectionPointContainer(container.put()), S_OK);
  EXPECT_EQ(container.get(), static_cast<IConnectionPointContainer *>(source.get()));

  // A sink for other events cannot connect; a cookie never given cannot disconnect.
  auto wrongSink = makeComObject<DispatchEventSink>(buttonEvents);
  // Starts at a value other than 0 to show that a refused Advise resets the cookie.
  DWORD cookie = 7;
  EXPECT_EQ(point->Advise(static_cast<IDispatch *>(wrongSink.get()), &cookie),
            CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(point->Unadvise(12345), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);

  ComPtr<IConnectionPoint> none;
  EXPECT_EQ(source->FindConnectionPoint(test::ISample::iid, none.put()), CONNECT_E_NOCONNECTION);
  auto sink = makeComObject<DispatchEventSink>(applicationEvents);
  // The sample is no connection point container, so the sink finds nothing to connect to.
  EXPECT_EQ(sink->advise(makeComObject<test::Sample>()->unknown()), E_NOINTERFACE);
}

TEST(ConnectionPoints, EnumeratorsListPointsAndConnections) {
  auto source = makeComObject<EventSource>();
  ComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(source->EnumConnectionPoints(points.put()), S_OK);
  IConnectionPoint *fetched[3] = {};
  ULONG count = 0;
  // Three are asked for and two exist: the call delivers both, reports 2 in count and answers
  // S_FALSE.
  EXPECT_EQ(points->Next(3, fetched, &count), S_FALSE);
  ASSERT_EQ(count, 2u);
  IID iid;
  fetched[1]->GetConnectionInterface(&iid);
  EXPECT_EQ(iid, buttonEvents);
  // Each pointer delivered by Next carries a reference that the caller has to release.
  fetched[0]->Release();
  fetched[1]->Release();

  auto sink = makeComObject<DispatchEventSink>(applicationEvents);
  sink->advise(source.get());
  ComPtr<IEnumConnections> connections;
  ASSERT_EQ(source->application().EnumConnections(connections.put()), S_OK);
  ComPtr<IEnumConnections> clone;
  ASSERT_EQ(connections->Clone(clone.put()), S_OK);
  CONNECTDATA data{};
  // The count may be null when a single element is requested. The clone keeps its own position, so
  // this advances only the clone.
  ASSERT_EQ(clone->Next(1, &data, nullptr), S_OK);
  // The cast goes through IDispatch to name which IUnknown base of the sink is meant, since the
  // comparison is by address.
  EXPECT_EQ(data.pUnk, static_cast<IUnknown *>(static_cast<IDispatch *>(sink.get())));
  EXPECT_NE(data.dwCookie, 0u);
  data.pUnk->Release();
  EXPECT_EQ(clone->Next(1, &data, nullptr), S_FALSE);
  EXPECT_EQ(clone->Reset(), S_OK);
  // After Reset there is one connection ahead, so skipping two runs past the end.
  EXPECT_EQ(clone->Skip(2), S_FALSE);
  // The enumerators are released first, so that nothing they hold can add to the sink's count
  // below.
  connections.reset();
  clone.reset();
  sink->unadvise(source.get());
  EXPECT_EQ(referenceCount(sink.get()), 1u);
}

TEST(ConnectionPoints, PointOutlivingItsContainerNoLongerHandsItOut) {
  ComPtr<IConnectionPoint> point;
  {
    // The only owner of the source is this block. At its end the container is destroyed while the
    // point lives on through the outer ComPtr.
    auto source = makeComObject<EventSource>();
    source->FindConnectionPoint(applicationEvents, point.put());
  }
  IConnectionPointContainer *container = nullptr;
  // The point must notice that its container is gone and return an error with a null pointer, not
  // a stale address.
  EXPECT_EQ(point->GetConnectionPointContainer(&container), E_UNEXPECTED);
  EXPECT_EQ(container, nullptr);
}

} // namespace
} // namespace host::com
