// The studio's server through real sockets: the token is taken only from its request header; the
// latest page that shows it takes the session over and the page before learns at once that it was
// replaced; a goodbye or a silent heartbeat ends the studio only when nothing would be lost. Every
// answer carries the strict policy (help pages their sandbox), files of the start folder are not
// served, a document's pictures go to the page alone, and a faulty request of the page itself (a
// deep body, a huge one, a version that is no number, a field of the wrong type, a name that is
// not UTF-8, two hosts) gets a 4xx, never a 500 or a crash, after which the studio serves the page
// as before; what passes reaches the studio's thread typed. The times are set for each case: an
// hour where a wait must not end, a moment where it must.
#include "host/studio/studio_server.h"

#include "fuzz/fuzz_rounds.h"
#include "host/studio/access_guard.h"
#include "host/studio/http_client.h"
#include "host/studio/request_body.h"
#include "host/ui/cwnd.h"
#include "host/ui/window_system.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <random>
#include <thread>

namespace host::studio {
namespace {

using testing::Answer;
using testing::askOnce;
using testing::requestText;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A studio whose UI thread shows one document, saved or not, and serves requests until it ends.
class ServedStudio {
public:
  ServedStudio(bool unsaved, StudioTimes times) {
    folder_.write("static/studio.html", "<!DOCTYPE html><title>page</title>");
    folder_.write("help/contents.html", "<title>Kivo Help</title>");
    server_ = std::make_unique<StudioServer>(channel_, StudioPlaces(folder_.path(), {}),
                                             folder_.path() / "static", folder_.path() / "help",
                                             nullptr, times);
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

  // One request on a new connection, with the header lines given.
  Answer ask(const std::string &method, const std::string &target, const std::string &headers = {},
             const std::string &body = {}) const {
    return askOnce(server_->port(), requestText(server_->port(), method, target, headers, body));
  }
  // The header lines of the token, and of the page when one is named.
  std::string withToken(const std::string &page = {}) const {
    std::string headers = std::string(kTokenHeader) + ": " + token_ + "\r\n";
    if (!page.empty())
      headers += std::string(kPageHeader) + ": " + page + "\r\n";
    return headers;
  }
  // A page takes the session; answers its name.
  std::string takeSession() const {
    const Answer answer = ask("POST", "/api/page", withToken());
    EXPECT_EQ(answer.status, 200);
    return answer.status == 200 ? nlohmann::json::parse(answer.body).value("page", "") : "";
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
  struct Case {
    const char *why;
    std::string target;
    std::string headers;
  };
  const Case refused[] = {
      {"no token", "/api/page", ""},
      {"the token in a cookie", "/api/page", "Cookie: kivo_studio=" + studio.token_ + "\r\n"},
      {"the token in the query", "/api/page?token=" + studio.token_, ""},
      {"a wrong token", "/api/page",
       std::string(kTokenHeader) + ": " + std::string(32, '0') + "\r\n"},
  };
  for (const Case &test : refused) {
    const Answer answer = studio.ask("POST", test.target, test.headers);
    EXPECT_EQ(answer.status, 403) << test.why;
  }
  // The page, its own files and the help pages need no token under the run's secret, which the
  // printed address holds in its path and the page learns again with its session; without it
  // they are refused.
  const std::string address = studio.server_->address();
  const std::size_t pathAt = address.find('/', address.find(':', 5));
  const std::string own = address.substr(pathAt, address.find('#') - pathAt);
  EXPECT_EQ(studio.ask("GET", "/").status, 403);
  const Answer shell = studio.ask("GET", own);
  EXPECT_EQ(shell.status, 200);
  EXPECT_EQ(shell.header("Set-Cookie"), "");
  EXPECT_EQ(shell.body.find(studio.token_), std::string::npos);
  const Answer session = studio.ask("POST", "/api/page", studio.withToken());
  ASSERT_EQ(session.status, 200);
  const auto shown = nlohmann::json::parse(session.body);
  EXPECT_EQ(shown["heartbeat"], 3'600'000);
  const std::string files = shown["files"];
  EXPECT_EQ(files + "/", own);
  EXPECT_EQ(files.find(studio.token_), std::string::npos);
  EXPECT_EQ(studio.ask("GET", files + "/help/contents.html").status, 200);
  EXPECT_EQ(studio.ask("GET", "/run/" + std::string(32, 'a') + "/help/contents.html").status, 403);
  EXPECT_NE(studio.ask("GET", "/help/contents.html").status, 200);
}

TEST(StudioServerTest, TheLatestPageTakesTheSessionAndThePageBeforeIsToldAtOnce) {
  ServedStudio studio(true, kNoEnd);
  const std::string first = studio.takeSession();
  // The first page's poll waits for a new view (its wait is an hour) when the second page comes.
  const Answer firstView = studio.ask("GET", "/api/view?seen=0", studio.withToken(first));
  ASSERT_EQ(firstView.status, 200);
  const std::uint64_t version = nlohmann::json::parse(firstView.body)["version"];
  auto waiting = std::async(std::launch::async, [&] {
    return studio.ask("GET", "/api/view?seen=" + std::to_string(version), studio.withToken(first));
  });
  const std::string second = studio.takeSession();
  EXPECT_NE(second, first);
  const Answer told = waiting.get();
  EXPECT_EQ(told.status, 409);
  EXPECT_NE(told.body.find("replaced by a newer page"), std::string::npos) << told.body;
  EXPECT_EQ(studio.ask("POST", "/api/do", studio.withToken(first), R"({"kind":"save"})").status,
            409);
  // The goodbye of the page before ends nothing, nor does one that names its page in the query.
  EXPECT_EQ(studio.ask("POST", "/api/bye", studio.withToken(first)).status, 409);
  EXPECT_EQ(studio.ask("POST", "/api/bye?page=" + second, studio.withToken()).status, 409);
  EXPECT_TRUE(studio.server_->pageIsAlive());
  EXPECT_EQ(studio.ask("GET", "/api/view?seen=0", studio.withToken(second)).status, 200);
}

// The page's heartbeat, not its poll, tells that it is there; its goodbye says it has gone.
TEST(StudioServerTest, AGoneOrSilentPageEndsTheStudioOnlyWhenNothingWouldBeLost) {
  {
    ServedStudio studio(false, kNoEnd);
    const std::string page = studio.takeSession();
    EXPECT_EQ(studio.ask("POST", "/api/beat", studio.withToken(page)).status, 200);
    EXPECT_TRUE(studio.server_->pageIsAlive());
    EXPECT_EQ(studio.ask("POST", "/api/bye", studio.withToken(page)).status, 200);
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
    std::future<Answer> poll;
    if (test.bye) {
      EXPECT_EQ(studio.ask("POST", "/api/bye", studio.withToken(page)).status, 200);
    } else {
      poll = std::async(std::launch::async, [&] {
        return studio.ask("GET", "/api/view?seen=1000", studio.withToken(page));
      });
    }
    if (test.unsaved) {
      studio.waitUntilToldGone();
      EXPECT_FALSE(studio.channel_.closed());
      // The person opens the address again: the studio goes on with the new page.
      const std::string again = studio.takeSession();
      EXPECT_EQ(studio.ask("GET", "/api/view?seen=0", studio.withToken(again)).status, 200);
    } else {
      studio.channel_.waitUntilClosed();
    }
    studio.server_->stop();
  }
}

class StudioServerRequestTest : public ::testing::Test {
protected:
  void SetUp() override {
    files_.write("static/studio.html", "<!DOCTYPE html><title>page</title>");
    files_.write("static/studio.js", "\"use strict\";");
    files_.write("help/contents.html", "<title>Kivo Help</title>");
    files_.write("work/page.html", "<script>alert(1)</script>");
    server_ = std::make_unique<StudioServer>(channel_, StudioPlaces(files_.path() / "work", {}),
                                             files_.path() / "static", files_.path() / "help");
    ASSERT_TRUE(server_->start());
    port_ = server_->port();
    const std::string address = server_->address();
    token_ = address.substr(address.find("#token=") + 7);
    const Answer session = ask("POST", "/api/page");
    ASSERT_EQ(session.status, 200);
    const auto shown = nlohmann::json::parse(session.body);
    runFiles_ = shown["files"];
    pageHeaders_ = std::string(kTokenHeader) + ": " + token_ + "\r\n" + kPageHeader + ": " +
                   shown["page"].get<std::string>() + "\r\n";
  }

  void TearDown() override { server_->stop(); }

  Answer ask(const std::string &method, const std::string &target, const std::string &body = {}) {
    return askOnce(port_, requestText(port_, method, target,
                                      pageHeaders_.empty()
                                          ? std::string(kTokenHeader) + ": " + token_ + "\r\n"
                                          : pageHeaders_,
                                      body));
  }

  kivo_test::TempDir files_;
  PageChannel channel_;
  std::unique_ptr<StudioServer> server_;
  int port_ = 0;
  std::string token_;
  std::string pageHeaders_;
  std::string runFiles_; // where the page, its files, help pages and pictures of the run are
};

constexpr char kStrictPolicy[] =
    "default-src 'self'; img-src 'self' data: blob:; style-src 'self'; frame-ancestors 'self'";

TEST_F(StudioServerRequestTest, EveryAnswerCarriesThePolicyAndOnlyTheStudiosOwnFilesAreServed) {
  struct Case {
    const char *target;
    int status;
    bool help;
  };
  const Case cases[] = {
      {"OWN/", 200, false},
      {"OWN/studio/studio.js", 200, false},
      {"OWN/help/contents.html", 200, true},
      {"/", 404, false},
      {"/studio/studio.js", 404, false},
      {"/documents/page.html", 404, false},
      {"OWN/documents/page.html", 404, false},
      {"/page.html", 404, false},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.target);
    std::string target = test.target;
    if (target.starts_with("OWN"))
      target.replace(0, 3, runFiles_);
    const Answer answer = ask("GET", target);
    EXPECT_EQ(answer.status, test.status);
    EXPECT_EQ(answer.header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(answer.header("Referrer-Policy"), "no-referrer");
    const std::string policy = answer.header("Content-Security-Policy");
    if (test.help) {
      EXPECT_NE(policy.find("sandbox allow-same-origin"), std::string::npos) << policy;
      EXPECT_NE(policy.find("script-src 'none'"), std::string::npos) << policy;
    } else {
      EXPECT_EQ(policy, kStrictPolicy);
    }
  }
  const Answer stranger = askOnce(port_, requestText(port_, "GET", "/api/view"));
  EXPECT_EQ(stranger.status, 403);
  EXPECT_EQ(stranger.header("Content-Security-Policy"), kStrictPolicy);
  EXPECT_EQ(stranger.header("Referrer-Policy"), "no-referrer");
}

TEST_F(StudioServerRequestTest, FaultyRequestsOfThePageGetA4xx) {
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  const std::string deepInObject =
      "{\"kind\":\"type\",\"text\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  struct Case {
    const char *why;
    std::string method;
    std::string target;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"a version that is no number", "GET", "/api/view?seen=abc", "", 400},
      {"a version past the largest number", "GET", "/api/view?seen=99999999999999999999999", "",
       400},
      {"blocks of a version that is no number", "GET", "/api/blocks?version=x&from=0&to=1", "",
       400},
      {"blocks from after their end", "GET", "/api/blocks?version=1&from=5&to=1", "", 400},
      {"more blocks than a piece", "GET", "/api/blocks?version=1&from=0&to=100000", "", 400},
      {"blocks of a view nobody waits on", "GET", "/api/blocks?version=7&from=0&to=1", "", 409},
      {"a body nested 100,000 deep", "POST", "/api/do", deep, 400},
      {"a request nested 100,000 deep", "POST", "/api/do", deepInObject, 400},
      {"a body over the bound", "POST", "/api/do", std::string(5 << 20, ' '), 413},
      {"no JSON", "POST", "/api/do", "{kind", 400},
      {"a method the studio does not take", "PUT", "/api/do", "{}", 405},
      {"a kind the studio does not know", "POST", "/api/do", R"({"kind":"fly"})", 400},
      {"a window that is text", "POST", "/api/do",
       R"({"kind":"progress-action","window":"x","action":"escape"})", 400},
      {"an action that is a number", "POST", "/api/do", R"({"kind":"action","action":5})", 400},
      {"an action of no known form", "POST", "/api/do", R"({"kind":"action","action":"fly"})", 400},
      {"a frame action without its action", "POST", "/api/do",
       R"({"kind":"frame-action","window":1})", 400},
      {"a size that is no whole number", "POST", "/api/do",
       R"({"kind":"frame-size","window":1,"width":1.5,"height":2})", 400},
      {"a shift that is text", "POST", "/api/do", R"({"kind":"key","key":"a","shift":"yes"})", 400},
      {"a link that is text", "POST", "/api/do", R"({"kind":"follow","link":"a"})", 400},
      {"a link's address that is a number", "POST", "/api/do",
       R"({"kind":"follow","link":{"address":1}})", 400},
      {"a link's screen tip that is a list", "POST", "/api/do",
       R"({"kind":"follow","link":{"address":"a","screenTip":["x"]}})", 400},
      {"typing without a text", "POST", "/api/do", R"({"kind":"type"})", 400},
      {"a text that is not UTF-8", "POST", "/api/do", "{\"kind\":\"type\",\"text\":\"caf\xe9\"}",
       400},
      {"a place that is not UTF-8", "POST", "/api/do", "{\"kind\":\"open\",\"path\":\"caf\xe9\"}",
       400},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.why);
    const Answer answer = ask(test.method, test.target, test.body);
    EXPECT_EQ(answer.status, test.status);
    EXPECT_EQ(answer.body.find("std::"), std::string::npos) << answer.body;
    EXPECT_EQ(answer.body.find("json"), std::string::npos) << answer.body;
  }
  // Where a field has a bound, just past it is refused with what the field must be.
  struct Bound {
    std::string body;
    const char *why;
  };
  const Bound pastBounds[] = {
      {R"({"kind":"caret","start":-1,"end":0})",
       "The caret request's start is a whole number from 0 to 9223372036854775807.\n"},
      {R"({"kind":"frame-size","window":4294967296,"width":1,"height":1})",
       "The frame-size request's window is a whole number from 0 to 4294967295.\n"},
      {R"({"kind":"frame-size","window":1,"width":2147483648,"height":1})",
       "The frame-size request's width is a whole number from -2147483648 to 2147483647.\n"},
      {R"({"kind":"activate","index":-1})",
       "The activate request's index is a whole number from 0 to 18446744073709551615.\n"},
      {R"({"kind":"follow","link":{"subAddress":"x"}})",
       "The follow request's link has no address.\n"},
      {R"({"kind":"select","at":-1,"unit":"word"})",
       "The select request's at is a whole number from 0 to 9223372036854775807.\n"},
      {R"({"kind":"select","at":0,"unit":"line"})",
       "The select request's unit is \"word\" or \"paragraph\".\n"},
  };
  for (const Bound &test : pastBounds) {
    SCOPED_TRACE(test.body);
    const Answer answer = ask("POST", "/api/do", test.body);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body, test.why);
  }
  // A name on disk that is not UTF-8 (unpacked from another system's archive) is listed, as
  // UTF-8, not failed.
  files_.write("work/caf\xe9.docx", "x");
  const Answer listing = ask("GET", "/api/folder?path=");
  EXPECT_EQ(listing.status, 200);
  EXPECT_FALSE(nlohmann::json::parse(listing.body, nullptr, false).is_discarded()) << listing.body;
  const Answer twoHosts = askOnce(
      port_, requestText(port_, "GET", "/studio/studio.js",
                         pageHeaders_ + "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n"));
  EXPECT_EQ(twoHosts.status, 400);

