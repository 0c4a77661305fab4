// Element images: the position after the last '@', and the document the name registers.
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/element_fixture.h"
#include "kivo/word/elements/element_image.h"

namespace kivo_test {
namespace {

TEST(ElementImage, PositionAndRefusals) {
  struct Case {
    const char *image;
    int code, position;
  };
  const Case cases[] = {
      {"C:\\T\\A.DOC@120", 0, 120},
      {"@120", 0, 120},
      {"/home/ann@example/plan.docx@7", 0, 7}, // an '@' in the path
      {"plan.docx@0", 0, 0},
      {"plan.docx", 59, 0},
      {"plan.docx@", 59, 0},
      {"plan.docx@-3", 59, 0},
      {"plan.docx@12abc", 59, 0},
      {"plan.docx@99999999999", 59, 0},
  };
  for (const Case &row : cases) {
    KivoStatus status;
    int documentId = -1;
    int position = -1;
    parseElementImage(status, row.image, documentId, position);
    EXPECT_EQ(status.getCode(), row.code) << row.image;
    EXPECT_EQ(position, row.position) << row.image;
    EXPECT_EQ(documentId, 0) << row.image;
    if (row.code != 0) {
      EXPECT_EQ(status, KivoStatus(59, kMsgElementImageWithoutPosition, row.image));
    }
  }
}

// "First " [OPEN 6], saved and registered; answers its full name.
class TwoDocuments : public ElementTest {
protected:
  std::string saveFirstDocument() {
    buildTemplate({{nullptr, "First "}, {"OPEN", "C:first"}});
    const std::string first = (folder_.path() / "first.docx").string();
    EXPECT_TRUE(saveActiveDocumentAs(first, 0).isOk());
    registerActiveDocument();
    return first;
  }
};

// An image names its document: the element is read there, not in the document that is active.
TEST_F(TwoDocuments, ImageOfAnotherOpenDocumentActivatesIt) {
  const std::string first = saveFirstDocument();
  KivoStatus status;
  const ElementPtr open = elementFromStartAt(status, 6);
  const KivoString image = open->doWriteImage(status);
  ASSERT_TRUE(status.isOk());

  addNewDocument();
  type("Second document, no commands.");
  int documentId = 0;
  int position = 0;
  parseElementImage(status, image, documentId, position);
  EXPECT_EQ(documentId, open->getDocumentId());

  KivWordGenericKivoElement rebuilt(status, image, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_TRUE(rebuilt == *open);
  EXPECT_EQ(getActiveDocumentFullName().str(), first);
}

// The map holds only the active document after a macro entry; an image of another document
// that Word has open still finds it.
TEST_F(TwoDocuments, ImageOfAnOpenDocumentMissingFromTheMap) {
  const std::string first = saveFirstDocument();
  KivoStatus status;
  const ElementPtr open = elementFromStartAt(status, 6);
  const KivoString image = open->doWriteImage(status);
  addNewDocument();
  registerActiveDocument();

  KivWordGenericKivoElement rebuilt(status, image, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(shapeOf(rebuilt), shapeOf(*open));
  EXPECT_NE(rebuilt.getDocumentId(), 0);
  EXPECT_EQ(getActiveDocumentFullName().str(), first);
  EXPECT_EQ(documentNameForId(status, rebuilt.getDocumentId()).str(), first);
}

TEST_F(ElementTest, ImageOfADocumentThatIsNotOpenIsRefused) {
  buildTemplate({{nullptr, "Only "}, {"OPEN", "C:only"}});
  KivoStatus status;
  KivWordGenericKivoElement element(status, "/nowhere/closed.docx@5", 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(status.getCode(), 13);
  EXPECT_TRUE(element.isNull()) << "not read from the active document instead";
}

} // namespace
} // namespace kivo_test
