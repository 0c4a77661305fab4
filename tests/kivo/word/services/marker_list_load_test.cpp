// Marker lists read from real documents in the running Word: records, positions, START/END
// pairing, pictures with borders in graphic DISPLAY fields, and templates whose END markers do
// not pair.
#include "kivo/word/services/marker_list.h"

#include "host/word/automation/automation_test_support.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/view_savers.h"
#include "support/folder_domain.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo_test {
namespace {

// One marker comment, or plain text when the initials are null.
struct Piece {
  const char *initials;
  const char *text;
};

// What a record of the list says: letter, text, position, end flag, the index of its partner
// (-1 for none) and its border flag.
struct Expected {
  char letter;
  std::string text;
  int position;
  int endFlag;
  int partner;
  int borderFlag = 0;
};

// Tests write a document from pieces, load a list from its comments and compare the records with a
// table. Positions in the tables are counted by hand: a comment mark or a picture takes one
// position, and text takes one for each character.
class MarkerListLoad : public WordFacadeTest {
protected:
  void SetUp() override {
    WordFacadeTest::SetUp();
    FolderDomain::instance(); // LINK texts begin with its name
  }

  static void write(const std::vector<Piece> &pieces) {
    for (const Piece &piece : pieces) {
      if (piece.initials)
        addMarker(piece.initials, piece.text);
      else
        type(piece.text);
    }
  }

  // Saved as .docx and opened again, so that the list reads what the file holds.
  void reopen() {
    const auto file = folder_.path() / "template.docx";
    ASSERT_TRUE(saveActiveDocumentAs(file.string(), 0).isOk());
    openDocument(file.string(), 0);
  }

  // Reads the comments of the whole document through the shared comment cache and returns what the
  // list's load says: 1 when it read to the end, 0 when an END without a partner stopped it.
  static int load(KivoMarkerList &list, int readPositions) {
    cacheAllComments();
    const int complete = list.load(getCachedComments().get(), readPositions);
    releaseCachedComments(); // before Word goes: the list keeps nothing of Word's
    return complete;
  }

  // Walks the list with its own cursor up to the empty record that marks the end. The pointers
  // lead into the list itself, so they are for use before it is loaded again. The cursor is
  // cleared afterwards, and a test that wants to walk on must call reset first.
  static std::vector<const KivoMarker *> records(KivoMarkerList &list) {
    std::vector<const KivoMarker *> all;
    list.reset();
    for (const KivoMarker *record = &list.current(); !record->isEmpty(); record = &list.next())
      all.push_back(record);
    list.clearCursor();
    return all;
  }

  static void expectRecords(KivoMarkerList &list, const std::vector<Expected> &expected) {
    const std::vector<const KivoMarker *> all = records(list);
    // Stops here on a wrong size, since the loop below uses the expected partner numbers as
    // indexes into the records read.
    ASSERT_EQ(all.size(), expected.size());
    EXPECT_EQ(list.getCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < all.size(); ++i) {
      const KivoMarker &record = *all[i];
      const Expected &want = expected[i];
      EXPECT_EQ(record.getLetter(), want.letter) << i;
      EXPECT_EQ(record.getText(), want.text) << i;
      EXPECT_EQ(record.getPosition(), want.position) << i;
      EXPECT_EQ(record.getEndFlag(), want.endFlag) << i;
      // Partners are compared by address: the index in the table must lead to the very record the
      // list points to, not to one of equal text.
      EXPECT_EQ(record.getPartner(), want.partner < 0 ? nullptr : all[want.partner]) << i;
      EXPECT_EQ(record.getBorderFlag(), want.borderFlag) << i;
    }
  }

