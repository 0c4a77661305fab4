// The studio's server on real sockets: every answer carries the strict policy (help pages their
// sandbox), files of the start folder are not served, and a faulty request of the page itself
// (a deep body, a huge one, a version that is no number, two hosts) gets a 4xx, never a 500 or
// a crash, after which the studio serves the page as before.
#include "host/studio/studio_server.h"

#include "host/studio/access_guard.h"
#include "host/studio/http_client.h"
#include "host/studio/request_body.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <regex>

namespace host::studio {
namespace {

using testing::Answer;
using testing::askOnce;
using testing::requestText;

class StudioServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    files_.write("static/studio.html", "<meta name=\"kivo-page\" content=\"{{PAGE}}\">");
    files_.write("static/in_use.html", "The studio is in use");
    files_.write("static/studio.js", "\"use strict\";");
    files_.write("help/contents.html", "<title>Kivo Help</title>");
    files_.write("work/page.html", "<script>alert(1)</script>");
    server_ = std::make_unique<StudioServer>(channel_, files_.path() / "work",
                                             files_.path() / "static", files_.path() / "help");
    ASSERT_TRUE(server_->start());
    port_ = server_->port();
    const std::string address = server_->address();
    token_ = address.substr(address.find("token=") + 6);
    const Answer page = ask("GET", "/");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(page.body, found, std::regex("content=\"([0-9a-f]+)\"")));
    pageHeaders_ = std::string(kTokenHeader) + ": " + token_ + "\r\nX-Kivo-Page: " +
                   found[1].str() + "\r\n";
  }

  void TearDown() override { server_->stop(); }

  Answer ask(const std::string &method, const std::string &target, const std::string &body = {}) {
    return askOnce(port_, requestText(port_, method, target,
                                      pageHeaders_.empty() ? std::string(kTokenHeader) + ": " +
                                                                 token_ + "\r\n"
                                                           : pageHeaders_,
                                      body));
  }

  kivo_test::TempDir files_;
  PageChannel channel_;
  std::unique_ptr<StudioServer> server_;
  int port_ = 0;
  std::string token_;
  std::string pageHeaders_;
};

constexpr char kStrictPolicy[] =
    "default-src 'self'; img-src 'self' data:; style-src 'self'; frame-ancestors 'self'";

TEST_F(StudioServerTest, EveryAnswerCarriesThePolicyAndOnlyTheStudiosOwnFilesAreServed) {
  struct Case {
    const char *target;
    int status;
    bool help;
  };
  const Case cases[] = {
      {"/studio/studio.js", 200, false},
      {"/help/contents.html", 200, true},
      {"/documents/page.html", 404, false},
      {"/page.html", 404, false},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.target);
    const Answer answer = ask("GET", test.target);
    EXPECT_EQ(answer.status, test.status);
    EXPECT_EQ(answer.header("X-Content-Type-Options"), "nosniff");
    const std::string policy = answer.header("Content-Security-Policy");
    if (test.help) {
      EXPECT_NE(policy.find("sandbox allow-same-origin"), std::string::npos) << policy;
      EXPECT_NE(policy.find("script-src 'none'"), std::string::npos) << policy;
    } else {
      EXPECT_EQ(policy, kStrictPolicy);
    }
  }
  const Answer stranger = askOnce(port_, requestText(port_, "GET", "/"));
  EXPECT_EQ(stranger.status, 403);
  EXPECT_EQ(stranger.header("Content-Security-Policy"), kStrictPolicy);
}

TEST_F(StudioServerTest, FaultyRequestsOfThePageGetA4xx) {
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
      {"a body nested 100,000 deep", "POST", "/api/do", deep, 400},
      {"a request nested 100,000 deep", "POST", "/api/do", deepInObject, 400},
      {"a body over the bound", "POST", "/api/do", std::string(5 << 20, ' '), 413},
      {"no JSON", "POST", "/api/do", "{kind", 400},
      {"a method the studio does not take", "PUT", "/api/do", "{}", 405},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.why);
    const Answer answer = ask(test.method, test.target, test.body);
    EXPECT_EQ(answer.status, test.status);
    EXPECT_EQ(answer.body.find("std::"), std::string::npos) << answer.body;
  }
  const Answer twoHosts = askOnce(
      port_, requestText(port_, "GET", "/studio/studio.js",
                         pageHeaders_ + "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n"));
  EXPECT_EQ(twoHosts.status, 400);

  // The page is served as before, and its request reaches the studio's thread whole.
  EXPECT_EQ(ask("POST", "/api/do", R"({"kind":"type","text":"hello","nested":[[1]]})").status, 200);
  const auto request = channel_.publishAndTake(nlohmann::json::object());
  ASSERT_TRUE(request);
  EXPECT_EQ(request->kind, "type");
  EXPECT_EQ(request->body["text"], "hello");
  EXPECT_EQ(request->body["nested"][0][0], 1);
}

TEST(RequestBodyTest, NestingIsCountedOutsideStringsOnly) {
  struct Case {
    const char *json;
    int limit;
    bool within;
  };
  const Case cases[] = {
      {R"({"a":[[1]]})", 3, true},       {R"({"a":[[1]]})", 2, false},
      {R"({"a":"[[[[[[[["})", 1, true},  {R"({"a":"\"[[[["})", 1, true},
      {R"(["\\",[[]]])", 2, false},      {"", 0, true},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.json);
    EXPECT_EQ(nestsWithin(test.json, test.limit), test.within);
  }
}

} // namespace
} // namespace host::studio
