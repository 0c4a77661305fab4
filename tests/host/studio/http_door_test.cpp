// The studio's door on real sockets: strangers that connect and say nothing, that send their
// head a byte at a time, or that hold every general worker do not keep the page's request from
// its answer; heads and idle connections have deadlines (short ones, given to the door here);
// bodies have a bound, and so have the connections kept without the token; a handler that throws
// is answered 500 and logged, and the door serves on.
#include "host/studio/http_door.h"

#include "fuzz/fuzz_rounds.h"
#include "host/studio/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace host::studio {
namespace {

using namespace std::chrono_literals;
using testing::Answer;
using testing::Connection;
using testing::askOnce;
using testing::requestText;

constexpr char kToken[] = "X-Kivo-Token: secret\r\n";

// A gate the general workers' requests wait at until the test opens it.
class Gate {
public:
  void pass() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  void waitForWaiting(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiting_ >= count; });
  }
  void open() {
    std::lock_guard guard(mutex_);
    open_ = true;
    changed_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool open_ = false;
};

class HttpDoorTest : public ::testing::Test {
protected:
  // Requests with the token header are the page's; "/general" is let in for anybody; the rest
  // is refused at the head.
  void startDoor(DoorSettings settings = {}) {
    settings.everyResponse = {{"Content-Security-Policy", "default-src 'self'"}};
    door_ = std::make_unique<HttpDoor>(
        settings,
        [](const HttpRequest &head, HttpResponse &refusal) {
          if (head.path == "/admission-fails")
            throw std::runtime_error("no admission today");
          if (head.header("X-Kivo-Token") == "secret")
            return Admission::Reserved;
          if (head.path == "/general")
            return Admission::General;
          refusal.status = 403;
          refusal.setContent("no\n", "text/plain");
          return Admission::Refused;
        },
        [this](const HttpRequest &request, HttpResponse &response) {
          if (request.param("hold") == "1")
            gate_.pass();
          if (request.path == "/fails")
            throw std::runtime_error("the disk is on fire");
          if (request.path == "/fails-oddly")
            throw 7;
          response.setContent(request.method + " " + request.path + " " + request.param("q") +
                                  " " + request.body,
                              "text/plain");
        });
    ASSERT_TRUE(door_->start());
    port_ = door_->port();
  }

  void TearDown() override {
    gate_.open();
    if (door_)
      door_->stop();
  }

  Gate gate_;
  std::unique_ptr<HttpDoor> door_;
  int port_ = 0;
};

TEST_F(HttpDoorTest, ThePagesRequestIsAnsweredWhileStrangersHoldConnectionsAndWorkers) {
  DoorSettings settings;
  settings.generalWorkers = 2;
  startDoor(settings);
  // Strangers: a thousand that say nothing, twelve that send a head a byte at a time, and two
  // admitted requests that hold both general workers until the gate opens.
  std::list<Connection> idle;
  for (int i = 0; i < 1000; ++i)
    idle.emplace_back(port_);
  std::list<Connection> slow;
  for (int i = 0; i < 12; ++i) {
    slow.emplace_back(port_);
    slow.back().send("GET /general HTT");
  }
  std::list<Connection> holding;
  for (int i = 0; i < 2; ++i) {
    holding.emplace_back(port_);
    holding.back().send(requestText(port_, "GET", "/general?hold=1"));
  }
  gate_.waitForWaiting(2);

  const Answer page = askOnce(port_, requestText(port_, "GET", "/api/view?q=a%20b", kToken));
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "GET /api/view a b ");
  // A stranger's request without the token is refused at once, though no general worker is free.
  EXPECT_EQ(askOnce(port_, requestText(port_, "GET", "/other")).status, 403);

  gate_.open();
  for (Connection &connection : holding)
    EXPECT_EQ(connection.receive().status, 200);
}

TEST_F(HttpDoorTest, AHeadMustBeCompleteWithinItsDeadlineHoweverItTrickles) {
  DoorSettings settings;
  settings.headDeadline = 200ms;
  startDoor(settings);
  Connection slow(port_);
  // One byte every 20 ms: each read succeeds, but the head as a whole is late.
  const std::string head = requestText(port_, "GET", "/general", std::string(2000, 'x') + ": y\r\n");
  bool closed = false;
  for (std::size_t i = 0; i < head.size() && !closed; ++i) {
    slow.send(head.substr(i, 1));
    std::this_thread::sleep_for(20ms);
    char byte;
    closed = ::recv(slow.descriptor(), &byte, 1, MSG_DONTWAIT) == 0;
  }
  EXPECT_TRUE(closed) << "the whole head was read";
}

