// The editors' walk over the comments before the selection: which enclosing commands it hands
// to the context, innermost first, and the faults it reports instead.
#include "kivo/generation/link_context.h"

#include "kivo/foundation/messages.h"
#include "kivo/generation/generator_fixture.h"
#include "kivo/generation/message_log.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/selection_helpers.h"

#include <gtest/gtest.h>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

// Records what an editor's context would: kind, text and the position the element carries.
class RecordingContext : public KivoContext {
public:
  explicit RecordingContext(KivoMessageLog *log) : KivoContext(log) {}
  bool establishFromLinkData(int kind, const KivoString &text, const KivoString &,
                             KivoElement &element) override {
    KivoStatus status;
    const int position = element.getWordElement(status).getStartPosition();
    calls.push_back(std::to_string(kind) + " " + text.str() + " @" + std::to_string(position));
    return false;
  }
  Lines calls;
};

constexpr const char *kOpen = "C:Dir:FileSys:Directory:Filename=^S\\x2Ftmp";
constexpr const char *kRepeat = "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:";
constexpr const char *kMaster = "M:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:";
constexpr const char *kLimit = "S:Files:FileSys:File::Size > 0";
constexpr const char *kDisplay = "F:Files:FileSys:File::SimpleName:SAAA:";

class EditorContext : public GeneratorTest {
protected:
  // The markers of every comment in the active document, with their positions.
  static void loadMarkersOfDocument(KivoMarkerList &markers) {
    KivoStatus status;
    cacheCommentsInRange(status, 0, 1 << 20);
    markers.load(getCachedComments().get(), 1);
  }
  Lines walk(int modifying, KivoMessageLog &log) {
    KivoStatus status;
    KivoElement whole = currentGenDoc(status).getHighestLevelElement(status);
    KivoMarkerList markers;
    loadMarkersOfDocument(markers);
    RecordingContext context(&log);
    EXPECT_TRUE(context.establishForEditor(whole, markers, modifying).isOk());
    return context.calls;
  }
};

TEST_F(EditorContext, EnclosingCommandsInnermostFirst) {
  // [OPEN]0 [MASTER]1 [REPEAT]2 [DISPLAY]3 [ENDDISP]4 [ENDREP]5 [LIMIT]6 [REPEAT]7 [ENDREP]8
  // Closed regions (the first REPEAT, the DISPLAY pair) bind nothing; the later REPEAT is never
  // bound by the walk: its MASTER is.
  makeTemplate("Editor.docx", {{"OPEN", kOpen},
                               {"MASTER", kMaster},
                               {"REPEAT", kRepeat},
                               {"DISPLAY", kDisplay},
                               {"ENDDISP", kDisplay},
                               {"ENDREP", kRepeat},
                               {"LIMIT", kLimit},
                               {"REPEAT", kRepeat}});
  KivoMessageLog log;
  EXPECT_EQ(walk(0, log),
            (Lines{std::string("3 ") + kLimit + " @6", std::string("1 ") + kRepeat + " @1",
                   std::string("0 ") + kOpen + " @0"}));
  EXPECT_FALSE(log.hasEntries());
}

TEST_F(EditorContext, TheChangedCommandLeavesTheContext) {
  KivoMessageLog log;
  makeTemplate("Limit.docx", {{"OPEN", kOpen}, {"LIMIT", kLimit}});
  EXPECT_EQ(walk(0, log),
            (Lines{std::string("3 ") + kLimit + " @1", std::string("0 ") + kOpen + " @0"}));
  EXPECT_EQ(walk(1, log), (Lines{std::string("0 ") + kOpen + " @0"}));
  // A REPEAT being changed takes its MASTER out with it.
  makeTemplate("Repeat.docx", {{"OPEN", kOpen}, {"MASTER", kMaster}, {"REPEAT", kRepeat}});
  EXPECT_EQ(walk(0, log),
            (Lines{std::string("1 ") + kRepeat + " @1", std::string("0 ") + kOpen + " @0"}));
  EXPECT_EQ(walk(1, log), (Lines{std::string("0 ") + kOpen + " @0"}));
  EXPECT_FALSE(log.hasEntries());
}

TEST_F(EditorContext, FaultsAreReportedAndEndTheWalk) {
  struct Case {
    const char *name;
    std::vector<Piece> pieces;
    int modifying;
  };
  const std::vector<Case> cases = {
      {"a REPEAT without its MASTER", {{"OPEN", kOpen}, {"REPEAT", kRepeat}}, 1},
      {"a REPEAT whose MASTER is behind another command",
       {{"MASTER", kMaster}, {"LIMIT", kLimit}, {"REPEAT", kRepeat}},
       1},
      {"a LINK is no command to change", {{"OPEN", kOpen}, {"LINK", "FileSys:File:Filename=x"}}, 1},
      {"a DISPLAY not closed", {{"OPEN", kOpen}, {"DISPLAY", kDisplay}, {"OPEN", kOpen}}, 0},
  };
  int number = 0;
  for (const Case &c : cases) {
    makeTemplate("Fault" + std::to_string(++number) + ".docx", c.pieces);
    KivoMessageLog log;
    EXPECT_TRUE(walk(c.modifying, log).empty()) << c.name;
    EXPECT_FALSE(log.isEmpty()) << c.name << ": the log has its line";
  }
}

} // namespace
} // namespace kivo_test
