// The studio's server through real sockets: the token is taken only from its request header; the
// latest page that shows it takes the session over and the page before learns at once that it was
// replaced; a goodbye or a silent heartbeat ends the studio only when nothing would be lost. The
// times are set for each case: an hour where a wait must not end, a moment where it must.
#include "host/studio/studio_server.h"

#include "host/studio/access_guard.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <future>
#include <thread>

namespace host::studio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A studio whose UI thread shows one document, saved or not, and serves requests until it ends.
class ServedStudio {
public:
  ServedStudio(bool unsaved, StudioTimes times) {
    folder_.write("static/studio.html", "<!DOCTYPE html><title>page</title>");
    folder_.write("help/contents.html", "<title>Kivo Help</title>");
    server_ = std::make_unique<StudioServer>(channel_, folder_.path(), folder_.path() / "static",
                                             folder_.path() / "help", fs::path(), times);
    const nlohmann::json view = {{"documents", {{{"name", "Document1"}, {"saved", !unsaved}}}}};
    ui_ = std::thread([this, view] {
      while (channel_.publishAndTake(view)) {
      }
    });
    server_->whenPageGoneWithWork([this] {
      std::lock_guard guard(mutex_);
      toldGone_ = true;
      told_.notify_all();
    });
    EXPECT_TRUE(server_->start());
    const std::string address = server_->address();
    token_ = address.substr(address.find("#token=") + 7);
  }
  ~ServedStudio() {
    server_->stop();
    ui_.join();
  }

  httplib::Client client() const { return httplib::Client("127.0.0.1", server_->port()); }
  httplib::Headers withToken(const std::string &page = {}) const {
    httplib::Headers headers{{kTokenHeader, token_}};
    if (!page.empty())
      headers.emplace(kPageHeader, page);
    return headers;
  }
  // A page takes the session; answers its name.
  std::string takeSession() {
    const auto answer = client().Post("/api/page", withToken(), "", "text/plain");
    EXPECT_TRUE(answer && answer->status == 200);
    return answer ? nlohmann::json::parse(answer->body).value("page", "") : "";
  }
  void waitUntilToldGone() {
    std::unique_lock lock(mutex_);
    told_.wait(lock, [this] { return toldGone_; });
  }

  kivo_test::TempDir folder_;
  PageChannel channel_;
  std::unique_ptr<StudioServer> server_;
  std::string token_;

private:
  std::thread ui_;
  std::mutex mutex_;
  std::condition_variable told_;
  bool toldGone_ = false;
};

constexpr StudioTimes kNoEnd{1h, 1h, 1h, 1h};

TEST(StudioServerTest, TheTokenIsTakenOnlyFromItsHeader) {
  ServedStudio studio(false, kNoEnd);
  EXPECT_EQ(studio.server_->address().rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_NE(studio.server_->address().find("/#token="), std::string::npos);
  EXPECT_EQ(studio.token_.size(), 32u);
  auto client = studio.client();
  struct Case {
    const char *why;
    std::string target;
    httplib::Headers headers;
  };
  const Case refused[] = {
      {"no token", "/api/page", {}},
      {"the token in a cookie", "/api/page", {{"Cookie", "kivo_studio=" + studio.token_}}},
      {"the token in the query", "/api/page?token=" + studio.token_, {}},
      {"a wrong token", "/api/page", {{kTokenHeader, std::string(32, '0')}}},
  };
  for (const Case &test : refused) {
    const auto answer = client.Post(test.target, test.headers, "", "text/plain");
    ASSERT_TRUE(answer) << test.why;
    EXPECT_EQ(answer->status, 403) << test.why;
  }
  // The page's own files hold nothing of the person's and need no token; help pages need the
  // run's secret in their path, which the page learns with its session.
  const auto shell = client.Get("/");
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->status, 200);
  EXPECT_FALSE(shell->has_header("Set-Cookie"));
  EXPECT_EQ(shell->body.find(studio.token_), std::string::npos);
  const auto session = client.Post("/api/page", studio.withToken(), "", "text/plain");
  ASSERT_TRUE(session);
  ASSERT_EQ(session->status, 200);
  const auto shown = nlohmann::json::parse(session->body);
  EXPECT_EQ(shown["heartbeat"], 3'600'000);
  const std::string files = shown["files"];
  EXPECT_EQ(files.find(studio.token_), std::string::npos);
  EXPECT_EQ(client.Get(files + "/help/contents.html")->status, 200);
  EXPECT_EQ(client.Get("/run/" + std::string(32, 'a') + "/help/contents.html")->status, 403);
  EXPECT_NE(client.Get("/help/contents.html")->status, 200);
}