TEST_F(HttpDoorTest, AnIdleKeptAliveConnectionIsClosedAfterItsLimit) {
  DoorSettings settings;
  settings.keepAliveIdle = 50ms;
  startDoor(settings);
  Connection connection(port_);
  connection.send(requestText(port_, "GET", "/general"));
  const Answer first = connection.receive();
  EXPECT_EQ(first.status, 200);
  EXPECT_TRUE(connection.closedByServer());
}

TEST_F(HttpDoorTest, KeptAliveConnectionsCarryMoreRequests) {
  startDoor();
  Connection connection(port_);
  for (const char *target : {"/one?q=1", "/two?q=%2B+x"}) {
    connection.send(requestText(port_, "POST", target, kToken, "body"));
    const Answer answer = connection.receive();
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.header("Content-Security-Policy"), "default-src 'self'");
    EXPECT_EQ(answer.body.substr(0, 9), "POST " + std::string(target).substr(0, 4));
  }
}

TEST_F(HttpDoorTest, RefusalsAndFaultsAreAnsweredWithoutAWorkerAndClose) {
  DoorSettings settings;
  settings.bodyLimit = 1000;
  startDoor(settings);
  struct Case {
    const char *why;
    std::string request;
    int status;
  };
  const Case cases[] = {
      {"no token", requestText(port_, "GET", "/api/view"), 403},
      {"a body over the bound, by its length",
       requestText(port_, "POST", "/api/do", kToken, std::string(1001, 'x')), 413},
      {"a body over the bound, in chunks",
       "POST /api/do HTTP/1.1\r\nHost: h\r\nX-Kivo-Token: secret\r\n"
       "Transfer-Encoding: chunked\r\n\r\n3e8\r\n" +
           std::string(1000, 'x') + "\r\n10\r\n" + std::string(16, 'x') + "\r\n0\r\n\r\n",
       413},
      {"a head over the bound", requestText(port_, "GET", "/", std::string(20000, 'a') + ": b\r\n"),
       431},
      {"no HTTP at all", "HELLO\x01\x02 there\r\n\r\n", 400},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.why);
    Connection connection(port_);
    connection.send(test.request);
    const Answer answer = connection.receive();
    EXPECT_EQ(answer.status, test.status);
    EXPECT_EQ(answer.header("Content-Security-Policy"), "default-src 'self'");
    EXPECT_TRUE(connection.closedByServer());
  }
}

// Whatever bytes come, the door answers or closes, and serves the page afterwards.
TEST_F(HttpDoorTest, FuzzedHeadsNeitherCrashNorStopTheDoor) {
  DoorSettings settings;
  settings.headDeadline = 100ms;
  startDoor(settings);
  std::mt19937 random(kivo_fuzz::seed(75));
  const std::string seed =
      requestText(port_, "POST", "/general?a=%41&b", "Transfer-Encoding: chunked\r\n", "") +
      "5\r\nhello\r\n0\r\n\r\n";
  for (int round = 0, rounds = kivo_fuzz::rounds(300); round < rounds; ++round) {
    std::string text = seed;
    for (int change = random() % 8; change >= 0; --change) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
      case 0:
        text[at] = static_cast<char>(random());
        break;
      case 1:
        text.erase(at, random() % 8);
        break;
      default:
        text.insert(at, std::string(random() % 4 + 1, static_cast<char>(random())));
      }
      if (text.empty())
        text = "x";
    }
    Connection connection(port_);
    connection.send(text);
    ::shutdown(connection.descriptor(), SHUT_WR);
    (void)connection.closedByServer();
  }
  EXPECT_EQ(askOnce(port_, requestText(port_, "GET", "/", kToken)).status, 200);
}

