// Copying a body's region to the clipboard against the engine: a region ending inside a
// paragraph, one inside a table cell, one across columns and one at the end of the document;
// the user's document is the same afterwards.
#include "kivo/word/elements/word_object.h"

#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_fixture.h"
#include "kivo/word/services/selection_helpers.h"

using namespace host::word::automation;

namespace kivo_test {
namespace {

// A region between two marker positions, selected as an element selects itself: from the START
// marker through the END marker.
class MarkedRegion : public KivoWordObject {
public:
  MarkedRegion(int start, int end) : start_(start), end_(end) {}
  KivoClassId classId() const override { return nullClassId(); }
  KivoString doWriteImage(KivoStatus &) override { return {}; }
  KivoString doImage(KivoStatus &) override { return {}; }
  KivoString doParaNumber(KivoStatus &) override { return {}; }
  KivoString doHeading(KivoStatus &) override { return {}; }
  void select(KivoStatus &status, int) override { selectRange(status, start_, end_ + 1); }
  void deleteElement(KivoStatus &) override {}
  void reset() override {}
  void dumpImage() override {}

private:
  int start_;
  int end_;
};

class RegionCopy : public DocumentTest {
protected:
  // Copies the region and answers what a paste of the clipboard into a new document gives.
  std::string copyAndPaste(int start, int end, int *comments = nullptr) {
    const std::string before = activeText();
    KivoStatus status;
    EXPECT_EQ(MarkedRegion(start, end).copyRegion(status, 1), 1);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    EXPECT_EQ(activeText(), before) << "the document is unchanged";
    addNewDocument();
    pasteClipboard();
    std::string pasted = activeText();
    if (comments != nullptr) {
      *comments = wordGet(wordGet(wordGet(wordApplication, &Application::get_ActiveDocument),
                                  &Document::get_Comments),
                          &Comments::get_Count);
    }
    closeActiveDocument(0);
    return pasted;
  }

  // The text, which starts "Alpha beta", with "beta" between a START and an END marker.
  static void markBeta(const char *text) {
    appendText(text);
    addMarkerAt(6, "REPEAT", "R:x");
    addMarkerAt(11, "ENDREP", "R:x");
  }

  void makeTable() {
    type("a;b\rc;d");
    ComPtr<Document> document = wordGet(wordApplication, &Application::get_ActiveDocument);
    Variant from(LONG{0});
    Variant to(LONG{7});
    Variant separator(std::u16string_view(u";"));
    Variant none = Variant::missing();
    wordGet(wordGet(document, &Document::Range, from.get(), to.get()), &Range::ConvertToTable,
            separator.get(), none.get(), none.get());
  }
};

TEST_F(RegionCopy, ARegionEndingInsideAParagraphTakesThatParagraphsMark) {
  markBeta("Alpha beta gamma\rNext");
  ASSERT_EQ(activeText(), "Alpha \x05"
                          "beta\x05 gamma\rNext\r");
  setSelectionBounds(1, 3);

  int comments = 0;
  EXPECT_EQ(copyAndPaste(6, 11, &comments), "\x05"
                                            "beta\x05\r\r");
  EXPECT_EQ(comments, 2);
}

TEST_F(RegionCopy, TheUsersSelectionIsPutBack) {
  markBeta("Alpha beta gamma\rNext");
  setSelectionBounds(1, 3);
  KivoStatus status;
  EXPECT_EQ(MarkedRegion(6, 11).copyRegion(status, 1), 1);
  EXPECT_EQ(currentSelectionStart(), 1);
  EXPECT_EQ(currentSelectionEnd(), 3);
}

TEST_F(RegionCopy, AFailureAfterTheDuplicateMarkStillTakesItOut) {
  markBeta("Alpha beta gamma\rNext");
  const std::string before = activeText();
  // Another program takes the clipboard as soon as the duplicate mark is in the document.
  const auto length = engine().activeDocument().model().length();
  engine().session.clipboardHeld = [&] {
    return engine().activeDocument().model().length() > length;
  };
  KivoStatus status;
  EXPECT_EQ(MarkedRegion(6, 11).copyRegion(status, 1), 0);
  engine().session.clipboardHeld = nullptr;
  EXPECT_EQ(status.getCode(), 59);
  EXPECT_NE(status.getMessage().str().find("another program holds the clipboard"),
            std::string::npos)
      << status.getMessage();
  EXPECT_EQ(activeText(), before);
}

TEST_F(RegionCopy, ARegionAtTheEndOfTheDocumentTakesTheFinalMark) {
  markBeta("Alpha beta");
  ASSERT_EQ(activeText(), "Alpha \x05"
                          "beta\x05\r");
  EXPECT_EQ(copyAndPaste(6, 11), "\x05"
                                 "beta\x05\r\r");
}

TEST_F(RegionCopy, InsideOneTableCellTheMarkersStayBehind) {
  makeTable();
  // A cell's end mark is one character that reads as two.
  ASSERT_EQ(activeText().substr(0, 4), "a\r\ab");
  addMarkerAt(2, "REPEAT", "R:x");
  addMarkerAt(4, "ENDREP", "R:x");
  ASSERT_EQ(activeText().substr(0, 8), "a\r\a\x05"
                                       "b\x05\r\a");
  int comments = -1;
  EXPECT_EQ(copyAndPaste(2, 4, &comments), "b\r");
  EXPECT_EQ(comments, 0);
}

TEST_F(RegionCopy, AcrossTableColumnsTheMarkersComeAlong) {
  makeTable();
  addMarkerAt(0, "REPEAT", "R:x");
  addMarkerAt(4, "ENDREP", "R:x");
  int comments = 0;
  copyAndPaste(0, 4, &comments);
  EXPECT_EQ(comments, 2);
}

} // namespace
} // namespace kivo_test
