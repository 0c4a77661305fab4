// A run of the real `kivo studio` that stops short tells whoever started the studio where its
// report stops, on the studio's standard error: the report's last words are the data's, and show
// there as `kivo generate` shows them, no control character of theirs reaching the terminal.
#include "host/app/studio_session.h"
#include "host/app/template_text.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::HasSubstr;

class KivoStudioStoppedRunTest : public KivoStudioTest {
protected:
  // The text of the box the page shows next, once the studio shows one. A view published
  // before the studio took the answer to the last box still shows that box: it is passed over.
  std::string nextBox() {
    for (;;) {
      (void)nextView();
      const json whole = json::parse(ask("GET", "/api/view?seen=0", pageHeaders()).body);
      const json &prompt = whole["prompt"];
      if (prompt.is_object() && prompt.value("kind", "") == "box" &&
          prompt.value("text", "") != lastBox_)
        return lastBox_ = prompt.value("text", "");
    }
  }
  std::string lastBox_;

  // The menu item with the caption, its "&" left out.
  static json menuItem(const json &items, const std::string &caption) {
    for (const json &item : items) {
      std::string shown = item.value("caption", "");
      shown.erase(std::remove(shown.begin(), shown.end(), '&'), shown.end());
      if (shown == caption)
        return item;
      if (item.contains("items"))
        if (json inner = menuItem(item["items"], caption); !inner.is_null())
          return inner;
    }
    return nullptr;
  }
};

// The last record's name holds a mark that turns the line right to left and the 8-bit form of
// ESC [ 2J, which clears a terminal that takes it; a DISPLAY without its END after the region
// stops the run there.
TEST_F(KivoStudioStoppedRunTest, TheReportsLastWordsShowNoControlCharacterOnTheTerminal) {
  const std::string controls = "\xe2\x80\xae\xc2\x9b";
  std::ofstream(work_ / "people.csv", std::ios::binary)
      << "#FIELD_DELIMITER ,\nP1,Ann\nP2,Cid" + controls + "2J\n";
  const Records people("Row", "People");
  const std::string unended = "F:People:FileSys:File::SimpleName:SAAA:";
  writeTemplate(work_ / "guide.docx", openFile("People", "people.csv") + "People\n" +
                                          people.start() + people.field(2) + "\n" + people.end() +
                                          "{{DISPLAY " + unended + "}}x\n");
  const std::string told = "The report is incomplete: it stops after \"Cid\\u202e\\u009b2J\", "
                           "where the generation stopped.";

  // `kivo generate` shows the words escaped.
  const KivoRun generated = run({"generate", (work_ / "guide.docx").string()});
  EXPECT_EQ(generated.status, 1);
  EXPECT_THAT(generated.err, HasSubstr(runOf(work_ / "guide.docx") + told));

  // So does the studio, where the page is told the words as they stand.
  startStudio();
  (void)nextView();
  act(R"({"kind":"open","path":"guide.docx"})");
  const json generate = menuItem(json::parse(settledView())["menu"], "Generate Report");
  ASSERT_FALSE(generate.is_null());
  act(R"({"kind":"menu","tag":)" + generate["tag"].dump() + "}");
  ASSERT_THAT(nextBox(), HasSubstr("The report is incomplete: it stops after \"Cid" + controls +
                                   "2J\", where the generation stopped."));
  act(R"({"kind":"action","action":"answer OK"})");
  ASSERT_THAT(nextBox(), HasSubstr("Show the log?"));
  act(R"({"kind":"action","action":"answer No"})");
  (void)settledView();
  const KivoRun ended = endStudio();
  EXPECT_THAT(ended.err, HasSubstr("kivo: " + told + "\n"));
  EXPECT_THAT(ended.err, testing::Not(HasSubstr("\xe2\x80\xae")));
  EXPECT_THAT(ended.err, testing::Not(HasSubstr("\xc2\x9b")));
}

} // namespace
} // namespace kivo_test