// What a handler throws reaches neither the worker's thread nor the door's: the request is
// answered 500 with a fixed text (nothing of the fault), the log says what failed, and the door
// goes on serving.
TEST_F(HttpDoorTest, AFailingHandlerIsAnswered500AndLoggedAndTheDoorServesOn) {
  startDoor();
  std::ostringstream log;
  std::streambuf *const before = std::cerr.rdbuf(log.rdbuf());
  struct Case {
    const char *target;
    const char *logged;
  };
  const Case cases[] = {
      {"/fails", "kivo studio: the request GET /fails failed: the disk is on fire\n"},
      {"/fails-oddly", "kivo studio: the request GET /fails-oddly failed: an exception of no known kind\n"},
      {"/admission-fails", "kivo studio: the request GET /admission-fails failed: no admission today\n"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.target);
    log.str("");
    const Answer answer = askOnce(port_, requestText(port_, "GET", test.target, kToken));
    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(answer.body, "The studio could not answer this request; its log says why.\n");
    EXPECT_EQ(answer.header("Content-Security-Policy"), "default-src 'self'");
    EXPECT_EQ(log.str(), test.logged);
  }
  std::cerr.rdbuf(before);
  EXPECT_EQ(askOnce(port_, requestText(port_, "GET", "/api/view", kToken)).status, 200);
}

// A browser keeps a few connections for the page's files; a stranger that keeps more is refused
// past the bound, while the page's requests are served. A connection that carries the token
// leaves the strangers' count, as a browser's connection that fetched the files does.
TEST_F(HttpDoorTest, ConnectionsWithoutTheTokenAreRefusedPastTheirBound) {
  DoorSettings settings;
  settings.strangerConnections = 3;
  settings.keepAliveIdle = std::chrono::hours(1);
  startDoor(settings);
  const auto served = [&](Connection &connection, const std::string &headers = {}) {
    connection.send(requestText(port_, "GET", "/general", headers));
    return connection.receive();
  };
  std::list<Connection> kept;
  for (int i = 0; i < 3; ++i) {
    kept.emplace_back(port_);
    EXPECT_EQ(served(kept.back()).status, 200) << "stranger " << i + 1 << " of 3";
  }
  Connection fourth(port_);
  const Answer refused = served(fourth);
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.body,
            "The studio keeps no more connections without its token; try again shortly.\n");
  EXPECT_TRUE(fourth.closedByServer());
  // The kept strangers are served again on their own connections.
  EXPECT_EQ(served(kept.front()).status, 200);
  EXPECT_EQ(askOnce(port_, requestText(port_, "GET", "/api/view", kToken)).status, 200);

  EXPECT_EQ(served(kept.back(), kToken).status, 200);
  Connection another(port_);
  EXPECT_EQ(served(another).status, 200);
  Connection past(port_);
  EXPECT_EQ(served(past).status, 503);
}

// Under an ordinary limit of 256 descriptors the door has 128 connections: strangers are kept to
// a quarter of them, far from all of them. The limit is set in a process of the test's own,
// which answers how many of forty strangers were served.
TEST_F(HttpDoorTest, StrangersAreKeptToAQuarterOfTheConnectionsAnOrdinaryLimitAllows) {
  const auto servedUnderTheLimit = [this] {
    const rlimit ordinary{256, 256};
    (void)setrlimit(RLIMIT_NOFILE, &ordinary);
    DoorSettings settings;
    settings.keepAliveIdle = std::chrono::hours(1);
    startDoor(settings);
    std::list<Connection> kept;
    int served = 0;
    for (int i = 0; i < 40; ++i) {
      kept.emplace_back(port_);
      kept.back().send(requestText(port_, "GET", "/general"));
      served += kept.back().receive().status == 200 ? 1 : 0;
    }
    return served;
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(servedUnderTheLimit()), ::testing::ExitedWithCode(32), "");
}