  // The page is served as before, and its request reaches the studio's thread whole.
  EXPECT_EQ(ask("POST", "/api/do", R"({"kind":"type","text":"hello","nested":[[1]]})").status, 200);
  const auto request = channel_.publishAndTake(nlohmann::json::object());
  ASSERT_TRUE(request);
  EXPECT_EQ(request->kind, "type");
  EXPECT_EQ(request->text, "hello");

  // Just within each bound, the request reaches the studio's thread with its values.
  const std::string withinBounds[] = {
      R"({"kind":"caret","start":0,"end":9223372036854775807})",
      R"({"kind":"frame-size","window":4294967295,"width":-2147483648,"height":2147483647})",
      R"({"kind":"follow","link":{"address":"a.docx"}})",
      R"({"kind":"follow","link":{"address":"b.docx","subAddress":"K","screenTip":"T"}})",
      R"({"kind":"frame-action","window":0,"action":"click \"OK\""})",
  };
  for (const std::string &body : withinBounds)
    EXPECT_EQ(ask("POST", "/api/do", body).status, 200) << body;
  const auto caret = channel_.publishAndTake(nlohmann::json::object());
  ASSERT_TRUE(caret);
  EXPECT_EQ(caret->start, 0);
  EXPECT_EQ(caret->end, INT64_MAX);
  const auto size = channel_.publishAndTake(nlohmann::json::object());
  ASSERT_TRUE(size);
  EXPECT_EQ(size->window, UINT32_MAX);
  EXPECT_EQ(size->width, INT32_MIN);
  EXPECT_EQ(size->height, INT32_MAX);
  const auto follow = channel_.publishAndTake(nlohmann::json::object());
  ASSERT_TRUE(follow);
  EXPECT_EQ(follow->link.address, "a.docx");
  EXPECT_EQ(follow->link.subAddress, "");
  EXPECT_EQ(follow->link.screenTip, "");
  const auto tipped = channel_.publishAndTake(nlohmann::json::object());
  ASSERT_TRUE(tipped);
  EXPECT_EQ(tipped->link.address, "b.docx");
  EXPECT_EQ(tipped->link.subAddress, "K");
  EXPECT_EQ(tipped->link.screenTip, "T");
  const auto frameAction = channel_.publishAndTake(nlohmann::json::object());
  ASSERT_TRUE(frameAction && frameAction->action);
  EXPECT_EQ(frameAction->action->describe(), "click \"OK\"");
}

