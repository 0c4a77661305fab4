// How long the page's request waits for its answer while local strangers crowd the studio's
// door: a thousand connections that say nothing and twelve that send their head a byte every
// three seconds, with the door's own deadlines. Each iteration is one request of the page (the
// view it has not seen) on a new connection; the figure is its time, and the slowest of them.
#include "host/studio/access_guard.h"
#include "host/studio/http_client.h"
#include "host/studio/studio_server.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <list>
#include <thread>

namespace {

namespace fs = std::filesystem;
using host::studio::testing::askOnce;
using host::studio::testing::Connection;
using host::studio::testing::requestText;

void writeText(const fs::path &path, const std::string &text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

void PageRequestAmongStrangers(benchmark::State &state) {
  const fs::path folder = fs::temp_directory_path() / ("kivo-bench-door-" + std::to_string(getpid()));
  writeText(folder / "static" / "studio.html", "<!DOCTYPE html><title>page</title>");
  writeText(folder / "work" / "a.txt", "a");
  host::studio::PageChannel channel;
  host::studio::StudioServer server(channel, host::studio::StudioPlaces(folder / "work", {}),
                                    folder / "static", folder / "help");
  if (!server.start()) {
    state.SkipWithError("no port");
    return;
  }
  const int port = server.port();
  const std::string address = server.address();
  const std::string token = address.substr(address.find("token=") + 6);
  const std::string tokenHeader = std::string(host::studio::kTokenHeader) + ": " + token + "\r\n";
  // The studio's thread shows a view and waits for the page.
  std::thread studio([&] { (void)channel.publishAndTake(nlohmann::json::object()); });
  // The page takes the session.
  const std::string session = askOnce(port, requestText(port, "POST", "/api/page", tokenHeader)).body;
  const std::string pageHeaders = tokenHeader + host::studio::kPageHeader + ": " +
                                  nlohmann::json::parse(session).value("page", "") + "\r\n";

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

  double slowest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto answer = askOnce(port, requestText(port, "GET", "/api/view?seen=0", pageHeaders));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    slowest = std::max(slowest, seconds);
    if (answer.status != 200)
      state.SkipWithError("the page's request was not answered");
  }
  state.counters["slowest_ms"] = slowest * 1000;
  done = true;
  trickle.join();
  channel.close();
  studio.join();
  server.stop();
  fs::remove_all(folder);
}
BENCHMARK(PageRequestAmongStrangers)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