  TempDir folder_;
};

const char *const kOpen = "C:Dir:TestFiles:Directory:Path=^S/srv/data";
const char *const kMaster = "M:Files:^TestFiles:File:Dir:TestFiles:Directory:U:Entries=";
const char *const kRepeat = "R:Files:^TestFiles:File:Dir:TestFiles:Directory:U:Entries=";
const char *const kDisplay = "F:Name:Files:TestFiles:File:AName";
const char *const kLimit = "S:Big:TestFiles:File:Files:TestFiles:File::";
// Unlike the texts above, this one does not begin with the letter of its record, which is 'L' all
// the same.
const char *const kLink = "TestFiles:File:/srv/data/plan.txt";

TEST_F(MarkerListLoad, TemplateLoadsPairedWithPositions) {
  // "Report " fills 1 to 7, so MASTER stands at 8. The comment with the initials AB takes position
  // 29 and gives no record: twelve comments make eleven records, and LIMIT follows at 30.
  write({{"OPEN", kOpen},
         {nullptr, "Report "},
         {"MASTER", kMaster},
         {"REPEAT", kRepeat},
         {nullptr, "Name: "},
         {"DISPLAY", kDisplay},
         {nullptr, "value"},
         {"ENDDISP", kDisplay},
         {"ENDREP", kRepeat},
         {"ENDMAST", kMaster},
         {nullptr, "End "},
         {"AB", "Please check this."},
         {"LIMIT", kLimit},
         {nullptr, "big "},
         {"ENDLIM", kLimit},
         {"LINK", kLink},
         {nullptr, "link"},
         {"ENDLINK", kLink}});
  reopen();
  // A selection of some length, away from the start, shows after the load that both of its bounds
  // were put back.
  setSelectionBounds(3, 5);

  KivoMarkerList list;
  EXPECT_EQ(load(list, 1), 1);
  expectRecords(list, {{'C', kOpen, 0, 0, -1},
                       {'M', kMaster, 8, 0, 6},
                       {'R', kRepeat, 9, 0, 5},
                       {'F', kDisplay, 16, 0, 4},
                       {'F', kDisplay, 22, 1, 3},
                       {'R', kRepeat, 23, 1, 2},
                       {'M', kMaster, 24, 1, 1},
                       {'S', kLimit, 30, 0, 8},
                       {'S', kLimit, 35, 1, 7},
                       {'L', kLink, 36, 0, 10},
                       {'L', kLink, 41, 1, 9}});
  EXPECT_EQ(list.getFieldCount(), 2);
  EXPECT_EQ(currentSelectionStart(), 3) << "the user's selection comes back";
  EXPECT_EQ(currentSelectionEnd(), 5);

  // From the MASTER past its END; from the REPEAT inside it past the REPEAT's END.
  list.reset();
  list.next();
  // The cursor lands on the record after the partner: ENDMAST is at 24, so the LIMIT at 30 is
  // next. From the REPEAT the partner is at 23 and the cursor comes to 24.
  EXPECT_EQ(list.skipToPartner(1), 1);
  EXPECT_EQ(list.current().getPosition(), 30);
  list.reset();
  list.next();
  list.next();
  EXPECT_EQ(list.skipToPartner(1), 1);
  EXPECT_EQ(list.current().getPosition(), 24);

  // Without positions the same records, unpaired.
  EXPECT_EQ(load(list, 0), 1);
  // Loading into a filled list replaces its records: 11 again, not 22.
  EXPECT_EQ(list.getCount(), 11);
  EXPECT_EQ(list.getFieldCount(), 2);
  for (const KivoMarker *record : records(list)) {
    EXPECT_EQ(record->getPosition(), -1);
    // END comments carry flag 0 here too, so a list loaded without positions does not tell a START
    // from an END by this flag.
    EXPECT_EQ(record->getEndFlag(), 0);
    EXPECT_EQ(record->getPartner(), nullptr);
  }
}

// With equal texts the text alone cannot decide, so an END takes the START opened last: the END at
// 3 closes the LIMIT at 1, which leaves the LIMIT at 0 for the END at 4.
TEST_F(MarkerListLoad, NestedRegionsOfEqualTextPairInsideOut) {
  const char *const outer = "S:Same:TestFiles:File:Files:TestFiles:File::";
  write({{"LIMIT", outer},
         {"LIMIT", outer},
         {nullptr, "x"},
         {"ENDLIM", outer},
         {"ENDLIM", outer},
         {"OPEN", kOpen}});
  KivoMarkerList list;
  ASSERT_EQ(load(list, 1), 1);
  expectRecords(list, {{'S', outer, 0, 0, 3},
                       {'S', outer, 1, 0, 2},
                       {'S', outer, 3, 1, 1},
                       {'S', outer, 4, 1, 0},
                       {'C', kOpen, 5, 0, -1}});
  list.reset();
  EXPECT_EQ(list.skipToPartner(1), 1);
  EXPECT_EQ(list.current().getPosition(), 5) << "the outer LIMIT ends at the second END";
  list.reset();
  list.next();
  EXPECT_EQ(list.skipToPartner(1), 1);
  EXPECT_EQ(list.current().getPosition(), 4);
}

// Each DISPLAY region holds one picture, at 1 and at 4, and only the first has borders. The flag
// is expected on the END record of the framed region, while its START keeps 0.
TEST_F(MarkerListLoad, GraphicDisplaysTellPicturesWithBorders) {
  const char *const framed = "F:Logo:Files:TestFiles:File:GAA:Icon";
  const char *const plain = "F:Mark:Files:TestFiles:File:GSA:Icon";
  writePng(folder_.path() / "dot.png");
  const auto picture = [&](bool borders) {
    const long at = currentSelectionStart();
    insertPicture((folder_.path() / "dot.png").string(), 0, 1);
    // The borders are meant for the selection, so the picture just inserted is selected first.
    setSelectionBounds(at, at + 1);
    if (borders)
      enablePictureBorders();
    // Collapsed behind the picture, so that the END marker written next stands after it and
    // encloses it.
    setSelectionBounds(at + 1, at + 1);
  };
  addMarker("DISPLAY", framed);
  picture(true);
  addMarker("ENDDISP", framed);
  addMarker("DISPLAY", plain);
  picture(false);
  addMarker("ENDDISP", plain);
  reopen();
  // Set before the load, so that the check at the end can tell whether the load left the view as
  // it found it.
  setFieldCodesShown(0);

  KivoMarkerList list;
  ASSERT_EQ(load(list, 1), 1);
  expectRecords(list, {{'F', framed, 0, 0, 1},
                       {'F', framed, 2, 1, 0, 1},
                       {'F', plain, 3, 0, 3},
                       {'F', plain, 5, 1, 2, 0}});
  EXPECT_EQ(areFieldCodesShown(), 0) << "the user's view comes back";
}

// An END must match the innermost open START. When it does not, the load stops there: the records
// before it stay, the END itself and all after it are left out. In the second case R:b at position
// 2 stops the load with one record kept, although the END that follows would have closed R:a.
TEST_F(MarkerListLoad, UnpairedEndKeepsThePrefixAndSaysWhere) {
  const struct {
    std::vector<Piece> pieces;
    std::size_t kept;
    const char *line; // null: complete
  } cases[] = {
      {{{"ENDREP", "R:a"}, {"OPEN", "C:o"}},
       0,
       "### END marker without an open START marker of equal text!  Position: 0  "
       "Annotation: [ENDREP1]R:a\n"},
      {{{"REPEAT", "R:a"}, {nullptr, "x"}, {"ENDREP", "R:b"}, {"ENDREP", "R:a"}},
       1,
       "### END marker without an open START marker of equal text!  Position: 2  "
       "Annotation: [ENDREP2]R:b\n"},
      // Crossing regions: the first END closes a region that is not the innermost.
      {{{"LIMIT", "S:a"}, {"LIMIT", "S:b"}, {"ENDLIM", "S:a"}, {"ENDLIM", "S:b"}},
       2,
       "### END marker without an open START marker of equal text!  Position: 2  "
       "Annotation: [ENDLIM3]S:a\n"},
      // A START without END is no reason to stop.
      {{{"REPEAT", "R:a"}, {"DISPLAY", "F:b"}, {"ENDDISP", "F:b"}}, 3, nullptr},
  };
  for (const auto &c : cases) {
    // A fresh document for each case, so that positions start at 0 and the numbers in the marks at
    // 1.
    addNewDocument();
    write(c.pieces);
    KivoMarkerList list;
    // Only the load is captured, and the whole output is compared, so a complete load must print
    // nothing.
    testing::internal::CaptureStderr();
    const int complete = load(list, 1);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(complete, c.line ? 0 : 1) << c.pieces[0].text;
    EXPECT_EQ(diagnostics, c.line ? c.line : "") << c.pieces[0].text;
    EXPECT_EQ(list.getCount(), static_cast<int>(c.kept)) << c.pieces[0].text;
  }
}

// A run reads the comments of a range: its END is told by the comment's own keyword, the unpaired
// END is named by its index in the document, not in the range, and the person's cursor stays.
TEST_F(MarkerListLoad, ARangesListPairsItsOwnCommentsAndNamesTheDocumentsIndex) {
  const char *const other = "R:Other:^TestFiles:File:Dir:TestFiles:Directory:U:Entries=";
  addNewDocument();
  write({{"DISPLAY", kDisplay},
         {"ENDDISP", kDisplay},
         {nullptr, "x"},
         {"REPEAT", kRepeat},
         {"ENDREP", kRepeat},
         {"REPEAT", kRepeat},
         {"ENDREP", other}});
  // The cursor stands inside the range to be read, between its start and the first marker.
  setSelectionRange(2, 2);
  KivoStatus status;
  // The range holds the marks at 3 to 6 and leaves out the DISPLAY pair at 0 and 1.
  cacheCommentsInRange(status, 2, 7);
  KivoMarkerList list;
  testing::internal::CaptureStderr();
  // Called directly because the helper load would cache the comments of the whole document in
  // place of this range.
  const int complete = list.load(getCachedComments().get(), 1);
  const std::string diagnostics = testing::internal::GetCapturedStderr();
  releaseCachedComments();

  EXPECT_EQ(complete, 0);
  // The unpaired END is the fourth comment of the range but the sixth of the document, and the
  // mark names it by the six.
  EXPECT_EQ(diagnostics, std::string("### END marker without an open START marker of equal text!  "
                                     "Position: 6  Annotation: [ENDREP6]") +
                             other + "\n");
  // The list still knows the mark and position of the unpaired END after the cached comments are
  // released.
  EXPECT_EQ(list.getUnpairedEndMark().str(), "[ENDREP6]");
  EXPECT_EQ(list.getUnpairedPosition(), 6);
  // The REPEAT at 5 is kept without a partner, since the END at 6 has another text.
  expectRecords(list, {{'R', kRepeat, 3, 0, 1}, {'R', kRepeat, 4, 1, 0}, {'R', kRepeat, 5, 0, -1}});
  EXPECT_EQ(currentSelectionStart(), 2) << "the user's cursor comes back";
}

} // namespace
} // namespace kivo_test
