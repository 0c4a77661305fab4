// The real `kivo studio` on real sockets, against what a faulty page or a local stranger sends:
// fields of the wrong type, a file name and a user folder that are not UTF-8, paths of 16,000
// characters under a small stack, a crowd of connections without the token and one of idle ones.
// Each is answered, and the studio serves on with the person's unsaved document.
#include "host/app/kivo_program.h"
#include "host/studio/http_client.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <list>
#include <thread>

#include <sys/wait.h>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::studio::testing::Answer;
using host::studio::testing::askOnce;
using host::studio::testing::Connection;
using host::studio::testing::requestText;

class KivoStudioDoorTest : public KivoMenuTest {
protected:
  void SetUp() override {
    KivoMenuTest::SetUp();
    work_ = folder_.path() / "work";
    fs::create_directories(work_);
    ASSERT_EQ(run({"register"}).status, 0);
  }

  void TearDown() override {
    if (child_ != 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
  }

  // Starts the studio in the work folder, waits for its address and takes the session as the
  // page does.
  void startStudio(const std::map<std::string, std::string> &settings = {}) {
    child_ = spawn({"studio"}, settings, work_, "studio");
    ASSERT_NE(child_, 0);
    std::string address;
    while (address.empty()) {
      const std::string shown = readFile(folder_.path() / "studio.out");
      const std::size_t at = shown.find("The studio is at ");
      const std::size_t end = shown.find('\n', at);
      if (at != std::string::npos && end != std::string::npos) {
        address = shown.substr(at + 17, end - at - 17);
        break;
      }
      int waited = 0;
      if (waitpid(child_, &waited, WNOHANG) == child_) {
        child_ = 0;
        FAIL() << "kivo studio ended: " << readFile(folder_.path() / "studio.err");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    port_ = std::stoi(address.substr(address.find(':', 5) + 1));
    token_ = address.substr(address.find("#token=") + 7);
    const Answer session = ask("POST", "/api/page", tokenHeader());
    ASSERT_EQ(session.status, 200) << session.body;
    page_ = nlohmann::json::parse(session.body).value("page", "");
  }

  std::string tokenHeader() const { return "X-Kivo-Token: " + token_ + "\r\n"; }
  std::string pageHeaders() const { return tokenHeader() + "X-Kivo-Page: " + page_ + "\r\n"; }

  Answer ask(const std::string &method, const std::string &target,
             const std::string &headers = {}, const std::string &body = {}) const {
    return askOnce(port_, requestText(port_, method, target, headers, body));
  }

  // The page's next view, once the studio has published one it has not seen.
  std::string nextView(Connection *connection = nullptr) {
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
    seen_ = nlohmann::json::parse(answer.body).value("version", seen_);
    return answer.body;
  }

  // The page says goodbye, then Ctrl-C ends the studio (with a page there, it would first ask
  // the page about unsaved documents).
  KivoRun endStudio() {
    EXPECT_EQ(ask("POST", "/api/bye", pageHeaders()).status, 200);
    kill(child_, SIGTERM);
    int waited = 0;
    waitpid(child_, &waited, 0);
    const KivoRun ended = collect(child_, waited, "studio");
    child_ = 0;
    return ended;
  }

  fs::path work_;
  pid_t child_ = 0;
  int port_ = 0;
  std::string token_;
  std::string page_;
  std::uint64_t seen_ = 0;
};

TEST_F(KivoStudioDoorTest, FaultyRequestsAreRefusedAndTheUnsavedDocumentServesOn) {
  // A file unpacked from another system's archive, and a Latin-1 user folder.
  std::ofstream(work_ / "caf\xe9.docx") << "x";
  startStudio({{"USER_DATA", (folder_.path() / "user-caf\xe9").string()}});
  (void)nextView();
  ASSERT_EQ(ask("POST", "/api/do", pageHeaders(), R"({"kind":"type","text":"w"})").status, 200);
  EXPECT_NE(nextView().find(R"("saved":false)"), std::string::npos);

  const char *const faulty[] = {
      R"({"kind":"progress-action","window":"x","action":"escape"})",
      R"({"kind":"action","action":5})",
      R"({"kind":"frame-action","window":1,"action":["click 1"]})",
      R"({"kind":"caret","start":"x","end":1})",
      R"({"kind":"frame-size","window":1,"width":"wide","height":2})",
      R"({"kind":"follow","link":1})",
      R"({"kind":"menu","tag":3})",
      R"({"kind":"activate","index":"0"})",
      R"({"kind":"key","key":"a","shift":1})",
      "{\"kind\":\"saveas\",\"path\":\"caf\xe9.docx\"}",
  };
  for (const char *body : faulty)
    EXPECT_EQ(ask("POST", "/api/do", pageHeaders(), body).status, 400) << body;
  const Answer listing = ask("GET", "/api/folder?path=", pageHeaders());
  EXPECT_EQ(listing.status, 200);
  EXPECT_FALSE(nlohmann::json::parse(listing.body, nullptr, false).is_discarded()) << listing.body;

  // The studio still holds the typed word, unsaved, and says so as it ends.
  ASSERT_EQ(ask("POST", "/api/do", pageHeaders(), R"({"kind":"type","text":"x"})").status, 200);
  (void)nextView();
  const KivoRun ended = endStudio();
  EXPECT_NE(ended.err.find("kivo: the changes to Document1 were not saved"), std::string::npos)
      << ended.err;
}

// A stack of 4 MiB gives each thread 4 MiB: a matcher that recursed once per character of a path
// ran out of it on the door's thread (a path under the run's secret) or a worker's (a page file).
TEST_F(KivoStudioDoorTest, LongPathsWithASmallStackLeaveTheStudioServing) {
  launcher_ = {"/bin/sh", "-c", "ulimit -s 4096 && exec \"$@\"", "sh"};
  startStudio();
  EXPECT_EQ(ask("GET", "/run/" + std::string(16'000, 'a')).status, 403);
  EXPECT_EQ(ask("GET", "/run/" + std::string(16'000, 'a') + "/help/x").status, 403);
  EXPECT_EQ(ask("GET", "/studio/" + std::string(16'000, 'x')).status, 404);
  EXPECT_EQ(ask("GET", "/studio/studio.css").status, 200);
  (void)nextView();
  EXPECT_EQ(endStudio().status, 0);
}

// With 600 descriptors, the studio keeps half for its own files: a crowd of connections without
// the token is refused past its bound, and one of idle connections waits in the system's queue,
// while the page saves its document.
TEST_F(KivoStudioDoorTest, StrangersAreRefusedPastTheirBoundAndTheStudioKeepsDescriptorsToSave) {
  launcher_ = {"/bin/sh", "-c", "ulimit -n 600 && exec \"$@\"", "sh"};
  startStudio();
  Connection page(port_);
  (void)nextView(&page);

  std::list<Connection> strangers;
  const auto fetch = [&](Connection &connection) {
    connection.send(requestText(port_, "GET", "/studio/studio.css"));
    return connection.receive();
  };
  for (int i = 0; i < 128; ++i) {
    strangers.emplace_back(port_);
    ASSERT_EQ(fetch(strangers.back()).status, 200) << "stranger " << i + 1 << " of 128";
  }
  strangers.emplace_back(port_);
  const Answer refused = fetch(strangers.back());
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.body,
            "The studio keeps no more connections without its token; try again shortly.\n");
  std::list<Connection> idle;
  for (int i = 0; i < 700; ++i)
    idle.emplace_back(port_);

  page.send(requestText(port_, "POST", "/api/do", pageHeaders(),
                        R"({"kind":"saveas","path":"kept.docx"})"));
  ASSERT_EQ(page.receive().status, 200);
  const std::string view = nextView(&page);
  EXPECT_NE(view.find("Saved " + (work_ / "kept.docx").string()), std::string::npos) << view;
  EXPECT_TRUE(fs::is_regular_file(work_ / "kept.docx"));
  EXPECT_EQ(endStudio().status, 0);
}

} // namespace
} // namespace kivo_test
