// The element tree walk over the template LibreOffice wrote:
//   [OPEN 7]  [MASTER 17 [REPEAT 18  [DISPLAY 25..30] [DISPLAY 37..38] [LIMIT 40..50]  51] 52]
// inside the whole-document element 0..62.
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/element_fixture.h"
#include "kivo/word/elements/word_document.h"

namespace kivo_test {
namespace {

// The values name the five read-only steps, so a table row can hold a step as data.
enum class Step { FirstChild, LastChild, NextSibling, PreviousSibling, Parent };

const char *stepName(Step step) {
  switch (step) {
  case Step::FirstChild:
    return "first child";
  case Step::LastChild:
    return "last child";
  case Step::NextSibling:
    return "next sibling";
  case Step::PreviousSibling:
    return "previous sibling";
  case Step::Parent:
    return "parent";
  }
  // Reached only by a value outside the enumerators. With no default case in the switch, a
  // compiler can warn when a new step is added but not named here.
  return "";
}

// The walk methods return a raw pointer, or null when there is no such neighbour. Wrapping it at
// once lets the tests hold it like the elements read from markers.
ElementPtr take(KivWordGenericKivoElement *element) { return ElementPtr(element); }

// The starting element is const: these getters give a new element, unlike the moveTo calls, which
// change the body they are called on.
ElementPtr stepFrom(const KivWordGenericKivoElement &from, Step step, KivoStatus &status) {
  switch (step) {
  case Step::FirstChild:
    return take(from.getFirstChild(status));
  case Step::LastChild:
    return take(from.getLastChild(status));
  case Step::NextSibling:
    return take(from.getNextSibling(status));
  case Step::PreviousSibling:
    return take(from.getPreviousSibling(status));
  case Step::Parent:
    return take(from.getParent(status));
  }
  return nullptr;
}

class TreeWalk : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    openLibreOfficeTemplate();
  }

  // The element at a START mark; -1 for the whole document.
  ElementPtr elementAt(int startMark) {
    KivoStatus status;
    if (startMark < 0) {
      // The whole document has no marker to read, so it is reached through the active document
      // instead.
      KivoWordDocument document = findActiveGenDocument(status);
      return ElementPtr(document.getHighestLevelElement(status));
    }
    return elementFromStartAt(status, startMark);
  }
};

TEST_F(TreeWalk, EveryStepFromEveryElement) {
  // kNone may stand only in the "to" column. elementAt takes any negative number for the whole
  // document, so -2 passed to it would be answered as if it were kWhole.
  constexpr int kNone = -2;
  constexpr int kWhole = -1;
  struct Case {
    int from;
    Step step;
    int to;
  };
  // Siblings are elements with the same direct parent. From 7 the next one is 17, and 18 is
  // skipped as it lies inside 17. As the only child of 17, 18 is both its first and its last child
  // and has no siblings. The children of 18 are 25, 37 and 40, in document order.
  const Case cases[] = {
      {kWhole, Step::FirstChild, 7},
      {kWhole, Step::LastChild, 17},
      {kWhole, Step::NextSibling, kNone},
      {kWhole, Step::PreviousSibling, kNone},
      {kWhole, Step::Parent, kNone},
      {7, Step::FirstChild, kNone},
      {7, Step::NextSibling, 17},
      {7, Step::PreviousSibling, kNone},
      {7, Step::Parent, kWhole},
      {17, Step::FirstChild, 18},
      {17, Step::LastChild, 18},
      {17, Step::NextSibling, kNone},
      {17, Step::PreviousSibling, 7},
      {17, Step::Parent, kWhole},
      {18, Step::FirstChild, 25},
      {18, Step::LastChild, 40},
      {18, Step::Parent, 17},
      {18, Step::NextSibling, kNone},
      {18, Step::PreviousSibling, kNone},
      {25, Step::NextSibling, 37},
      {25, Step::PreviousSibling, kNone},
      {25, Step::Parent, 18},
      {25, Step::FirstChild, kNone},
      {37, Step::NextSibling, 40},
      {37, Step::PreviousSibling, 25},
      {40, Step::FirstChild, kNone},
      {40, Step::LastChild, kNone},
      {40, Step::NextSibling, kNone},
      {40, Step::PreviousSibling, 37},
      {40, Step::Parent, 18},
  };
  for (const Case &row : cases) {
    const ElementPtr from = elementAt(row.from);
    ASSERT_NE(from, nullptr) << row.from;
    KivoStatus status;
    const ElementPtr to = stepFrom(*from, row.step, status);
    const std::string where = std::to_string(row.from) + " " + stepName(row.step);
    // This must come before the lookup of row.to below, which has no element to find for kNone.
    if (row.to == kNone) {
      EXPECT_EQ(to, nullptr) << where << " gave " << shapeOf(to);
      continue;
    }
    ASSERT_NE(to, nullptr) << where << ": " << status.getMessage();
    EXPECT_TRUE(status.isOk()) << where;
    // The expected element is read afresh from its own marker, so a walk result must have the same
    // kind, both positions and text as a direct read.
    EXPECT_EQ(shapeOf(to), shapeOf(elementAt(row.to))) << where;
    EXPECT_EQ(to->getDocumentId(), from->getDocumentId()) << where;
  }
}

