// The element handles on a template LibreOffice wrote: the tree walked through them, the element
// at the selection, conversions between handle kinds, images, and what an empty handle answers.
#include "kivo/word/elements/kivo_element.h"

#include "kivo/word/automation/application_facade.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/handle_fixture.h"
#include "kivo/word/elements/word_document.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/selection_helpers.h"

#include <functional>
#include <memory>

namespace kivo_test {
namespace {

using ElementHandles = HandleTest;

// What elementTree gives for the template: one line per element, its keyword and command text,
// indented two spaces for each level below the top. END markers get no line, and the RANGE around
// everything is not listed either.
const std::vector<std::string> kTemplateTree = {
    "OPEN C:FileSys:Folder:/data",
    "MASTER M:Files:FileSys:File:Root:FileSys:Folder::",
    "  REPEAT R:Files:FileSys:File:Root:FileSys:Folder::",
    "    DISPLAY F:Files:FileSys:File::name:",
    "    DISPLAY F:Files:FileSys:File::size:",
    "    LIMIT S:Big:FileSys:File:Files:FileSys:File::",
};

TEST_F(ElementHandles, WalkTheTreeOfALibreOfficeTemplate) {
  openLibreOfficeTemplate();
  const KivoElement whole = wholeDocument();
  EXPECT_EQ(kindOf(whole), "RANGE");
  EXPECT_EQ(elementTree(whole), kTemplateTree);

  // Backwards from the last child, and up from the innermost region to the whole document.
  KivoStatus status;
  // The walk starts at the REPEAT, steps to its last child and back one sibling, then climbs from
  // that DISPLAY through REPEAT and MASTER to the RANGE, which stands above the outermost marker.
  KivoElement repeat = elementOfMark(kRepeatMark);
  KivoElement last;
  repeat.getLastChild(status, last);
  EXPECT_EQ(kindOf(last), "LIMIT");
  // The same handle is both the source and the out-element, here and in the climbs below, so a
  // call must finish reading its own element before it stores the answer.
  last.getPreviousSibling(status, last);
  EXPECT_EQ(last.getCommandText(status).str(), "F:Files:FileSys:File::size:");
  KivoElement parent;
  last.getParent(status, parent);
  EXPECT_EQ(kindOf(parent), "REPEAT");
  parent.getParent(status, parent);
  EXPECT_EQ(kindOf(parent), "MASTER");
  parent.getParent(status, parent);
  EXPECT_EQ(kindOf(parent), "RANGE");
  EXPECT_TRUE(status.isOk()) << status.getMessage();

  // The last field of a region has no next sibling; a field has no children.
  KivoElement size = elementOfMark(6);
  KivoElement none = repeat;
  // Mark 6 is the second DISPLAY, because the ENDDISP of the first one counts as mark 5. Its next
  // sibling is the LIMIT, the last child of the REPEAT.
  size.getNextSibling(status, none);
  EXPECT_EQ(kindOf(none), "LIMIT");
  // The handle holds the LIMIT going in, so the null check shows that running out of siblings
  // empties the out-element instead of leaving it, and that this is no error: the status stays OK.
  none.getNextSibling(status, none);
  EXPECT_TRUE(none.isNull());
  size.getFirstChild(status, none);
  EXPECT_TRUE(none.isNull());
  EXPECT_TRUE(status.isOk()) << status.getMessage();
}

// Each kind is read through its own typed handle, and one status goes through all the conversions
// and reads.
TEST_F(ElementHandles, ReadTheCommandAndValueOfEachKind) {
  openLibreOfficeTemplate();
  KivoStatus status;
  const KivoElement open = elementOfMark(kOpenMark);
  EXPECT_EQ(open.toConnectorElement(status).getCommandText(status).str(), "C:FileSys:Folder:/data");
  const KivoFieldElement name = elementOfMark(kNameMark).toFieldElement(status);
  EXPECT_EQ(name.getValueText().str(), "NAME");
  EXPECT_TRUE(name.isTextField());

  // REPEAT and LIMIT share the node handle but not its texts: the replicator text answers for the
  // REPEAT, the stipulator text for the LIMIT, and asking for the other one gives an empty string
  // with the status still OK.
  const KivoNodeElement repeat = elementOfMark(kRepeatMark).toNodeElement(status);
  EXPECT_EQ(repeat.getReplicatorText(status).str(), "R:Files:FileSys:File:Root:FileSys:Folder::");
  EXPECT_EQ(repeat.getStipulatorText(status).str(), "");
  const KivoNodeElement limit = elementOfMark(kLimitMark).toNodeElement(status);
  EXPECT_EQ(limit.getStipulatorText(status).str(), "S:Big:FileSys:File:Files:FileSys:File::");
  EXPECT_EQ(limit.getReplicatorText(status).str(), "") << "a LIMIT holds no REPEAT text";
  EXPECT_EQ(elementOfMark(kMasterMark).toNodeElement(status).getNodeKind(),
            KivoNodeElement::master);
  // A plain RANGE converts to a node handle too, with the kind other. A successful conversion
  // therefore does not prove that there is a region with markers; callers have to look at the node
  // kind.
  EXPECT_EQ(wholeDocument().toNodeElement(status).getNodeKind(), KivoNodeElement::other);
  EXPECT_TRUE(status.isOk()) << status.getMessage();

  // The texts the generation log prints.
  KivoElement limitElement = elementOfMark(kLimitMark);
  // For a LIMIT the heading is the command text, the paragraph number is empty, and the image is
  // the text between the markers, without the markers themselves.
  EXPECT_EQ(limitElement.doHeading(status).str(), "S:Big:FileSys:File:Files:FileSys:File::");
  EXPECT_EQ(limitElement.doParaNumber(status).str(), "");
  EXPECT_EQ(limitElement.doImage(status).str(), "Only big.");
}

TEST_F(ElementHandles, ConvertOnlyToTheirOwnKind) {
  openLibreOfficeTemplate();
  struct Case {
    int mark;
    const char *kind;
    int toConnector, toField, toNode; // status codes
  };
  // Every row has a single 0, for the one handle type that fits. REPEAT and MASTER both fit the
  // node handle, so their rows are alike.
  const std::vector<Case> cases = {
      {kOpenMark, "OPEN", 0, 59, 59},
      {kNameMark, "DISPLAY", 59, 0, 59},
      {kRepeatMark, "REPEAT", 59, 59, 0},
      {kMasterMark, "MASTER", 59, 59, 0},
  };
  for (const Case &c : cases) {
    const KivoElement element = elementOfMark(c.mark);
    // Each conversion gets a fresh status, so the refusal of one cannot show up in the result of
    // the next.
    KivoStatus connector;
    KivoStatus field;
    KivoStatus node;
    // A handle must be empty exactly when its conversion is refused. The checks below compare the
    // message as well as the code, since all three refusals share code 59 and differ only in the
    // message.
    EXPECT_EQ(element.toConnectorElement(connector).isNull(), c.toConnector != 0) << c.kind;
    EXPECT_EQ(element.toFieldElement(field).isNull(), c.toField != 0) << c.kind;
    EXPECT_EQ(element.toNodeElement(node).isNull(), c.toNode != 0) << c.kind;
    EXPECT_EQ(connector,
              c.toConnector == 0 ? KivoStatus() : KivoStatus(59, kMsgNotConvertibleToOpen))
        << c.kind;
    EXPECT_EQ(field, c.toField == 0 ? KivoStatus() : KivoStatus(59, kMsgNotConvertibleToDisplay))
        << c.kind;
    EXPECT_EQ(node, c.toNode == 0 ? KivoStatus() : KivoStatus(59, kMsgNotConvertibleToRegion))
        << c.kind;
  }

  // A typed handle goes back into an element of the same kind.
  KivoStatus status;
  const KivoElement again =
      elementFromHandle(status, elementOfMark(kNameMark).toFieldElement(status));
  EXPECT_TRUE(again.isFieldElement());
  EXPECT_EQ(again.getCommandText(status).str(), "F:Files:FileSys:File::name:");
  // An empty typed handle is refused with code 12, not the 59 of a wrong kind, so a caller can
  // tell nothing there from something that does not fit.
  const KivoElement none = elementFromHandle(status, KivoNodeElement());
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(status, KivoStatus(12, kMsgElementHandleEmpty));
}

// Typed handles can be made from a body or from another handle, and both ways apply the same kind
// check. A refusal must leave the new handle empty as well as set the status.
TEST_F(ElementHandles, TypedHandlesRefuseBodiesAndHandlesOfOtherKinds) {
  openLibreOfficeTemplate();
  // These are copies of the bodies, not pointers into them: elementAtMark returns a unique_ptr
  // that dies at the end of the statement, while the lambdas below take the addresses of these
  // locals.
  const KivWordGenericKivoElement display = *elementAtMark(kNameMark);
  const KivWordGenericKivoElement open = *elementAtMark(kOpenMark);
  const KivWordGenericKivoElement repeat = *elementAtMark(kRepeatMark);
  const KivoWordDocument document;
  KivoStatus made;
  const KivoNodeElement repeatHandle(made, &repeat);
  const KivoFieldElement displayHandle(made, &display);
  ASSERT_TRUE(made.isOk()) << made.getMessage();
  struct Case {
    const char *what;
    std::function<bool(KivoStatus &)> make; // answers whether the handle came out empty
    KivoStatus expected;
  };
  // The pointer types pick the constructor, one for a body and one for a handle; a bare nullptr
  // would not say which is meant.
  const KivoWordObject *noBody = nullptr;
  const KivoAbstractKivoElement *noHandle = nullptr;
  // Code 12 stands for a missing source or an element of the wrong kind, and 59 for a document
  // object that is no element body at all. The last rows check that fitting bodies are accepted.
  const std::vector<Case> cases = {
      {"node from DISPLAY body",
       [&](KivoStatus &s) { return KivoNodeElement(s, &display).isNull(); },
       KivoStatus(12, kMsgNotRegionElement)},
      {"node from no body", [&](KivoStatus &s) { return KivoNodeElement(s, noBody).isNull(); },
       KivoStatus(12, kMsgNoDocumentObject)},
      {"node from a document body",
       [&](KivoStatus &s) { return KivoNodeElement(s, &document).isNull(); },
       KivoStatus(59, kMsgNotWordElement)},
      {"node from field handle",
       [&](KivoStatus &s) { return KivoNodeElement(s, &displayHandle).isNull(); },
       KivoStatus(12, kMsgNotRegionElement)},
      {"node from no handle", [&](KivoStatus &s) { return KivoNodeElement(s, noHandle).isNull(); },
       KivoStatus(12, kMsgNoDocumentObject)},
      {"field from REPEAT body",
       [&](KivoStatus &s) { return KivoFieldElement(s, &repeat).isNull(); },
       KivoStatus(12, kMsgNotDisplayElement)},
      {"field from node handle",
       [&](KivoStatus &s) { return KivoFieldElement(s, &repeatHandle).isNull(); },
       KivoStatus(12, kMsgNotDisplayElement)},
      {"connector from DISPLAY body",
       [&](KivoStatus &s) { return KivoConnectorElement(s, &display).isNull(); },
       KivoStatus(12, kMsgNotOpenElement)},
      {"connector from OPEN body",
       [&](KivoStatus &s) { return KivoConnectorElement(s, &open).isNull(); }, KivoStatus()},
      {"field from DISPLAY body",
       [&](KivoStatus &s) { return KivoFieldElement(s, &display).isNull(); }, KivoStatus()},
  };
  for (const Case &c : cases) {
    KivoStatus status;
    const bool empty = c.make(status);
    EXPECT_EQ(status, c.expected) << c.what;
    EXPECT_EQ(empty, !c.expected.isOk()) << c.what;
  }

  KivoStatus status;
  // Cloning no body gives null without an error, but cloning a body that is no element gives null
  // with code 63. A null result alone does not mean failure, so the status has to be read too.
  EXPECT_EQ(cloneWordElementBody(status, noBody), nullptr);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(cloneWordElementBody(status, &document), nullptr);
  EXPECT_EQ(status, KivoStatus(63, kMsgElementOfUnknownClass));
  const std::unique_ptr<KivWordGenericKivoElement> copy(cloneWordElementBody(status, &repeat));
  EXPECT_EQ(*copy, repeat);
}

// The report is 1 for an insertion point, 0 for a selection and 2 when no element is given.
TEST_F(ElementHandles, ElementAtTheSelectionReportsHowItWasFound) {
  openLibreOfficeTemplate();
  KivoStatus status;
  int report = -1;
  // The cursor stands three characters into "Only big.", with no marker beside it, so the lookup
  // has to find the LIMIT around it.
  setCursor(status, static_cast<int>(kLimitText + 3));
  KivoElement limit = elementAtSelection(status, 1, 1, &report);
  EXPECT_EQ(report, 1);
  EXPECT_EQ(kindOf(limit), "LIMIT");

  // Three characters of plain text with no marker at the start make a RANGE of just that text,
  // "The".
  select(kTheEnd, kTheEnd + 3);
  KivoElement range = elementAtSelection(status, 1, 1, &report);
  EXPECT_EQ(report, 0);
  EXPECT_EQ(kindOf(range), "RANGE");
  EXPECT_EQ(range.doImage(status).str(), "The");
  EXPECT_TRUE(status.isOk()) << status.getMessage();

  // Whatever keeps the lookup from giving an element, report is 2 and the element empty.
  struct Case {
    const char *what;
    long start, end;
    int allowInsertionPoint, allowRange;
    KivoStatus expected;
  };
  // Equal start and end make an insertion point, which the first row forbids; the second forbids
  // selections. In the third both are allowed, but position 50 is the ENDLIM right after "Only
  // big.", and a selection starting there names no element.
  const std::vector<Case> cases = {
      {"insertion point not allowed", kLimitText, kLimitText, 0, 1,
       KivoStatus(6, kMsgInsertionPointNotAllowed)},
      {"range not allowed", kTheEnd, kTheEnd + 3, 1, 0, KivoStatus(7, kMsgSelectionNotAllowed)},
      {"starting on an END mark", 50, 52, 1, 1, KivoStatus(12, kMsgNoElementAtSelection)},
  };
  for (const Case &c : cases) {
    KivoStatus failed;
    select(c.start, c.end);
    // Reset for each row, so that the 2 must come from this call and not from the row before.
    report = -1;
    const KivoElement none =
        elementAtSelection(failed, c.allowInsertionPoint, c.allowRange, &report);
    EXPECT_EQ(failed, c.expected) << c.what;
    EXPECT_EQ(report, 2) << c.what;
    EXPECT_TRUE(none.isNull()) << c.what;
  }
}

// The answer is 1 when an element of the given class may go there and 0 when it may not. Only a
// region on a field is turned down here; a field on a field, a region on a region and an empty
// element all pass.
TEST_F(ElementHandles, PlacementCheckKeepsRegionsOffFields) {
  openLibreOfficeTemplate();
  const KivoElement field = elementOfMark(kNameMark);
  const KivoElement repeat = elementOfMark(kRepeatMark);
  EXPECT_EQ(checkElementPlacement(field, KivoNodeElement::classId()), 0);
  EXPECT_EQ(checkElementPlacement(field, KivoFieldElement::classId()), 1);
  EXPECT_EQ(checkElementPlacement(repeat, KivoNodeElement::classId()), 1);
  EXPECT_EQ(checkElementPlacement(KivoElement(), KivoNodeElement::classId()), 1);
}

TEST_F(ElementHandles, AnImageFindsTheSameMarkersAgain) {
  openLibreOfficeTemplate();
  KivoStatus status;
  KivoElement repeat = elementOfMark(kRepeatMark);
  const std::string image = repeat.doWriteImage(status).str();
  // An image is the document's full name, '@' and the position of the START marker. The REPEAT is
  // at 18: "Report " fills 0 to 6, the OPEN 7, "heading." 8 to 15, the paragraph mark 16 and the
  // MASTER 17.
  EXPECT_EQ(image, (folder_.path() / "element_template.docx").string() + "@18");

  const KivoElement rebuilt(status, KivoString(image));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(kindOf(rebuilt), "REPEAT");
  // The bodies compare by what they describe and so are equal, while the handles around them are
  // not. Code that asks whether two handles mean the same markers has to compare the bodies.
  EXPECT_EQ(rebuilt.getWordElement(status), repeat.getWordElement(status));
  EXPECT_NE(rebuilt, repeat) << "two elements of the same markers are two elements";
  EXPECT_EQ(repeat, repeat);

  KivoStatus bad;
  const KivoElement none(bad, KivoString("no position"));
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(bad, KivoStatus(59, kMsgElementImageWithoutPosition, "no position"));
}

TEST_F(ElementHandles, EndPositionMovesToTheEndMarkerOrTheRangeEnd) {
  openLibreOfficeTemplate();
  KivoStatus status;
  KivoElement repeat = elementOfMark(kRepeatMark);
  // The position given is where the element ends, its END marker included. The marker takes one
  // character, so an end of 40 puts it at 39. A RANGE has no marker, and its end is stored as 40
  // unchanged.
  repeat.setEndPosition(status, 40);
  EXPECT_EQ(repeat.getWordElement(status).getEndPosition(), 39);
  KivoElement whole = wholeDocument();
  whole.setEndPosition(status, 40);
  EXPECT_EQ(whole.getWordElement(status).getEndPosition(), 40);
  EXPECT_TRUE(status.isOk());
}

TEST_F(ElementHandles, AnEmptyElementAnswersWithoutTouchingWord) {
  openLibreOfficeTemplate();
  const std::string before = layout();
  KivoElement empty;
  // Filled with the OPEN beforehand, so the check after the loop can tell an untouched out-element
  // from one that was emptied.
  KivoElement out = elementOfMark(kOpenMark);
  struct Case {
    const char *what;
    std::function<void(KivoStatus &)> call;
  };
  // Every call here must report code 12 and, where it returns something, give an empty or false
  // value. A new method that needs a body belongs in this table.
  const std::vector<Case> cases = {
      {"doWriteImage", [&](KivoStatus &s) { EXPECT_EQ(empty.doWriteImage(s).str(), ""); }},
      {"doImage", [&](KivoStatus &s) { EXPECT_EQ(empty.doImage(s).str(), ""); }},
      {"doHeading", [&](KivoStatus &s) { EXPECT_EQ(empty.doHeading(s).str(), ""); }},
      {"select", [&](KivoStatus &s) { empty.select(s, 1); }},
      {"getFirstChild", [&](KivoStatus &s) { empty.getFirstChild(s, out); }},
      {"getParent", [&](KivoStatus &s) { empty.getParent(s, out); }},
      {"refresh", [&](KivoStatus &s) { empty.refresh(s); }},
      {"removeCommand", [&](KivoStatus &s) { empty.removeCommand(s, 1); }},
      {"deleteElement", [&](KivoStatus &s) { empty.deleteElement(s); }},
      {"getCommandText", [&](KivoStatus &s) { EXPECT_EQ(empty.getCommandText(s).str(), ""); }},
      {"getDocumentFilename",
       [&](KivoStatus &s) { EXPECT_EQ(empty.getDocumentFilename(s).str(), ""); }},
      {"getGenDoc", [&](KivoStatus &s) { EXPECT_TRUE(empty.getGenDoc(s) == KivoGenDoc()); }},
      {"isReplicator", [&](KivoStatus &s) { EXPECT_FALSE(empty.isReplicator(s)); }},
      {"isReservedKind", [&](KivoStatus &s) { EXPECT_FALSE(empty.isReservedKind(s)); }},
      {"toNodeElement", [&](KivoStatus &s) { EXPECT_TRUE(empty.toNodeElement(s).isNull()); }},
  };
  for (const Case &c : cases) {
    KivoStatus status;
    c.call(status);
    EXPECT_EQ(status, KivoStatus(12, kMsgElementHandleEmpty)) << c.what;
  }
  EXPECT_EQ(kindOf(out), "OPEN") << "an empty element leaves the out-element as it was";
  EXPECT_EQ(layout(), before);

  // These two report code 59 with a message of their own, so they cannot share the table above.
  for (const char *what : {"getWordElement", "setEndPosition"}) {
    KivoStatus status;
    if (std::string(what) == "getWordElement") {
      EXPECT_TRUE(empty.getWordElement(status).isNull());
    } else {
      empty.setEndPosition(status, 3);
    }
    EXPECT_EQ(status, KivoStatus(59, kMsgElementWithoutWordElement)) << what;
  }
  // These queries take no status and can only answer with neutral values: zero, the null class id
  // or false.
  EXPECT_EQ(empty.getAttribute3(), 0);
  EXPECT_EQ(empty.getElementClassId(), nullClassId());
  EXPECT_FALSE(empty.isFieldElement() || empty.isNodeElement() || empty.isConnectorElement());
  // Two empty elements are equal, unlike two filled ones made separately from the same markers.
  EXPECT_EQ(empty, KivoElement());
  EXPECT_FALSE(out.isTopLevel() || out.isDocument());
  KivoStatus status;
  EXPECT_FALSE(out.isReservedKind(status));
  EXPECT_EQ(messageText(kMsgElementHandleEmpty).empty(), false);
}

TEST_F(ElementHandles, RegionHandlesNameTheirBookmarkPrefixes) {
  openLibreOfficeTemplate();
  KivoStatus status;
  const KivoNodeElement repeat = elementOfMark(kRepeatMark).toNodeElement(status);
  // The number passed in picks the prefix, not the kind of the handle: this REPEAT handle also
  // answers "KivoStipulator" for 1. Numbers above 2 give an empty string.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "KivoReplicator"}, {1, "KivoStipulator"}, {2, "KivoLink"}, {3, ""}, {4, ""}, {9, ""}};
  for (const auto &[kind, prefix] : cases) {
    EXPECT_EQ(repeat.getBookmarkPrefix(kind).str(), prefix) << kind;
  }
  EXPECT_EQ(KivoNodeElement().getBookmarkPrefix(0).str(), "") << "no body, no prefix";
}

TEST_F(ElementHandles, ClassIdsAreDistinct) {
  // The null id is in the list so that no real class can be mistaken for an empty element.
  const std::vector<KivoClassId> ids = {KivoGenDoc::classId(),
                                        KivoElement::classId(),
                                        KivoAbstractKivoElement::classId(),
                                        KivoNodeElement::classId(),
                                        KivoFieldElement::classId(),
                                        KivoConnectorElement::classId(),
                                        nullClassId()};
  // Starting j after i compares each pair once and never an id with itself.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    for (std::size_t j = i + 1; j < ids.size(); ++j) {
      EXPECT_NE(ids[i], ids[j]) << i << " " << j;
    }
  }
  // A node handle without a body still answers the id of its own class, whereas an empty
  // KivoElement gives the null id for its element class.
  EXPECT_EQ(KivoNodeElement::classId(), KivoNodeElement().determineClassId());
}

} // namespace
} // namespace kivo_test
