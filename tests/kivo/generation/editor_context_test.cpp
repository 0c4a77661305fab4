// The editors' walk over the comments before the selection: which enclosing commands a command
// being written or changed sees, innermost first, and the structures it refuses. Templates are
// typed into the engine; the context records what it is given instead of binding objects, as
// the editors' own context does.
#include "kivo/generation/generator_fixture.h"
#include "kivo/generation/link_context.h"

#include "kivo/foundation/messages.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/services/comment_cache.h"

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

class RecordingContext : public KivoContext {
public:
  bool establishFromLinkData(int kind, const KivoString &text, const KivoString &,
                             KivoElement &) override {
    records.push_back(std::to_string(kind) + " " + text.str());
    return false;
  }
  void reportContextError(const KivoStatus &status, KivoElement &) override {
    errors.push_back(std::to_string(status.getCode()) + " " + status.getMessage().str());
  }
  Lines records;
  Lines errors;
};

class EditorContext : public GeneratorTest {};

TEST_F(EditorContext, SeesTheCommandsStillOpenBeforeTheSelection) {
  const std::string open = "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath());
  const std::string error22 = "22 ";
  const struct {
    const char *name;
    std::vector<Piece> pieces; // after the OPEN
    int modifying;
    Lines records;
    Lines errors;
  } rows[] = {
      {"inside a REPEAT, a closed DISPLAY and an open LIMIT",
       {{"MASTER", kFilesMaster},
        {"REPEAT", kFiles},
        {"DISPLAY", kFileName},
        {nullptr, "v"},
        {"ENDDISP", kFileName},
        {"LIMIT", kAll},
        {nullptr, "x"}},
       0,
       {std::string("3 ") + kAll, std::string("1 ") + kFiles, "0 " + open},
       {}},
      {"closed regions are passed over",
       {{"LIMIT", kAll}, {nullptr, "x"}, {"ENDLIM", kAll}, {nullptr, "y"}},
       0,
       {"0 " + open},
       {}},
      {"a DISPLAY being changed is left out",
       {{"LIMIT", kAll}, {"DISPLAY", kFileName}},
       1,
       {std::string("3 ") + kAll, "0 " + open},
       {}},
      {"a REPEAT being changed takes its MASTER with it",
       {{"MASTER", kFilesMaster}, {"REPEAT", kFiles}},
       1,
       {"0 " + open},
       {}},
      {"a REPEAT being changed without its MASTER",
       {{"REPEAT", kFiles}},
       1,
       {},
       {error22 + loadString(kMsgRepeatWithoutMaster).str()}},
      {"a MASTER is no command to change",
       {{"MASTER", kFilesMaster}},
       1,
       {},
       {error22 + loadString(kMsgNoCommandToChange).str()}},
      {"a DISPLAY not closed by its END",
       {{"DISPLAY", kFileName}, {"LIMIT", kAll}},
       0,
       {},
       {error22 + loadString(kMsgDisplayNotClosed).str()}},
  };
  int number = 0;
  for (const auto &row : rows) {
    std::vector<Piece> pieces{{"OPEN", open}};
    pieces.insert(pieces.end(), row.pieces.begin(), row.pieces.end());
    makeTemplate("Editor" + std::to_string(++number) + ".docx", pieces);
    // The selection is after the last piece typed: the editors' place.
    cacheCommentsBeforeSelection();
    KivoMarkerList markers;
    ASSERT_NE(markers.load(getCachedComments().get(), 1), 0) << row.name;
    KivoStatus status;
    KivoElement whole = currentGenDoc(status).getHighestLevelElement(status);
    RecordingContext context;
    EXPECT_TRUE(context.establishForEditor(whole, markers, row.modifying).isOk()) << row.name;
    EXPECT_EQ(context.records, row.records) << row.name;
    EXPECT_EQ(context.errors, row.errors) << row.name;
  }
}

} // namespace
} // namespace kivo_test
