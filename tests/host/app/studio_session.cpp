/*
 * Runs a real studio process for a test and talks to it over HTTP. Starting it polls its captured
 * output for the printed address, whose port, path and token open the page session. Two counters
 * then tie the calls together: the version of the last view received, sent with the next view
 * request, and the number of actions sent, which tells when a view reflects them all. Ending the
 * studio yields its result; teardown kills one still running.
 */
#include "host/app/studio_session.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <thread>

#include <sys/wait.h>

namespace kivo_test {

namespace fs = std::filesystem;
using host::studio::testing::Answer;
using host::studio::testing::askOnce;
using host::studio::testing::Connection;
using host::studio::testing::requestText;

void KivoStudioTest::SetUp() {
  KivoMenuTest::SetUp();
  work_ = folder_.path() / "work";
  fs::create_directories(work_);
  ASSERT_EQ(run({"register"}).status, 0);
}

void KivoStudioTest::TearDown() {
  if (child_ != 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
}

void KivoStudioTest::startStudio(const std::map<std::string, std::string> &settings) {
  child_ = spawn({"studio"}, settings, work_, "studio");
  ASSERT_NE(child_, 0);
  // The address comes at once: a studio silent for a minute is stuck, and fails the test rather
  // than hang it.
  const auto stuck = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  std::string address;
  while (address.empty()) {
    const std::string shown = readFile(folder_.path() / "studio.out");
    const std::size_t at = shown.find("The studio is at ");
    const std::size_t end = shown.find('\n', at);
    // The line's end must be there too, or an address still being written would be cut short.
    if (at != std::string::npos && end != std::string::npos) {
      address = shown.substr(at + 17, end - at - 17);
      break;
    }
    int waited = 0;
    if (waitpid(child_, &waited, WNOHANG) == child_) {
      // This wait has already reaped the child, so its id is cleared to keep teardown from
      // signalling it.
      child_ = 0;
      FAIL() << "kivo studio ended: " << readFile(folder_.path() / "studio.err");
    }
    if (std::chrono::steady_clock::now() > stuck)
      FAIL() << "kivo studio printed no address: " << readFile(folder_.path() / "studio.err");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::size_t portAt = address.find(':', 5) + 1;
  const std::size_t pathAt = address.find('/', portAt);
  const std::size_t fragment = address.find("#token=");
  port_ = std::stoi(address.substr(portAt, pathAt - portAt));
  pagePath_ = address.substr(pathAt, fragment - pathAt);
  token_ = address.substr(fragment + 7);
  const Answer session = ask("POST", "/api/page", tokenHeader());
  ASSERT_EQ(session.status, 200) << session.body;
  page_ = nlohmann::json::parse(session.body).value("page", "");
}

Answer KivoStudioTest::ask(const std::string &method, const std::string &target,
                           const std::string &headers, const std::string &body) const {
  return askOnce(port_, requestText(port_, method, target, headers, body));
}

void KivoStudioTest::act(const std::string &body) {
  const Answer answer = ask("POST", "/api/do", pageHeaders(), body);
  EXPECT_EQ(answer.status, 200) << body << ": " << answer.body;
  ++acted_;
}

std::string KivoStudioTest::nextView(Connection *connection) {
  const std::string request =
      requestText(port_, "GET", "/api/view?seen=" + std::to_string(seen_), pageHeaders());
  Answer answer;
  if (connection != nullptr) {
    connection->send(request);
    answer = connection->receive();
  } else {
    answer = askOnce(port_, request);
  }
  EXPECT_EQ(answer.status, 200) << answer.body;
  // An answer without a version leaves the last one standing.
  seen_ = nlohmann::json::parse(answer.body).value("version", seen_);
  return answer.body;
}

std::string KivoStudioTest::settledView() {
  for (;;) {
    const std::string view = nextView();
    const auto shown = nlohmann::json::parse(view, nullptr, false);
    // A whole view, or the changes since the one before.
    const auto &entries = shown.contains("changed") ? shown["changed"] : shown;
    // After two actions a view with "taken" 1 is passed over and one with 2 ends the wait. Text
    // that is no JSON ends it too, tested first because reading a value from it would throw.
    if (shown.is_discarded() || entries.value("taken", std::uint64_t{0}) >= acted_)
      break;
  }
  // That view whole.
  const Answer whole = ask("GET", "/api/view?seen=0", pageHeaders());
  EXPECT_EQ(whole.status, 200) << whole.body;
  return whole.body;
}

KivoRun KivoStudioTest::endStudio() {
  EXPECT_EQ(ask("POST", "/api/bye", pageHeaders()).status, 200);
  kill(child_, SIGTERM);
  int waited = 0;
  waitpid(child_, &waited, 0);
  const KivoRun ended = collect(child_, waited, "studio");
  // Already reaped, so teardown must leave it alone.
  child_ = 0;
  return ended;
}

} // namespace kivo_test
