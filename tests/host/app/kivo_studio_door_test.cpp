// The real `kivo studio` on real sockets, against what a faulty page or a local stranger sends:
// fields of the wrong type, a file name and a user folder that are not UTF-8, paths of 16,000
// characters under a small stack, requests without the token or the printed address, and as many
// idle sockets as an ordinary limit of descriptors allows. Each is answered, and the studio serves
// on with the person's unsaved document.
#include "host/app/studio_session.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <list>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::studio::testing::Answer;
using host::studio::testing::Connection;
using host::studio::testing::requestText;

class KivoStudioDoorTest : public KivoStudioTest {};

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
  EXPECT_EQ(ask("GET", "/" + std::string(16'000, 'a')).status, 403);
  EXPECT_EQ(ask("GET", "/" + std::string(16'000, 'a') + "/help/x").status, 403);
  EXPECT_EQ(ask("GET", pagePath_ + "studio/" + std::string(16'000, 'x')).status, 404);
  EXPECT_EQ(ask("GET", pagePath_ + "studio/studio.css").status, 200);
  (void)nextView();
  EXPECT_EQ(endStudio().status, 0);
}

// The printed address holds a secret of the run in its path: the page and what the browser
// loads for it are served under it without the token, while every request of a local stranger
// (no token, another path) is refused at its head and its connection closed, so none is kept.
TEST_F(KivoStudioDoorTest, OnlyThePrintedAddressLoadsThePageAndStrangersAreRefused) {
  startStudio();
  EXPECT_THAT(pagePath_, testing::MatchesRegex("/[0-9a-f]{32}/"));
  const Answer shell = ask("GET", pagePath_);
  EXPECT_EQ(shell.status, 200);
  EXPECT_NE(shell.body.find("<title>Kivo studio</title>"), std::string::npos);
  EXPECT_EQ(shell.header("Referrer-Policy"), "no-referrer");
  EXPECT_EQ(ask("GET", pagePath_ + "studio/studio.js").status, 200);
  const Answer help = ask("GET", pagePath_ + "help/contents.html");
  EXPECT_EQ(help.status, 200);

  const std::string otherSecret = "/" + std::string(32, 'a') + "/";
  for (const std::string &target :
       {std::string("/"), std::string("/studio/studio.css"), otherSecret,
        otherSecret + "studio/studio.css", otherSecret + "help/contents.html",
        pagePath_.substr(0, pagePath_.size() - 1), "/run" + pagePath_ + "help/contents.html"}) {
    Connection stranger(port_);
    stranger.send(requestText(port_, "GET", target));
    const Answer refused = stranger.receive();
    EXPECT_EQ(refused.status, 403) << target;
    EXPECT_EQ(refused.body, "This request carries neither the studio's token nor its address: "
                            "open the address the studio printed.\n")
        << target;
    EXPECT_TRUE(stranger.closedByServer()) << target;
  }
  (void)nextView();
  EXPECT_EQ(endStudio().status, 0);
}

// Under an ordinary limit of descriptors (256; 1,024, the hard limit of many systems) a local
// process holds as many idle sockets as the limit allows, far more than the studio has
// connections for: the page still loads anew, each of its requests on a new connection, and
// still saves, since the socket that has waited longest without a head gives way to the next.
// No socket closes by time while the test looks: the deadline for a head is an hour.
class KivoStudioIdleSocketsTest : public KivoStudioTest, public testing::WithParamInterface<int> {};

TEST_P(KivoStudioIdleSocketsTest, ThePageLoadsAndSavesAmongAsManyIdleSocketsAsTheLimitAllows) {
  const int limit = GetParam();
  launcher_ = {"/bin/sh", "-c", "ulimit -n " + std::to_string(limit) + " && exec \"$@\"", "sh"};
  startStudio({{"KIVO_STUDIO_HEAD_DEADLINE", "3600000"}});
  Connection page(port_);
  (void)nextView(&page);

  std::list<Connection> idle;
  for (int i = 0; i < limit; ++i)
    idle.emplace_back(port_);
  // A reload: the page, its files, its session and view, each on a connection of its own.
  EXPECT_EQ(ask("GET", pagePath_).status, 200);
  EXPECT_EQ(ask("GET", pagePath_ + "studio/studio.js").status, 200);
  const Answer session = ask("POST", "/api/page", tokenHeader());
  ASSERT_EQ(session.status, 200) << session.body;
  page_ = nlohmann::json::parse(session.body).value("page", "");
  seen_ = 0;
  (void)nextView();
  EXPECT_TRUE(idle.front().closedByServer());

  act(R"({"kind":"saveas","path":"kept.docx"})");
  const std::string view = settledView();
  EXPECT_NE(view.find("Saved " + (work_ / "kept.docx").string()), std::string::npos) << view;
  EXPECT_TRUE(fs::is_regular_file(work_ / "kept.docx"));
  EXPECT_EQ(endStudio().status, 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, KivoStudioIdleSocketsTest, testing::Values(256, 1024));

} // namespace
} // namespace kivo_test
