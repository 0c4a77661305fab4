// How long the page's request waits for its answer while local strangers crowd the studio's
// door: a thousand connections that say nothing and twelve that send their head a byte every
// three seconds, with the door's own deadlines; or eight thousand kept-alive clients without the
// token that fetch the page's stylesheet over and over. Each iteration is one request of the page
// (the view it has not seen) on a new connection; the figure is its time, and the slowest of them.
#include "host/studio/access_guard.h"
#include "host/studio/http_client.h"
#include "host/studio/studio_server.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using host::studio::testing::askOnce;
using host::studio::testing::Connection;
using host::studio::testing::requestText;

// The clients and the studio share the process: each connection takes a descriptor at both ends.
void raiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    (void)setrlimit(RLIMIT_NOFILE, &limit);
  }
}

void writeText(const fs::path &path, const std::string &text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// A studio on the loopback whose thread takes the page's requests, and the page's session.
class ServedStudio {
public:
  ServedStudio()
      : folder_(fs::temp_directory_path() / ("kivo-bench-door-" + std::to_string(getpid()))) {
    writeText(folder_ / "static" / "studio.html", "<!DOCTYPE html><title>page</title>");
    writeText(folder_ / "static" / "studio.css", std::string(20'000, ' ') + "body { margin: 0 }");
    writeText(folder_ / "work" / "a.txt", "a");
    server_ = std::make_unique<host::studio::StudioServer>(
        channel_, host::studio::StudioPlaces(folder_ / "work", {}), folder_ / "static",
        folder_ / "help");
    if (!server_->start())
      return;
    port_ = server_->port();
    const std::string address = server_->address();
    const std::string token = address.substr(address.find("token=") + 6);
    const std::string tokenHeader = std::string(host::studio::kTokenHeader) + ": " + token + "\r\n";
    // The studio's thread shows a view and takes each request.
    studio_ = std::thread([this] {
      while (channel_.publishAndTake(nlohmann::json::object())) {
      }
    });
    const std::string session =
        askOnce(port_, requestText(port_, "POST", "/api/page", tokenHeader)).body;
    pageHeaders_ = tokenHeader + host::studio::kPageHeader + ": " +
                   nlohmann::json::parse(session).value("page", "") + "\r\n";
  }
  ~ServedStudio() {
    channel_.close();
    if (studio_.joinable())
      studio_.join();
    server_->stop();
    fs::remove_all(folder_);
  }

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] const std::string &pageHeaders() const { return pageHeaders_; }

private:
  fs::path folder_;
  host::studio::PageChannel channel_;
  std::unique_ptr<host::studio::StudioServer> server_;
  std::thread studio_;
  int port_ = 0;
  std::string pageHeaders_;
};

// Times the page's request (the view it has not seen) on a new connection, once per iteration;
// the slowest is a counter.
void timePageRequests(benchmark::State &state, const ServedStudio &studio) {
  const int port = studio.port();
  double slowest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto answer =
        askOnce(port, requestText(port, "GET", "/api/view?seen=0", studio.pageHeaders()));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    slowest = std::max(slowest, seconds);
    if (answer.status != 200)
      state.SkipWithError("the page's request was not answered");
  }
  state.counters["slowest_ms"] = slowest * 1000;
}

void PageRequestAmongStrangers(benchmark::State &state) {
  ServedStudio studio;
  const int port = studio.port();
  if (port == 0) {
    state.SkipWithError("no port");
    return;
  }
  const std::string &pageHeaders = studio.pageHeaders();

  std::list<Connection> idle;
  for (int i = 0; i < 1000; ++i)
    idle.emplace_back(port);
  std::atomic<bool> done{false};
  std::list<Connection> slow;
  for (int i = 0; i < 12; ++i)
    slow.emplace_back(port);
  std::thread trickle([&] {
    const std::string head = requestText(port, "GET", "/api/view?seen=0", pageHeaders);
    for (std::size_t at = 0; !done && at < head.size(); ++at) {
      for (Connection &connection : slow)
        connection.send(head.substr(at, 1));
      for (int wait = 0; wait < 30 && !done; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // The slow ones have sent a byte and wait for their next.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));

  timePageRequests(state, studio);
  done = true;
  trickle.join();
}
BENCHMARK(PageRequestAmongStrangers)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Eight thousand local clients without the token, each keeping its connection and fetching the
// page's stylesheet every 4 s (a refused one connects again for its next fetch), spread over four
// threads; the page's request is timed among them. "fetched" counts the strangers' fetches the
// door served, "refused" those it turned away or whose connection it had closed.
void PageRequestAmongKeptAliveStrangers(benchmark::State &state) {
  constexpr int kClients = 8'000;
  constexpr int kThreads = 4;
  constexpr auto kEvery = std::chrono::seconds(4);
  raiseOpenFileLimit();
  ServedStudio studio;
  const int port = studio.port();
  if (port == 0) {
    state.SkipWithError("no port");
    return;
  }
  std::atomic<bool> done{false};
  std::atomic<long> fetched{0};
  std::atomic<long> refused{0};
  std::atomic<int> connected{0};
  const std::string fetch = requestText(port, "GET", "/studio/studio.css");
  std::vector<std::thread> crowd;
  for (int t = 0; t < kThreads; ++t)
    crowd.emplace_back([&] {
      std::vector<std::unique_ptr<Connection>> clients(kClients / kThreads);
      for (auto &client : clients) {
        client = std::make_unique<Connection>(port);
        ++connected;
      }
      while (!done) {
        const auto round = std::chrono::steady_clock::now();
        for (auto &client : clients) {
          if (done)
            break;
          if (!client)
            client = std::make_unique<Connection>(port);
          client->send(fetch);
          const auto answer = client->receive();
          if (answer.status == 200) {
            ++fetched;
          } else {
            ++refused;
            client.reset();
          }
        }
        while (!done && std::chrono::steady_clock::now() - round < kEvery)
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    });
  while (connected < kClients)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Two rounds of fetches before the page's first request.
  std::this_thread::sleep_for(2 * kEvery);
  timePageRequests(state, studio);
  state.counters["fetched"] = static_cast<double>(fetched);
  state.counters["refused"] = static_cast<double>(refused);
  done = true;
  for (std::thread &thread : crowd)
    thread.join();
}
BENCHMARK(PageRequestAmongKeptAliveStrangers)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
