// A run copies its records from the template into the report with the template active, reading
// where the next copy goes through the report's own window: it tells listeners of window events
// (the add-in among them) of a few switches a run, not of two a record that nobody sees, and it
// leaves the same report active with the same text.
#include "kivo/generation/generator_fixture.h"

#include "host/com/event_sink.h"
#include "host/ui/message_box_script.h"
#include "host/word/docx/docx_document.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/elements/gen_doc_functions.h"

namespace kivo_test {
namespace {

using host::com::DispatchArguments;
using host::com::DispatchEventSink;
using host::com::DISPID;
using host::word::automation::Application;
using host::word::automation::ApplicationEvent;
using host::word::automation::Document;
using host::word::automation::wordGet;
using kivo_automation::application;

struct HeardRun {
  int activations = 0;
  std::u16string activeAtEnd;
  std::string report;
};

class ReportWindowEvents : public GeneratorTest {
protected:
  // Generates a MASTER over `files` files, each a value and a nested level renamed in place,
  // counting the WindowActivate events the run fires.
  HeardRun runOverFiles(int files) {
    for (int i = 0; i < files; ++i)
      folder_.write("data" + std::to_string(files) + "/f" + std::to_string(i) + ".txt", "x");
    const std::string folder =
        "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data" + std::to_string(files)));
    const std::string name = "Run" + std::to_string(files);
    makeTemplate(name + ".docx", {{nullptr, "Files: "},
                                  {"OPEN", folder},
                                  {"MASTER", kFilesMaster},
                                  {"REPEAT", kFiles},
                                  {"DISPLAY", kFileName},
                                  {nullptr, "name"},
                                  {"ENDDISP", kFileName},
                                  {nullptr, "; "},
                                  {"ENDREP", kFiles},
                                  {"ENDMAST", kFilesMaster},
                                  {nullptr, " end."}});
    HeardRun heard;
    auto sink =
        host::com::makeComObject<DispatchEventSink>(host::word::automation::DIID_ApplicationEvents);
    sink->on(static_cast<DISPID>(ApplicationEvent::WindowActivate),
             [&](const DispatchArguments &) { ++heard.activations; });
    EXPECT_EQ(sink->advise(application().get()), host::com::S_OK);
    host::ui::ResetMessageBoxes();
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
    KivoStatus status;
    KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
    EXPECT_TRUE(generator.generate(1, "", 0, 0, 0).isOk());
    EXPECT_FALSE(generator.hasFailed());
    (void)sink->unadvise(application().get());
    heard.activeAtEnd =
        wordGet(wordGet(application(), &Application::get_ActiveDocument), &Document::get_Name);
    heard.report =
        rendered(*host::word::docx::openDocx(folder_.path() / (name + "Rpt.docx")).document);
    return heard;
  }
};

TEST_F(ReportWindowEvents, ARunSwitchesWindowsAsOftenForTwoRecordsAsForTwenty) {
  const HeardRun two = runOverFiles(2);
  const HeardRun twenty = runOverFiles(20);
  EXPECT_EQ(two.activations, twenty.activations);
  EXPECT_EQ(two.activeAtEnd, u"Run2Rpt.docx");
  EXPECT_EQ(twenty.activeAtEnd, u"Run20Rpt.docx");
  EXPECT_EQ(two.report, "Files: [OPEN][REPEAT]f0.txt; [REPEAT]f1.txt;  end.");
  EXPECT_NE(twenty.report.find("[REPEAT]f19.txt; [REPEAT]f2.txt; "), std::string::npos)
      << twenty.report;
  EXPECT_NE(twenty.report.find("[REPEAT]f9.txt;  end."), std::string::npos) << twenty.report;
}

} // namespace
} // namespace kivo_test