// A door in a process of its own under an ordinary limit of 256 descriptors, so 128 connections,
// and the test's own sockets count against no limit of the door's. The door's clock stands still
// until the test moves it on by the grace: nothing in the door happens by time meanwhile (heads
// and idle connections have an hour).
class DoorUnderAnOrdinaryLimit {
public:
  static constexpr std::chrono::milliseconds kGrace{1'000};

  DoorUnderAnOrdinaryLimit() {
    int toDoor[2];
    int fromDoor[2];
    if (::pipe(toDoor) != 0 || ::pipe(fromDoor) != 0)
      throw std::runtime_error("no pipe for the door's process");
    child_ = ::fork();
    if (child_ == 0) {
      ::close(toDoor[1]);
      ::close(fromDoor[0]);
      serve(toDoor[0], fromDoor[1]);
    }
    ::close(toDoor[0]);
    ::close(fromDoor[1]);
    commands_ = toDoor[1];
    replies_ = fromDoor[0];
    if (::read(replies_, &port_, sizeof port_) != sizeof port_)
      throw std::runtime_error("the door's process did not start its door");
  }
  ~DoorUnderAnOrdinaryLimit() {
    ::close(commands_);
    ::close(replies_);
    ::waitpid(child_, nullptr, 0);
  }
  DoorUnderAnOrdinaryLimit(const DoorUnderAnOrdinaryLimit &) = delete;
  DoorUnderAnOrdinaryLimit &operator=(const DoorUnderAnOrdinaryLimit &) = delete;

  int port() const { return port_; }
  // Moves the door's clock on by the grace; returns once the door's process has.
  void passTheGrace() const {
    char done = 0;
    if (::write(commands_, "m", 1) != 1 || ::read(replies_, &done, 1) != 1)
      throw std::runtime_error("the door's process has gone");
  }

private:
  [[noreturn]] static void serve(int commands, int replies) {
    const rlimit ordinary{256, 256};
    (void)setrlimit(RLIMIT_NOFILE, &ordinary);
    auto now = std::make_shared<std::atomic<std::chrono::steady_clock::rep>>(0);
    DoorSettings settings;
    settings.headDeadline = std::chrono::hours(1);
    settings.keepAliveIdle = std::chrono::hours(1);
    settings.evictionGrace = kGrace;
    settings.clock = [now] {
      return std::chrono::steady_clock::time_point(
          std::chrono::steady_clock::duration(now->load()));
    };
    HttpDoor door(
        settings,
        [](const HttpRequest &head, HttpResponse &) {
          return head.header("X-Kivo-Token") == "secret" ? Admission::Reserved : Admission::Refused;
        },
        [](const HttpRequest &, HttpResponse &response) {
          response.setContent("view", "text/plain");
        });
    int port = door.start() ? door.port() : 0;
    if (::write(replies, &port, sizeof port) != sizeof port)
      ::_exit(1);
    char command = 0;
    while (::read(commands, &command, 1) == 1) {
      *now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(kGrace).count();
      if (::write(replies, &command, 1) != 1)
        break;
    }
    door.stop();
    ::_exit(0);
  }

  pid_t child_ = 0;
  int commands_ = -1;
  int replies_ = -1;
  int port_ = 0;
};

// Strangers that never send a head hold every connection of the door. Once they have waited the
// grace, the page's new connection and a crowd of strangers after it are accepted in their
// place, yet no stranger of the crowd is accepted in the page's, though its head comes only once
// every waiting stranger has gone; the crowd's own strangers give way in turn once they have
// waited the grace.
TEST_F(HttpDoorTest, ThePagesNewConnectionIsNeverClosedForAStrangersAtTheBound) {
  const DoorUnderAnOrdinaryLimit door;
  const int port = door.port();
  ASSERT_NE(port, 0);
  constexpr int kConnections = 128;
  std::list<Connection> waiting;
  for (int i = 0; i < kConnections - 1; ++i)
    waiting.emplace_back(port);
  // The page's connection that loaded it, kept open: the last the door has room for. Its answer
  // comes once the door has accepted every stranger before it.
  Connection kept(port);
  kept.send(requestText(port, "GET", "/api/view", kToken));
  ASSERT_EQ(kept.receive().status, 200);

  door.passTheGrace();
  Connection page(port);
  std::list<Connection> crowd;
  for (int i = 0; i < kConnections + 72; ++i)
    crowd.emplace_back(port);
  for (const Connection &stranger : waiting)
    ASSERT_TRUE(stranger.closedByServer());
  page.send(requestText(port, "GET", "/api/view", kToken));
  const Answer answer = page.receive();
  EXPECT_EQ(answer.status, 200) << "the page's connection was closed for a stranger's";
  EXPECT_EQ(answer.body, "view");

  // The door still keeps idle strangers from holding it.
  door.passTheGrace();
  EXPECT_TRUE(crowd.front().closedByServer());
  kept.send(requestText(port, "GET", "/api/view", kToken));
  EXPECT_EQ(kept.receive().status, 200);
}

TEST(HttpQueryTest, QueriesAndPathsAreDecoded) {
  EXPECT_EQ(decodePercent("/a%20b/%2e%2e/c+d", false), "/a b/../c+d");
  EXPECT_EQ(decodePercent("c+d%zz%4", true), "c d%zz%4");
  const HttpFields pairs = parseQuery("seen=12&&path=a%2Fb+c&flag&=x");
  const HttpFields expected = {{"seen", "12"}, {"path", "a/b c"}, {"flag", ""}, {"", "x"}};
  EXPECT_EQ(pairs, expected);
}

} // namespace
} // namespace host::studio
