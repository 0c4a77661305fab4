// A value its domain library answers with a failure is asked for once: the hostile test library,
// scripted to fail one member, logs every request it is asked, and a report over its objects is
// generated through the generator's entry from a real .docx.
#include "kivo/generation/generator_fixture.h"
#include "support/test_paths.h"

#include "host/ui/message_box_script.h"
#include "host/word/docx/docx_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/data_source_services.h"
#include "kivo/domains/domain_schema_loader.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// Runs a whole report generation over a scripted library and judges it by the document produced
// and by the library's own request log. SetUp lays out a home folder with library, schema and
// script, points the environment at them, and then installs the data source services and loads the
// schemas, which need that environment. The test builds a template, generates from it and counts
// log lines through asked(). TearDown takes the domain out of the registry and drops the services
// before the environment is released and the base fixture is torn down.
class FailingValueRequests : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    fs::create_directories(home_.path() / "domains");
    // The link puts the shared test library beside Hostile.dom under the same stem without copying
    // it.
    fs::create_symlink(std::string(KIVO_TEST_LIBRARIES) + "/Hostile.so",
                       home_.path() / "domains/Hostile.so");
    // Top is what the template opens by key, and its All selector leads to the Things the report
    // repeats over. Number is declared exactly like Label, so the two values differ in nothing but
    // the scripted answer.
    home_.write("domains/Hostile.dom", "domain Hostile h\n"
                                       "class Top connector string Key\n"
                                       "  selector All Hostile.Thing*\n"
                                       "end_class\n"
                                       "class Thing constructor string Key\n"
                                       "  selector Label string\n"
                                       "  selector Number string\n"
                                       "end_class\n");
    // Two things, each with a label; every Number fails.
    const fs::path script = home_.write("script.txt", "#Connect#\tSuccess\tt0\\n\n"
                                                      "#GetSchema#\tSuccess\t\\n\n"
                                                      "#Decompose#\tSuccess\tkey\\n\n"
                                                      "All\tSuccess\to1\\no2\\n\n"
                                                      "#GetClass#\tSuccess\tThing\\n\n"
                                                      "Label\tSuccess\tlabelled\\n\n"
                                                      "Number\tFailure\tno number here\\n\n");
    // These have to be set before the schemas are loaded below, and env_ keeps them in force until
    // TearDown, because generation still reaches the library long after SetUp has returned.
    env_.push_back(std::make_unique<ScopedEnv>("KIVO_HOME", home_.path().string()));
    env_.push_back(std::make_unique<ScopedEnv>("KIVO_HOSTILE_SCRIPT", script.string()));
    env_.push_back(std::make_unique<ScopedEnv>("KIVO_HOSTILE_LOG", log().string()));
    installDataSourceServices();
    QX_TUnboundedSequence<KivoStatus> statuses;
    DomainSchemaLoader().loadAll(statuses);
    // The message is built just when the assertion fails, so statuses[0] is not read from an empty
    // sequence.
    ASSERT_TRUE(statuses.IsEmpty()) << statuses[0].getMessage();
  }
  void TearDown() override {
    KivoStatus status;
    // If SetUp stopped early the domain may not be registered; the status tells, and the removal
    // is then skipped.
    const KivoDomain hostile("Hostile", status);
    if (status.isOk())
      removeDomain(hostile);
    installRepositoryServices(nullptr);
    env_.clear();
    GeneratorTest::TearDown();
  }

  fs::path log() const { return home_.path() / "requests.txt"; }
  // How many requests the library was asked that begin with the member's name.
  int asked(const std::string &member) const {
    // The log is read afresh on each call, so a count covers all requests up to that moment.
    std::istringstream lines(readFile(log()));
    int count = 0;
    // The match is anchored at the line's start and includes the blank after the name: "Label o1"
    // counts for Label, while a longer name beginning with Label would not.
    for (std::string line; std::getline(lines, line);)
      count += line.rfind(member + " ", 0) == 0 ? 1 : 0;
    return count;
  }

  TempDir home_;

private:
  // Declared after home_, so even without a TearDown the variables are destroyed before the folder
  // they point into.
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

TEST_F(FailingValueRequests, EachValueOfAParagraphRepeatIsAskedOnce) {
  const std::string things = "R:T:Hostile:Thing:Top:Hostile:Top:N=All:";
  // Master and repeat differ in their first letter alone: "R:T:Hostile:..." becomes
  // "M:T:Hostile:...".
  const std::string master = "M" + things.substr(1);
  const std::string label = "F:T:Hostile:Thing::Label:SAAA:";
  const std::string number = "F:T:Hostile:Thing::Number:SAAA:";
  // Opening and closing fields carry the same string. The plain text between DISPLAY and ENDDISP
  // is a placeholder that the value replaces, which is why "label" turns into "labelled" and
  // "number" into nothing in the result.
  makeTemplate("Things.docx", {{nullptr, "Things: "},
                               {"OPEN", "C:Top:Hostile:Top:Key=^Sk"},
                               {"MASTER", master},
                               {"REPEAT", things},
                               {"DISPLAY", label},
                               {nullptr, "label"},
                               {"ENDDISP", label},
                               {nullptr, " numbered "},
                               {"DISPLAY", number},
                               {nullptr, "number"},
                               {"ENDDISP", number},
                               {nullptr, ". "},
                               {"ENDREP", things},
                               {"ENDMAST", master},
                               {nullptr, "The end."}});
  host::ui::ResetMessageBoxes();
  // The log question gets its answer in advance, as nobody is there to press a button during
  // generation.
  host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
  KivoStatus status;
  KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
  EXPECT_TRUE(generator.generate(1, "", 0, 0, 0).isOk());
  // The failures cost their own values only.
  EXPECT_EQ(rendered(*host::word::docx::openDocx(folder_.path() / "ThingsRpt.docx").document),
            "Things: [OPEN][REPEAT]labelled numbered . [REPEAT]labelled numbered . The end.");
  // The script's All names two things, o1 and o2, so one request for each makes 2. Asking a second
  // time after a failure would raise the Number count to 4 while leaving the document unchanged,
  // so the log is the place where it shows.
  EXPECT_EQ(asked("Label"), 2) << readFile(log());
  EXPECT_EQ(asked("Number"), 2) << readFile(log());
}

} // namespace
} // namespace kivo_test
