// The document map against the engine: registering, binding, finding by name and id, storing a
// body back, closing entries and the dump's texts.
#include "kivo/word/elements/document_map.h"

#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/elements/document_fixture.h"
#include "kivo/word/elements/document_names.h"

namespace kivo_test {
namespace {

class DocumentMap : public DocumentTest {
protected:
  // Only one capture of stdout can be open at a time in GoogleTest, so this must not be called
  // while a test is capturing stdout itself.
  static std::string dump() {
    testing::internal::CaptureStdout();
    dumpDocumentMap();
    return testing::internal::GetCapturedStdout();
  }
  static std::string idLine(const std::string &name, int id) {
    return " " + name + "; docId = " + std::to_string(id) + "\n";
  }
};

std::string text(KivoMessageId id) { return loadString(id).str(); }

TEST_F(DocumentMap, RegisteringTheActiveDocumentLeavesItAlone) {
  const std::string plan = makeDocument("plan.docx", "Plan");
  // Making a document does not register it; these calls do. The fixture's empty document was in
  // the map before, yet the dump below shows a single line, so registering the active document
  // drops the other entries.
  registerActiveDocument();
  registerActiveDocument();

  KivoStatus status;
  KivoWordDocument body = documentForName(status, plan);
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(body.getFullFileName().str(), plan);
  EXPECT_EQ(dump(), "Document map contents: \n" + idLine(plan, body.getDocumentId()));

  // The second registration drew a newer id than the first.
  KivoStatus lookup;
  EXPECT_EQ(documentNameForId(lookup, body.getDocumentId() - 1).str(), "");
  EXPECT_EQ(lookup.getCode(), 4);
}

TEST_F(DocumentMap, BindingKeepsTheFirstIdAndTellsNamesApartByCase) {
  // The two paths differ only in the case of one letter and must lead to two separate entries.
  const std::string lower = makeDocument("plan.docx", "lower");
  const std::string upper = makeDocument("Plan.docx", "upper");
  KivoStatus status;
  bindDocumentName(status, lower, 501);
  // Binding a known name again is no error, but it changes nothing: the lookup below still finds
  // 501, not 502.
  bindDocumentName(status, lower, 502);
  bindDocumentName(status, upper, 503);
  ASSERT_TRUE(status.isOk());

  EXPECT_EQ(documentForName(status, lower).getDocumentId(), 501);
  EXPECT_EQ(documentForName(status, upper).getDocumentId(), 503);
  EXPECT_EQ(documentNameForId(status, 501).str(), lower);
  EXPECT_EQ(documentForId(status, 503).getFullFileName().str(), upper);
  EXPECT_TRUE(status.isOk());
  // A body bound for a document that is not the active one reads its own name.
  EXPECT_EQ(documentForId(status, 501).isReadOnly(), 0);
  EXPECT_EQ(documentForId(status, 501).hasReadName(), 1);
}

TEST_F(DocumentMap, LookupsThatFindNothing) {
  // Each lookup gets a fresh status, and the rows are compared in one loop at the end, so a
  // failure is reported with the row's name and does not hide the others.
  struct Case {
    const char *what;
    KivoStatus status;
    KivoStatus expected;
  };
  std::vector<Case> cases;
  {
    KivoStatus status;
    EXPECT_TRUE(documentForName(status, "").isNull());
    cases.push_back({"empty name", status, KivoStatus(4, kMsgDocumentNameEmpty)});
  }
  {
    KivoStatus status;
    // An unknown name is not an error: the body is null and the status stays ok. A caller has to
    // test the body, unlike with an unknown id, which sets code 4.
    EXPECT_TRUE(documentForName(status, (folder_.path() / "none.docx").string()).isNull());
    cases.push_back({"unknown name", status, KivoStatus()});
  }
  {
    KivoStatus status;
    EXPECT_EQ(documentNameForId(status, 0).str(), "");
    cases.push_back({"name of id 0", status, KivoStatus(4, kMsgNoDocumentId)});
  }
  {
    KivoStatus status;
    EXPECT_EQ(documentNameForId(status, 9999).str(), "");
    cases.push_back({"name of unknown id", status,
                     KivoStatus(4, kMsgDocumentIdNotRegistered, KivoString("9999"))});
  }
  {
    KivoStatus status;
    EXPECT_TRUE(documentForId(status, 0).isNull());
    cases.push_back({"body of id 0", status, KivoStatus(4, kMsgNoDocumentId)});
  }
  {
    KivoStatus status;
    // The same miss as in the row before, but asking for the body gives another message than
    // asking for the name, and one without the id in it.
    EXPECT_TRUE(documentForId(status, 9999).isNull());
    cases.push_back({"body of unknown id", status, KivoStatus(4, kMsgDocumentIdUnknown)});
  }
  {
    KivoStatus status;
    // An empty body matches no entry by name or by id, so there is nowhere to store it and code 63
    // results.
    rebindDocument(status, KivoWordDocument());
    cases.push_back({"rebinding a stranger", status, KivoStatus(63, kMsgDocumentNotRegistered)});
  }
  for (const Case &row : cases) {
    EXPECT_EQ(row.status.getCode(), row.expected.getCode()) << row.what;
    EXPECT_EQ(row.status.getMessage(), row.expected.getMessage()) << row.what;
  }
  EXPECT_EQ(text(kMsgDocumentIdNotRegistered), "No open document has the id %1.");
}

TEST_F(DocumentMap, RebindingStoresStateUnderTheNameOrElseUnderTheId) {
  const std::string plan = makeDocument("plan.docx", "Plan");
  registerActiveDocument();
  KivoStatus status;
  KivoWordDocument body = findActiveGenDocument(status);
  ASSERT_TRUE(status.isOk());
  ASSERT_FALSE(body.isNull());

  body.setAttribute2(42);
  // Setting the attribute changes only this body. The map shows 42 once rebindDocument has stored
  // the body back under its name.
  rebindDocument(status, body);
  EXPECT_EQ(documentForName(status, plan).getAttribute2(), 42);

  // A body whose name the map does not know reaches its entry by id; the entry keeps its name.
  KivoWordDocument renamed = body;
  renamed.reset();
  // Fills the emptied body with the old id and the value 7, which later reads back as attribute 2.
  // Since the id still matches, the 42 in the entry gives way to 7.
  renamed.init(status, body.getDocumentId(), 0, 7, 0, 0, 0, 0);
  rebindDocument(status, renamed);
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(documentForName(status, plan).getAttribute2(), 7);
  EXPECT_EQ(documentNameForId(status, body.getDocumentId()).str(), plan);
}

TEST_F(DocumentMap, ClosingRemovesTheEntryAndSaysSo) {
  KivoStatus start;
  // Kept from the start because this entry of the fixture's empty document is what must remain in
  // the map at the end.
  const KivoWordDocument first = findActiveGenDocument(start);
  const std::string plan = makeDocument("plan.docx", "Plan");
  const std::string other = makeDocument("other.docx", "Other");
  KivoStatus status;
  bindDocumentName(status, plan, 11);
  bindDocumentName(status, other, 12);

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // A name the map does not hold is passed over in silence: nothing on either stream, and the
  // status stays ok.
  closeRegisteredDocument(status, (folder_.path() / "unknown.docx").string());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  testing::internal::CaptureStderr();
  closeRegisteredDocument(status, plan);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Close document registered: " + plan + "\n");
  EXPECT_TRUE(documentForName(status, plan).isNull());

  // No name: the active document's entry (other.docx is active).
  testing::internal::CaptureStderr();
  closeRegisteredDocument(status, "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Close document registered: " + other + "\n");
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(dump(), "Document map contents: \n" +
                        idLine(first.getFullFileName().str(), first.getDocumentId()));
}

TEST_F(DocumentMap, ClosingTheActiveEntryWhenWordHasNoDocumentDumpsTheMap) {
  const std::string plan = makeDocument("plan.docx", "Plan");
  KivoStatus status;
  bindDocumentName(status, plan, 21);
  // Two documents are open, the plan and the fixture's empty one. Closing both leaves Word without
  // any, while the map still lists the plan.
  closeActiveDocument(0);
  closeActiveDocument(0);

  testing::internal::CaptureStdout();
  closeRegisteredDocument(status, "");
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_FALSE(status.getMessage().isEmpty());
  // The part before the dump shows the empty name that was looked for. The dump itself must still
  // contain the plan's line, since the entry was not removed.
  EXPECT_EQ(output.substr(0, output.find("Document map")), " filename = \n");
  EXPECT_NE(output.find(idLine(plan, 21)), std::string::npos) << output;
  EXPECT_FALSE(documentForName(status, plan).isNull()) << "nothing to remove without a name";
}

TEST_F(DocumentMap, DumpOfAnEmptyMap) {
  KivoStatus status;
  // The fixture's empty document is active and is the only entry, so closing without a name
  // empties the map.
  closeRegisteredDocument(status, "");
  EXPECT_EQ(dump(), "Document map contents: \n No open documents.\n");
}

TEST_F(DocumentMap, ActiveDocumentWithoutAWordDocumentHasNoBody) {
  // Only Word's document is closed here; its entry stays in the map. The lookup asks Word for the
  // active name first and so ends with code 5 and a null body.
  closeActiveDocument(0);
  KivoStatus status;
  EXPECT_TRUE(findActiveGenDocument(status).isNull());
  EXPECT_EQ(status, KivoStatus(5, kMsgActiveDocumentUnnamed));
}

} // namespace
} // namespace kivo_test