// Whatever a page's body holds, the studio answers it (a request passed on, or a 4xx) and serves
// the page afterwards. Bodies are every kind's request with bytes changed, dropped or added.
TEST_F(StudioServerRequestTest, FuzzedBodiesAreAnsweredAndTheStudioServesOn) {
  const std::string seeds[] = {
      R"({"kind":"menu","tag":"KivoGenerate"})",
      R"({"kind":"caret","start":3,"end":12})",
      R"({"kind":"type","text":"h\u00e9llo"})",
      R"({"kind":"key","key":"ArrowLeft","shift":true})",
      R"({"kind":"activate","index":1})",
      R"({"kind":"new","template":"kivo.dot"})",
      R"({"kind":"open","path":"a/b.docx"})",
      R"({"kind":"saveas","path":"c.docx"})",
      R"({"kind":"follow","link":{"address":"r.docx","subAddress":"KivoError12","screenTip":"t"}})",
      R"({"kind":"action","action":"set 1001 \"x\""})",
      R"({"kind":"frame-action","window":7,"action":"choose \"Tree\" #2"})",
      R"({"kind":"frame-size","window":7,"width":400,"height":300})",
      R"({"kind":"progress-action","window":9,"action":"escape"})",
      R"({"kind":"save"})",
  };
  const std::string bytes = "\"{}[],:0123456789-.e\\utfnl \x80\xff\xc3";
  std::mt19937 random(kivo_fuzz::seed(90));
  for (int round = 0, rounds = kivo_fuzz::rounds(250); round < rounds; ++round) {
    std::string body = seeds[random() % std::size(seeds)];
    for (int change = random() % 4; change >= 0; --change) {
      const std::size_t at = random() % (body.size() + 1);
      const char byte = random() % 2 ? bytes[random() % bytes.size()] : static_cast<char>(random());
      switch (random() % 3) {
      case 0:
        if (at < body.size())
          body[at] = byte;
        break;
      case 1:
        body.erase(std::min(at, body.size()), random() % 6);
        break;
      default:
        body.insert(at, std::string(random() % 3 + 1, byte));
      }
    }
    const Answer answer = ask("POST", "/api/do", body);
    // 409: a progress window that is not shown.
    EXPECT_TRUE(answer.status == 200 || answer.status == 400 || answer.status == 409)
        << answer.status << " for " << body;
  }
  EXPECT_EQ(ask("GET", "/api/view?seen=0").status, 200);
}