TEST_F(TreeWalk, MovesChangeTheBodyAndResetItWhenNothingIsThere) {
  // The walker goes from 18 to its first child 25, then to 37 and 40. One more step finds nothing
  // and resets it, so it cannot continue from where it was.
  ElementPtr walker = elementAt(18);
  KivoStatus status;
  walker->moveToFirstChild(status);
  EXPECT_EQ(walker->getStartPosition(), 25);
  walker->moveToNextSibling(status);
  walker->moveToNextSibling(status);
  EXPECT_EQ(walker->getStartPosition(), 40);
  walker->moveToNextSibling(status);
  EXPECT_TRUE(status.isOk()) << "the last child has no next sibling; that is no error";
  EXPECT_TRUE(walker->isNull());
  EXPECT_EQ(shapeOf(*walker), (ElementShape{7, 0, 0, ""}));

  ElementPtr top = elementAt(17);
  top->moveToParent(status);
  EXPECT_TRUE(status.isOk());
  EXPECT_TRUE(top->isSelection()) << "the whole document";
  EXPECT_EQ(top->getStartPosition(), 0);
  EXPECT_EQ(top->getEndPosition(), 62);
  // The body now stands for the whole document, so a second step up has nowhere to go and resets
  // it too.
  top->moveToParent(status);
  EXPECT_TRUE(top->isNull()) << "the whole document has no parent";
}

TEST_F(TreeWalk, LimitWithoutChildrenGivesNoneWithAGoodStatus) {
  const ElementPtr limit = elementAt(40);
  KivoStatus status;
  // Null with a good status means "no child"; callers must look at the status to tell that from a
  // failure.
  EXPECT_EQ(take(limit->getFirstChild(status)), nullptr);
  EXPECT_TRUE(status.isOk());
}

TEST_F(TreeWalk, TheUsersSelectionComesBack) {
  const ElementPtr repeat = elementAt(18);
  // The range 44 to 47 lies inside the limit at 40 to 50, the very element the walk is about to
  // find, so a selection left on the result would be noticed.
  select(44, 47);
  KivoStatus status;
  const ElementPtr child = take(repeat->getLastChild(status));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(currentSelectionStart(), 44);
  EXPECT_EQ(currentSelectionEnd(), 47);
}

// A comment on the very first character of a document is the whole document's first child.
TEST_F(ElementTest, CommentAtTheDocumentStartIsAChild) {
  // The markers land at 0 and 6, with "text " at 1 to 5. The first child starts where the whole
  // document starts, so a search that began after the parent's start would miss it.
  buildTemplate({{"OPEN", "C:first"}, {nullptr, "text "}, {"OPEN", "N:second"}});
  KivoStatus status;
  KivoWordDocument document = findActiveGenDocument(status);
  const ElementPtr whole(document.getHighestLevelElement(status));
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(shapeOf(take(whole->getFirstChild(status))), (ElementShape{0, 0, 0, "C:first"}));
  EXPECT_EQ(shapeOf(take(whole->getLastChild(status))), (ElementShape{0, 6, 6, "N:second"}));
}

} // namespace
} // namespace kivo_test
