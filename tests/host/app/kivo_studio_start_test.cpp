// The real `kivo studio` as it opens its start document, with which the add-in starts up: a
// start-up that fails ends the studio at once with the failure, as it ends `kivo generate`, and a
// box the open raises for the person to answer reaches the page, which answers it.
#include "host/app/studio_session.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

class KivoStudioStartTest : public KivoStudioTest {};

// A home that does not exist holds no resource library, and a resource folder without one: the
// add-in cannot start. Nobody opens the page; a studio that waited for one would be ended after
// a minute, and fail.
TEST_F(KivoStudioStartTest, AStartUpThatFailsEndsTheStudioAtOnceWithTheFailure) {
  const fs::path empty = folder_.path() / "empty";
  fs::create_directories(empty);
  settings_["KIVO_HOME"] = (folder_.path() / "no-such-home").string();
  settings_["KIVO_RESOURCE"] = empty.string();
  const KivoRun ended = runKilledAfter({"studio"}, std::chrono::minutes(1));
  EXPECT_EQ(ended.status, 1) << ended.err;
  // What follows is the add-in's own account of its shut-down, without a log to write it to.
  EXPECT_EQ(ended.err.substr(0, ended.err.find('\n') + 1),
            "kivo: the add-in's start-up failed: " + (empty / "kivo.rsc").string() +
                " does not exist or can not be loaded.\n")
      << ended.err;
}

// A resource library cut short ends the studio at once as well, named with what is wrong with
// it, instead of a studio that goes on without its texts.
TEST_F(KivoStudioStartTest, ADamagedResourceLibraryEndsTheStudioAtOnceNamingIt) {
  const fs::path library = home_ / "domains/kivo.rsc";
  for (const std::size_t kept : {std::size_t{0}, readFile(library).size() / 2}) {
    SCOPED_TRACE(kept);
    const std::string whole = readFile(library);
    std::ofstream(library, std::ios::binary | std::ios::trunc) << whole.substr(0, kept);
    const KivoRun ended = runKilledAfter({"studio"}, std::chrono::minutes(1));
    EXPECT_EQ(ended.status, 1) << ended.err;
    EXPECT_EQ(ended.err.substr(0, ended.err.find('\n') + 1),
              "kivo: the add-in's start-up failed: " + library.string() +
                  " does not exist or can not be loaded: " +
                  (kept == 0 ? "the file is empty; install it again\n"
                             : "the file ends before its last line, [end]: it was cut short; "
                               "install it again\n"))
        << ended.err;
    std::ofstream(library, std::ios::binary | std::ios::trunc) << whole;
  }
}

// The home holds no settings file to copy: the add-in's start-up says so in a box, and the
// person answers it in the page, after which the studio serves the start document.
TEST_F(KivoStudioStartTest, ABoxTheStartDocumentsOpenRaisesIsAnsweredInThePage) {
  fs::remove(home_ / "kivo.ini");
  startStudio();
  const nlohmann::json shown = nlohmann::json::parse(nextView());
  ASSERT_TRUE(shown.contains("prompt") && shown["prompt"].is_object()) << shown.dump();
  EXPECT_EQ(shown["prompt"].value("text", ""),
            "The settings file " + (home_ / "kivo.ini").string() + " does not exist.")
      << shown.dump();

  act(R"({"kind":"action","action":"answer OK"})");
  const nlohmann::json after = nlohmann::json::parse(settledView());
  EXPECT_TRUE(after["prompt"].is_null()) << after.dump();
  ASSERT_EQ(after["documents"].size(), 1u) << after.dump();
  EXPECT_EQ(after["documents"][0].value("name", ""), "Document1");
  EXPECT_EQ(endStudio().status, 0);
}

} // namespace
} // namespace kivo_test