// A run's progress window on a thread of its own, which counts the Cancels it is sent.
struct CountedCancels : host::ui::CWnd {
  std::atomic<int> cancels = 0;
  host::ui::LRESULT WindowProc(host::ui::UINT message, host::ui::WPARAM wParam,
                               host::ui::LPARAM lParam) override {
    if (message == host::ui::WM_COMMAND && host::ui::LOWORD(wParam) == host::ui::IDCANCEL)
      ++cancels;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A picture a view named is sent to the page alone, from the document's own bytes, with a type
// that draws and never runs; once the document has dropped it, it is no longer there.
TEST_F(StudioServerRequestTest, APictureIsSentToThePageFromTheDocumentsBytes) {
  const auto pictureOf = [](std::string text, std::string type) {
    host::word::PictureData picture;
    picture.bytes = std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
    picture.contentType = std::move(type);
    return picture;
  };
  host::word::PictureData png = pictureOf(std::string("\x89PNG\r\n\0\xff", 8), "image/png");
  const host::word::PictureData svg = pictureOf(
      "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>", "image/svg+xml");
  const std::string pngAt = channel_.pictures().addressOf(png);
  const std::string svgAt = channel_.pictures().addressOf(svg);

  const Answer sent = ask("GET", pngAt);
  EXPECT_EQ(sent.status, 200);
  EXPECT_EQ(sent.body, std::string("\x89PNG\r\n\0\xff", 8));
  EXPECT_EQ(sent.header("Content-Type"), "image/png");
  EXPECT_EQ(sent.header("Cache-Control"), "no-store");
  EXPECT_EQ(sent.header("Content-Security-Policy"), kStrictPolicy);
  const Answer script = ask("GET", svgAt);
  EXPECT_EQ(script.status, 200);
  EXPECT_EQ(script.header("Content-Type"), "application/octet-stream");

  // Only the page that holds the session has them.
  EXPECT_EQ(askOnce(port_, requestText(port_, "GET", pngAt)).status, 403);
  EXPECT_EQ(askOnce(port_, requestText(port_, "GET", pngAt,
                                       std::string(kTokenHeader) + ": " + token_ + "\r\n"))
                .status,
            409);
  png.bytes.reset();
  const Answer gone = ask("GET", pngAt);
  EXPECT_EQ(gone.status, 404);
  EXPECT_EQ(gone.body, "The document no longer holds that picture.\n");
  EXPECT_EQ(ask("GET", std::string(ShownPictures::kPrefix) + "999").status, 404);
}

// The page's action on a progress window is checked where it is taken, on the window's thread.
// The seam: the window's thread hides the window (as a run does that ends it) after the studio
// looked at the windows the page was shown and before the thread takes the action.
TEST_F(StudioServerRequestTest, AProgressWindowIsCheckedOnItsOwnThreadWhereItIsActedOn) {
  std::promise<host::ui::HWND> made;
  CountedCancels window;
  std::thread windowThread([&] {
    const host::ui::HWND handle =
        host::ui::CreateWindowEx(0, host::ui::WC_DIALOG, "Working",
                                 host::ui::WS_POPUP | host::ui::WS_VISIBLE, 0, 0, 300, 90, 0);
    window.SubclassWindow(handle);
    host::ui::PumpMessages();
    made.set_value(handle);
    host::ui::MSG message{};
    for (const bool hideFirst : {false, true}) {
      host::ui::WaitMessage(); // the page's action is on its way
      if (hideFirst)
        host::ui::ShowWindow(handle, host::ui::SW_HIDE);
      while (host::ui::PeekMessage(message))
        host::ui::DispatchMessage(message);
    }
    window.DestroyWindow();
  });
  const host::ui::HWND handle = made.get_future().get();
  channel_.showProgress("Working", 0, nlohmann::json::array({{{"handle", handle}}}));
  const std::string escape =
      nlohmann::json{{"kind", "progress-action"}, {"window", handle}, {"action", "escape"}}.dump();

  EXPECT_EQ(ask("POST", "/api/do", escape).status, 200);
  EXPECT_EQ(window.cancels, 1);
  const Answer hidden = ask("POST", "/api/do", escape);
  windowThread.join();
  EXPECT_EQ(hidden.status, 409);
  EXPECT_EQ(hidden.body, "No such window is open.\n");
  EXPECT_EQ(window.cancels, 1) << "the hidden window took the action";
}

TEST(RequestBodyTest, NestingIsCountedOutsideStringsOnly) {
  struct Case {
    const char *json;
    int limit;
    bool within;
  };
  const Case cases[] = {
      {R"({"a":[[1]]})", 3, true},      {R"({"a":[[1]]})", 2, false},
      {R"({"a":"[[[[[[[["})", 1, true}, {R"({"a":"\"[[[["})", 1, true},
      {R"(["\\",[[]]])", 2, false},     {"", 0, true},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.json);
    EXPECT_EQ(nestsWithin(test.json, test.limit), test.within);
  }
}

// A browser writes half of a pair as its escape alone: that half becomes U+FFFD, and the rest of
// the text, pairs and other escapes included, is kept as sent.
TEST(RequestBodyTest, LoneSurrogatesAreReadAsReplacementCharacters) {
  struct Case {
    const char *sent;
    const char *read;
  };
  const Case cases[] = {
      {R"({"kind":"type","text":"a\ud800b"})", "a\xef\xbf\xbd"
                                               "b"},
      {R"({"kind":"type","text":"\udc00\ud83d"})", "\xef\xbf\xbd\xef\xbf\xbd"},
      {R"({"kind":"type","text":"\ud83d\ude00"})", "\xf0\x9f\x98\x80"},
      {R"({"kind":"type","text":"\ud83d\ud83d\ude00"})", "\xef\xbf\xbd\xf0\x9f\x98\x80"},
      {R"({"kind":"type","text":"\\ud800 \"\u0041"})", "\\ud800 \"A"},
      {R"({"kind":"type","text":"\ud800\u0041"})", "\xef\xbf\xbd"
                                                   "A"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.sent);
    std::string why;
    const auto parsed = parseRequestBody(test.sent, why);
    ASSERT_TRUE(parsed) << why;
    EXPECT_EQ((*parsed)["text"].get<std::string>(), test.read);
  }
  // Outside a string, nothing is repaired.
  std::string why;
  EXPECT_FALSE(parseRequestBody(R"({"kind":"type","text":"a"}\ud800)", why));
}

} // namespace
} // namespace host::studio