TEST(StudioServerTest, TheLatestPageTakesTheSessionAndThePageBeforeIsToldAtOnce) {
  ServedStudio studio(true, kNoEnd);
  const std::string first = studio.takeSession();
  // The first page's poll waits for a new view (its wait is an hour) when the second page comes.
  auto firstView = studio.client().Get("/api/view?seen=0", studio.withToken(first));
  ASSERT_TRUE(firstView);
  ASSERT_EQ(firstView->status, 200);
  const std::uint64_t version = nlohmann::json::parse(firstView->body)["version"];
  auto waiting = std::async(std::launch::async, [&] {
    return studio.client().Get("/api/view?seen=" + std::to_string(version),
                               studio.withToken(first));
  });
  const std::string second = studio.takeSession();
  EXPECT_NE(second, first);
  const auto told = waiting.get();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->status, 409);
  EXPECT_NE(told->body.find("replaced by a newer page"), std::string::npos) << told->body;
  auto client = studio.client();
  EXPECT_EQ(client.Post("/api/do", studio.withToken(first), R"({"kind":"save"})",
                        "application/json")
                ->status,
            409);
  // The goodbye of the page before ends nothing, nor does one that names its page in the query.
  EXPECT_EQ(client.Post("/api/bye", studio.withToken(first), "", "text/plain")->status, 409);
  EXPECT_EQ(client.Post("/api/bye?page=" + second, studio.withToken(), "", "text/plain")->status,
            409);
  EXPECT_TRUE(studio.server_->pageIsAlive());
  EXPECT_EQ(client.Get("/api/view?seen=0", studio.withToken(second))->status, 200);
}

// The page's heartbeat, not its poll, tells that it is there; its goodbye says it has gone.
TEST(StudioServerTest, AGoneOrSilentPageEndsTheStudioOnlyWhenNothingWouldBeLost) {
  {
    ServedStudio studio(false, kNoEnd);
    const std::string page = studio.takeSession();
    EXPECT_EQ(studio.client().Post("/api/beat", studio.withToken(page), "", "text/plain")->status,
              200);
    EXPECT_TRUE(studio.server_->pageIsAlive());
    EXPECT_EQ(studio.client().Post("/api/bye", studio.withToken(page), "", "text/plain")->status,
              200);
    EXPECT_FALSE(studio.server_->pageIsAlive());
    EXPECT_FALSE(studio.channel_.closed()) << "a reload has its grace (an hour here)";
  }
  struct Case {
    const char *why;
    bool bye; // else the page falls silent with a poll left open
    bool unsaved;
  };
  const Case cases[] = {
      {"a goodbye, nothing unsaved", true, false},
      {"a goodbye, a document unsaved", true, true},
      {"silence with a poll open, nothing unsaved", false, false},
      {"silence with a poll open, a document unsaved", false, true},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.why);
    ServedStudio studio(test.unsaved, {1h, 1h, test.bye ? 1h : 50ms, test.bye ? 50ms : 1h});
    const std::string page = studio.takeSession();
    std::future<httplib::Result> poll;
    if (test.bye) {
      EXPECT_EQ(studio.client().Post("/api/bye", studio.withToken(page), "", "text/plain")->status,
                200);
    } else {
      poll = std::async(std::launch::async, [&] {
        return studio.client().Get("/api/view?seen=1000", studio.withToken(page));
      });
    }
    if (test.unsaved) {
      studio.waitUntilToldGone();
      EXPECT_FALSE(studio.channel_.closed());
      // The person opens the address again: the studio goes on with the new page.
      const std::string again = studio.takeSession();
      EXPECT_EQ(studio.client().Get("/api/view?seen=0", studio.withToken(again))->status, 200);
    } else {
      studio.channel_.waitUntilClosed();
    }
    studio.server_->stop();
  }
}

} // namespace
} // namespace host::studio
