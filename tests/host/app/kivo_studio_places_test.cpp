// A place reached through a link that leaves the studio's folder and comes back in, asked for by
// the page of the real `kivo studio`, is refused with that reason, not as a file that is not
// there.
#include "host/app/studio_session.h"

#include <nlohmann/json.hpp>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

class KivoStudioPlacesTest : public KivoStudioTest {};

// A link that leaves the start folder and comes back in ("sub -> ../work/real"), and the
// person's own Kivo folder named through a link to it: the held walk takes neither link, and
// the refusal says so; a file that is not there is still told as missing.
TEST_F(KivoStudioPlacesTest, APlaceThroughALinkThatLeavesItsFolderIsRefusedWithThatReason) {
  fs::create_directories(work_ / "real");
  (void)copyFixture("broken_command.docx", "work/real/a.docx");
  fs::create_symlink("../work/real", work_ / "sub");
  const fs::path user = folder_.path() / "user";
  fs::create_directories(user);
  (void)copyFixture("broken_command.docx", "user/mine.docx");
  fs::create_symlink(user, folder_.path() / "user-link");
  startStudio({{"USER_DATA", (folder_.path() / "user-link").string()}});
  (void)nextView();

  struct Case {
    std::string name;
    std::string notice;
  };
  const std::string started = "the folder the studio was started in";
  const std::string linkText = " lies through a link that leaves ";
  const std::string noLink = ": the studio follows no such link. Choose it by a name without "
                             "that link.";
  const std::string viaLink = (folder_.path() / "user-link" / "mine.docx").string();
  const Case cases[] = {
      {"sub/a.docx", "The place sub/a.docx" + linkText + started + noLink},
      {"sub/none.docx", "There is no file sub/none.docx."},
      {viaLink, "The place " + viaLink + linkText + "your Kivo folder" + noLink},
  };
  for (const Case &test : cases) {
    act(R"({"kind":"open","path":)" + nlohmann::json(test.name).dump() + "}");
    EXPECT_EQ(nlohmann::json::parse(settledView()).value("notice", ""), test.notice) << test.name;
  }
  // By names without those links both are opened.
  for (const std::string &name : {std::string("real/a.docx"), (user / "mine.docx").string()}) {
    act(R"({"kind":"open","path":)" + nlohmann::json(name).dump() + "}");
    EXPECT_EQ(nlohmann::json::parse(settledView()).value("notice", ""), "") << name;
  }
  EXPECT_EQ(endStudio().status, 0);
}

} // namespace
} // namespace kivo_test
